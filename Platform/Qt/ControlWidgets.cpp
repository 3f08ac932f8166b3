// The widgets behind window controls: made per kind, kept showing the control's record.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "Platform/Qt/ControlInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Fonts.h"

namespace {

// Keys and input-method text typed while a text widget shows the focus belong to the window: they go to the
// content widget, which hands them to the event queue, so that the class library's target gets them.
class CKeyRedirect : public QObject {
 public:
  // The filter is a child of the widget it watches, so it is deleted together with it.
  CKeyRedirect(QWidget* widget, QWidget* content) : QObject(widget), mContent(content) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::InputMethod:
      case QEvent::ShortcutOverride:
        // The content widget may be gone first; the pointer is then null and the event is dropped.
        if (mContent) {
          QCoreApplication::sendEvent(mContent, event);
        }
        // True stops the event here, so the watched widget never edits its text from it.
        return true;
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  QPointer<QWidget> mContent;
};

// A popup button: an optional label, then the box showing the chosen item.
class CPopupWidget : public QWidget {
 public:
  // With no margins and no spacing the box begins exactly where the fixed-width label ends.
  // TrackPopup relies on this when it places the menu at titleWidth.
  explicit CPopupWidget(QWidget* parent) : QWidget(parent), mLabel(new QLabel(this)), mBox(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mLabel);
    layout->addWidget(mBox, 1);
  }
  QLabel* Label() const { return mLabel; }
  QComboBox* Box() const { return mBox; }

 private:
  QLabel* mLabel;
  QComboBox* mBox;
};

