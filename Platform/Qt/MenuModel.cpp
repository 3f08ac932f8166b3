// The Menu Manager's menus, items and bar as data; the Qt view follows them (MenuView.cpp).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// A Pascal string has its length in byte 0 and the text after it, with no terminator. Null reads
// as empty.
std::string FromPascal(ConstStr255Param text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The length must fit in one byte, so a text of 300 bytes is cut to its first 255. No terminator
// is written.
void ToPascal(const std::string& text, Str255 out) {
  if (out == nullptr) {
    return;
  }
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(length);
  std::memcpy(out + 1, text.data(), length);
}

// The new menu is live but not in the bar; InsertMenu puts it there. It stays on the heap until
// DisposeMenu.
MenuRef MakeMenu(MenuID id, std::string title) {
  auto* menu = new OpaqueMenuRef;
  menu->id = id;
  menu->title = std::move(title);
  QtMenus::Bar().live.push_back(menu);
  return menu;
}

void Remove(std::vector<MenuRef>& list, MenuRef menu) {
  list.erase(std::remove(list.begin(), list.end(), menu), list.end());
}

// Compares pointers without following them, so a disposed menu may be passed. The application and
// Help menus are in neither list and give false.
bool IsInstalled(MenuRef menu) {
  const QtMenus::SMenuBar& bar = QtMenus::Bar();
  return std::find(bar.menus.begin(), bar.menus.end(), menu) != bar.menus.end() ||
         std::find(bar.hierMenus.begin(), bar.hierMenus.end(), menu) != bar.hierMenus.end();
}

// Commands in this menu and the sub-menus its items lead to, depth first; `remaining` counts down the matches.
bool FindCommand(MenuRef menu, MenuCommand command, UInt32& remaining, MenuRef* outMenu, MenuItemIndex* outIndex,
                 int depth) {
  // Null is a sub-menu ID with nothing installed under it. The depth limit ends the search when a
  // sub-menu leads back to itself.
  if (menu == nullptr || depth > 8) {
    return false;
  }
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const SMenuItem& item = menu->items[i];
    // The countdown runs only on a match, as && stops before it otherwise. With remaining at 2,
    // the first match lowers it to 1 and the search goes on; the second brings it to 0 and is
    // returned. It must start at 1 or more, or it would wrap.
    if (item.command == command && --remaining == 0) {
      if (outMenu != nullptr) {
        *outMenu = menu;
      }
      if (outIndex != nullptr) {
        *outIndex = MenuItemIndex(i + 1);
      }
      return true;
    }
    // The item itself was tested first, so a parent counts before the items of its sub-menu. The
    // count is shared by reference and carries on through each level.
    if (item.hierID != 0 &&
        FindCommand(QtMenus::HierMenu(item.hierID), command, remaining, outMenu, outIndex, depth + 1)) {
      return true;
    }
  }
  return false;
}

std::string DefaultApplicationName() {
  std::array<char, 1024> path{};
  // readlink adds no terminator, so the returned length marks the end of the path. /usr/bin/editor
  // gives "editor"; a failed read gives the fixed name below.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) {
    return "Application";
  }
  const std::string full(path.data(), std::size_t(length));
  const std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

