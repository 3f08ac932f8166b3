/*
 * Keeps the installed LMenu objects and translates between Menu Manager choices and command
 * numbers. A Command key press first refreshes the item states in UpdateMenus, then MenuEvent
 * picks an item and FindCommand looks up its number. The bar owns the menus in mMenus, and a
 * menu's destructor calls back through ForgetMenu, so the order of removal and deletion matters.
 */
#include "Platform/PowerPlant/LMenuBar.h"

#include <algorithm>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/Toolbox/Resources.h"

LMenuBar* LMenuBar::sMenuBar = nullptr;

LMenuBar::LMenuBar(ResIDT mbarID) {
  sMenuBar = this;
  if (mbarID == 0) return;
  Handle resource = GetResource(FourCC("MBAR"), mbarID);
  if (!resource) return;
  // The IDs are gathered first so that the resource is released before the LMenu constructors load
  // their own.
  std::vector<ResIDT> ids;
  LDataStream stream(*resource, static_cast<SInt32>(GetHandleSize(resource)));
  try {
    SInt16 count = 0;
    stream >> count;
    for (SInt16 i = 0; i < count; ++i) {
      ResIDT id = 0;
      stream >> id;
      ids.push_back(id);
    }
  } catch (ExceptionCode) {
    // A short list: the menus read so far.
  }
  ReleaseResource(resource);
  for (ResIDT id : ids) InstallMenu(new LMenu(id), 0);
}

LMenuBar::~LMenuBar() {
  while (!mMenus.empty()) {
    LMenu* menu = mMenus.back();
    // Popped before deletion, so the callback from the LMenu destructor finds nothing to remove
    // and the loop's vector stays intact.
    mMenus.pop_back();
    delete menu;
  }
  if (sMenuBar == this) sMenuBar = nullptr;
}

void LMenuBar::InstallMenu(LMenu* menu, ResIDT beforeID) {
  if (!menu || std::find(mMenus.begin(), mMenus.end(), menu) != mMenus.end()) return;
  if (menu->GetMacMenuH()) InsertMenu(menu->GetMacMenuH(), beforeID);
  // beforeID orders only the Menu Manager's bar; this vector keeps installation order, which the
  // searches and FindNextMenu follow.
  mMenus.push_back(menu);
  LCommander::SetUpdateCommandStatus(true);
}

void LMenuBar::RemoveMenu(LMenu* menu) {
  const auto found = std::find(mMenus.begin(), mMenus.end(), menu);
  if (found == mMenus.end()) return;
  mMenus.erase(found);
  if (menu->GetMacMenuH() && IsMenuInstalled(menu->GetMacMenuH())) DeleteMenu(menu->GetMenuID());
}

void LMenuBar::ForgetMenu(LMenu* menu) { RemoveMenu(menu); }

LMenu* LMenuBar::FetchMenu(ResIDT menuID) const {
  for (LMenu* menu : mMenus) {
    if (menu->GetMenuID() == menuID) return menu;
  }
  return nullptr;
}

Boolean LMenuBar::FindNextMenu(LMenu*& ioMenu) const {
  if (!ioMenu) {
    if (mMenus.empty()) return false;
    ioMenu = mMenus.front();
    return true;
  }
  const auto found = std::find(mMenus.begin(), mMenus.end(), ioMenu);
  // A menu that is not installed ends the walk as the last one does, with ioMenu null.
  if (found == mMenus.end() || found + 1 == mMenus.end()) {
    ioMenu = nullptr;
    return false;
  }
  ioMenu = *(found + 1);
  return true;
}

CommandT LMenuBar::FindCommand(ResIDT menuID, SInt16 item) const {
  const LMenu* menu = FetchMenu(menuID);
  return menu ? menu->CommandFromIndex(item) : cmd_Nothing;
}

CommandT LMenuBar::FindCommand(MenuRef menu, SInt16 item) const {
  if (!menu) return cmd_Nothing;
  for (const LMenu* installed : mMenus) {
    if (installed->GetMacMenuH() == menu) return installed->CommandFromIndex(item);
  }
  // The desktop's own menus (the application and Help menus) carry toolbox commands; items without one
  // give their synthetic command.
  MenuCommand commandID = 0;
  GetMenuItemCommandID(menu, static_cast<MenuItemIndex>(item), &commandID);
  if (commandID == kHICommandQuit) return cmd_Quit;
  if (commandID == kHICommandAbout) return cmd_About;
  if (commandID != 0) return static_cast<CommandT>(commandID);
  return LCommander::SyntheticCommandForMenuItem(GetMenuID(menu), item);
}

Boolean LMenuBar::FindMenuItem(CommandT command, ResIDT& outMenuID, MenuRef& outMenu, SInt16& outItem) const {
  for (const LMenu* menu : mMenus) {
    // The first installed menu with the command wins; the outputs are untouched when none has it.
    const SInt16 item = menu->IndexFromCommand(command);
    if (item != 0) {
      outMenuID = menu->GetMenuID();
      outMenu = menu->GetMacMenuH();
      outItem = item;
      return true;
    }
  }
  return false;
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& keyEvent) {
  if (!(keyEvent.modifiers & cmdKey)) return cmd_Nothing;
  // MenuEvent considers only enabled items, so the states must be current first.
  UpdateMenus();
  const UInt32 choice = MenuEvent(&keyEvent);
  if (choice == 0) return cmd_Nothing;
  // The menu ID is in the high word and the item in the low one: 0x00810003 is item 3 of menu 129.
  return FindCommand(static_cast<ResIDT>(choice >> 16), static_cast<SInt16>(choice & 0xFFFF));
}

void LMenuBar::UpdateMenus() {
  // Cleared before the walk, so a request raised during it stays pending.
  LCommander::SetUpdateCommandStatus(false);
  for (LMenu* menu : mMenus) {
    MenuRef macMenu = menu->GetMacMenuH();
    if (!macMenu) continue;
    SInt16 item = 0;
    CommandT command = cmd_Nothing;
    while (menu->FindNextCommand(item, command)) {
      // Fresh defaults for each item: if GetCommandStatus changes nothing, the item is disabled
      // and keeps its mark and text.
      Boolean enabled = false;
      Boolean usesMark = false;
      UInt16 mark = 0;
      Str255 name = {};
      LCommander::GetCommandStatus(command, enabled, usesMark, mark, name);
      enabled ? menu->EnableItem(item) : menu->DisableItem(item);
      if (usesMark) SetItemMark(macMenu, static_cast<MenuItemIndex>(item), static_cast<CharParameter>(mark));
      if (name[0] != 0) SetMenuItemText(macMenu, static_cast<MenuItemIndex>(item), name);
    }
  }
}
