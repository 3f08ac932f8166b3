// Dialog items from 'DITL' item lists as widgets in a window's content, and the Dialog and Control Manager
// calls on them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

#include "Platform/Qt/DialogInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// Check boxes and radio buttons leave their value to the program, as the toolbox's do.
class CProgramCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // A click still emits clicked, but the mark stays as it is until the program sets a new value
  // and Refresh shows it.
  void nextCheckState() override {}
};

class CProgramRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // As for the check box: which button of a group is on is the program's decision.
  void nextCheckState() override {}
};

constexpr ControlPartCode kControlButtonPart = 10;
constexpr ControlPartCode kControlCheckBoxPart = 11;
constexpr ControlPartCode kControlRadioButtonPart = 12;

// The register of live dialogs, in order of creation. NewDialog adds to it and DisposeDialog
// removes; every lookup by dialog, window or control goes through it.
std::vector<DialogRef>& Dialogs() {
  static std::vector<DialogRef> dialogs;
  return dialogs;
}

// Found among the live dialogs' items, so that a control of a dialog that is gone is never read.
SDialogItem* ItemOfControl(ControlRef control) {
  if (control == nullptr) {
    return nullptr;
  }
  for (DialogRef dialog : Dialogs()) {
    for (SDialogItem& item : dialog->items) {
      // Only addresses are compared, so a stale reference is not followed; it simply matches
      // nothing.
      if (item.control.get() == control) {
        return &item;
      }
    }
  }
  return nullptr;
}

// The left and top edges belong to the box, the right and bottom ones do not, so of two boxes that
// touch only one holds a point on the shared edge.
bool Contains(const Rect& box, Point point) {
  return point.h >= box.left && point.h < box.right && point.v >= box.top && point.v < box.bottom;
}

QRect ToQRect(const Rect& box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

// Shows the item's state in its widget.
void Refresh(SDialogItem& item) {
  // Items of a type without a widget, and those whose widget Qt has already deleted, keep their
  // state in the record only.
  QWidget* widget = item.widget.data();
  if (widget == nullptr) {
    return;
  }
  widget->setGeometry(ToQRect(item.box));
  widget->setVisible(item.visible);
  widget->setEnabled(item.active);
  const QString text = QtDialogs::SystemText(item.text);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      box->setTristate(item.value == 2);
      // 0 is unchecked, 1 is checked, and anything else shows as mixed.
      box->setCheckState(item.value == 0 ? Qt::Unchecked : item.value == 1 ? Qt::Checked : Qt::PartiallyChecked);
    } else if (button->isCheckable()) {
      button->setChecked(item.value != 0);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // Setting equal text would still move the cursor to the end, so it is skipped.
    if (edit->text() != text) {
      edit->setText(text);
    }
  }
}

// Middle of an item's box in global coordinates, reported as the place of a click. With the
// content at top 100, left 200 and a box of top 20, left 30, bottom 40, right 90, it gives v 130,
// h 260.
Point GlobalCentre(const OpaqueDialogPtr& dialog, const Rect& box) {
  Rect content;
  GetWindowBounds(dialog.window, kWindowContentRgn, &content);
  return Point{SInt16(content.top + (box.top + box.bottom) / 2), SInt16(content.left + (box.left + box.right) / 2)};
}