namespace QtMenus {

SMenuBar& Bar() {
  // Built at the first call, so it can be used from other static initialisers.
  static SMenuBar bar;
  return bar;
}

// Called after a change to the model; the view and GetMenuBarChangeCount learn of changes through
// this number alone.
void Changed() { ++Bar().changes; }

bool IsLive(MenuRef menu) {
  if (menu == nullptr) {
    return false;
  }
  const SMenuBar& bar = Bar();
  // The application and Help menus belong to the bar and are not in `live`, so they are tested
  // apart. Null had to be turned away above, since it would equal either of them before it is
  // made.
  return std::find(bar.live.begin(), bar.live.end(), menu) != bar.live.end() || menu == bar.applicationMenu.get() ||
         menu == bar.helpMenu.get();
}

SMenuItem* ItemOf(MenuRef menu, MenuItemIndex item) {
  // Item numbers start at 1, so 0, which some calls use for the menu itself, gives null here. The
  // pointer returned is good only until items are inserted or removed.
  if (!IsLive(menu) || item < 1 || item > menu->items.size()) {
    return nullptr;
  }
  return &menu->items[item - 1];
}

// The title must be exactly this one byte.
bool IsAppleMenu(MenuRef menu) { return menu != nullptr && menu->title == "\x14"; }

MenuRef InstalledAppleMenu() {
  for (MenuRef menu : Bar().menus) {
    if (IsAppleMenu(menu)) {
      return menu;
    }
  }
  return nullptr;
}

// Looks among installed sub-menus only; a menu in the bar itself with the same ID is not found.
MenuRef HierMenu(MenuID id) {
  for (MenuRef menu : Bar().hierMenus) {
    if (menu->id == id) {
      return menu;
    }
  }
  return nullptr;
}

void RefreshApplicationMenu() {
  SMenuBar& bar = Bar();
  if (!bar.applicationMenu) {
    bar.applicationMenu = std::make_unique<OpaqueMenuRef>();
  }
  const std::string name = GetApplicationMenuName();
  const bool japanese = GetApplicationTextEncoding() == kTextEncodingMacJapanese;
  OpaqueMenuRef& menu = *bar.applicationMenu;
  menu.title = SystemTextFromUTF8(name);
  // The items are rebuilt inside the same menu object, so a MenuRef handed out earlier stays
  // valid. Changes made to the items since the last build, such as a disabled Quit, are lost.
  menu.items.clear();
  SMenuItem about;
  about.text = SystemTextFromUTF8(japanese ? name + " について" : "About " + name);
  about.command = kHICommandAbout;
  SMenuItem separator;
  separator.text = "-";
  separator.separator = true;
  separator.enabled = false;
  SMenuItem quit;
  quit.text = SystemTextFromUTF8(japanese ? name + " を終了" : "Quit " + name);
  // The default modifiers leave Command required, so this is Command+Q to the key search.
  quit.commandKey = 'Q';
  quit.command = kHICommandQuit;
  menu.items = {about, separator, quit};
  Changed();
}

}  // namespace QtMenus

using QtMenus::Bar;
using QtMenus::Changed;
using QtMenus::IsLive;
using QtMenus::ItemOf;

// ---- Menus ----------------------------------------------------------------------------------------------

MenuRef NewMenu(MenuID menuID, ConstStr255Param menuTitle) { return MakeMenu(menuID, FromPascal(menuTitle)); }

// Unlike NewMenu it takes attributes and leaves the title empty; SetMenuTitle supplies one later.
OSStatus CreateNewMenu(MenuID menuID, MenuAttributes menuAttributes, MenuRef* outMenuRef) {
  if (outMenuRef == nullptr) {
    return paramErr;
  }
  *outMenuRef = MakeMenu(menuID, std::string());
  (*outMenuRef)->attributes = menuAttributes;
  return noErr;
}

void DisposeMenu(MenuRef theMenu) {
  QtMenus::SMenuBar& bar = Bar();
  // Searches `live` instead of calling IsLive, so that the application and Help menus, which the
  // bar owns, cannot be deleted here. A second call for the same menu also ends here.
  if (theMenu == nullptr || std::find(bar.live.begin(), bar.live.end(), theMenu) == bar.live.end()) {
    return;
  }
  // The menu must leave every list before it is deleted, because lookups such as HierMenu follow
  // the listed pointers without a check.
  Remove(bar.menus, theMenu);
  Remove(bar.hierMenus, theMenu);
  Remove(bar.live, theMenu);
  delete theMenu;
  Changed();
}

MenuID GetMenuID(MenuRef menu) { return IsLive(menu) ? menu->id : 0; }

void SetMenuID(MenuRef menu, MenuID menuID) {
  if (IsLive(menu)) {
    menu->id = menuID;
    Changed();
  }
}

void SetMenuTitle(MenuRef menu, ConstStr255Param title) {
  if (IsLive(menu)) {
    menu->title = FromPascal(title);
    Changed();
  }
}

