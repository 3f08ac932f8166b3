/*
 * Works on the text control behind a pane, which it reaches through the pane's LControlImp. While
 * there is no control, the text comes from the pane's kept copy and actions on the control are
 * skipped. A new control goes through Adopt before Listen, so whatever is set between the two
 * happens before the change procedure is attached.
 */
#include "Platform/PowerPlant/ControlTextHost.h"

#include "Platform/PowerPlant/ControlTextTraits.h"

namespace PP_TextHost {

std::string Text(const LControlImp& imp, const std::string& kept) {
  HIViewRef control = imp.PeekControl();
  return control != nullptr ? GetControlText(control) : kept;
}

void GetSelection(const LControlImp& imp, const std::string& kept, SInt32& outStart, SInt32& outEnd) {
  // Without a control these values stand: a kept text of 5 bytes gives 5 and 5.
  outStart = outEnd = SInt32(Text(imp, kept).size());
  if (HIViewRef control = imp.PeekControl()) {
    GetControlEditTextSelection(control, &outStart, &outEnd);
  }
}

void SetSelection(LControlImp& imp, SInt32 selStart, SInt32 selEnd) {
  if (HIViewRef control = imp.GetControl()) {
    SetControlEditTextSelection(control, selStart, selEnd);
  }
}

void ApplyTextTraits(HIViewRef control, ResIDT textTraitsID) {
  const ControlFontStyleRec style = ControlFontStyleFromTextTraits(textTraitsID);
  SetControlFontStyle(control, &style);
}

void ApplyTextTraits(const LControlImp& imp, ResIDT textTraitsID) {
  if (HIViewRef control = imp.PeekControl()) {
    ApplyTextTraits(control, textTraitsID);
  }
}

void Adopt(HIViewRef control, void* owner, ResIDT textTraitsID) {
  SetControlReference(control, owner);
  ApplyTextTraits(control, textTraitsID);
}

void Listen(HIViewRef control, WindowRef window, ControlValueChangedProcPtr changedProc, void* owner,
            Boolean isTarget) {
  SetControlValueChangedProc(control, changedProc, owner);
  // Only the pane that is the target takes the keyboard focus, so a new control does not pull it
  // away from another one.
  if (isTarget) {
    SetKeyboardFocus(window, control, kControlEditTextPart);
  }
}

void TakeFocus(LControlImp& imp, WindowRef window) {
  if (HIViewRef control = imp.GetControl()) {
    SetKeyboardFocus(window, control, kControlEditTextPart);
  }
}

void ReleaseFocus(const LControlImp& imp) {
  HIViewRef control = imp.PeekControl();
  HIViewRef focus = nullptr;
  // The null test must come first, because the owner window is asked of the control. The last
  // comparison protects the focus of another control in the same window.
  if (control != nullptr && GetKeyboardFocus(GetControlOwner(control), &focus) == noErr && focus == control) {
    ClearKeyboardFocus(GetControlOwner(control));
  }
}

void Click(LControlImp& imp, const SMouseDownEvent& mouseDown) {
  if (HIViewRef control = imp.GetControl()) {
    HandleControlClick(control, mouseDown.wherePort, EventModifiers(mouseDown.macEvent.modifiers), nullptr);
  }
}

Boolean FindStatus(LControlImp& imp, CommandT command, Boolean editable, Boolean& outEnabled) {
  HIViewRef control = imp.GetControl();
  // Without a control the command is reported as not ours and outEnabled stays untouched.
  return control != nullptr && PP_TextCommands::FindStatus(control, command, editable, outEnabled);
}

Boolean TakeSortedKey(HIViewRef control, EKeyStatus status, UInt16 keyCode, UInt16 charCode, EventModifiers modifiers) {
  switch (status) {
    case keyStatus_Input:
    case keyStatus_TEDelete:
    case keyStatus_TECursor:
    case keyStatus_ExtraEdit:
      // The key counts as taken even without a control, so typing meant for the text does not
      // travel on as something else.
      if (control != nullptr) HandleControlKey(control, SInt16(keyCode), SInt16(charCode), modifiers);
      return true;
    case keyStatus_Reject: return true;
    default: return false;
  }
}

}  // namespace PP_TextHost
