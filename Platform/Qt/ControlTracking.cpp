// Clicks on window controls: hit tests and the tracking loop that follows the mouse until it is released.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "Platform/Qt/ControlInternal.h"

namespace {

// How long the held mouse waits before an arrow or page part of a scroll bar steps again.
constexpr EventTimeout kRepeatDelay = 0.05;

// Exposes the style option of a scroll bar widget, for hit tests as the widget itself draws its parts.
class CScrollBarProbe : public QScrollBar {
 public:
  // The option carries the bar's range, slider position, page step and orientation as the last
  // Refresh set them, so hit tests and thumb geometry agree with what is on the screen.
  static QStyleOptionSlider Option(const QScrollBar& bar) {
    QStyleOptionSlider option;
    static_cast<const CScrollBarProbe&>(bar).initStyleOption(&option);
    return option;
  }
};

// The point and the bounds are both in content pixels of the window, so taking off the top left
// corner gives the widget's own coordinates, h as x and v as y. For bounds starting at left 20,
// top 50, the point h 25, v 60 becomes (5, 10).
QPoint WidgetPoint(const OpaqueHIViewRef& control, Point local) {
  return QPoint(local.h - control.bounds.left, local.v - control.bounds.top);
}

// The mouse now, in content pixels of the control's window.
Point MouseInContent(const OpaqueHIViewRef& control) {
  Point mouse;
  GetGlobalMouse(&mouse);
  Rect content;
  GetWindowBounds(control.window, kWindowContentRgn, &content);
  // A Point lists v before h. With the content's corner at top 100, left 50, a global mouse at v
  // 300, h 400 becomes v 200, h 350.
  return Point{SInt16(mouse.v - content.top), SInt16(mouse.h - content.left)};
}

// The widget's style decides where the arrows, page areas and thumb lie, so the result follows the
// theme in use. A control whose widget is missing or is no scroll bar has no parts.
ControlPartCode ScrollBarPartAt(const OpaqueHIViewRef& control, Point local) {
  const auto* bar = qobject_cast<const QScrollBar*>(control.widget.data());
  if (bar == nullptr) {
    return kControlNoPart;
  }
  const QStyleOptionSlider option = CScrollBarProbe::Option(*bar);
  switch (bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, WidgetPoint(control, local), bar)) {
    case QStyle::SC_ScrollBarSubLine: return kControlUpButtonPart;
    case QStyle::SC_ScrollBarAddLine: return kControlDownButtonPart;
    case QStyle::SC_ScrollBarSubPage: return kControlPageUpPart;
    case QStyle::SC_ScrollBarAddPage: return kControlPageDownPart;
    case QStyle::SC_ScrollBarSlider:
      // With an empty range there is nowhere to drag the thumb, so it does not count as a part and
      // no tracking starts on it.
      return control.maximum > control.minimum ? ControlPartCode(kControlIndicatorPart)
                                               : ControlPartCode(kControlNoPart);
    default: return kControlNoPart;
  }
}

// The value whose thumb lies at the point, the thumb held at grab pixels from its start.
SInt32 ScrollBarValueAt(const OpaqueHIViewRef& control, Point local, int grab) {
  const auto* bar = qobject_cast<const QScrollBar*>(control.widget.data());
  if (bar == nullptr) {
    // The unchanged value makes TrackThumb see no movement, so it neither refreshes nor calls the
    // action.
    return control.value;
  }
  const QStyleOptionSlider option = CScrollBarProbe::Option(*bar);
  QStyle* style = bar->style();
  const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
  const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  const QPoint at = WidgetPoint(control, local);
  const bool horizontal = bar->orientation() == Qt::Horizontal;
  const int start = horizontal ? groove.left() : groove.top();
  // The thumb's start can only travel the groove's length less its own, so that difference is what
  // maps onto the range.
  const int span = horizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
  const int position = (horizontal ? at.x() : at.y()) - grab - start;
  // With a groove starting at 16, a span of 80, a range of 0 to 200 and a grab of 5, a mouse at 61
  // gives position 61 - 5 - 16 = 40, half the span, hence value 100. Positions before the groove
  // give the minimum and those past the span the maximum, so dragging beyond the ends needs no
  // check of its own. A span of 0 also gives the minimum.
  return QStyle::sliderValueFromPosition(control.minimum, control.maximum, position, std::max(span, 0));
}

// Distance from the thumb's start to the point pressed, along the bar. TrackThumb measures it once
// and ScrollBarValueAt takes it off every later position, which keeps the thumb from jumping its
// start to the mouse at the first step.
int ThumbGrab(const OpaqueHIViewRef& control, Point local) {
  const auto* bar = qobject_cast<const QScrollBar*>(control.widget.data());
  if (bar == nullptr) {
    return 0;
  }
  const QStyleOptionSlider option = CScrollBarProbe::Option(*bar);
  const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  const QPoint at = WidgetPoint(control, local);
  return bar->orientation() == Qt::Horizontal ? at.x() - thumb.left() : at.y() - thumb.top();
}