// Returns null for the types that have no widget. The item is read only for its type, as it is not
// yet in the dialog's list; Refresh fills in the rest later.
QWidget* MakeWidget(DialogRef dialog, DialogItemIndex number, const SDialogItem& item, QWidget* parent) {
  QWidget* widget = nullptr;
  QAbstractButton* button = nullptr;
  switch (item.type) {
    case kButtonDialogItem: button = new QPushButton(parent); break;
    case kCheckBoxDialogItem: button = new CProgramCheckBox(parent); break;
    case kRadioButtonDialogItem: {
      auto* radio = new CProgramRadioButton(parent);
      // Otherwise Qt would uncheck the other radio buttons in the same parent behind the program's
      // back.
      radio->setAutoExclusive(false);
      button = radio;
      break;
    }
    case kStaticTextDialogItem: {
      auto* label = new QLabel(parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
      break;
    }
    case kEditTextDialogItem: {
      auto* edit = new QLineEdit(parent);
      // textEdited is sent for the user's edits but not for setText, so Refresh does not come back
      // through here. The handler captures the item's number and looks the item up each time,
      // because a pointer to it would break when the list grows.
      QObject::connect(edit, &QLineEdit::textEdited, [dialog, number](const QString& text) {
        if (SDialogItem* found = QtDialogs::ItemOf(dialog, number)) {
          found->text = QtDialogs::ToSystemBytes(text);
        }
      });
      widget = edit;
      break;
    }
    default: return nullptr;
  }
  if (button != nullptr) {
    // Clicking a button leaves the focus, and so the typing, in the edit field that has it.
    button->setFocusPolicy(Qt::NoFocus);
    if (item.type != kButtonDialogItem) {
      button->setCheckable(true);
    }
    QObject::connect(button, &QAbstractButton::clicked, [dialog, number] {
      SDialogItem* found = QtDialogs::ItemOf(dialog, number);
      // The flag is read at the time of the click. A disabled item still has a normal looking
      // button, since only active controls the widget's enabled state.
      if (found != nullptr && !found->disabled && dialog->onItemHit) {
        dialog->onItemHit(number, GlobalCentre(*dialog, found->box));
      }
    });
    widget = button;
  }
  widget->setFont(QtToolbox::FontFor(0, 12, normal));
  return widget;
}

// A reader over the item list that never reads past its end.
class CReader {
 public:
  CReader(const UInt8* data, std::size_t size) : mData(data), mSize(size) {}
  // mAt never passes mSize, so the subtraction cannot wrap, whereas adding a large count to mAt
  // could.
  bool Has(std::size_t count) const { return mSize - mAt >= count; }
  // Past the end it gives 0 without moving, so callers that must tell a real zero from a missing
  // byte ask Has first.
  UInt8 Byte() { return Has(1) ? mData[mAt++] : 0; }
  // Values are stored high byte first. The bytes 0x01 0x2C give 300, and 0xFF 0xFF gives -1.
  SInt16 Short() {
    const UInt16 high = Byte();
    return SInt16((high << 8) | Byte());
  }
  // Skipping stops at the end, which keeps mAt within the data.
  void Skip(std::size_t count) { mAt += std::min(count, mSize - mAt); }
  const UInt8* Here() const { return mData + mAt; }

 private:
  const UInt8* mData;
  std::size_t mSize;
  std::size_t mAt = 0;
};

}  // namespace

