// The Menu Manager: menus made in code or from 'MENU' resources, their items (text, command key and its
// modifiers, mark, style, enabling, command ID, sub-menu), the menu bar, key equivalents and pop-up menus.
//
// The menu bar is the list of installed menus. The desktop adds two menus of its own: in front, the
// application menu (titled with the application's name: "About <name>" with the command kHICommandAbout,
// a separator and "Quit <name>" with Ctrl-Q and the command kHICommandQuit; the items of an installed menu
// titled "\x14", the apple menu, take the place of the About item), and at the end the Help menu
// (HelpMenu.h). While the program has menus of its own installed, the bar is shown at the top of every
// document window; it follows every change at the next pass of the event loop (DrawMenuBar: at once).
//
// Choosing an item (a click in the bar, or a key equivalent matched by the program with MenuEvent or
// IsMenuKeyEvent and passed on) posts a command event to the main queue: class kEventClassCommand, kind
// kEventCommandProcess, direct object an HICommand of typeHICommand with the item's command ID (0 when it
// has none), its menu and its index, attributes kHICommandFromMenu. Command is Ctrl on this platform.
//
// Texts are bytes in the system script (Script.h). Item indexes run from 1; item 0 stands for the whole menu
// where a call says so. Calls on a null menu or an item out of range do nothing (or give 0 / an empty text).
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/WindowLayer/QuickDrawPort.h"  // Style

struct OpaqueMenuRef;
using MenuRef = OpaqueMenuRef*;
using MenuHandle = MenuRef;
using MenuID = SInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;
using MenuAttributes = UInt32;
using CharParameter = SInt16;

// InsertMenu's "before" for sub-menus: installed for items that lead to them, not shown in the bar.
enum : MenuID { hierMenu = -1 };

// Marks.
enum : CharParameter { noMark = 0, checkMark = 0x12, diamondMark = 0x13 };

// Modifiers of a command key; Command itself is implied unless kMenuNoCommandModifier is set.
enum : UInt8 {
  kMenuNoModifiers = 0,
  kMenuShiftModifier = 1 << 0,
  kMenuOptionModifier = 1 << 1,
  kMenuControlModifier = 1 << 2,
  kMenuNoCommandModifier = 1 << 3,
};

// Commands of the desktop's own items.
inline constexpr MenuCommand kHICommandOK = FourCC("ok  ");
inline constexpr MenuCommand kHICommandCancel = FourCC("not!");
inline constexpr MenuCommand kHICommandQuit = FourCC("quit");
inline constexpr MenuCommand kHICommandAbout = FourCC("abou");

struct HICommand {
  UInt32 attributes = 0;
  UInt32 commandID = 0;
  struct {
    MenuRef menuRef = nullptr;
    MenuItemIndex menuItemIndex = 0;
  } menu;
};
enum : UInt32 { kHICommandFromMenu = 1u << 0, kHICommandFromControl = 1u << 1, kHICommandFromWindow = 1u << 2 };

inline constexpr EventParamType typeHICommand = FourCC("hcmd");
inline constexpr EventParamType typeMenuRef = FourCC("menu");
inline constexpr EventParamName kEventParamMenuRef = FourCC("menu");

enum : OSStatus {
  menuPropertyInvalidErr = -5603,
  menuNotFoundErr = -5620,
  menuUsesSystemDefErr = -5621,
  menuItemNotFoundErr = -5622,
  menuInvalidErr = -5623,
};

// ---- Menus ----------------------------------------------------------------------------------------------

// A new, empty menu, owned by the caller until DisposeMenu.
MenuRef NewMenu(MenuID menuID, ConstStr255Param menuTitle);
OSStatus CreateNewMenu(MenuID menuID, MenuAttributes menuAttributes, MenuRef* outMenuRef);
// A new menu from 'MENU' resource resourceID (title, items with their texts, command keys, marks, styles
// and enabling), each call a fresh copy that the caller owns; null when there is no such resource.
MenuRef GetMenu(SInt16 resourceID);
// Takes an installed menu out of the bar first.
void DisposeMenu(MenuRef theMenu);

MenuID GetMenuID(MenuRef menu);
void SetMenuID(MenuRef menu, MenuID menuID);
void SetMenuTitle(MenuRef menu, ConstStr255Param title);
StringPtr GetMenuTitle(MenuRef menu, Str255 title);
// UTF-8 forms for the layer's own code.
std::string GetMenuTitleUTF8(MenuRef menu);
std::string GetMenuItemTextUTF8(MenuRef menu, MenuItemIndex item);

// ---- Items ----------------------------------------------------------------------------------------------

// Items from a text with metacharacters: ";" or a return separates items; in an item, "^" + char sets the
// icon (kept, not shown), "!" + char the mark, "<" + B, I, U, O or S the style, "/" + char the command key
// (Latin letters are stored in upper case), "(" disables the item; an item text "-" (also after "(") is a
// separator, always disabled.
void AppendMenu(MenuRef menu, ConstStr255Param data);
void InsertMenuItem(MenuRef theMenu, ConstStr255Param itemString, MenuItemIndex afterItem);
// One item whose text is taken literally (no metacharacters), enabled.
OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param inString);
OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param inString, MenuItemIndex afterItem);
// afterItem 0 inserts in front; beyond the last item appends.
void DeleteMenuItem(MenuRef theMenu, MenuItemIndex item);
OSStatus DeleteMenuItems(MenuRef theMenu, MenuItemIndex firstItem, unsigned long numItems);
UInt16 CountMenuItems(MenuRef theMenu);

void SetMenuItemText(MenuRef theMenu, MenuItemIndex item, ConstStr255Param itemString);
void GetMenuItemText(MenuRef theMenu, MenuItemIndex item, Str255 itemString);
Boolean IsMenuItemSeparator(MenuRef theMenu, MenuItemIndex item);