// Waits for the next step of the mouse (or the repeat delay); false once the button is up.
bool NextStep(const OpaqueHIViewRef& control, EventTimeout timeout, Point* where) {
  MouseTrackingResult result = kMouseTrackingTimedOut;
  if (TrackMouseLocationWithOptions(GetWindowPort(control.window), 0, timeout, nullptr, nullptr, &result) != noErr) {
    // A failed call counts as a release, since otherwise the tracking loops would spin without
    // end.
    result = kMouseTrackingMouseUp;
  }
  *where = MouseInContent(control);
  // A timeout counts as a step, which is what lets a held arrow repeat with the mouse at rest. The
  // position is written in every case, so after a release the caller has the final point.
  return result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled;
}

// Brings the record's range in line with the menu, shows the menu and stores the chosen item as
// the value. The control's action is not used here; a choice is reported through NotifyChanged
// alone.
ControlPartCode TrackPopup(OpaqueHIViewRef& control) {
  if (control.menu == nullptr) {
    return kControlNoPart;
  }
  QtControls::SyncPopupMenu(control);
  QtControls::Pin(control);
  Rect content;
  GetWindowBounds(control.window, kWindowContentRgn, &content);
  // The menu opens over the box, not over the label: the box starts titleWidth pixels in from the
  // control's left edge. The sums turn window positions into the global ones that PopUpMenuSelect
  // takes.
  const SInt16 left = SInt16(content.left + control.bounds.left + control.titleWidth);
  const SInt16 top = SInt16(content.top + control.bounds.top);
  const long chosen = PopUpMenuSelect(control.menu, top, left, SInt16(control.value));
  // The result holds the menu's ID in its high word and the item number, counted from 1, in its
  // low word; 0 means that nothing was chosen.
  const SInt32 item = SInt32(chosen & 0xFFFF);
  // The control may have been disposed while the menu was open, so it is looked up again before
  // its value is written.
  if (chosen == 0 || item == 0 || !QtControls::Live(&control)) {
    return kControlNoPart;
  }
  control.value = item;
  QtControls::Pin(control);
  QtControls::Refresh(control);
  QtControls::NotifyChanged(control, kControlMenuPart);
  return kControlMenuPart;
}

// The caret position (UTF-16 units) under a point of a text widget.
int TextPositionAt(const OpaqueHIViewRef& control, Point local) {
  const QPoint at = WidgetPoint(control, local);
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget.data())) {
    return edit->cursorPositionAt(at);
  }
  if (auto* view = qobject_cast<QPlainTextEdit*>(control.widget.data())) {
    // cursorForPosition counts from the viewport, which lies inside the view's frame, so the point
    // has to be mapped first.
    return view->cursorForPosition(view->viewport()->mapFrom(view, at)).position();
  }
  // Without a text widget to ask, the end of the text stands for any point.
  return int(control.text.size());
}

// Gives the field the focus, then extends the selection from a fixed anchor to the mouse until the
// release. The record holds the selection and Refresh shows it in the widget, which gets no mouse
// events itself.
ControlPartCode TrackText(OpaqueHIViewRef& control, Point start, EventModifiers modifiers) {
  SetKeyboardFocus(control.window, &control, kControlEditTextPart);
  // A shift-click keeps the existing start as the anchor and extends from there; a plain click
  // starts a new selection at the point.
  const int anchor = (modifiers & shiftKey) != 0 ? control.selStart : TextPositionAt(control, start);
  control.selStart = anchor;
  control.selEnd = TextPositionAt(control, start);
  QtControls::Refresh(control);
  Point where = start;
  while (NextStep(control, kEventDurationForever, &where) && QtControls::Live(&control)) {
    // The mouse may be on either side of the anchor, so the ends are ordered at each step: with
    // anchor 8 and the mouse at 3 the selection is 3 to 8.
    control.selStart = std::min(anchor, TextPositionAt(control, where));
    control.selEnd = std::max(anchor, TextPositionAt(control, where));
    QtControls::Refresh(control);
  }
  if (QtControls::Live(&control)) {
    // NextStep returns false on release and ends the loop before its body runs, so the last
    // position is applied here.
    const int end = TextPositionAt(control, where);
    control.selStart = std::min(anchor, end);
    control.selEnd = std::max(anchor, end);
    QtControls::Refresh(control);
  }
  return kControlEditTextPart;
}

