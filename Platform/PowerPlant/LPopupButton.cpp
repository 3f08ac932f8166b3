/*
 * Keeps a menu, the value range and the popup control in step. Edits change the menu first and
 * then call MenuChanged, which takes the range from the item count, updates the control if there
 * is one and pulls the value into range. Before a control exists, edits touch only the menu and
 * the fields, and the control picks these up when it is made. The control uses the same menu
 * handle, so a menu may be disposed of only once no control shows it.
 */
#include "Platform/PowerPlant/LPopupButton.h"

#include <algorithm>

#include "Platform/PowerPlant/ControlTextHost.h"
#include "Platform/PowerPlant/LStream.h"
#include "Platform/WindowLayer/Fonts.h"

namespace {

const unsigned char kNoTitle[] = {0};

}  // namespace

// The value and range passed to the base are provisional: InitMenu sets the range from the menu,
// and with an empty menu all three become 0.
LPopupButton::LPopupButton(const SPaneInfo& paneInfo, MessageT valueMessage, ResIDT menuID, SInt16 labelWidth,
                           ConstStringPtr label, ResIDT textTraitsID)
    : LControlPane(paneInfo, valueMessage, 1, 1, 1, label, textTraitsID), mLabelWidth(labelWidth) {
  InitMenu(menuID);
}

LPopupButton::LPopupButton(LStream* stream) : LControlPane(stream) {
  // The reads must follow the stored order, after the base has read its part. InitMenu comes last,
  // since it needs the menu ID and clamps the value already read.
  ResIDT menuID = 0;
  *stream >> mTextTraitsID >> menuID >> mLabelWidth;
  stream->ReadPString(mTitle);
  InitMenu(menuID);
}

LPopupButton::~LPopupButton() {
  // The control shows the menu: it goes first.
  mImp.Dispose();
  if (mOwnsMenu && mMenu != nullptr) {
    DisposeMenu(mMenu);
  }
}

void LPopupButton::InitMenu(ResIDT menuID) {
  mMenu = menuID != 0 ? GetMenu(menuID) : nullptr;
  if (mMenu == nullptr) {
    // A menu that cannot be loaded becomes an empty one with the same ID, so the item calls have a
    // menu to work on.
    mMenu = NewMenu(menuID, kNoTitle);
  }
  mOwnsMenu = true;
  // The value of the resource names the item chosen first; the range is the menu's.
  const SInt16 count = GetMenuItemCount();
  mMinValue = count > 0 ? 1 : 0;
  mMaxValue = count;
  // With 4 items a stored 9 becomes 4 and a stored 0 becomes 1.
  mValue = count > 0 ? std::clamp<SInt32>(mValue, 1, count) : 0;
}

void LPopupButton::SetMacMenuH(MenuRef menu, Boolean owns) {
  // The same menu must not reach the swap below, which would dispose of the menu still in use;
  // only its ownership changes.
  if (menu == mMenu) {
    mOwnsMenu = owns;
    MenuChanged();
    return;
  }
  MenuRef former = mMenu;
  const Boolean ownedFormer = mOwnsMenu;
  mMenu = menu != nullptr ? menu : NewMenu(0, kNoTitle);
  mOwnsMenu = menu != nullptr ? owns : true;
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlPopupMenuHandle(control, mMenu);
  }
  // The control has its new menu by now; disposing of the former one earlier would leave the
  // control with a dead handle.
  if (ownedFormer && former != nullptr) {
    DisposeMenu(former);
  }
  MenuChanged();
}

void LPopupButton::DeleteAllMenuItems() {
  const SInt16 count = GetMenuItemCount();
  if (count > 0) {
    DeleteMenuItems(mMenu, 1, UInt32(count));
  }
  MenuChanged();
}

void LPopupButton::AppendMenu(ConstStringPtr itemText) {
  AppendMenuItemText(mMenu, itemText != nullptr ? itemText : kNoTitle);
  MenuChanged();
}

void LPopupButton::InsertMenuItem(ConstStringPtr itemText, SInt16 afterItem) {
  // A negative position counts as 0, which puts the item before the first.
  InsertMenuItemText(mMenu, itemText != nullptr ? itemText : kNoTitle, MenuItemIndex(std::max<SInt16>(afterItem, 0)));
  MenuChanged();
}

void LPopupButton::DeleteMenuItem(SInt16 item) {
  if (item >= 1 && item <= GetMenuItemCount()) {
    ::DeleteMenuItem(mMenu, MenuItemIndex(item));
    MenuChanged();
  }
}

void LPopupButton::AppendResMenu(ResType resType) {
  if (resType == FourCC("FONT") || resType == FourCC("FOND")) {
    // Names go straight into the menu, not through AppendMenu, so that the range, the control and
    // any broadcast follow once, after the loop.
    const SInt16 families = CountFontFamilies();
    for (SInt16 index = 1; index <= families; ++index) {
      Str255 name;
      GetIndFontFamilyName(index, name);
      if (name[0] != 0) {
        AppendMenuItemText(mMenu, name);
      }
    }
  }
  MenuChanged();
}

SInt16 LPopupButton::GetMenuItemCount() const { return mMenu != nullptr ? SInt16(CountMenuItems(mMenu)) : 0; }

StringPtr LPopupButton::GetMenuItemText(SInt16 item, Str255 outText) const {
  // Emptied first, so that an item out of range gives an empty string.
  outText[0] = 0;
  if (item >= 1 && item <= GetMenuItemCount()) {
    ::GetMenuItemText(mMenu, MenuItemIndex(item), outText);
  }
  return outText;
}

void LPopupButton::SetMenuItemText(SInt16 item, ConstStringPtr text) {
  if (item >= 1 && item <= GetMenuItemCount()) {
    ::SetMenuItemText(mMenu, MenuItemIndex(item), text != nullptr ? text : kNoTitle);
    MenuChanged();
  }
}

void LPopupButton::MenuChanged() {
  const SInt16 count = GetMenuItemCount();
  mMinValue = count > 0 ? 1 : 0;
  mMaxValue = count;
  if (HIViewRef control = mImp.PeekControl()) {
    UpdateControlPopupMenu(control);
  }
  // The number is kept, not the item: with value 3, deleting item 1 leaves 3, now the former item
  // 4. With value 5 of 5, deleting one gives 4 and broadcasts; so does the first item added to an
  // empty menu, from 0 to 1.
  const SInt32 value = count > 0 ? std::clamp<SInt32>(mValue, 1, count) : 0;
  if (value != mValue) {
    mValue = value;
    ValueChanged();
    BroadcastValueMessage();
  } else {
    ValueChanged();
  }
}

void LPopupButton::HotSpotResult(SInt16 /*hotSpot*/) {}

HIViewRef LPopupButton::MakeControl(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  CreatePopupButtonControl(window, &bounds, mTitle, mMenu, mLabelWidth, &control);
  return control;
}

void LPopupButton::ControlMade(HIViewRef control) {
  PP_TextHost::ApplyTextTraits(control, mTextTraitsID);
  SetControlPopupMenuHandle(control, mMenu);
  SetControl32BitValue(control, mValue);
}
