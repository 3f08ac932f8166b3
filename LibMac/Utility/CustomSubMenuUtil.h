// Turns one menu item into a hierarchical sub-menu of commands, whose choices go to a commander of the
// caller's. Every live instance is known to the class, so that a click in the menu bar can be matched to
// the sub-menu it chose from.
#pragma once

#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Platform/WindowLayer/EventState.h"

class LCommander;
struct OpaqueMenuRef;

class UCustomSubMenuUtil {
 public:
  struct tagSSubMenuItemDes {
    SInt32 command = 0;
    SInt16 itemIndex = -1;  // in the sub-menu; -1 while not placed
    Str255 text = {};
  };

  UCustomSubMenuUtil();
  virtual ~UCustomSubMenuUtil();
  UCustomSubMenuUtil(const UCustomSubMenuUtil&) = delete;
  UCustomSubMenuUtil& operator=(const UCustomSubMenuUtil&) = delete;

  // `items` ends with an entry whose command is 0. Installs the sub-menu in place of the command's items of
  // menu `menuID` unless it is there already; a failure switches custom sub-menus off.
  void Initialize(const tagSSubMenuItemDes* items, short menuID, long command, LCommander* commander);
  // True when the command's item already leads to a sub-menu that carries every described command; marks
  // each description found (item index 0) or not (-1).
  bool IsExistSubMenu();
  void FindCommandStatus(long command, unsigned char enabled);
  void UpdateMenus();

  // A click in the menu bar. The desktop tracks the bar on this platform and reports the choice as a
  // command event, which goes to DispatchMenuChoice: so this only takes the highlight off the titles and
  // gives false.
  static bool ClickMenuBar(const EventRecord& event);
  // A choice of an item: an item of a registered sub-menu gives its described command, any other item the
  // menu bar's command. A command goes to the target commander; for a sub-menu item the instance's
  // commander then becomes the target and the result is true.
  static bool DispatchMenuChoice(OpaqueMenuRef* menu, SInt16 item);
  static bool IsInUse() { return sInUse; }

  OpaqueMenuRef* GetSubMenu() const { return mSubMenu; }
  const std::vector<tagSSubMenuItemDes>& GetItems() const { return mItems; }

 private:
  void Install();
  void SetItemEnabled(const tagSSubMenuItemDes& item, bool enabled) const;
  static std::vector<UCustomSubMenuUtil*>& Registry();

  SInt32 mWildcardCommand = -1;
  OpaqueMenuRef* mSubMenu = nullptr;
  std::vector<tagSSubMenuItemDes> mItems;
  SInt16 mMenuID = 0;
  SInt32 mCommand = 0;
  LCommander* mCommander = nullptr;
  bool mOwnsSubMenu = false;  // made by Initialize, so disposed with the instance

  static inline bool sInUse = false;
};
