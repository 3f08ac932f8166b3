/*
 * Replaces a menu item with one that opens a sub-menu of described commands, and routes choices
 * from that sub-menu. Initialize copies the descriptions and first looks for a sub-menu that
 * already carries them; only if there is none does it build one. The item index kept in each
 * description ties the later steps together: enabling and choice matching work on positions above
 * 0. The registry lets the static dispatcher find the instance behind a menu, while the shared
 * in-use flag turns status updates on or off for all instances at once.
 */
#include "LibMac/Utility/CustomSubMenuUtil.h"

#include <algorithm>
#include <cstring>

#include "LibMac/Utility/MenuUtils.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/WindowLayer/Menus.h"

namespace {

constexpr unsigned char kNoTitle[] = "";

// Throws both when the menu is not in the current bar and when its object has no toolbox menu, so
// Install can use the result without further tests.
LMenu& FetchMenuOrThrow(SInt16 menuID) {
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LMenu* menu = bar != nullptr ? bar->FetchMenu(menuID) : nullptr;
  if (menu == nullptr || menu->GetMacMenuH() == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  return *menu;
}

// The menu's item with the command leads to a sub-menu: that sub-menu, else null.
MenuRef SubMenuOf(SInt16 menuID, SInt32 command) {
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  const LMenu* menu = bar != nullptr ? bar->FetchMenu(menuID) : nullptr;
  if (menu == nullptr || menu->GetMacMenuH() == nullptr) {
    return nullptr;
  }
  const SInt16 item = menu->IndexFromCommand(command);
  MenuID subMenuID = 0;
  // Index 0 means that no item has the command, and a hierarchical ID of 0 means that the item has
  // no sub-menu. The item test comes first, so the toolbox is not asked about item 0.
  if (item == 0 ||
      GetMenuItemHierarchicalID(menu->GetMacMenuH(), static_cast<MenuItemIndex>(item), &subMenuID) != noErr ||
      subMenuID == 0) {
    return nullptr;
  }
  return GetMenuHandle(subMenuID);
}

// Toolbox items count from 1. An item whose command cannot be read counts as no match and does not
// end the search.
bool SubMenuHasCommand(MenuRef subMenu, SInt32 command) {
  for (MenuItemIndex item = 1; item <= CountMenuItems(subMenu); ++item) {
    MenuCommand itemCommand = 0;
    if (GetMenuItemCommandID(subMenu, item, &itemCommand) == noErr && static_cast<SInt32>(itemCommand) == command) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The vector is created on first use, so instances constructed during static initialization can
// register too.
std::vector<UCustomSubMenuUtil*>& UCustomSubMenuUtil::Registry() {
  static std::vector<UCustomSubMenuUtil*> registry;
  return registry;
}

UCustomSubMenuUtil::UCustomSubMenuUtil() { Registry().push_back(this); }

// The registry holds plain pointers, so the instance must leave it before it goes away, or
// DispatchMenuChoice would follow a dangling one. A sub-menu that was merely found is left alone;
// only an owned one is disposed.
UCustomSubMenuUtil::~UCustomSubMenuUtil() {
  std::vector<UCustomSubMenuUtil*>& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
  if (mOwnsSubMenu && mSubMenu != nullptr) {
    DisposeMenu(mSubMenu);
  }
}

void UCustomSubMenuUtil::Initialize(const tagSSubMenuItemDes* items, short menuID, long command,
                                    LCommander* commander) {
  try {
    mItems.clear();
    for (const tagSSubMenuItemDes* item = items; item != nullptr && item->command != 0; ++item) {
      mItems.push_back(*item);
      // The caller's index is discarded; a description counts as placed only after IsExistSubMenu
      // or Install has set its index.
      mItems.back().itemIndex = -1;
    }
    mMenuID = menuID;
    mCommand = static_cast<SInt32>(command);
    mCommander = commander;
    if (!IsExistSubMenu()) {
      Install();
    }
  } catch (...) {
    // The flag is static, so a failure here stops FindCommandStatus and UpdateMenus for the other
    // instances as well. The exception ends here and the caller is not told.
    sInUse = false;
  }
}

void UCustomSubMenuUtil::Install() {
  sInUse = true;
  LMenu& menu = FetchMenuOrThrow(mMenuID);
  MenuRef macMenu = menu.GetMacMenuH();

  SInt16 topmost = 0;
  Str255 title = {};
  // Going from the last item up keeps the remaining indexes valid. With the command on items 3 and
  // 5, item 5 goes first, then 3, which leaves topmost at 3 with that item's text; inserting after
  // item 2 puts the new item at 3 again.
  for (SInt16 item = menu.GetItemCount(); item >= 1; --item) {
    if (menu.CommandFromIndex(item) == mCommand) {
      GetMenuItemText(macMenu, static_cast<MenuItemIndex>(item), title);
      menu.RemoveItem(item);
      topmost = item;
    }
  }
  if (topmost == 0) {
    throw ExceptionCode(err_AssertFailed);
  }
  // The new item takes the place and the text of the topmost one removed; InsertCommand places the text
  // literally.
  menu.InsertCommand(title, mCommand, static_cast<SInt16>(topmost - 1));

  const short subMenuID = UMenuUtils::FindSafeMenuID();
  if (subMenuID < 0) {
    throw ExceptionCode(err_AssertFailed);
  }
  MenuRef subMenu = NewMenu(subMenuID, kNoTitle);
  if (subMenu == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  // The sub-menu must be in the menu list under its ID, because the parent item refers to it by ID
  // alone. From then on FindSafeMenuID also sees the ID as taken.
  InsertMenu(subMenu, hierMenu);
  SetMenuItemHierarchicalID(macMenu, static_cast<MenuItemIndex>(topmost), subMenuID);
  if (mOwnsSubMenu && mSubMenu != nullptr) {
    DisposeMenu(mSubMenu);
  }
  mSubMenu = subMenu;
  mOwnsSubMenu = true;
  for (tagSSubMenuItemDes& item : mItems) {
    AppendMenuItemText(subMenu, item.text);
    // Each item is appended at the end, so the count right after is its position: 1 for the first,
    // 2 for the second. DispatchMenuChoice compares choices with this number.
    item.itemIndex = static_cast<SInt16>(CountMenuItems(subMenu));
    SetMenuItemCommandID(subMenu, static_cast<MenuItemIndex>(item.itemIndex), static_cast<MenuCommand>(item.command));
  }
}

// A description with the wildcard command is satisfied by any sub-menu, without a look at its
// items. Index 0 records only that the command was found, not where, so SetItemEnabled skips it
// and a choice of it falls through to the menu bar's own command.
bool UCustomSubMenuUtil::IsExistSubMenu() {
  MenuRef subMenu = SubMenuOf(mMenuID, mCommand);
  bool all = subMenu != nullptr;
  for (tagSSubMenuItemDes& item : mItems) {
    const bool found =
        subMenu != nullptr && (item.command == mWildcardCommand || SubMenuHasCommand(subMenu, item.command));
    item.itemIndex = found ? 0 : -1;
    all = all && found;
  }
  // Adopting a different sub-menu ends the ownership of the earlier one. If the sub-menu found is
  // the one already held, its ownership stays as it was.
  if (all && subMenu != mSubMenu) {
    if (mOwnsSubMenu && mSubMenu != nullptr) {
      DisposeMenu(mSubMenu);
    }
    mSubMenu = subMenu;
    mOwnsSubMenu = false;
  }
  return all;
}

void UCustomSubMenuUtil::SetItemEnabled(const tagSSubMenuItemDes& item, bool enabled) const {
  if (item.itemIndex <= 0) {
    return;
  }
  if (enabled) {
    EnableMenuItem(mSubMenu, static_cast<MenuItemIndex>(item.itemIndex));
  } else {
    DisableMenuItem(mSubMenu, static_cast<MenuItemIndex>(item.itemIndex));
  }
}

void UCustomSubMenuUtil::FindCommandStatus(long command, unsigned char enabled) {
  if (!sInUse || mSubMenu == nullptr) {
    return;
  }
  for (const tagSSubMenuItemDes& item : mItems) {
    if (item.command == command) {
      SetItemEnabled(item, enabled != 0);
    }
  }
}

void UCustomSubMenuUtil::UpdateMenus() {
  if (!sInUse || mSubMenu == nullptr) {
    return;
  }
  for (const tagSSubMenuItemDes& item : mItems) {
    // Without a commander, or when the commander leaves the value alone, the item ends up
    // disabled.
    Boolean enabled = false;
    if (mCommander != nullptr) {
      Boolean usesMark = false;
      UInt16 mark = 0;
      Str255 name = {};
      mCommander->ProcessCommandStatus(item.command, enabled, usesMark, mark, name);
    }
    SetItemEnabled(item, enabled != 0);
  }
}

bool UCustomSubMenuUtil::ClickMenuBar(const EventRecord& /*event*/) {
  HiliteMenu(0);
  return false;
}

bool UCustomSubMenuUtil::DispatchMenuChoice(OpaqueMenuRef* menu, SInt16 item) {
  UCustomSubMenuUtil* owner = nullptr;
  CommandT command = cmd_Nothing;
  // The search does not stop at a match, so if several descriptions fit, the last one in
  // registration order wins.
  for (UCustomSubMenuUtil* instance : Registry()) {
    if (menu == nullptr || instance->mSubMenu != menu) {
      continue;
    }
    for (const tagSSubMenuItemDes& description : instance->mItems) {
      if (description.itemIndex == item) {
        owner = instance;
        command = description.command;
      }
    }
  }
  if (owner == nullptr) {
    if (const LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) {
      command = bar->FindCommand(menu, item);
    }
  }
  bool result = false;
  if (command != cmd_Nothing) {
    LCommander::SetUpdateCommandStatus(true);
    // The command goes to the target as it stands now; the switch to the instance's commander
    // follows afterwards, so that commander does not receive this command through the switch.
    if (LCommander* target = LCommander::GetTarget()) {
      target->ProcessCommand(command, nullptr);
    }
    if (owner != nullptr) {
      if (owner->mCommander != nullptr) {
        LCommander::SwitchTarget(owner->mCommander);
      }
      result = true;
    }
  }
  HiliteMenu(0);
  return result;
}
