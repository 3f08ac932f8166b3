// Native keys as the toolbox knows them: Mac key codes, character codes and modifier bits. Command is the
// Ctrl key, Option the Alt key and Control the Meta (Super) key; Backspace is Delete (51) and Delete is
// Forward Delete (117).
#pragma once

#include <Qt>

#include "Platform/Toolbox/MacTypes.h"

class QKeyEvent;

UInt32 MacModifiersFromQt(Qt::KeyboardModifiers modifiers);

struct SMacKey {
  UInt32 keyCode = 0;
  UInt8 charCode = 0;
  UInt32 modifiers = 0;
  bool modifierKey = false;  // Shift, Ctrl, Alt, Meta or Caps Lock alone
};

// False for keys the toolbox has no code for.
bool MacKeyFromQt(const QKeyEvent& event, SMacKey* key);
