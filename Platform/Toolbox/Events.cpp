// Making mouse, keyboard and text-input events as the window system would: plain event objects, no windows.
#include "Platform/Toolbox/Events.h"

#include <array>
#include <vector>

namespace {

// Keys that shift does not change store the same code twice, so the lookup needs no special case
// for them.
struct KeyCharacters {
  UInt8 plain;
  UInt8 shifted;
};

// The standard (US) layout by key code; 0 for keys without a character of their own.
constexpr std::array<KeyCharacters, 128> MakeLayout() {
  // The braces zero all entries, so a key code not set below yields 0, which callers read as no
  // character.
  std::array<KeyCharacters, 128> layout{};
  const auto set = [&layout](UInt16 code, char plain, char shifted) { layout[code] = {UInt8(plain), UInt8(shifted)}; };
  set(kVK_ANSI_A, 'a', 'A');
  set(kVK_ANSI_S, 's', 'S');
  set(kVK_ANSI_D, 'd', 'D');
  set(kVK_ANSI_F, 'f', 'F');
  set(kVK_ANSI_H, 'h', 'H');
  set(kVK_ANSI_G, 'g', 'G');
  set(kVK_ANSI_Z, 'z', 'Z');
  set(kVK_ANSI_X, 'x', 'X');
  set(kVK_ANSI_C, 'c', 'C');
  set(kVK_ANSI_V, 'v', 'V');
  set(kVK_ANSI_B, 'b', 'B');
  set(kVK_ANSI_Q, 'q', 'Q');
  set(kVK_ANSI_W, 'w', 'W');
  set(kVK_ANSI_E, 'e', 'E');
  set(kVK_ANSI_R, 'r', 'R');
  set(kVK_ANSI_Y, 'y', 'Y');
  set(kVK_ANSI_T, 't', 'T');
  set(kVK_ANSI_1, '1', '!');
  set(kVK_ANSI_2, '2', '@');
  set(kVK_ANSI_3, '3', '#');
  set(kVK_ANSI_4, '4', '$');
  set(kVK_ANSI_6, '6', '^');
  set(kVK_ANSI_5, '5', '%');
  set(kVK_ANSI_Equal, '=', '+');
  set(kVK_ANSI_9, '9', '(');
  set(kVK_ANSI_7, '7', '&');
  set(kVK_ANSI_Minus, '-', '_');
  set(kVK_ANSI_8, '8', '*');
  set(kVK_ANSI_0, '0', ')');
  set(kVK_ANSI_RightBracket, ']', '}');
  set(kVK_ANSI_O, 'o', 'O');
  set(kVK_ANSI_U, 'u', 'U');
  set(kVK_ANSI_LeftBracket, '[', '{');
  set(kVK_ANSI_I, 'i', 'I');
  set(kVK_ANSI_P, 'p', 'P');
  set(kVK_Return, '\r', '\r');
  set(kVK_ANSI_L, 'l', 'L');
  set(kVK_ANSI_J, 'j', 'J');
  set(kVK_ANSI_Quote, '\'', '"');
  set(kVK_ANSI_K, 'k', 'K');
  set(kVK_ANSI_Semicolon, ';', ':');
  set(kVK_ANSI_Backslash, '\\', '|');
  set(kVK_ANSI_Comma, ',', '<');
  set(kVK_ANSI_Slash, '/', '?');
  set(kVK_ANSI_N, 'n', 'N');
  set(kVK_ANSI_M, 'm', 'M');
  set(kVK_ANSI_Period, '.', '>');
  set(kVK_Tab, '\t', '\t');
  set(kVK_Space, ' ', ' ');
  set(kVK_ANSI_Grave, '`', '~');
  set(kVK_Delete, char(kBackspaceCharCode), char(kBackspaceCharCode));
  set(kVK_Escape, char(kEscapeCharCode), char(kEscapeCharCode));
  set(kVK_ANSI_KeypadDecimal, '.', '.');
  set(kVK_ANSI_KeypadMultiply, '*', '*');
  set(kVK_ANSI_KeypadPlus, '+', '+');
  set(kVK_ANSI_KeypadClear, char(kClearCharCode), char(kClearCharCode));
  set(kVK_ANSI_KeypadDivide, '/', '/');
  set(kVK_ANSI_KeypadEnter, char(kEnterCharCode), char(kEnterCharCode));
  set(kVK_ANSI_KeypadMinus, '-', '-');
  set(kVK_ANSI_KeypadEquals, '=', '=');
  set(kVK_ANSI_Keypad0, '0', '0');
  set(kVK_ANSI_Keypad1, '1', '1');
  set(kVK_ANSI_Keypad2, '2', '2');
  set(kVK_ANSI_Keypad3, '3', '3');
  set(kVK_ANSI_Keypad4, '4', '4');
  set(kVK_ANSI_Keypad5, '5', '5');
  set(kVK_ANSI_Keypad6, '6', '6');
  set(kVK_ANSI_Keypad7, '7', '7');
  set(kVK_ANSI_Keypad8, '8', '8');
  set(kVK_ANSI_Keypad9, '9', '9');
  // These keys share one character code, so a receiver can tell F1 from F2 only by the key code
  // parameter.
  for (const UInt16 code :
       {kVK_F1, kVK_F2, kVK_F3, kVK_F4, kVK_F5, kVK_F6, kVK_F7, kVK_F8, kVK_F9, kVK_F10, kVK_F11, kVK_F12}) {
    set(code, char(kFunctionKeyCharCode), char(kFunctionKeyCharCode));
  }
  set(kVK_Help, char(kHelpCharCode), char(kHelpCharCode));
  set(kVK_Home, char(kHomeCharCode), char(kHomeCharCode));
  set(kVK_End, char(kEndCharCode), char(kEndCharCode));
  set(kVK_PageUp, char(kPageUpCharCode), char(kPageUpCharCode));
  set(kVK_PageDown, char(kPageDownCharCode), char(kPageDownCharCode));
  set(kVK_ForwardDelete, char(kDeleteCharCode), char(kDeleteCharCode));
  set(kVK_LeftArrow, char(kLeftArrowCharCode), char(kLeftArrowCharCode));
  set(kVK_RightArrow, char(kRightArrowCharCode), char(kRightArrowCharCode));
  set(kVK_UpArrow, char(kUpArrowCharCode), char(kUpArrowCharCode));
  set(kVK_DownArrow, char(kDownArrowCharCode), char(kDownArrowCharCode));
  return layout;
}

// Evaluated at compile time, so a key code of 128 or more in the table stops the build instead of
// writing past the array.
constexpr std::array<KeyCharacters, 128> kLayout = MakeLayout();

// Passing 0 as the time stamps the event with the current time. The caller owns the single
// reference and must release it.
EventRef NewEvent(EventClass eventClass, EventKind kind) {
  EventRef event = nullptr;
  CreateEvent(nullptr, eventClass, kind, 0, kEventAttributeNone, &event);
  return event;
}

// The value's address is enough because SetEventParameter copies the bytes into the event.
void SetUInt32(EventRef event, EventParamName name, EventParamType type, UInt32 value) {
  SetEventParameter(event, name, type, sizeof(value), &value);
}

}  // namespace