StringPtr GetMenuTitle(MenuRef menu, Str255 title) {
  // A dead menu gives an empty string, so the caller's buffer is filled in either case.
  ToPascal(IsLive(menu) ? menu->title : std::string(), title);
  return title;
}

std::string GetMenuTitleUTF8(MenuRef menu) { return IsLive(menu) ? SystemTextToUTF8(menu->title) : std::string(); }

std::string GetMenuItemTextUTF8(MenuRef menu, MenuItemIndex item) {
  const SMenuItem* found = ItemOf(menu, item);
  return found != nullptr ? SystemTextToUTF8(found->text) : std::string();
}

// ---- Items ----------------------------------------------------------------------------------------------

void AppendMenu(MenuRef menu, ConstStr255Param data) {
  if (IsLive(menu)) {
    // The present item count as the position means after the last item.
    QtMenus::InsertParsedItems(menu, FromPascal(data), MenuItemIndex(menu->items.size()));
  }
}

void InsertMenuItem(MenuRef theMenu, ConstStr255Param itemString, MenuItemIndex afterItem) {
  if (IsLive(theMenu)) {
    QtMenus::InsertParsedItems(theMenu, FromPascal(itemString), afterItem);
  }
}

// The text is stored as given, without the parsing that InsertMenuItem does, so characters such as
// / or ; stay part of it.
OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param inString, MenuItemIndex afterItem) {
  if (!IsLive(menu)) {
    return menuInvalidErr;
  }
  SMenuItem item;
  item.text = FromPascal(inString);
  // 0 puts the item first, and a position past the end is brought back to it: with 3 items, 10
  // acts as 3.
  const std::size_t at = std::min<std::size_t>(afterItem, menu->items.size());
  menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), item);
  Changed();
  return noErr;
}

OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param inString) {
  return IsLive(menu) ? InsertMenuItemText(menu, inString, MenuItemIndex(menu->items.size())) : menuInvalidErr;
}

void DeleteMenuItem(MenuRef theMenu, MenuItemIndex item) {
  if (ItemOf(theMenu, item) != nullptr) {
    // The items behind it move down by one, so item numbers kept by a caller shift too.
    theMenu->items.erase(theMenu->items.begin() + (item - 1));
    Changed();
  }
}

OSStatus DeleteMenuItems(MenuRef theMenu, MenuItemIndex firstItem, unsigned long numItems) {
  if (!IsLive(theMenu)) {
    return menuInvalidErr;
  }
  if (ItemOf(theMenu, firstItem) == nullptr) {
    return menuItemNotFoundErr;
  }
  // ItemOf has shown firstItem to lie between 1 and the size, so neither subtraction can wrap.
  // With 5 items, a first item of 4 and a count of 10, first is 3 and count is cut to 2.
  const std::size_t first = firstItem - 1u;
  const std::size_t count = std::min<std::size_t>(numItems, theMenu->items.size() - first);
  theMenu->items.erase(theMenu->items.begin() + std::ptrdiff_t(first),
                       theMenu->items.begin() + std::ptrdiff_t(first + count));
  Changed();
  return noErr;
}

UInt16 CountMenuItems(MenuRef theMenu) { return IsLive(theMenu) ? UInt16(theMenu->items.size()) : 0; }

void SetMenuItemText(MenuRef theMenu, MenuItemIndex item, ConstStr255Param itemString) {
  if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->text = FromPascal(itemString);
    Changed();
  }
}

void GetMenuItemText(MenuRef theMenu, MenuItemIndex item, Str255 itemString) {
  const SMenuItem* found = ItemOf(theMenu, item);
  // A missing item reads as empty text, the same as an item without any.
  ToPascal(found != nullptr ? found->text : std::string(), itemString);
}

Boolean IsMenuItemSeparator(MenuRef theMenu, MenuItemIndex item) {
  const SMenuItem* found = ItemOf(theMenu, item);
  return found != nullptr && found->separator;
}