namespace QtDialogs {

// The dialog belongs to the register from here on and has to be released with DisposeDialog.
DialogRef NewDialog(WindowRef window, DialogItemIndex itemsBefore) {
  auto* dialog = new OpaqueDialogPtr;
  dialog->window = window;
  dialog->itemsBefore = itemsBefore;
  Dialogs().push_back(dialog);
  return dialog;
}

void DisposeDialog(DialogRef dialog) {
  std::vector<DialogRef>& dialogs = Dialogs();
  const auto found = std::find(dialogs.begin(), dialogs.end(), dialog);
  // Null, or a dialog already disposed, is not in the register and is ignored.
  if (found == dialogs.end()) {
    return;
  }
  // It leaves the register before its widgets are deleted, so a signal sent meanwhile finds no
  // live dialog and does nothing.
  dialogs.erase(found);
  for (SDialogItem& item : dialog->items) {
    // The pointer is null if the widget has gone already, and deleting null does nothing.
    delete item.widget.data();
  }
  delete dialog;
}

bool IsLiveDialog(DialogRef dialog) {
  const std::vector<DialogRef>& dialogs = Dialogs();
  return dialog != nullptr && std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

// Turns an item number into its record. With itemsBefore 4 and three items, numbers 5 to 7 give
// items 0 to 2, while 4 and 8 give null. The pointer holds only until more items are added, as the
// list may then move.
SDialogItem* ItemOf(DialogRef dialog, DialogItemIndex item) {
  if (!IsLiveDialog(dialog) || item <= dialog->itemsBefore ||
      std::size_t(item - dialog->itemsBefore) > dialog->items.size()) {
    return nullptr;
  }
  return &dialog->items[std::size_t(item - dialog->itemsBefore - 1)];
}

bool AddItemList(DialogRef dialog, Handle itemList, Point origin) {
  if (!IsLiveDialog(dialog) || itemList == nullptr || *itemList == nullptr) {
    return false;
  }
  QWidget* content = GetQtContentWidget(dialog->window);
  CReader reader(reinterpret_cast<const UInt8*>(*itemList), std::size_t(GetHandleSize(itemList)));
  if (!reader.Has(2)) {
    return false;
  }
  // The list stores the number of items less one, so 0xFFFF, read as -1, is a valid empty list.
  const int count = reader.Short() + 1;
  for (int i = 0; i < count; ++i) {
    // The fixed part of an entry: 4 bytes passed over, 8 for the box, one for the type and one for
    // the text's length.
    if (!reader.Has(4 + 8 + 2)) {
      return false;
    }
    reader.Skip(4);
    SDialogItem item;
    // The box is stored as top, left, bottom, right, and each read moves the reader on, so these
    // four lines must keep their order.
    item.box.top = SInt16(reader.Short() + origin.v);
    item.box.left = SInt16(reader.Short() + origin.h);
    item.box.bottom = SInt16(reader.Short() + origin.v);
    item.box.right = SInt16(reader.Short() + origin.h);
    const UInt8 type = reader.Byte();
    // One byte holds both the type and the disabled flag; they are kept apart so that the type can
    // be compared directly.
    item.type = DialogItemType(type & ~itemDisable);
    item.disabled = (type & itemDisable) != 0;
    const std::size_t length = reader.Byte();
    if (!reader.Has(length)) {
      return false;
    }
    item.text.assign(reinterpret_cast<const char*>(reader.Here()), length);
    // The length byte and the text together fill an even number of bytes: 5 characters need no
    // padding, 4 need one byte. If the last entry lacks its padding, Skip just stops at the end.
    reader.Skip(length + ((1 + length) % 2));
    // The reference is allocated on its own, so its address, which callers keep as a ControlRef,
    // stays the same when the list of items grows.
    item.control = std::make_unique<OpaqueControlRef>();
    item.control->dialog = dialog;
    // The item is not in the list yet, hence the 1. Numbering continues when a second list is
    // added.
    const auto number = DialogItemIndex(dialog->itemsBefore + dialog->items.size() + 1);
    item.control->item = number;
    item.widget = content != nullptr ? MakeWidget(dialog, number, item, content) : nullptr;
    dialog->items.push_back(std::move(item));
    // The stored copy is refreshed, which also makes the widget visible: Qt keeps a child hidden
    // if it is added to a parent already shown.
    Refresh(dialog->items.back());
  }
  return true;
}

QString SystemText(const std::string& bytes) { return QString::fromStdString(SystemTextToUTF8(bytes)); }

QString SystemText(ConstStr255Param text) {
  // The first byte of a Pascal string is its length, so the characters start one further on.
  return text == nullptr ? QString() : SystemText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::string ToSystemBytes(const QString& text) { return SystemTextFromUTF8(text.toStdString()); }

bool JapaneseTexts() { return GetApplicationTextEncoding() == kTextEncodingMacJapanese; }

}  // namespace QtDialogs

using QtDialogs::ItemOf;

// ---- Dialog items ---------------------------------------------------------------------------------------

DialogRef GetDialogFromWindow(WindowRef window) {
  // An alert not yet run also has a null window, so searching for null could return one by
  // mistake.
  if (window == nullptr) {
    return nullptr;
  }
  for (DialogRef dialog : Dialogs()) {
    if (dialog->window == window) {
      return dialog;
    }
  }
  return nullptr;
}

WindowRef GetDialogWindow(DialogRef dialog) { return QtDialogs::IsLiveDialog(dialog) ? dialog->window : nullptr; }

// Counts the dialog's own items as well, so the result is also the highest valid item number.
DialogItemIndex CountDITL(DialogRef theDialog) {
  return QtDialogs::IsLiveDialog(theDialog) ? DialogItemIndex(theDialog->itemsBefore + theDialog->items.size()) : 0;
}

// Every output asked for is filled even when the item is unknown: a user item, a null handle and
// an empty box. The handle is the item's control reference in another type and not a block of
// memory; it is meant for GetDialogItemText and SetDialogItemText.
void GetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType* itemType, Handle* item, Rect* box) {
  const SDialogItem* found = ItemOf(theDialog, itemNo);
  if (itemType != nullptr) {
    *itemType = found == nullptr ? DialogItemType(userItem)
                                 : DialogItemType(found->type | (found->disabled ? int(itemDisable) : 0));
  }
  if (item != nullptr) {
    *item = found == nullptr ? nullptr : reinterpret_cast<Handle>(found->control.get());
  }
  if (box != nullptr) {
    *box = found == nullptr ? Rect{} : found->box;
  }
}

// Only the box is taken over; the type and the handle passed in are ignored, so an item keeps the
// kind it was read with.
void SetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType /*itemType*/, Handle /*item*/,
                   const Rect* box) {
  SDialogItem* found = ItemOf(theDialog, itemNo);
  if (found != nullptr && box != nullptr) {
    found->box = *box;
    Refresh(*found);
  }
}

