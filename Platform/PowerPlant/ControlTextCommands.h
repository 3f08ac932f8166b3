// The edit commands of text controls (Cut, Copy, Paste, Clear, Select All) through the clipboard's "TEXT"
// flavour, shared by the class library's edit fields and text views.
#pragma once

#include <string>

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/Controls.h"

namespace PP_TextCommands {

// Carries out the command on the control: true when it is one of the five. maxBytes limits what Paste
// leaves in the text (0: no limit); a read-only control only copies and selects.
Boolean Obey(HIViewRef control, CommandT command, SInt32 maxBytes, Boolean editable);
// Whether the command is one of the five, and then whether it is enabled now.
Boolean FindStatus(HIViewRef control, CommandT command, Boolean editable, Boolean& outEnabled);
// The text and the selection as bytes.
std::string SelectedBytes(HIViewRef control);
// Replaces the selection by the bytes (cut to the limit at a character boundary); the caret follows them.
void ReplaceSelection(HIViewRef control, const std::string& bytes, SInt32 maxBytes);

}  // namespace PP_TextCommands
