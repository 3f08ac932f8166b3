// A menu of the Menu Manager with a command number for each item: from the 'Mcmd' resource of the menu's
// ID (0 no command, cmd_UseMenuItem the item's synthetic command, others the command), or given in code.
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/Menus.h"

class LMenu {
 public:
  LMenu();
  // The 'MENU' and 'Mcmd' resources of the ID; without a 'MENU' resource, an empty menu of that ID.
  explicit LMenu(ResIDT menuID);
  // An empty menu with the title.
  LMenu(ResIDT menuID, ConstStringPtr title);
  // Leaves the menu bar and disposes of the Menu Manager's menu.
  virtual ~LMenu();
  LMenu(const LMenu&) = delete;
  LMenu& operator=(const LMenu&) = delete;

  ResIDT GetMenuID() const { return mMenuID; }
  MenuRef GetMacMenuH() const { return mMacMenuH; }
  Boolean IsInstalled() const { return mMacMenuH && IsMenuInstalled(mMacMenuH); }
  SInt16 GetItemCount() const;

  // The item's command: its own, the synthetic one for cmd_UseMenuItem, cmd_Nothing without.
  CommandT CommandFromIndex(SInt16 index) const;
  // The first item with the command (synthetic commands find their item); 0 when none.
  SInt16 IndexFromCommand(CommandT command) const;
  // Walks the items with commands: the next item after ioIndex (start with 0); false at the end.
  Boolean FindNextCommand(SInt16& ioIndex, CommandT& outCommand) const;
  CommandT SyntheticCommandForItem(SInt16 index) const;
  void SetCommand(SInt16 index, CommandT command);

  // A new item after afterItem (0: in front; beyond the last: at the end) with the text taken literally.
  virtual void InsertCommand(ConstStringPtr itemText, CommandT command, SInt16 afterItem);
  virtual void RemoveCommand(CommandT command);
  virtual void RemoveItem(SInt16 index);
  void EnableItem(SInt16 index);
  void DisableItem(SInt16 index);

 protected:
  void LoadCommands();

  ResIDT mMenuID = 0;
  MenuRef mMacMenuH = nullptr;
  // Index 0 is item 1.
  std::vector<CommandT> mCommands;
};
