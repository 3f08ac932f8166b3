// Key filters of edit fields: each tells what a key does to the field's text. Characters are bytes in the
// system script; bytes from 80H up (Mac Roman letters, Shift-JIS lead and trail bytes) count as printing.
#pragma once

#include "Platform/WindowLayer/EventState.h"

// The text-edit record of an edit field, for filters that look at the text; the fields of this layer pass
// null.
struct TERec;
using TEHandle = TERec**;

enum EKeyStatus : SInt16 {
  keyStatus_Input = 0,      // a character that goes into the text
  keyStatus_TEDelete = 1,   // Backspace or Forward Delete
  keyStatus_TECursor = 2,   // an arrow, Home or End: moves the caret
  keyStatus_ExtraEdit = 3,  // another editing key (Clear)
  keyStatus_Reject = 4,     // refused: a beep, nothing typed
  keyStatus_PassUp = 5,     // not for the field: Return, Enter, Tab, Escape, function keys, Command keys
};

using TEKeyFilterFunc = EKeyStatus (*)(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers);

// The key filter codes of the view resources.
enum : SInt16 {
  keyFilter_None = 0,
  keyFilter_Integer = 1,
  keyFilter_NegativeInteger = 2,
  keyFilter_PrintingChar = 3,
  keyFilter_AlphaNumeric = 4,
};

class UKeyFilters {
 public:
  // Printing characters go in.
  static EKeyStatus PrintingCharField(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers);
  // Letters and digits (ASCII) go in; other printing characters are refused.
  static EKeyStatus AlphaNumericField(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers);
  // Digits go in.
  static EKeyStatus IntegerField(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers);
  // Digits and a minus sign go in.
  static EKeyStatus NegativeIntegerField(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode,
                                         EventModifiers modifiers);
  // The filter of a view resource's code; null for none.
  static TEKeyFilterFunc SelectTEKeyFilter(SInt16 filterCode);

  // What a key is apart from the characters each filter takes: delete, cursor, pass-up or printing.
  static EKeyStatus ClassifyKey(UInt16 keyCode, UInt16 charCode, EventModifiers modifiers);
  static Boolean IsPrintingChar(UInt16 charCode);
};
