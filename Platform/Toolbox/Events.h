// The Event Manager on top of the event loop: mouse, keyboard and text-input events with their parameters,
// modifier keys, key codes and old-style event masks.
//
// Keys have Mac key codes and character codes; on this platform Command is the Ctrl key and Option the Alt
// key, Delete (51) is Backspace and Forward Delete (117) is Delete. Mouse locations are global.
//
// This is making and posting events; the key and mouse state, mouse tracking and the conversion to old-style
// records are the window layer's (Platform/WindowLayer/EventState.h). Main thread only, except that events
// may be made and posted on any thread.
#pragma once

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/QuickDraw.h"

// ---- Modifiers ------------------------------------------------------------------------------------------

using EventModifiers = UInt16;
enum : UInt32 {
  activeFlag = 1u << 0,
  btnState = 1u << 7,
  cmdKey = 1u << 8,
  shiftKey = 1u << 9,
  alphaLock = 1u << 10,
  optionKey = 1u << 11,
  controlKey = 1u << 12,
  rightShiftKey = 1u << 13,
  rightOptionKey = 1u << 14,
  rightControlKey = 1u << 15,
};

// ---- Key codes (of the keys, whatever the layout) and character codes ------------------------------------

// clang-format off
enum : UInt16 {
  kVK_ANSI_A = 0x00, kVK_ANSI_S = 0x01, kVK_ANSI_D = 0x02, kVK_ANSI_F = 0x03, kVK_ANSI_H = 0x04,
  kVK_ANSI_G = 0x05, kVK_ANSI_Z = 0x06, kVK_ANSI_X = 0x07, kVK_ANSI_C = 0x08, kVK_ANSI_V = 0x09,
  kVK_ANSI_B = 0x0B, kVK_ANSI_Q = 0x0C, kVK_ANSI_W = 0x0D, kVK_ANSI_E = 0x0E, kVK_ANSI_R = 0x0F,
  kVK_ANSI_Y = 0x10, kVK_ANSI_T = 0x11, kVK_ANSI_1 = 0x12, kVK_ANSI_2 = 0x13, kVK_ANSI_3 = 0x14,
  kVK_ANSI_4 = 0x15, kVK_ANSI_6 = 0x16, kVK_ANSI_5 = 0x17, kVK_ANSI_Equal = 0x18, kVK_ANSI_9 = 0x19,
  kVK_ANSI_7 = 0x1A, kVK_ANSI_Minus = 0x1B, kVK_ANSI_8 = 0x1C, kVK_ANSI_0 = 0x1D,
  kVK_ANSI_RightBracket = 0x1E, kVK_ANSI_O = 0x1F, kVK_ANSI_U = 0x20, kVK_ANSI_LeftBracket = 0x21,
  kVK_ANSI_I = 0x22, kVK_ANSI_P = 0x23, kVK_Return = 0x24, kVK_ANSI_L = 0x25, kVK_ANSI_J = 0x26,
  kVK_ANSI_Quote = 0x27, kVK_ANSI_K = 0x28, kVK_ANSI_Semicolon = 0x29, kVK_ANSI_Backslash = 0x2A,
  kVK_ANSI_Comma = 0x2B, kVK_ANSI_Slash = 0x2C, kVK_ANSI_N = 0x2D, kVK_ANSI_M = 0x2E,
  kVK_ANSI_Period = 0x2F, kVK_Tab = 0x30, kVK_Space = 0x31, kVK_ANSI_Grave = 0x32, kVK_Delete = 0x33,
  kVK_Escape = 0x35, kVK_Command = 0x37, kVK_Shift = 0x38, kVK_CapsLock = 0x39, kVK_Option = 0x3A,
  kVK_Control = 0x3B, kVK_RightShift = 0x3C, kVK_RightOption = 0x3D, kVK_RightControl = 0x3E,
  kVK_ANSI_KeypadDecimal = 0x41, kVK_ANSI_KeypadMultiply = 0x43, kVK_ANSI_KeypadPlus = 0x45,
  kVK_ANSI_KeypadClear = 0x47, kVK_ANSI_KeypadDivide = 0x4B, kVK_ANSI_KeypadEnter = 0x4C,
  kVK_ANSI_KeypadMinus = 0x4E, kVK_ANSI_KeypadEquals = 0x51, kVK_ANSI_Keypad0 = 0x52,
  kVK_ANSI_Keypad1 = 0x53, kVK_ANSI_Keypad2 = 0x54, kVK_ANSI_Keypad3 = 0x55, kVK_ANSI_Keypad4 = 0x56,
  kVK_ANSI_Keypad5 = 0x57, kVK_ANSI_Keypad6 = 0x58, kVK_ANSI_Keypad7 = 0x59, kVK_ANSI_Keypad8 = 0x5B,
  kVK_ANSI_Keypad9 = 0x5C, kVK_F5 = 0x60, kVK_F6 = 0x61, kVK_F7 = 0x62, kVK_F3 = 0x63, kVK_F8 = 0x64,
  kVK_F9 = 0x65, kVK_F11 = 0x67, kVK_F10 = 0x6D, kVK_F12 = 0x6F, kVK_Help = 0x72, kVK_Home = 0x73,
  kVK_PageUp = 0x74, kVK_ForwardDelete = 0x75, kVK_F4 = 0x76, kVK_End = 0x77, kVK_F2 = 0x78,
  kVK_PageDown = 0x79, kVK_F1 = 0x7A, kVK_LeftArrow = 0x7B, kVK_RightArrow = 0x7C, kVK_DownArrow = 0x7D,
  kVK_UpArrow = 0x7E,
};
// clang-format on

