// The class library's menu bar: the LMenu objects installed in the Menu Manager's bar. It turns menu
// choices and key equivalents into command numbers and brings the items' enabling, marks and texts up to
// date from the target's chain (LCommander::GetCommandStatus).
#pragma once

#include <vector>

#include "Platform/PowerPlant/LMenu.h"

class LMenuBar {
 public:
  // The menus listed in the 'MBAR' resource (count, then menu IDs; 2 bytes each), when there is one. The
  // new bar becomes the current one.
  explicit LMenuBar(ResIDT mbarID = 0);
  // Deletes its menus.
  virtual ~LMenuBar();
  LMenuBar(const LMenuBar&) = delete;
  LMenuBar& operator=(const LMenuBar&) = delete;

  static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }

  // Installs the menu before the menu of beforeID (0: at the end; hierMenu: as a sub-menu); the bar owns it.
  virtual void InstallMenu(LMenu* menu, ResIDT beforeID);
  // Takes it out of the bar; the caller owns it again.
  virtual void RemoveMenu(LMenu* menu);
  LMenu* FetchMenu(ResIDT menuID) const;
  // Walks the menus in installation order: the one after ioMenu (null: the first); false at the end.
  Boolean FindNextMenu(LMenu*& ioMenu) const;
  const std::vector<LMenu*>& GetMenus() const { return mMenus; }

  // The command of a menu item: an installed LMenu's as LMenu::CommandFromIndex says; of the desktop's own
  // menus, cmd_About and cmd_Quit for About and Quit, else the item's command ID or its synthetic command
  // (the program's item in the Help menu).
  CommandT FindCommand(ResIDT menuID, SInt16 item) const;
  CommandT FindCommand(MenuRef menu, SInt16 item) const;
  // Where a command's item is; false when no installed menu has it.
  Boolean FindMenuItem(CommandT command, ResIDT& outMenuID, MenuRef& outMenu, SInt16& outItem) const;
  // The command of a key-down event held with Command (after the menus were brought up to date); cmd_Nothing
  // when no enabled item has that key.
  CommandT FindKeyCommand(const EventRecord& keyEvent);

  // Asks the target's chain about every item with a command: enabling, mark and (when given) text.
  virtual void UpdateMenus();

  // A menu is being deleted: forget it.
  void ForgetMenu(LMenu* menu);

  // The current menu bar.
  static LMenuBar* sMenuBar;

 private:
  std::vector<LMenu*> mMenus;
};
