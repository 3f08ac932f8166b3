/*
 * Translates Qt key events into Mac virtual key codes, toolbox modifier bits and a one-byte
 * character code. MacKeyFromQt runs the translation: it looks the key up in constant tables,
 * converts the modifiers, and then picks the character. That order matters, because the character
 * may be worked out from the key code and modifiers already stored in the result. Nothing is
 * remembered between events, so each one is translated on its own.
 */
#include "Platform/Qt/QtKeys.h"

#include <QKeyEvent>

#include <utility>

#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

namespace {

// Pairs one Qt key with a Mac key code. Qt names a key by the symbol it produces, so several
// entries can lead to the same code: both Key_1 and Key_Exclam stand for the physical 1 key.
struct KeyEntry {
  int qtKey;
  UInt16 keyCode;
};

// clang-format off
constexpr KeyEntry kKeys[] = {
    {Qt::Key_A, kVK_ANSI_A}, {Qt::Key_S, kVK_ANSI_S}, {Qt::Key_D, kVK_ANSI_D}, {Qt::Key_F, kVK_ANSI_F},
    {Qt::Key_H, kVK_ANSI_H}, {Qt::Key_G, kVK_ANSI_G}, {Qt::Key_Z, kVK_ANSI_Z}, {Qt::Key_X, kVK_ANSI_X},
    {Qt::Key_C, kVK_ANSI_C}, {Qt::Key_V, kVK_ANSI_V}, {Qt::Key_B, kVK_ANSI_B}, {Qt::Key_Q, kVK_ANSI_Q},
    {Qt::Key_W, kVK_ANSI_W}, {Qt::Key_E, kVK_ANSI_E}, {Qt::Key_R, kVK_ANSI_R}, {Qt::Key_Y, kVK_ANSI_Y},
    {Qt::Key_T, kVK_ANSI_T}, {Qt::Key_O, kVK_ANSI_O}, {Qt::Key_U, kVK_ANSI_U}, {Qt::Key_I, kVK_ANSI_I},
    {Qt::Key_P, kVK_ANSI_P}, {Qt::Key_L, kVK_ANSI_L}, {Qt::Key_J, kVK_ANSI_J}, {Qt::Key_K, kVK_ANSI_K},
    {Qt::Key_N, kVK_ANSI_N}, {Qt::Key_M, kVK_ANSI_M},
    {Qt::Key_1, kVK_ANSI_1}, {Qt::Key_Exclam, kVK_ANSI_1}, {Qt::Key_2, kVK_ANSI_2}, {Qt::Key_At, kVK_ANSI_2},
    {Qt::Key_3, kVK_ANSI_3}, {Qt::Key_NumberSign, kVK_ANSI_3}, {Qt::Key_4, kVK_ANSI_4},
    {Qt::Key_Dollar, kVK_ANSI_4}, {Qt::Key_5, kVK_ANSI_5}, {Qt::Key_Percent, kVK_ANSI_5},
    {Qt::Key_6, kVK_ANSI_6}, {Qt::Key_AsciiCircum, kVK_ANSI_6}, {Qt::Key_7, kVK_ANSI_7},
    {Qt::Key_Ampersand, kVK_ANSI_7}, {Qt::Key_8, kVK_ANSI_8}, {Qt::Key_Asterisk, kVK_ANSI_8},
    {Qt::Key_9, kVK_ANSI_9}, {Qt::Key_ParenLeft, kVK_ANSI_9}, {Qt::Key_0, kVK_ANSI_0},
    {Qt::Key_ParenRight, kVK_ANSI_0}, {Qt::Key_Minus, kVK_ANSI_Minus}, {Qt::Key_Underscore, kVK_ANSI_Minus},
    {Qt::Key_Equal, kVK_ANSI_Equal}, {Qt::Key_Plus, kVK_ANSI_Equal},
    {Qt::Key_BracketLeft, kVK_ANSI_LeftBracket}, {Qt::Key_BraceLeft, kVK_ANSI_LeftBracket},
    {Qt::Key_BracketRight, kVK_ANSI_RightBracket}, {Qt::Key_BraceRight, kVK_ANSI_RightBracket},
    {Qt::Key_Semicolon, kVK_ANSI_Semicolon}, {Qt::Key_Colon, kVK_ANSI_Semicolon},
    {Qt::Key_Apostrophe, kVK_ANSI_Quote}, {Qt::Key_QuoteDbl, kVK_ANSI_Quote},
    {Qt::Key_Backslash, kVK_ANSI_Backslash}, {Qt::Key_Bar, kVK_ANSI_Backslash},
    {Qt::Key_Comma, kVK_ANSI_Comma}, {Qt::Key_Less, kVK_ANSI_Comma}, {Qt::Key_Period, kVK_ANSI_Period},
    {Qt::Key_Greater, kVK_ANSI_Period}, {Qt::Key_Slash, kVK_ANSI_Slash}, {Qt::Key_Question, kVK_ANSI_Slash},
    {Qt::Key_QuoteLeft, kVK_ANSI_Grave}, {Qt::Key_AsciiTilde, kVK_ANSI_Grave},
    {Qt::Key_Return, kVK_Return}, {Qt::Key_Enter, kVK_ANSI_KeypadEnter}, {Qt::Key_Tab, kVK_Tab},
    {Qt::Key_Backtab, kVK_Tab}, {Qt::Key_Space, kVK_Space}, {Qt::Key_Backspace, kVK_Delete},
    {Qt::Key_Delete, kVK_ForwardDelete}, {Qt::Key_Escape, kVK_Escape}, {Qt::Key_Help, kVK_Help},
    {Qt::Key_Home, kVK_Home}, {Qt::Key_End, kVK_End}, {Qt::Key_PageUp, kVK_PageUp},
    {Qt::Key_PageDown, kVK_PageDown}, {Qt::Key_Left, kVK_LeftArrow}, {Qt::Key_Right, kVK_RightArrow},
    {Qt::Key_Up, kVK_UpArrow}, {Qt::Key_Down, kVK_DownArrow}, {Qt::Key_Clear, kVK_ANSI_KeypadClear},
    {Qt::Key_F1, kVK_F1}, {Qt::Key_F2, kVK_F2}, {Qt::Key_F3, kVK_F3}, {Qt::Key_F4, kVK_F4},
    {Qt::Key_F5, kVK_F5}, {Qt::Key_F6, kVK_F6}, {Qt::Key_F7, kVK_F7}, {Qt::Key_F8, kVK_F8},
    {Qt::Key_F9, kVK_F9}, {Qt::Key_F10, kVK_F10}, {Qt::Key_F11, kVK_F11}, {Qt::Key_F12, kVK_F12},
    {Qt::Key_Shift, kVK_Shift}, {Qt::Key_Control, kVK_Command}, {Qt::Key_Alt, kVK_Option},
    {Qt::Key_Meta, kVK_Control}, {Qt::Key_CapsLock, kVK_CapsLock},
};
// clang-format on

// Keys of the numeric keypad, which Qt tells apart only by a modifier.
constexpr KeyEntry kKeypad[] = {
    {Qt::Key_0, kVK_ANSI_Keypad0},
    {Qt::Key_1, kVK_ANSI_Keypad1},
    {Qt::Key_2, kVK_ANSI_Keypad2},
    {Qt::Key_3, kVK_ANSI_Keypad3},
    {Qt::Key_4, kVK_ANSI_Keypad4},
    {Qt::Key_5, kVK_ANSI_Keypad5},
    {Qt::Key_6, kVK_ANSI_Keypad6},
    {Qt::Key_7, kVK_ANSI_Keypad7},
    {Qt::Key_8, kVK_ANSI_Keypad8},
    {Qt::Key_9, kVK_ANSI_Keypad9},
    {Qt::Key_Period, kVK_ANSI_KeypadDecimal},
    {Qt::Key_Asterisk, kVK_ANSI_KeypadMultiply},
    {Qt::Key_Plus, kVK_ANSI_KeypadPlus},
    {Qt::Key_Minus, kVK_ANSI_KeypadMinus},
    {Qt::Key_Slash, kVK_ANSI_KeypadDivide},
    {Qt::Key_Equal, kVK_ANSI_KeypadEquals},
};

// Searches from the top and takes the first match. When there is none the output is left alone,
// which lets the caller try a second table with the same variable.
template <std::size_t N>
bool Find(const KeyEntry (&table)[N], int qtKey, UInt32* keyCode) {
  for (const KeyEntry& entry : table) {
    if (entry.qtKey == qtKey) {
      *keyCode = entry.keyCode;
      return true;
    }
  }
  return false;
}

}  // namespace