enum : UInt8 {
  kNullCharCode = 0,
  kHomeCharCode = 1,
  kEnterCharCode = 3,
  kEndCharCode = 4,
  kHelpCharCode = 5,
  kBackspaceCharCode = 8,
  kTabCharCode = 9,
  kLineFeedCharCode = 10,
  kPageUpCharCode = 11,
  kPageDownCharCode = 12,
  kReturnCharCode = 13,
  kFunctionKeyCharCode = 16,
  kEscapeCharCode = 27,
  kClearCharCode = 27,
  kLeftArrowCharCode = 28,
  kRightArrowCharCode = 29,
  kUpArrowCharCode = 30,
  kDownArrowCharCode = 31,
  kSpaceCharCode = 32,
  kDeleteCharCode = 127,
};

// The old event record's message of a key event.
inline constexpr UInt32 charCodeMask = 0x000000FF;
inline constexpr UInt32 keyCodeMask = 0x0000FF00;

// ---- Events and their parameters ------------------------------------------------------------------------

enum : EventKind {
  kEventRawKeyModifiersChanged = 4,
};

enum : EventKind {
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMoved = 5,
  kEventMouseDragged = 6,
  kEventMouseEntered = 8,
  kEventMouseExited = 9,
  kEventMouseWheelMoved = 10,
};

enum : EventKind {
  kEventTextInputUpdateActiveInputArea = 1,
  kEventTextInputUnicodeForKeyEvent = 2,
};

using EventMouseButton = UInt16;
enum : EventMouseButton { kEventMouseButtonPrimary = 1, kEventMouseButtonSecondary = 2, kEventMouseButtonTertiary = 3 };
using EventMouseWheelAxis = UInt16;
enum : EventMouseWheelAxis { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };

