/*
 * Puts up standard alerts and turns the button hit into a dialog result. The string-list form,
 * Dialog and DoWrite all lead to the text form of Alert, which builds the parameters, runs the
 * alert through AlertA and translates its item number. One static flag, shared by all instances,
 * marks an alert as open; a text or question that comes in meanwhile is neither shown nor kept.
 * Button labels and the translation of button numbers are set in two separate functions, which
 * have to agree for each dialog type.
 */
#include "Zub/Mac/MacErrorOut.h"

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/PowerPlant/UCursor.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/Toolbox/Resources.h"

bool CMacErrorOut::sIsAlertOpened = false;

namespace {

// Keeps the alert-open flag set for a scope.
class StAlertOpened {
 public:
  // The destructor clears the flag instead of restoring it, so this may be built only while the
  // flag is false, which Alert checks first.
  explicit StAlertOpened(bool& flag) : mFlag(flag) { mFlag = true; }
  ~StAlertOpened() { mFlag = false; }
  StAlertOpened(const StAlertOpened&) = delete;
  StAlertOpened& operator=(const StAlertOpened&) = delete;

 private:
  bool& mFlag;
};

AlertType AlertTypeOfIcon(CZubTextOut::EDialogIcon icon) {
  switch (icon) {
    case CZubTextOut::IconNote: return kAlertNoteAlert;
    case CZubTextOut::IconCaution: return kAlertCautionAlert;
    case CZubTextOut::IconStop: return kAlertStopAlert;
    default: return kAlertPlainAlert;
  }
}

// The constant is a marker value that stands for the system's own label, not a string; the cast
// changes only its type, and the result must not be read as text.
CFStringRef SystemText(ConstStringPtr text) { return reinterpret_cast<CFStringRef>(text); }

AlertStdCFStringAlertParamRec ParamsOfType(CZubTextOut::EDialogType type) {
  AlertStdCFStringAlertParamRec params;
  params.version = kStdCFStringAlertVersionOne;
  params.movable = true;
  params.helpButton = false;
  params.position = kWindowAlertPositionMainScreen;
  params.defaultButton = kAlertStdAlertOKButton;
  params.cancelButton = 0;
  switch (type) {
    case CZubTextOut::DialogOk: params.defaultText = SystemText(kAlertDefaultOKText); break;
    case CZubTextOut::DialogOkCancel:
      params.defaultText = SystemText(kAlertDefaultOKText);
      params.cancelText = SystemText(kAlertDefaultCancelText);
      break;
    case CZubTextOut::DialogYesNo:
      params.defaultText = CFSTR("Yes");
      params.cancelText = CFSTR("No");
      break;
    case CZubTextOut::DialogYesNoCancel:
      params.defaultText = CFSTR("Yes");
      params.cancelText = CFSTR("Cancel");
      // Here No moves to the third button, because Cancel takes the button that means No in a
      // Yes/No alert; ResultOfButton follows this.
      params.otherText = CFSTR("No");
      break;
    default: break;
  }
  return params;
}

SInt32 ResultOfButton(CZubTextOut::EDialogType type, SInt16 itemHit) {
  switch (type) {
    case CZubTextOut::DialogOkCancel:
      return itemHit == kAlertStdAlertCancelButton ? CZubTextOut::DialogResultCancel : CZubTextOut::DialogResultOk;
    case CZubTextOut::DialogYesNo:
      if (itemHit == kAlertStdAlertOKButton) return CZubTextOut::DialogResultYes;
      if (itemHit == kAlertStdAlertCancelButton) return CZubTextOut::DialogResultNo;
      return CZubTextOut::DialogResultOk;
    case CZubTextOut::DialogYesNoCancel:
      if (itemHit == kAlertStdAlertOKButton) return CZubTextOut::DialogResultYes;
      if (itemHit == kAlertStdAlertCancelButton) return CZubTextOut::DialogResultCancel;
      if (itemHit == kAlertStdAlertOtherButton) return CZubTextOut::DialogResultNo;
      return CZubTextOut::DialogResultOk;
    default: return CZubTextOut::DialogResultOk;
  }
}

}  // namespace

SInt32 CMacErrorOut::Alert(EDialogType type, EDialogIcon icon, const char* text) {
  if (sIsAlertOpened) {
    return DialogResultOk;
  }
  const StAlertOpened opened(sIsAlertOpened);

  const AlertStdCFStringAlertParamRec params = ParamsOfType(type);
  CFStringRef message =
      CFStringCreateWithCString(kCFAllocatorDefault, text != nullptr ? text : "", CFStringGetSystemEncoding());
  // Creation fails when the bytes are not valid in the system encoding.
  if (message == nullptr) {
    return DialogResultCancel;
  }
  UCursor::SetArrow();
  SInt16 itemHit = -1;
  {
    const StDesktopDeactivator deactivated;
    itemHit = AlertA(AlertTypeOfIcon(icon), message, CFSTR(""), &params);
  }
  CFRelease(message);
  if (itemHit < 0) {
    return DialogResultCancel;
  }
  return ResultOfButton(type, itemHit);
}

SInt32 CMacErrorOut::Alert(EDialogType type, EDialogIcon icon, short stringListID, short index) {
  Str255 text;
  // A missing list or index gives an empty text, and the alert then opens without a message.
  GetIndString(text, stringListID, index);
  const std::string message(reinterpret_cast<const char*>(text + 1), text[0]);
  return Alert(type, icon, message.c_str());
}

SInt16 CMacErrorOut::AlertA(short alertType, CFStringRef error, CFStringRef explanation,
                            const AlertStdCFStringAlertParamRec* param) {
  DialogRef alert = nullptr;
  if (CreateStandardAlert(alertType, error, explanation, param, &alert) != noErr || alert == nullptr) {
    return -1;
  }
  DialogItemIndex itemHit = 0;
  // Running the alert also disposes of it, so there is no dialog to release afterwards.
  if (RunStandardAlert(alert, nullptr, &itemHit) != noErr) {
    return -1;
  }
  return itemHit;
}

SInt32 CMacErrorOut::Dialog(EDialogType type, const std::string& text, EDialogIcon icon) {
  return Alert(type, icon, text.c_str());
}

void CMacErrorOut::DoWrite(const std::string& text) { Alert(DialogOk, IconCaution, text.c_str()); }
