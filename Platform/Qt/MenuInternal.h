// The Menu Manager's model (menus, items, the bar) and the hooks between it and its Qt view; shared by the
// Menu*.cpp files of the window layer only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/WindowLayer/Menus.h"

class QMenu;
class QString;

struct SMenuItem {
  std::string text;  // bytes in the system script
  CharParameter commandKey = 0;
  UInt8 modifiers = kMenuNoModifiers;
  CharParameter mark = noMark;
  Style style = normal;
  SInt16 icon = 0;
  bool enabled = true;
  bool separator = false;
  MenuCommand command = 0;
  MenuID hierID = 0;
  UInt32 refCon = 0;
};

struct OpaqueMenuRef {
  MenuID id = 0;
  std::string title;  // bytes in the system script
  MenuAttributes attributes = 0;
  bool enabled = true;
  std::vector<SMenuItem> items;
  // The Qt menu that shows this one in every window's bar; made by the view when first needed.
  std::unique_ptr<QMenu> view;

  OpaqueMenuRef();
  ~OpaqueMenuRef();
  OpaqueMenuRef(const OpaqueMenuRef&) = delete;
  OpaqueMenuRef& operator=(const OpaqueMenuRef&) = delete;
};

namespace QtMenus {

struct SMenuBar {
  std::vector<MenuRef> menus;      // the program's menus in bar order (not owned)
  std::vector<MenuRef> hierMenus;  // installed sub-menus (not owned)
  std::vector<MenuRef> live;       // every menu that exists, so that calls on a disposed one do nothing
  std::unique_ptr<OpaqueMenuRef> applicationMenu;
  std::unique_ptr<OpaqueMenuRef> helpMenu;
  std::string applicationName;  // UTF-8; empty: the program file's name
  UInt32 changes = 0;
};

SMenuBar& Bar();
// Counts a change of the bar or of any menu, for the view to follow.
void Changed();
bool IsLive(MenuRef menu);
// The item, or null for a dead menu or an index out of range.
SMenuItem* ItemOf(MenuRef menu, MenuItemIndex item);
// The menu whose items take the place of the About item in the application menu ("\x14" title).
bool IsAppleMenu(MenuRef menu);
MenuRef InstalledAppleMenu();
// The installed sub-menu of an ID, or null.
MenuRef HierMenu(MenuID id);
// Builds the application menu's items for the current name.
void RefreshApplicationMenu();

// A key down that is the key of an item of the desktop's own menus (the application menu, Help) and of no
// menu of the program chooses that item, as on a desktop whose menus take their keys before the program
// sees them; not while a modal window is up. True when it did.
bool ChooseDesktopMenuKey(EventRef keyEvent);

// Items from text with metacharacters, inserted after `after`.
void InsertParsedItems(MenuRef menu, std::string_view data, MenuItemIndex after);

// The view: makes sure the application object exists, a bar is attached to every document window and the
// bars follow the model at every pass of the event loop.
void EnsureView();
// Brings every bar up to date now.
void SyncView();
// An item's text as a menu shows it (mark, text, command key after a tab).
QString ItemLabel(const SMenuItem& item);

}  // namespace QtMenus