// Mouse events: location (typeQDPoint, global), button (typeMouseButton), click count (typeUInt32),
// modifiers (typeUInt32), wheel axis (typeMouseWheelAxis) and delta (typeSInt32, positive up or left), and
// the window under the mouse (typeWindowRef, optional: without it the layer finds it). Keyboard events:
// kEventParamKeyMacCharCodes (typeChar, 1 byte), kEventParamKeyCode (typeUInt32), kEventParamKeyModifiers
// (typeUInt32) and kEventParamKeyUnicodes.
inline constexpr EventParamName kEventParamMouseLocation = FourCC("mloc");
inline constexpr EventParamName kEventParamWindowMouseLocation = FourCC("wmou");
inline constexpr EventParamName kEventParamMouseButton = FourCC("mbtn");
inline constexpr EventParamName kEventParamClickCount = FourCC("ccnt");
inline constexpr EventParamName kEventParamMouseWheelAxis = FourCC("mwam");
inline constexpr EventParamName kEventParamMouseWheelDelta = FourCC("mwdl");
// Keyboard events also carry their text as UTF-16 (typeUnicodeText).
inline constexpr EventParamName kEventParamKeyUnicodes = FourCC("kuni");
// Text-input events: the text (typeUnicodeText, UTF-16 code units), the keyboard event that caused it
// (typeEventRef, valid while the event is handled; for input-method text the layer makes a key down whose
// character code is the text's first byte in the text script), and for the active input area the length of
// its fixed part in bytes (typeSInt32).
inline constexpr EventParamName kEventParamTextInputSendText = FourCC("tstx");
inline constexpr EventParamName kEventParamTextInputSendKeyboardEvent = FourCC("tske");
inline constexpr EventParamName kEventParamTextInputSendFixLen = FourCC("tsfx");

inline constexpr EventParamType typeQDPoint = FourCC("QDpt");
inline constexpr EventParamType typeMouseButton = FourCC("mbtn");
inline constexpr EventParamType typeMouseWheelAxis = FourCC("mwax");
inline constexpr EventParamType typeUnicodeText = FourCC("utxt");
inline constexpr EventParamType typeEventRef = FourCC("evrf");
inline constexpr EventParamType typeLongInteger = typeSInt32;

// New events as the window system makes them, for the backend and for tests; the caller posts (or sends)
// and releases them. Character code 0 with a key code of a printing key takes the key's character.
EventRef CreateMouseEvent(EventKind kind, Point globalWhere, UInt32 modifiers, EventMouseButton button = 1,
                          UInt32 clickCount = 1);
EventRef CreateMouseWheelEvent(Point globalWhere, UInt32 modifiers, EventMouseWheelAxis axis, SInt32 delta);
EventRef CreateKeyboardEvent(EventKind kind, UInt8 charCode, UInt32 keyCode, UInt32 modifiers,
                             const UniChar* unicodes = nullptr, UInt32 unicodeCount = 0);
// Input-method text that is fixed (committed): a kEventTextInputUnicodeForKeyEvent without keyboard event.
EventRef CreateTextInputEvent(const UniChar* text, UInt32 count);
// The character of a key code on the standard keyboard layout (shifted with shiftKey); 0 for other keys.
UInt8 CharCodeForKeyCode(UInt32 keyCode, UInt32 modifiers);
// Posts to the main queue and releases.
OSStatus PostMouseEvent(EventKind kind, Point globalWhere, UInt32 modifiers, EventMouseButton button = 1,
                        UInt32 clickCount = 1);
OSStatus PostKeyboardEvent(EventKind kind, UInt8 charCode, UInt32 keyCode, UInt32 modifiers);

// Receives every event in the queue now and sends each to the event dispatcher target; timers that are due
// fire. For tests and for loops that only need to let the queue drain.
void DispatchPendingEvents();

// ---- Old-style records ----------------------------------------------------------------------------------

using EventMask = UInt16;
enum : EventMask {
  mDownMask = 1u << mouseDown,
  mUpMask = 1u << mouseUp,
  keyDownMask = 1u << keyDown,
  keyUpMask = 1u << keyUp,
  autoKeyMask = 1u << autoKey,
  updateMask = 1u << updateEvt,
  activMask = 1u << activateEvt,
  osMask = 1u << osEvt,
  everyEvent = 0xFFFF,
};
// Removes queued events of the kinds in the mask (mouse and keyboard ones).
void FlushEvents(EventMask whichMask, EventMask stopMask);
