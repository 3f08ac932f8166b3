// Key equivalents: which menu item a command-key press chooses.
#include <cctype>
#include <vector>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/Windows.h"

namespace {

// Folds ASCII letters only; every other code passes through unchanged.
CharParameter Upper(CharParameter ch) { return (ch >= 'a' && ch <= 'z') ? CharParameter(ch - 'a' + 'A') : ch; }

// The item modifiers a key press carries (Command itself apart).
UInt8 ItemModifiersOf(UInt32 eventModifiers) {
  // The left and right keys set the same bit, so an item cannot tell them apart.
  UInt8 modifiers = kMenuNoModifiers;
  if ((eventModifiers & (shiftKey | rightShiftKey)) != 0) {
    modifiers |= kMenuShiftModifier;
  }
  if ((eventModifiers & (optionKey | rightOptionKey)) != 0) {
    modifiers |= kMenuOptionModifier;
  }
  if ((eventModifiers & (controlKey | rightControlKey)) != 0) {
    modifiers |= kMenuControlModifier;
  }
  return modifiers;
}

// Items count from 1; a null menu means nothing was found.
struct SFound {
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
};

// The first item with the key and exactly those modifiers; an enabled one unless anyState.
SFound Find(const std::vector<MenuRef>& menus, CharParameter key, UInt8 modifiers, bool command,
            bool anyState = false) {
  // The item's key is raised to upper case as well, so a press of 's' finds an item that holds
  // 'S'.
  const CharParameter wanted = Upper(key);
  for (MenuRef menu : menus) {
    // The lists may hold a null entry: the Help menu is null until HMGetHelpMenu makes it.
    if (menu == nullptr || (!menu->enabled && !anyState)) {
      continue;
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
      const SMenuItem& item = menu->items[i];
      // This flag is inverted: when set, the key works without Command. It is split off so that
      // the remaining bits can be compared exactly. An item with Shift and this flag matches a
      // Shift press with command false, and no press that holds Command.
      const bool itemNeedsCommand = (item.modifiers & kMenuNoCommandModifier) == 0;
      const UInt8 itemModifiers = UInt8(item.modifiers & ~kMenuNoCommandModifier);
      if (item.commandKey != 0 && Upper(item.commandKey) == wanted && itemModifiers == modifiers &&
          itemNeedsCommand == command && (item.enabled || anyState) && !item.separator) {
        return {menu, MenuItemIndex(i + 1)};
      }
    }
  }
  return {};
}

// The menu ID goes in the high word and the item in the low one: menu 129, item 3 gives
// 0x00810003. The cast through UInt16 keeps the sign of a negative ID from spreading. 0 means no
// item.
long Encode(const SFound& found) {
  return found.menu == nullptr ? 0 : long((UInt32(UInt16(found.menu->id)) << 16) | found.item);
}

// The character of a key event: control characters (Ctrl held) fall back to the key's own character.
CharParameter KeyCharacter(UInt8 charCode, UInt32 keyCode) {
  // Ctrl+C may arrive as 0x03, which no menu item would list, so the key code is asked instead. If
  // that gives 0 too, the original code stands.
  if (charCode >= 0x20) {
    return charCode;
  }
  const UInt8 fromKey = CharCodeForKeyCode(keyCode, 0);
  return fromKey != 0 ? fromKey : charCode;
}

// A press reduced to the three things that Find compares.
struct SKeyPress {
  CharParameter key = 0;
  UInt8 modifiers = kMenuNoModifiers;
  bool command = false;
};

// What a raw key event (or the one a text-input event carries) says; false for anything else.
bool ReadKeyPress(EventRef inEvent, SKeyPress* press) {
  EventRef keyEvent = inEvent;
  // A text-input event is only a wrapper; the key press inside it is what gets read, and without
  // one there is nothing to match.
  if (GetEventClass(inEvent) == kEventClassTextInput) {
    if (GetEventParameter(inEvent, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof keyEvent,
                          nullptr, &keyEvent) != noErr ||
        keyEvent == nullptr) {
      return false;
    }
  }
  // Repeats of a held key count as presses here; a caller that wants the first press alone must
  // check for that itself.
  if (GetEventClass(keyEvent) != kEventClassKeyboard ||
      (GetEventKind(keyEvent) != kEventRawKeyDown && GetEventKind(keyEvent) != kEventRawKeyRepeat)) {
    return false;
  }
  UInt8 charCode = 0;
  UInt32 keyCode = 0;
  UInt32 modifiers = 0;
  GetEventParameter(keyEvent, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof charCode, nullptr, &charCode);
  GetEventParameter(keyEvent, kEventParamKeyCode, typeUInt32, nullptr, sizeof keyCode, nullptr, &keyCode);
  GetEventParameter(keyEvent, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
  *press = {KeyCharacter(charCode, keyCode), ItemModifiersOf(modifiers), (modifiers & cmdKey) != 0};
  return true;
}

SFound Find(const std::vector<MenuRef>& menus, const SKeyPress& press, bool anyState = false) {
  return Find(menus, press.key, press.modifiers, press.command, anyState);
}

// The desktop's own menus: the application menu and the Help menu.
std::vector<MenuRef> DesktopMenus() { return {GetApplicationMenu(), QtMenus::Bar().helpMenu.get()}; }

}  // namespace

namespace QtMenus {

// Takes the first press but no repeats, so a held key does not choose its item again and again.
// The null check must come first, and the key is read last, once the cheaper tests have passed.
bool ChooseDesktopMenuKey(EventRef keyEvent) {
  SKeyPress press;
  if (keyEvent == nullptr || GetEventClass(keyEvent) != kEventClassKeyboard ||
      GetEventKind(keyEvent) != kEventRawKeyDown || GetAppModalWindow() != nullptr || !ReadKeyPress(keyEvent, &press)) {
    return false;
  }
  // A key that a menu of the program has, enabled or not, stays the program's.
  if (Find(Bar().menus, press, true).menu != nullptr) {
    return false;
  }
  // Enabled items only, unlike the search above. A command that could not be posted also gives
  // false, which leaves the key to the caller.
  const SFound found = Find(DesktopMenus(), press);
  return found.menu != nullptr && PostMenuItemCommand(found.menu, found.item) == noErr;
}

}  // namespace QtMenus

// A bare character carries no modifiers, so Command is taken as held and Shift, Option and Control
// as not.
long MenuKey(CharParameter ch) { return Encode(Find(QtMenus::Bar().menus, ch, kMenuNoModifiers, true)); }

UInt32 MenuEvent(const EventRecord* inEvent) {
  if (inEvent == nullptr || (inEvent->what != keyDown && inEvent->what != autoKey)) {
    return 0;
  }
  // The low byte of the message is the character and the next one the key code: 0x0C71 splits into
  // 0x71 ('q') and key 0x0C.
  const UInt8 charCode = UInt8(inEvent->message & 0xFF);
  const UInt32 keyCode = (inEvent->message >> 8) & 0xFF;
  const bool command = (inEvent->modifiers & cmdKey) != 0;
  return UInt32(Encode(
      Find(QtMenus::Bar().menus, KeyCharacter(charCode, keyCode), ItemModifiersOf(inEvent->modifiers), command)));
}

Boolean IsMenuKeyEvent(MenuRef rootMenu, EventRef inEvent, UInt32 inOptions, MenuRef* outMenu,
                       MenuItemIndex* outMenuItem) {
  SKeyPress press;
  // Answers only for the whole bar with no options; a root menu or any option bit gives false.
  if (rootMenu != nullptr || inOptions != 0 || inEvent == nullptr || !ReadKeyPress(inEvent, &press)) {
    return false;
  }
  QtMenus::SMenuBar& bar = QtMenus::Bar();
  // The first match wins, so this order decides who gets a shared key: the application menu, then
  // the program's menus from left to right, then Help.
  std::vector<MenuRef> menus{GetApplicationMenu()};
  menus.insert(menus.end(), bar.menus.begin(), bar.menus.end());
  menus.push_back(bar.helpMenu.get());
  const SFound found = Find(menus, press);
  if (found.menu == nullptr) {
    return false;
  }
  if (outMenu != nullptr) {
    *outMenu = found.menu;
  }
  if (outMenuItem != nullptr) {
    *outMenuItem = found.item;
  }
  return true;
}