// The dialog's own items, numbered up to itemsBefore, have no controls and give paramErr like
// unknown ones.
OSErr GetDialogItemAsControl(DialogRef inDialog, SInt16 inItemNo, ControlRef* outControl) {
  SDialogItem* found = ItemOf(inDialog, inItemNo);
  if (outControl == nullptr || found == nullptr) {
    return paramErr;
  }
  *outControl = found->control.get();
  return noErr;
}

DialogItemIndexZeroBased FindDialogItem(DialogRef theDialog, Point thePt) {
  if (!QtDialogs::IsLiveDialog(theDialog)) {
    return -1;
  }
  for (std::size_t i = 0; i < theDialog->items.size(); ++i) {
    const SDialogItem& item = theDialog->items[i];
    if (item.visible && Contains(item.box, thePt)) {
      // The result is one less than the item number: with itemsBefore 4 the first item gives 4,
      // although its number is 5. Disabled items are found too, hidden ones are not.
      return DialogItemIndexZeroBased(theDialog->itemsBefore + i);
    }
  }
  return -1;
}

void GetDialogItemText(Handle item, Str255 text) {
  if (text == nullptr) {
    return;
  }
  const SDialogItem* found = ItemOfControl(reinterpret_cast<ControlRef>(item));
  // The length byte cannot count beyond 255, so longer text is cut. An unknown item gives an empty
  // string.
  const std::string bytes = found == nullptr ? std::string() : found->text.substr(0, 255);
  text[0] = static_cast<unsigned char>(bytes.size());
  std::memcpy(text + 1, bytes.data(), bytes.size());
}

void SetDialogItemText(Handle item, ConstStr255Param text) {
  if (SDialogItem* found = ItemOfControl(reinterpret_cast<ControlRef>(item))) {
    // Null clears the text.
    found->text = text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    Refresh(*found);
  }
}

void HideDialogItem(DialogRef theDialog, DialogItemIndex itemNo) {
  if (SDialogItem* found = ItemOf(theDialog, itemNo)) {
    // The box is kept, so showing the item again brings it back in the same place.
    found->visible = false;
    Refresh(*found);
  }
}

void ShowDialogItem(DialogRef theDialog, DialogItemIndex itemNo) {
  if (SDialogItem* found = ItemOf(theDialog, itemNo)) {
    found->visible = true;
    Refresh(*found);
  }
}

// ---- Controls of dialog items ---------------------------------------------------------------------------

