/*
 * Decides what a key press does to an edit field. ClassifyKey makes the decision the filters
 * share, in a fixed order: Command first, then the editing and navigation characters, then
 * printing or not. The filters narrow only its keyStatus_Input answer, so deletes, arrows and
 * passed-up keys act alike whichever filter a field has. No state is kept, and the filters leave
 * the character as it is.
 */
#include "Platform/PowerPlant/UKeyFilters.h"

EKeyStatus UKeyFilters::ClassifyKey(UInt16 keyCode, UInt16 charCode, EventModifiers modifiers) {
  // Tested before the character, so that Command-A is passed up instead of typing an a.
  if (modifiers & cmdKey) return keyStatus_PassUp;
  switch (charCode) {
    case kBackspaceCharCode:
    case kDeleteCharCode: return keyStatus_TEDelete;
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode:
    case kHomeCharCode:
    case kEndCharCode: return keyStatus_TECursor;
    case kReturnCharCode:
    case kEnterCharCode:
    case kTabCharCode:
    case kPageUpCharCode:
    case kPageDownCharCode:
    case kHelpCharCode:
    case kFunctionKeyCharCode: return keyStatus_PassUp;
    case kEscapeCharCode:
      // Escape and the Clear key share a character; Clear edits.
      return keyCode == kVK_ANSI_KeypadClear ? keyStatus_ExtraEdit : keyStatus_PassUp;
    default: break;
  }
  return IsPrintingChar(charCode) ? keyStatus_Input : keyStatus_Reject;
}

Boolean UKeyFilters::IsPrintingChar(UInt16 charCode) {
  // Forward Delete is 7F hex, inside the range 20 to FF, so it has to be excluded by name.
  return charCode >= 0x20 && charCode != kDeleteCharCode && charCode <= 0xFF;
}

EKeyStatus UKeyFilters::PrintingCharField(TEHandle, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers) {
  return ClassifyKey(keyCode, ioCharCode, modifiers);
}

EKeyStatus UKeyFilters::AlphaNumericField(TEHandle, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers) {
  const EKeyStatus status = ClassifyKey(keyCode, ioCharCode, modifiers);
  if (status != keyStatus_Input) return status;
  const UInt16 c = ioCharCode;
  // Bytes from 80 hex up are printing characters but fail these ranges, so an accented letter is
  // refused.
  const bool alphaNumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return alphaNumeric ? keyStatus_Input : keyStatus_Reject;
}

EKeyStatus UKeyFilters::IntegerField(TEHandle, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers) {
  const EKeyStatus status = ClassifyKey(keyCode, ioCharCode, modifiers);
  if (status != keyStatus_Input) return status;
  return (ioCharCode >= '0' && ioCharCode <= '9') ? keyStatus_Input : keyStatus_Reject;
}

EKeyStatus UKeyFilters::NegativeIntegerField(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode,
                                             EventModifiers modifiers) {
  // Taken here because IntegerField would refuse a minus; with Command down it goes on to
  // IntegerField and is passed up.
  if (ioCharCode == '-' && !(modifiers & cmdKey)) return keyStatus_Input;
  return IntegerField(textEdit, keyCode, ioCharCode, modifiers);
}

TEKeyFilterFunc UKeyFilters::SelectTEKeyFilter(SInt16 filterCode) {
  switch (filterCode) {
    case keyFilter_Integer: return &IntegerField;
    case keyFilter_NegativeInteger: return &NegativeIntegerField;
    case keyFilter_PrintingChar: return &PrintingCharField;
    case keyFilter_AlphaNumeric: return &AlphaNumericField;
    // keyFilter_None and unknown codes both end here, so a caller must test for null before
    // calling the filter.
    default: return nullptr;
  }
}