void SetItemCmd(MenuRef theMenu, MenuItemIndex item, CharParameter cmdChar) {
  if (SMenuItem* found = ItemOf(theMenu, item)) {
    // Kept in upper case, so GetItemCmd may return another case than was set. The item's modifiers
    // are left as they are.
    found->commandKey = (cmdChar >= 'a' && cmdChar <= 'z') ? CharParameter(cmdChar - 'a' + 'A') : cmdChar;
    Changed();
  }
}

void GetItemCmd(MenuRef theMenu, MenuItemIndex item, CharParameter* cmdChar) {
  if (cmdChar != nullptr) {
    const SMenuItem* found = ItemOf(theMenu, item);
    *cmdChar = found != nullptr ? found->commandKey : 0;
  }
}

OSErr SetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8 inModifiers) {
  SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  // Replaces the whole set, including the flag that frees the key from Command.
  found->modifiers = inModifiers;
  Changed();
  return noErr;
}

OSErr GetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8* outModifiers) {
  const SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  if (outModifiers != nullptr) {
    *outModifiers = found->modifiers;
  }
  return noErr;
}

void SetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter markChar) {
  if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->mark = markChar;
    Changed();
  }
}

void GetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter* markChar) {
  if (markChar != nullptr) {
    const SMenuItem* found = ItemOf(theMenu, item);
    *markChar = found != nullptr ? found->mark : CharParameter(noMark);
  }
}

void CheckMenuItem(MenuRef theMenu, MenuItemIndex item, Boolean checked) {
  // A check mark is just one value of the mark, so this overwrites any other mark the item had.
  SetItemMark(theMenu, item, checked ? CharParameter(checkMark) : CharParameter(noMark));
}

void SetItemStyle(MenuRef theMenu, MenuItemIndex item, StyleParameter chStyle) {
  if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->style = Style(chStyle);
    Changed();
  }
}

void GetItemStyle(MenuRef theMenu, MenuItemIndex item, Style* chStyle) {
  if (chStyle != nullptr) {
    const SMenuItem* found = ItemOf(theMenu, item);
    *chStyle = found != nullptr ? found->style : Style(normal);
  }
}

void SetItemIcon(MenuRef theMenu, MenuItemIndex item, SInt16 iconIndex) {
  if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->icon = iconIndex;
  }
}

void GetItemIcon(MenuRef theMenu, MenuItemIndex item, SInt16* iconIndex) {
  if (iconIndex != nullptr) {
    const SMenuItem* found = ItemOf(theMenu, item);
    *iconIndex = found != nullptr ? found->icon : 0;
  }
}

void EnableMenuItem(MenuRef theMenu, MenuItemIndex item) {
  // Item 0 stands for the menu as a whole. With a dead menu the test fails and ItemOf then returns
  // null, so nothing happens.
  if (item == 0 && IsLive(theMenu)) {
    theMenu->enabled = true;
    Changed();
  } else if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->enabled = true;
    Changed();
  }
}

void DisableMenuItem(MenuRef theMenu, MenuItemIndex item) {
  if (item == 0 && IsLive(theMenu)) {
    // The items keep their own flags, so enabling the menu again brings back their earlier state.
    theMenu->enabled = false;
    Changed();
  } else if (SMenuItem* found = ItemOf(theMenu, item)) {
    found->enabled = false;
    Changed();
  }
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item) {
  if (!IsLive(menu)) {
    return false;
  }
  if (item == 0) {
    return menu->enabled;
  }
  const SMenuItem* found = ItemOf(menu, item);
  // An item counts as enabled only if its menu is too; its own flag may still be true inside a
  // disabled menu.
  return found != nullptr && menu->enabled && found->enabled;
}

void EnableAllMenuItems(MenuRef theMenu) {
  if (IsLive(theMenu)) {
    theMenu->enabled = true;
    for (SMenuItem& item : theMenu->items) {
      // Separators stay disabled, as they are not there to be chosen.
      item.enabled = !item.separator;
    }
    Changed();
  }
}

