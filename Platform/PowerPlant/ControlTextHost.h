// What the class library's text panes (edit fields, text views) do alike with the text control behind them:
// the text and selection with or without the control, its text traits, keyboard focus, clicks and the edit
// commands. The pane keeps a copy of the text for the time it has no control.
#pragma once

#include <string>

#include "Platform/PowerPlant/ControlTextCommands.h"
#include "Platform/PowerPlant/LControlImp.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/UKeyFilters.h"
#include "Platform/WindowLayer/Controls.h"

namespace PP_TextHost {

// The control's text when the control exists, otherwise the kept copy.
std::string Text(const LControlImp& imp, const std::string& kept);
// Byte offsets (end exclusive); without a control, a caret at the end of the text.
void GetSelection(const LControlImp& imp, const std::string& kept, SInt32& outStart, SInt32& outEnd);
void SetSelection(LControlImp& imp, SInt32 selStart, SInt32 selEnd);

void ApplyTextTraits(HIViewRef control, ResIDT textTraitsID);
// Applies the traits to the control if it exists.
void ApplyTextTraits(const LControlImp& imp, ResIDT textTraitsID);

// The steps a newly made control takes first (owner, traits) and last (change notification, focus).
void Adopt(HIViewRef control, void* owner, ResIDT textTraitsID);
void Listen(HIViewRef control, WindowRef window, ControlValueChangedProcPtr changedProc, void* owner, Boolean isTarget);

void TakeFocus(LControlImp& imp, WindowRef window);
// Clears the window's keyboard focus only while it is on this control.
void ReleaseFocus(const LControlImp& imp);
void Click(LControlImp& imp, const SMouseDownEvent& mouseDown);

// Hands a key its filter sorted as an editing key (typing, deleting, moving the cursor, the other editing keys)
// to the control if it exists, and swallows a rejected one; false for the keys that are not the text's, which go
// on along the commander chain. What the pane refuses of the editing keys it decides before.
Boolean TakeSortedKey(HIViewRef control, EKeyStatus status, UInt16 keyCode, UInt16 charCode, EventModifiers modifiers);

// Carries out one of the edit commands (see PP_TextCommands); when it may have changed the text, the kept
// copy follows the control and changed() is called. False when the command is not one of them.
template <class OnChange>
Boolean Obey(LControlImp& imp, CommandT command, SInt32 maxBytes, Boolean editable, std::string& ioKept,
             OnChange changed);
Boolean FindStatus(LControlImp& imp, CommandT command, Boolean editable, Boolean& outEnabled);

}  // namespace PP_TextHost

template <class OnChange>
Boolean PP_TextHost::Obey(LControlImp& imp, CommandT command, SInt32 maxBytes, Boolean editable, std::string& ioKept,
                          OnChange changed) {
  HIViewRef control = imp.GetControl();
  if (control == nullptr || !PP_TextCommands::Obey(control, command, maxBytes, editable)) {
    return false;
  }
  if (editable && (command == cmd_Cut || command == cmd_Paste || command == cmd_Clear)) {
    ioKept = GetControlText(control);
    changed();
  }
  return true;
}