// Only shift is looked at: the A key gives 'a', with shiftKey 'A', and with other modifiers alone
// still 'a'. Key codes beyond the table give 0, like keys without a character.
UInt8 CharCodeForKeyCode(UInt32 keyCode, UInt32 modifiers) {
  if (keyCode >= kLayout.size()) {
    return 0;
  }
  return (modifiers & shiftKey) != 0 ? kLayout[keyCode].shifted : kLayout[keyCode].plain;
}

// Each parameter is stored under one exact type, and GetEventParameter does not convert: a reader
// must ask for that type or typeWildCard. The caller releases the returned event.
EventRef CreateMouseEvent(EventKind kind, Point globalWhere, UInt32 modifiers, EventMouseButton button,
                          UInt32 clickCount) {
  EventRef event = NewEvent(kEventClassMouse, kind);
  SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof(globalWhere), &globalWhere);
  SetUInt32(event, kEventParamKeyModifiers, typeUInt32, modifiers);
  SetEventParameter(event, kEventParamMouseButton, typeMouseButton, sizeof(button), &button);
  SetUInt32(event, kEventParamClickCount, typeUInt32, clickCount);
  return event;
}

EventRef CreateMouseWheelEvent(Point globalWhere, UInt32 modifiers, EventMouseWheelAxis axis, SInt32 delta) {
  EventRef event = NewEvent(kEventClassMouse, kEventMouseWheelMoved);
  SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof(globalWhere), &globalWhere);
  SetUInt32(event, kEventParamKeyModifiers, typeUInt32, modifiers);
  SetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, sizeof(axis), &axis);
  // The delta is signed, so it is stored as typeSInt32 rather than through SetUInt32; a reader
  // asking for typeUInt32 gets errAECoercionFail.
  SetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, sizeof(delta), &delta);
  return event;
}