void SetControlTitle(ControlRef theControl, ConstStr255Param title) {
  // Titles and item texts are one field, and the two reference types are the same address, so the
  // call is passed straight on.
  SetDialogItemText(reinterpret_cast<Handle>(theControl), title);
}

void GetControlTitle(ControlRef theControl, Str255 title) {
  GetDialogItemText(reinterpret_cast<Handle>(theControl), title);
}

void SetControlValue(ControlRef theControl, SInt16 newValue) { SetControl32BitValue(theControl, newValue); }

// Only the low 16 bits survive: a value of 70000 reads as 4464. GetControl32BitValue returns it
// whole.
SInt16 GetControlValue(ControlRef theControl) { return SInt16(GetControl32BitValue(theControl)); }

// Setting a value does not count as a click, so onItemHit is not called: it hangs on the clicked
// signal, which Qt does not send for changes made by the program.
void SetControl32BitValue(ControlRef theControl, SInt32 newValue) {
  if (SDialogItem* found = ItemOfControl(theControl)) {
    found->value = newValue;
    Refresh(*found);
  }
}

SInt32 GetControl32BitValue(ControlRef theControl) {
  const SDialogItem* found = ItemOfControl(theControl);
  return found == nullptr ? 0 : found->value;
}

void SetControlBounds(ControlRef theControl, const Rect* bounds) {
  SDialogItem* found = ItemOfControl(theControl);
  if (found != nullptr && bounds != nullptr) {
    found->box = *bounds;
    Refresh(*found);
  }
}

Rect* GetControlBounds(ControlRef theControl, Rect* bounds) {
  // The rectangle is set to empty for an unknown control, and the caller's pointer is returned
  // even if it is null.
  if (bounds != nullptr) {
    const SDialogItem* found = ItemOfControl(theControl);
    *bounds = found == nullptr ? Rect{} : found->box;
  }
  return bounds;
}

void HiliteControl(ControlRef theControl, ControlPartCode hiliteState) {
  if (SDialogItem* found = ItemOfControl(theControl)) {
    // 255 dims the control; any other state, a part code included, makes it active again without
    // drawing the part as pressed.
    found->active = hiliteState != 255;
    Refresh(*found);
  }
}

Boolean IsControlActive(ControlRef inControl) {
  const SDialogItem* found = ItemOfControl(inControl);
  return found != nullptr && found->active;
}

void ShowControl(ControlRef theControl) {
  if (SDialogItem* found = ItemOfControl(theControl)) {
    found->visible = true;
    Refresh(*found);
  }
}

void HideControl(ControlRef theControl) {
  if (SDialogItem* found = ItemOfControl(theControl)) {
    found->visible = false;
    Refresh(*found);
  }
}

Boolean IsControlVisible(ControlRef inControl) {
  const SDialogItem* found = ItemOfControl(inControl);
  return found != nullptr && found->visible;
}

WindowRef GetControlOwner(ControlRef control) {
  return ItemOfControl(control) != nullptr ? control->dialog->window : nullptr;  // live: safe to read
}

// Finds the first visible item with a widget at a window-local point. Items without a widget are
// passed over, so a user item laid around a button does not hide it.
ControlRef FindControlUnderMouse(Point inWhere, WindowRef inWindow, ControlPartCode* outPart) {
  if (outPart != nullptr) {
    *outPart = 0;
  }
  DialogRef dialog = GetDialogFromWindow(inWindow);
  if (dialog == nullptr) {
    return nullptr;
  }
  for (SDialogItem& item : dialog->items) {
    if (!item.visible || !Contains(item.box, inWhere) || item.widget.isNull()) {
      continue;
    }
    // An inactive or disabled control is still returned, but with part 0, which tells the caller
    // that it takes no click.
    if (outPart != nullptr && item.active && !item.disabled) {
      switch (item.type) {
        case kButtonDialogItem: *outPart = kControlButtonPart; break;
        case kCheckBoxDialogItem: *outPart = kControlCheckBoxPart; break;
        case kRadioButtonDialogItem: *outPart = kControlRadioButtonPart; break;
        default: break;
      }
    }
    return item.control.get();
  }
  return nullptr;
}