// The right and bottom edges of a Rect lie just outside it, so the plain differences are the size:
// left 10 and right 110 give a width of 100.
QRect ToQRect(const Rect& box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

// 1 centres, -1 aligns right, and every other value, 0 included, aligns left.
Qt::Alignment AlignmentOf(SInt16 just) {
  switch (just) {
    case 1: return Qt::AlignHCenter;
    case -1: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

// Mac text ends lines with a return; Qt shows a line feed. One unit for one, so selections keep their places.
QString ForDisplay(const QString& text) {
  QString shown = text;
  shown.replace(QChar('\r'), QChar('\n'));
  return shown;
}

void ApplyFont(QWidget& widget, const ControlFontStyleRec& style) {
  // A size of zero or less stands for the default font size.
  widget.setFont(QtToolbox::FontFor(style.font, style.size > 0 ? style.size : GetDefFontSize(), style.style));
  QPalette palette = widget.palette();
  const QColor colour = QColor::fromRgb(QtToolbox::ToQRgb(style.foreColor));
  // Widgets draw their text in different palette roles: labels in WindowText, push buttons in
  // ButtonText and edit fields in Text. Setting all three lets one function serve every kind.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  palette.setColor(QPalette::Text, colour);
  widget.setPalette(palette);
}

void RefreshButton(OpaqueHIViewRef& control, QAbstractButton& button) {
  button.setText(control.text);
  // The widget gets no mouse events, so it looks pressed only while a tracking loop has set the
  // record's hilite.
  button.setDown(control.hilite != kControlNoPart);
  if (auto* box = qobject_cast<QCheckBox*>(&button)) {
    box->setTristate(control.value == kControlCheckBoxMixedValue);
    // 0 is unchecked, 1 is checked, and any other value shows as mixed.
    box->setCheckState(control.value == 0 ? Qt::Unchecked : control.value == 1 ? Qt::Checked : Qt::PartiallyChecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(&button)) {
    radio->setChecked(control.value != 0);
  } else if (auto* push = qobject_cast<QPushButton*>(&button)) {
    push->setDefault(control.isDefault);
  }
}

void RefreshPopup(OpaqueHIViewRef& control, CPopupWidget& popup) {
  popup.Label()->setText(control.text);
  popup.Label()->setVisible(control.titleWidth > 0);
  popup.Label()->setFixedWidth(control.titleWidth);
  QComboBox* box = popup.Box();
  // The value counts from 1 and the box from 0: value 3 of 5 items selects index 2, while 0 or 6
  // gives -1, which shows no item.
  box->setCurrentIndex(control.value >= 1 && control.value <= box->count() ? control.value - 1 : -1);
  box->setFont(popup.font());
}

void RefreshLineEdit(OpaqueHIViewRef& control, QLineEdit& edit) {
  edit.setEchoMode(control.password ? QLineEdit::Password : QLineEdit::Normal);
  // Setting the text moves the cursor and drops the selection, so equal text is left alone. The
  // selection is set afterwards because new text would undo it.
  if (edit.text() != control.text) {
    edit.setText(control.text);
  }
  edit.setAlignment(AlignmentOf(control.font.just) | Qt::AlignVCenter);
  if (control.selStart != control.selEnd) {
    // setSelection takes a start and a length: 3 to 8 becomes start 3, length 5.
    edit.setSelection(control.selStart, control.selEnd - control.selStart);
  } else {
    edit.deselect();
    edit.setCursorPosition(control.selEnd);
  }
}

void RefreshTextView(OpaqueHIViewRef& control, QPlainTextEdit& view) {
  // The comparison uses the displayed form. The view returns line feeds, so comparing it with text
  // holding returns would differ every time and reload the view on each refresh.
  const QString shown = ForDisplay(control.text);
  if (view.toPlainText() != shown) {
    view.setPlainText(shown);
  }
  view.setReadOnly(control.readOnly);
  QTextCursor cursor = view.textCursor();
  // A position past the end would be refused by the cursor, so both ends are limited to the text's
  // length. The first call sets the anchor; the second moves only the cursor and so makes the
  // selection.
  cursor.setPosition(std::min(control.selStart, int(shown.size())));
  cursor.setPosition(std::min(control.selEnd, int(shown.size())), QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
}

void RefreshScrollBar(OpaqueHIViewRef& control, QScrollBar& bar) {
  // A bar wider than it is tall is horizontal; a square one is vertical.
  bar.setOrientation(control.bounds.right - control.bounds.left > control.bounds.bottom - control.bounds.top
                         ? Qt::Horizontal
                         : Qt::Vertical);
  // The range goes first because setValue limits the value to the range in force at that moment.
  bar.setRange(control.minimum, control.maximum);
  // The page step sets the thumb's share of the groove, so a larger viewSize gives a longer thumb.
  // It is kept at 1 or more.
  bar.setPageStep(std::max<SInt32>(control.viewSize, 1));
  bar.setValue(control.value);
  bar.setSliderDown(control.hilite == kControlIndicatorPart);
}

}  // namespace

namespace QtControls {

// Builds the widget for the record's kind as a child of the content widget, with no state but the
// fixed settings of its kind. Text, bounds, value and visibility come from Refresh.
QWidget* MakeWidget(OpaqueHIViewRef& control, QWidget* content) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case kControlKindPushButton: widget = new QPushButton(content); break;
    case kControlKindCheckBox: widget = new QCheckBox(content); break;
    case kControlKindRadioButton: {
      auto* radio = new QRadioButton(content);
      // Qt would otherwise uncheck sibling radio buttons when one is set; here each one shows just
      // its own record's value.
      radio->setAutoExclusive(false);
      widget = radio;
      break;
    }
    case kControlKindPopupButton: widget = new CPopupWidget(content); break;
    case kControlKindStaticText: {
      auto* label = new QLabel(content);
      label->setWordWrap(true);
      // Text that looks like markup must appear as written.
      label->setTextFormat(Qt::PlainText);
      widget = label;
      break;
    }
    case kControlKindEditText: widget = new QLineEdit(content); break;
    case kControlKindTextView: {
      auto* view = new QPlainTextEdit(content);
      view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      widget = view;
      break;
    }
    case kControlKindProgressBar: {
      auto* bar = new QProgressBar(content);
      bar->setTextVisible(false);
      widget = bar;
      break;
    }
    case kControlKindScrollBar: widget = new QScrollBar(content); break;
    default: widget = new QWidget(content); break;
  }
  // Clicks pass through to the content widget, so HandleControlClick and its tracking loops decide
  // what they do.
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Neither clicks nor the Tab key move the focus here. Refresh can still give it with setFocus,
  // which works whatever the policy.
  widget->setFocusPolicy(Qt::NoFocus);
  widget->installEventFilter(new CKeyRedirect(widget, content));
  // Composite widgets, such as the popup and the text view, have inner widgets that could take the
  // focus or keys themselves, so each gets the same treatment.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    child->setFocusPolicy(Qt::NoFocus);
    child->installEventFilter(new CKeyRedirect(child, content));
  }
  return widget;
}

// Copies the whole record into the widget, so callers change the record first and then call this.
// Without a widget it does nothing.
void Refresh(OpaqueHIViewRef& control) {
  QWidget* widget = control.widget.data();
  if (widget == nullptr) {
    return;
  }
  ApplyFont(*widget, control.font);
  widget->setGeometry(ToQRect(control.bounds));
  // This comes before the focus below, because a disabled widget does not accept the focus.
  widget->setEnabled(control.enabled && control.active);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    RefreshButton(control, *button);
  } else if (auto* popup = dynamic_cast<CPopupWidget*>(widget)) {
    RefreshPopup(control, *popup);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(ForDisplay(control.text));
    label->setAlignment(AlignmentOf(control.font.just) | Qt::AlignTop);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    RefreshLineEdit(control, *edit);
  } else if (auto* view = qobject_cast<QPlainTextEdit*>(widget)) {
    RefreshTextView(control, *view);
  } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
    if (control.indeterminate) {
      // An empty range from 0 to 0 makes Qt draw the moving busy bar.
      progress->setRange(0, 0);
    } else {
      progress->setRange(control.minimum, control.maximum);
      // A progress bar ignores values outside its range, so the range must be set first.
      progress->setValue(control.value);
    }
  } else if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
    RefreshScrollBar(control, *bar);
  }
  if (control.focused && !widget->hasFocus()) {
    widget->setFocus(Qt::OtherFocusReason);
  } else if (!control.focused && widget->hasFocus()) {
    widget->clearFocus();
  }
  widget->setVisible(control.visible);
  widget->update();
}

void SyncPopupMenu(OpaqueHIViewRef& control) {
  // CPopupWidget has no Q_OBJECT macro, so qobject_cast cannot tell it from a plain QWidget.
  auto* popup = dynamic_cast<CPopupWidget*>(control.widget.data());
  const UInt16 count = control.menu != nullptr ? CountMenuItems(control.menu) : 0;
  if (popup != nullptr) {
    QComboBox* box = popup->Box();
    // The box is rebuilt from scratch, which loses its current index; RefreshPopup sets it again
    // from the value.
    box->clear();
    for (UInt16 item = 1; item <= count; ++item) {
      box->addItem(QString::fromStdString(GetMenuItemTextUTF8(control.menu, item)));
    }
  }
  control.maximum = count;
  // This case is apart because clamp needs a lower limit no greater than the upper one, and 1 to 0
  // is no range.
  if (count == 0) {
    control.minimum = 0;
    control.value = 0;
  } else {
    // Item numbers start at 1: with 5 items a minimum of 0 becomes 1 and one of 9 becomes 5.
    control.minimum = std::clamp<SInt32>(control.minimum, 1, count);
  }
}

}  // namespace QtControls