ControlPartCode TrackThumb(OpaqueHIViewRef& control, Point start, ControlActionUPP action) {
  const int grab = ThumbGrab(control, start);
  control.hilite = kControlIndicatorPart;
  QtControls::Refresh(control);
  Point where = start;
  bool down = true;
  while (down && QtControls::Live(&control)) {
    // The release step is still handled below, so the thumb ends where the mouse was let go.
    down = NextStep(control, kEventDurationForever, &where);
    if (!QtControls::Live(&control)) {
      break;
    }
    const SInt32 value = ScrollBarValueAt(control, where, grab);
    // Many mouse steps map to the same value; the action and the notification run only when it
    // changes.
    if (value != control.value) {
      control.value = value;
      QtControls::Refresh(control);
      if (action != nullptr) {
        action(&control, kControlIndicatorPart);
      }
      // The action is program code and may dispose the control, so it is checked again before it
      // is used.
      if (QtControls::Live(&control)) {
        QtControls::NotifyChanged(control, kControlIndicatorPart);
      }
    }
  }
  if (!QtControls::Live(&control)) {
    return kControlNoPart;
  }
  control.hilite = kControlNoPart;
  QtControls::Refresh(control);
  return kControlIndicatorPart;
}

// Buttons, and the arrows and page parts of scroll bars: hilited while the mouse is over the part.
ControlPartCode TrackPart(OpaqueHIViewRef& control, ControlPartCode part, Point start, ControlActionUPP action) {
  const bool repeats = control.kind == kControlKindScrollBar;
  bool inside = true;
  Point where = start;
  bool down = true;
  while (QtControls::Live(&control)) {
    // Leaving the part takes the hilite off and coming back restores it, while the loop goes on
    // until the release.
    control.hilite = inside ? part : ControlPartCode(kControlNoPart);
    QtControls::Refresh(control);
    // The action runs before the first wait, so a short click on an arrow steps once at once.
    // Later passes repeat it while the mouse stays on the part. Push buttons, check boxes and
    // radio buttons never call it.
    if (inside && repeats && action != nullptr) {
      action(&control, part);
      if (!QtControls::Live(&control)) {
        return kControlNoPart;
      }
    }
    if (!down) {
      break;
    }
    // Only scroll bars need to wake up without mouse movement; the other kinds sleep until the
    // mouse moves or is released.
    down = NextStep(control, repeats ? kRepeatDelay : kEventDurationForever, &where);
    inside = TestControl(&control, where) == part;
    if (!down) {
      break;
    }
  }
  if (!QtControls::Live(&control)) {
    return kControlNoPart;
  }
  control.hilite = kControlNoPart;
  QtControls::Refresh(control);
  // A release outside the part cancels the click, and the caller learns this from kControlNoPart.
  return inside ? part : ControlPartCode(kControlNoPart);
}

}  // namespace

// The gate for all clicks: FindControl, HandleControlClick and the loop in TrackPart all ask it. A
// control that is gone, hidden, disabled or inactive has no part anywhere.
ControlPartCode TestControl(HIViewRef control, Point localPoint) {
  OpaqueHIViewRef* record = QtControls::Live(control);
  if (record == nullptr || !record->visible || !record->enabled || !record->active ||
      !PtInRect(localPoint, &record->bounds)) {
    return kControlNoPart;
  }
  switch (record->kind) {
    case kControlKindPushButton: return kControlButtonPart;
    case kControlKindCheckBox: return kControlCheckBoxPart;
    case kControlKindRadioButton: return kControlRadioButtonPart;
    case kControlKindPopupButton: return kControlMenuPart;
    case kControlKindEditText:
    case kControlKindTextView: return kControlEditTextPart;
    case kControlKindScrollBar: return ScrollBarPartAt(*record, localPoint);
    // Kinds such as static text and progress bars take no clicks.
    default: return kControlNoPart;
  }
}

ControlPartCode FindControl(Point localPoint, WindowRef window, HIViewRef* outControl) {
  if (outControl != nullptr) {
    *outControl = nullptr;
  }
  // The first control with a part at the point wins. One without a part does not end the search,
  // so a button lying under a static text is still found.
  for (HIViewRef control : QtControls::ControlsOf(window)) {
    const ControlPartCode part = TestControl(control, localPoint);
    if (part != kControlNoPart) {
      if (outControl != nullptr) {
        *outControl = control;
      }
      return part;
    }
  }
  return kControlNoPart;
}

ControlPartCode TrackControl(HIViewRef control, Point localStartPoint, ControlActionUPP actionProc) {
  return HandleControlClick(control, localStartPoint, 0, actionProc);
}

ControlPartCode HandleControlClick(HIViewRef control, Point localStartPoint, EventModifiers modifiers,
                                   ControlActionUPP actionProc) {
  const ControlPartCode part = TestControl(control, localStartPoint);
  if (part == kControlNoPart) {
    return kControlNoPart;
  }
  // A procedure passed in replaces the control's own for this click only; the record is not
  // changed.
  const ControlActionUPP action = actionProc != nullptr ? actionProc : control->action;
  switch (part) {
    case kControlMenuPart: return TrackPopup(*control);
    case kControlEditTextPart: return TrackText(*control, localStartPoint, modifiers);
    case kControlIndicatorPart: return TrackThumb(*control, localStartPoint, action);
    default: return TrackPart(*control, part, localStartPoint, action);
  }
}