// Has to agree with the modifier keys in kKeys, where Key_Control is kVK_Command and Key_Meta is
// kVK_Control. Ctrl with Shift thus gives cmdKey | shiftKey. Other Qt bits, such as the keypad
// one, are dropped.
UInt32 MacModifiersFromQt(Qt::KeyboardModifiers modifiers) {
  UInt32 mac = 0;
  if (modifiers & Qt::ShiftModifier) {
    mac |= shiftKey;
  }
  if (modifiers & Qt::ControlModifier) {
    mac |= cmdKey;
  }
  if (modifiers & Qt::AltModifier) {
    mac |= optionKey;
  }
  if (modifiers & Qt::MetaModifier) {
    mac |= controlKey;
  }
  return mac;
}

// Fills in the whole key, or returns false and leaves it untouched.
bool MacKeyFromQt(const QKeyEvent& event, SMacKey* key) {
  const int qtKey = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  // The keypad table goes first, since its digits and signs are in the main table too, with other
  // codes. Keypad keys missing from it, such as Enter or the arrows, are then found in the main
  // table.
  if (!(keypad && Find(kKeypad, qtKey, &key->keyCode)) && !Find(kKeys, qtKey, &key->keyCode)) {
    return false;
  }
  key->modifiers = MacModifiersFromQt(event.modifiers());
  // This is about the key of the event itself, not the modifiers held: Shift alone sets it, Shift
  // with A does not.
  key->modifierKey = qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
                     qtKey == Qt::Key_Meta || qtKey == Qt::Key_CapsLock;
  // With Command or Control down the key keeps its own character, as menu keys expect.
  const QString text = event.text();
  // Option is not counted here, so a character typed with it is taken from the event's text.
  const bool commandLike = (key->modifiers & (cmdKey | controlKey)) != 0;
  // Printable ASCII, 0x20 to 0x7E, is the same in both encodings and is used as it comes.
  if (!commandLike && text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() < 0x7F) {
    key->charCode = UInt8(text.at(0).unicode());
  } else if (!commandLike && !text.isEmpty() && text.at(0).unicode() >= 0x80) {
    // Other characters are converted to the toolbox's text encoding. The character code has room
    // for one byte, so just the first is kept, and a question mark stands in when the conversion
    // gives nothing.
    const std::string bytes = QDTextFromUTF8(text.toStdString());
    key->charCode = bytes.empty() ? UInt8('?') : UInt8(bytes.front());
  } else {
    // Reached by command and control combinations, by keys without text, and by control characters
    // such as those of Return or Escape. The character then comes from the key code and modifiers
    // set above.
    key->charCode = CharCodeForKeyCode(key->keyCode, key->modifiers);
  }
  return true;
}