void DisableAllMenuItems(MenuRef theMenu) {
  if (IsLive(theMenu)) {
    // The menu's own flag is left alone, while EnableAllMenuItems sets it.
    for (SMenuItem& item : theMenu->items) {
      item.enabled = false;
    }
    Changed();
  }
}

OSErr SetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand inCommandID) {
  SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  found->command = inCommandID;
  return noErr;
}

OSErr GetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand* outCommandID) {
  const SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  if (outCommandID != nullptr) {
    *outCommandID = found->command;
  }
  return noErr;
}

OSStatus GetIndMenuItemWithCommandID(MenuRef menu, MenuCommand commandID, UInt32 itemIndex, MenuRef* outMenu,
                                     MenuItemIndex* outIndex) {
  // Matches count from 1. A 0 must not reach FindCommand, whose countdown would wrap.
  if (itemIndex == 0) {
    return menuItemNotFoundErr;
  }
  UInt32 remaining = itemIndex;
  // A given menu limits the search to itself and its sub-menus; null searches the whole bar.
  if (menu != nullptr) {
    return IsLive(menu) && FindCommand(menu, commandID, remaining, outMenu, outIndex, 0)
               ? noErr
               : OSStatus(menuItemNotFoundErr);
  }
  QtMenus::SMenuBar& bar = Bar();
  // The application menu is made on demand, and its About and Quit commands must be found even if
  // nobody has asked for it yet.
  if (!bar.applicationMenu) {
    QtMenus::RefreshApplicationMenu();
  }
  // Searched from left to right as shown, with one count across all roots: if the application menu
  // holds one match and the next menu two, index 3 is the second of those two.
  std::vector<MenuRef> roots{bar.applicationMenu.get()};
  roots.insert(roots.end(), bar.menus.begin(), bar.menus.end());
  if (bar.helpMenu) {
    roots.push_back(bar.helpMenu.get());
  }
  for (MenuRef root : roots) {
    if (FindCommand(root, commandID, remaining, outMenu, outIndex, 0)) {
      return noErr;
    }
  }
  return menuItemNotFoundErr;
}

void EnableMenuCommand(MenuRef theMenu, MenuCommand commandID) {
  MenuRef menu = nullptr;
  MenuItemIndex index = 0;
  // Acts on the first match only. `menu` receives the menu that holds the item, which may be a
  // sub-menu of the one passed in.
  if (GetIndMenuItemWithCommandID(theMenu, commandID, 1, &menu, &index) == noErr) {
    EnableMenuItem(menu, index);
  }
}

void DisableMenuCommand(MenuRef theMenu, MenuCommand commandID) {
  MenuRef menu = nullptr;
  MenuItemIndex index = 0;
  if (GetIndMenuItemWithCommandID(theMenu, commandID, 1, &menu, &index) == noErr) {
    DisableMenuItem(menu, index);
  }
}

OSErr SetMenuItemHierarchicalID(MenuRef inMenu, MenuItemIndex inItem, MenuID inHierID) {
  SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  // Only the ID is stored and HierMenu looks it up at each use, so the sub-menu may be installed
  // before or after this call.
  found->hierID = inHierID;
  Changed();
  return noErr;
}

OSErr GetMenuItemHierarchicalID(MenuRef inMenu, MenuItemIndex inItem, MenuID* outHierID) {
  const SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  if (outHierID != nullptr) {
    *outHierID = found->hierID;
  }
  return noErr;
}

OSErr SetMenuItemRefCon(MenuRef inMenu, MenuItemIndex inItem, UInt32 inRefCon) {
  SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  // Kept for the caller; nothing here reads it except the getter below.
  found->refCon = inRefCon;
  return noErr;
}

OSErr GetMenuItemRefCon(MenuRef inMenu, MenuItemIndex inItem, UInt32* outRefCon) {
  const SMenuItem* found = ItemOf(inMenu, inItem);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  if (outRefCon != nullptr) {
    *outRefCon = found->refCon;
  }
  return noErr;
}

// ---- The menu bar ---------------------------------------------------------------------------------------

