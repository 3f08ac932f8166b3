// The framework's error output: every text written shows in a standard alert, and the framework's questions
// are alerts with the buttons they ask for. An alert never opens while another one of this output is up.
#pragma once

#include <string>

#include "Platform/WindowLayer/Dialogs.h"
#include "Zub/FrameWork/ZubTextOut.h"

class CMacErrorOut : public CZubTextOut {
 public:
  CMacErrorOut() = default;
  ~CMacErrorOut() override = default;

  // The alert's answer as a dialog result; 0 at once while an alert of this class is up, 1 (Cancel) when
  // the alert cannot be shown.
  static SInt32 Alert(EDialogType type, EDialogIcon icon, const char* text);
  // The text is string `index` of the 'STR#' resource `stringListID`.
  static SInt32 Alert(EDialogType type, EDialogIcon icon, short stringListID, short index);
  // Makes and runs a standard alert; the button hit, or -1 when it cannot be made or run.
  static SInt16 AlertA(short alertType, CFStringRef error, CFStringRef explanation,
                       const AlertStdCFStringAlertParamRec* param);

  // True while one of this class's alerts is on screen.
  static bool sIsAlertOpened;

  SInt32 Dialog(EDialogType type, const std::string& text, EDialogIcon icon) override;

 protected:
  // An OK alert with the caution icon.
  void DoWrite(const std::string& text) override;
};