EventRef CreateKeyboardEvent(EventKind kind, UInt8 charCode, UInt32 keyCode, UInt32 modifiers, const UniChar* unicodes,
                             UInt32 unicodeCount) {
  // Zero means the caller gave no character, so the layout supplies it. This must come before the
  // parameters are set, since both the character code and the Unicode fallback below use the
  // result.
  if (charCode == 0) {
    charCode = CharCodeForKeyCode(keyCode, modifiers);
  }
  EventRef event = NewEvent(kEventClassKeyboard, kind);
  SetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, 1, &charCode);
  SetUInt32(event, kEventParamKeyCode, typeUInt32, keyCode);
  SetUInt32(event, kEventParamKeyModifiers, typeUInt32, modifiers);
  // Text from the caller is stored as it is, its size counted in bytes. Otherwise the character
  // code serves, but only below 0x80, where it equals the Unicode value: 'a' is 0x61 in both. For
  // other codes, and for keys without a character, the event has no Unicode parameter and reading
  // it gives eventParameterNotFoundErr.
  if (unicodes != nullptr && unicodeCount > 0) {
    SetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, UInt32(unicodeCount * sizeof(UniChar)), unicodes);
  } else if (charCode != 0 && charCode < 0x80) {
    const UniChar unicode = charCode;
    SetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, sizeof(unicode), &unicode);
  }
  return event;
}

EventRef CreateTextInputEvent(const UniChar* text, UInt32 count) {
  EventRef event = NewEvent(kEventClassTextInput, kEventTextInputUnicodeForKeyEvent);
  // With a count of 0 the pointer is replaced by null, and the event carries an empty text
  // parameter rather than none, so a reader finds it with size 0.
  SetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, UInt32(count * sizeof(UniChar)),
                    count > 0 ? text : nullptr);
  return event;
}

OSStatus PostMouseEvent(EventKind kind, Point globalWhere, UInt32 modifiers, EventMouseButton button,
                        UInt32 clickCount) {
  EventRef event = CreateMouseEvent(kind, globalWhere, modifiers, button, clickCount);
  const OSStatus status = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  // The queue holds a reference of its own, so the one from creation is dropped here whatever the
  // status. After a successful post the event lives on until its receiver releases it.
  ReleaseEvent(event);
  return status;
}

OSStatus PostKeyboardEvent(EventKind kind, UInt8 charCode, UInt32 keyCode, UInt32 modifiers) {
  EventRef event = CreateKeyboardEvent(kind, charCode, keyCode, modifiers);
  const OSStatus status = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  ReleaseEvent(event);
  return status;
}

// Each turn is one pass of the loop, so pumps run and due timers fire here too. Events posted by
// handlers meanwhile are also dispatched before this returns; a handler that posts a new event at
// every call would keep it going.
void DispatchPendingEvents() {
  for (;;) {
    EventRef event = nullptr;
    // Any result but noErr ends the work: either nothing is queued or a quit is pending.
    if (ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &event) != noErr) {
      return;
    }
    // The handlers' result is dropped: an event nobody takes is simply released. The release is
    // needed because the event was pulled from the queue, which made this function its owner.
    SendEventToEventTarget(event, GetEventDispatcherTarget());
    ReleaseEvent(event);
  }
}

// Translates the old mask bits into event types and then pulls matching events one by one without
// dispatching them; other events stay queued. Like any run of the loop, each pull can also run
// pumps and timers.
void FlushEvents(EventMask whichMask, EventMask /*stopMask*/) {
  std::vector<EventTypeSpec> types;
  if ((whichMask & mDownMask) != 0) {
    types.push_back({kEventClassMouse, kEventMouseDown});
  }
  if ((whichMask & mUpMask) != 0) {
    types.push_back({kEventClassMouse, kEventMouseUp});
  }
  // One bit covers two types: text input events are discarded together with key presses, so that
  // no typed text outlives its key.
  if ((whichMask & keyDownMask) != 0) {
    types.push_back({kEventClassKeyboard, kEventRawKeyDown});
    types.push_back({kEventClassTextInput, kEventTextInputUnicodeForKeyEvent});
  }
  if ((whichMask & keyUpMask) != 0) {
    types.push_back({kEventClassKeyboard, kEventRawKeyUp});
  }
  if ((whichMask & autoKeyMask) != 0) {
    types.push_back({kEventClassKeyboard, kEventRawKeyRepeat});
  }
  // Essential, since ReceiveNextEvent takes a count of 0 as any event: a mask with none of the
  // bits above would otherwise empty the whole queue.
  if (types.empty()) {
    return;
  }
  for (;;) {
    EventRef event = nullptr;
    if (ReceiveNextEvent(types.size(), types.data(), kEventDurationNoWait, true, &event) != noErr) {
      return;
    }
    ReleaseEvent(event);
  }
}
