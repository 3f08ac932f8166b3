// The Help Manager's system Help menu: the desktop's last menu in the bar, titled "Help", to which the
// program appends its own items (Menus.h calls work on it as on any installed menu).
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include "Platform/WindowLayer/Menus.h"

enum : MenuID { kHMHelpMenuID = -16490 };

// The Help menu (made and installed on first use, empty) and the index of the first item that the program
// may use: the item after the desktop's own ones, 1 here. Either pointer may be null. noErr.
OSStatus HMGetHelpMenu(MenuRef* outHelpMenu, MenuItemIndex* outFirstCustomItemIndex);