void InsertMenu(MenuRef theMenu, MenuID beforeID) {
  QtMenus::SMenuBar& bar = Bar();
  // A menu can be installed once only, so a second call neither moves nor doubles it. Searching
  // `live` also keeps the application and Help menus out of these lists.
  if (theMenu == nullptr || std::find(bar.live.begin(), bar.live.end(), theMenu) == bar.live.end() ||
      IsInstalled(theMenu)) {
    return;
  }
  QtMenus::EnsureView();
  if (beforeID == hierMenu) {
    bar.hierMenus.push_back(theMenu);
  } else {
    // With 128 and 129 in the bar, a beforeID of 129 puts the menu between them. 0 or an unknown
    // ID finds nothing, and the menu goes to the end.
    const auto before = std::find_if(bar.menus.begin(), bar.menus.end(),
                                     [beforeID](MenuRef menu) { return beforeID != 0 && menu->id == beforeID; });
    bar.menus.insert(before, theMenu);
  }
  Changed();
}

void MacInsertMenu(MenuRef theMenu, MenuID beforeID) { InsertMenu(theMenu, beforeID); }

void DeleteMenu(MenuID menuID) {
  QtMenus::SMenuBar& bar = Bar();
  // The bar is searched before the sub-menus and only the first match goes. The menu itself lives
  // on and can be inserted again until DisposeMenu.
  for (std::vector<MenuRef>* list : {&bar.menus, &bar.hierMenus}) {
    const auto found = std::find_if(list->begin(), list->end(), [menuID](MenuRef menu) { return menu->id == menuID; });
    if (found != list->end()) {
      list->erase(found);
      Changed();
      return;
    }
  }
}

void MacDeleteMenu(MenuID menuID) { DeleteMenu(menuID); }

MenuRef GetMenuHandle(MenuID menuID) {
  QtMenus::SMenuBar& bar = Bar();
  for (const std::vector<MenuRef>* list : {&bar.menus, &bar.hierMenus}) {
    for (MenuRef menu : *list) {
      if (menu->id == menuID) {
        return menu;
      }
    }
  }
  // Help comes last, so a program menu with the same ID is found in its place.
  if (bar.helpMenu && bar.helpMenu->id == menuID) {
    return bar.helpMenu.get();
  }
  return nullptr;
}

MenuRef GetMenuRef(MenuID menuID) { return GetMenuHandle(menuID); }

// Help counts as installed once it exists. Without the null test, null would match it before then.
Boolean IsMenuInstalled(MenuRef menu) { return menu != nullptr && (IsInstalled(menu) || menu == Bar().helpMenu.get()); }

void ClearMenuBar() {
  QtMenus::SMenuBar& bar = Bar();
  // Only the lists are emptied: the menus stay alive, and the application and Help menus stay with
  // the bar.
  bar.menus.clear();
  bar.hierMenus.clear();
  Changed();
}

void DrawMenuBar() {
  // The view must exist before it can be brought up to date.
  QtMenus::EnsureView();
  QtMenus::SyncView();
}

void InvalMenuBar() { DrawMenuBar(); }

void HiliteMenu(MenuID /*menuID*/) {}

// ---- The application menu ------------------------------------------------------------------------------

void SetApplicationMenuName(const std::string& utf8Name) {
  // Stored first, because the rebuild reads the name back for the title and the About and Quit
  // texts.
  Bar().applicationName = utf8Name;
  QtMenus::RefreshApplicationMenu();
}

std::string GetApplicationMenuName() {
  const std::string& name = Bar().applicationName;
  // The fallback is worked out afresh at each call and not stored, so applicationName stays empty.
  return name.empty() ? DefaultApplicationName() : name;
}

MenuRef GetApplicationMenu() {
  QtMenus::SMenuBar& bar = Bar();
  // Made at the first request, so callers never get null.
  if (!bar.applicationMenu) {
    QtMenus::RefreshApplicationMenu();
  }
  return bar.applicationMenu.get();
}

// A caller keeps the last number it saw and compares; a difference means that something changed,
// not what.
UInt32 GetMenuBarChangeCount() { return Bar().changes; }