void SetItemCmd(MenuRef theMenu, MenuItemIndex item, CharParameter cmdChar);
void GetItemCmd(MenuRef theMenu, MenuItemIndex item, CharParameter* cmdChar);
OSErr SetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8 inModifiers);
OSErr GetMenuItemModifiers(MenuRef inMenu, MenuItemIndex inItem, UInt8* outModifiers);

void SetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter markChar);
void GetItemMark(MenuRef theMenu, MenuItemIndex item, CharParameter* markChar);
// checkMark or noMark.
void CheckMenuItem(MenuRef theMenu, MenuItemIndex item, Boolean checked);

void SetItemStyle(MenuRef theMenu, MenuItemIndex item, StyleParameter chStyle);
void GetItemStyle(MenuRef theMenu, MenuItemIndex item, Style* chStyle);
void SetItemIcon(MenuRef theMenu, MenuItemIndex item, SInt16 iconIndex);
void GetItemIcon(MenuRef theMenu, MenuItemIndex item, SInt16* iconIndex);

// Item 0 enables or disables the whole menu (its title in the bar); the items keep their own state, and an
// item counts as enabled only while its menu is.
void EnableMenuItem(MenuRef theMenu, MenuItemIndex item);
void DisableMenuItem(MenuRef theMenu, MenuItemIndex item);
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);
void EnableAllMenuItems(MenuRef theMenu);
void DisableAllMenuItems(MenuRef theMenu);

OSErr SetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand inCommandID);
OSErr GetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand* outCommandID);
// The itemIndex-th item (from 1) with that command, in this menu and its sub-menus; with a null menu, in the
// whole bar (the desktop's menus included). menuItemNotFoundErr when there is none.
OSStatus GetIndMenuItemWithCommandID(MenuRef menu, MenuCommand commandID, UInt32 itemIndex, MenuRef* outMenu,
                                     MenuItemIndex* outIndex);
void EnableMenuCommand(MenuRef theMenu, MenuCommand commandID);
void DisableMenuCommand(MenuRef theMenu, MenuCommand commandID);

// The item leads to the sub-menu of that ID (0: none); the sub-menu must be installed with hierMenu.
OSErr SetMenuItemHierarchicalID(MenuRef inMenu, MenuItemIndex inItem, MenuID inHierID);
OSErr GetMenuItemHierarchicalID(MenuRef inMenu, MenuItemIndex inItem, MenuID* outHierID);

OSErr SetMenuItemRefCon(MenuRef inMenu, MenuItemIndex inItem, UInt32 inRefCon);
OSErr GetMenuItemRefCon(MenuRef inMenu, MenuItemIndex inItem, UInt32* outRefCon);

// ---- The menu bar ---------------------------------------------------------------------------------------

// Installs the menu before the menu of beforeID (0, or an ID not in the bar: at the end, still in front of
// the Help menu), or among the sub-menus with hierMenu. A menu already installed stays where it is. The bar
// does not own its menus.
void InsertMenu(MenuRef theMenu, MenuID beforeID);
void MacInsertMenu(MenuRef theMenu, MenuID beforeID);
// Takes the menu of that ID out of the bar (it is not disposed).
void DeleteMenu(MenuID menuID);
void MacDeleteMenu(MenuID menuID);
// The installed menu of that ID (the Help menu's too, once made), or null.
MenuRef GetMenuHandle(MenuID menuID);
MenuRef GetMenuRef(MenuID menuID);
Boolean IsMenuInstalled(MenuRef menu);
// Takes every menu of the program out of the bar.
void ClearMenuBar();
// The bar follows every change by itself; these only ask it to be shown again now.
void DrawMenuBar();
void InvalMenuBar();
// Kept for callers that unhighlight a title after a choice; nothing is highlighted on this platform.
void HiliteMenu(MenuID menuID);

// ---- Key equivalents ------------------------------------------------------------------------------------

// The item of the installed menus (not sub-menus, not the desktop's menus) whose command key is the
// character (letters in either case) and whose modifiers are none: (menu ID << 16) | item, or 0. Disabled
// items count as not found.
long MenuKey(CharParameter ch);
// The same for a keyDown or autoKey event: the command key held (cmdKey) and the other modifiers matching the
// item's.
UInt32 MenuEvent(const EventRecord* inEvent);
// A raw key-down event (or a text-input event holding one) against the menus of the bar, the desktop's
// included (rootMenu must be null): the menu and item found, when enabled. Options must be 0.
Boolean IsMenuKeyEvent(MenuRef rootMenu, EventRef inEvent, UInt32 inOptions, MenuRef* outMenu,
                       MenuItemIndex* outMenuItem);

// Posts the command event of an item, as a choice in the bar does (see the top of this file).
OSStatus PostMenuItemCommand(MenuRef menu, MenuItemIndex item);

// ---- Pop-up menus ---------------------------------------------------------------------------------------

// Shows the menu at the global point with item popUpItem under it and runs it modally: (menu ID << 16) |
// item chosen, or 0 when nothing was chosen. The modal response script answers it (item, or cancel) as a
// loop of kind EModalLoop::Dialog described by the menu's title; whileShown gets no window.
long PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, SInt16 popUpItem);

// ---- The application menu ------------------------------------------------------------------------------

// The application's name in the desktop's menus (UTF-8); the program file's name until set.
void SetApplicationMenuName(const std::string& utf8Name);
std::string GetApplicationMenuName();
// The application menu itself (made on first use; never in the program's list of installed menus).
MenuRef GetApplicationMenu();

// Counts every change of the bar, its menus and their items, so that a view of the bar can follow cheaply.
UInt32 GetMenuBarChangeCount();
