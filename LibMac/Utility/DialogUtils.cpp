/*
 * Shows the movable standard alert and reports which button ended it. The three forms differ only
 * in where the text comes from: the C string and the string list forms build a length-prefixed
 * text and pass it to the first, which does the work. While the alert is up, a shared flag says so
 * and the desktop is deactivated.
 */
#include "LibMac/Utility/DialogUtils.h"

#include <cstring>

#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Dialogs.h"

namespace {

constexpr auto& kYes = "Yes"_pstr;
constexpr auto& kNo = "No"_pstr;
constexpr auto& kCancel = "Cancel"_pstr;
constexpr unsigned char kNoExplanation[] = "";
// A failed alert answers like the cancel button, so a caller that acts only on the default button
// does nothing.
constexpr short kFailedResult = kAlertStdAlertCancelButton;

// Restores the previous value instead of clearing the flag, so an alert opened within another
// leaves it set until the outer one ends.
class StFlag {
 public:
  explicit StFlag(bool& flag) : mFlag(flag), mOld(flag) { mFlag = true; }
  ~StFlag() { mFlag = mOld; }
  StFlag(const StFlag&) = delete;
  StFlag& operator=(const StFlag&) = delete;

 private:
  bool& mFlag;
  bool mOld;
};

AlertType AlertTypeOf(UDialogUtils::EAlertIcon icon) {
  switch (icon) {
    case UDialogUtils::icon_Note: return kAlertNoteAlert;
    case UDialogUtils::icon_Caution: return kAlertCautionAlert;
    case UDialogUtils::icon_Stop: return kAlertStopAlert;
    default: return kAlertPlainAlert;
  }
}

void SetButtons(UDialogUtils::EAlertBtn buttons, AlertStdAlertParamRec& params) {
  switch (buttons) {
    case UDialogUtils::btn_OK: params.defaultText = kAlertDefaultOKText; break;
    case UDialogUtils::btn_OKCancel:
      params.defaultText = kAlertDefaultOKText;
      params.cancelText = kAlertDefaultCancelText;
      break;
    case UDialogUtils::btn_YesCancelNo:
      params.defaultText = kYes;
      params.cancelText = kCancel;
      params.otherText = kNo;
      break;
    // "No" sits in the cancel slot here and gives 2, while in the three-button set it gives 3. A
    // caller must read the result against the set it asked for.
    case UDialogUtils::btn_YesNo:
      params.defaultText = kYes;
      params.cancelText = kNo;
      break;
    default: break;
  }
}

}  // namespace

short UDialogUtils::Alert(const unsigned char* text, EAlertIcon icon, EAlertBtn buttons) {
  const StFlag opened(sAlertOpened);

  AlertStdAlertParamRec params;
  params.movable = true;
  params.helpButton = false;
  params.filterProc = nullptr;
  params.defaultButton = kAlertStdAlertOKButton;
  params.cancelButton = 0;  // no button answers the cancel keys
  params.position = kWindowAlertPositionMainScreen;
  SetButtons(buttons, params);

  SInt16 itemHit = 0;
  OSErr error = noErr;
  {
    // The inner scope ends the deactivation as soon as the alert closes, before the result is
    // returned.
    const StDesktopDeactivator deactivated;
    error = StandardAlert(AlertTypeOf(icon), text, kNoExplanation, &params, &itemHit);
  }
  return error == noErr ? itemHit : kFailedResult;
}

short UDialogUtils::Alert(const char* text, EAlertIcon icon, EAlertBtn buttons) {
  Str255 message = {};
  if (text != nullptr) {
    // The length has to fit the single length byte: a text of 300 characters gives 255, which
    // fills the buffer exactly. A null text gives an empty message.
    message[0] = static_cast<unsigned char>(strnlen(text, 255));
    std::memcpy(message + 1, text, message[0]);
  }
  return Alert(message, icon, buttons);
}

short UDialogUtils::Alert(short strListID, short index, EAlertIcon icon, EAlertBtn buttons) {
  Str255 message = {};
  GetIndString(message, strListID, index);
  return Alert(message, icon, buttons);
}
