// Alerts of the class library, and the handling of events that reach a modal loop for windows behind it.
//
// An alert is a standard alert (Platform/WindowLayer/Dialogs.h, answered by the modal response script in
// tests); the program's windows are deactivated while it is up. A 'STR#' resource describes an alert by its
// ID: string 1 the message, string 2 the explanation (may be missing).
#pragma once

#include "Platform/WindowLayer/Dialogs.h"

class UModalAlerts {
 public:
  // The button pressed: 1 OK (default), 2 Cancel (when params names one), 3 the other button.
  static DialogItemIndex Alert(AlertType type, ConstStr255Param message, ConstStr255Param explanation = nullptr,
                               const AlertStdAlertParamRec* params = nullptr);
  static DialogItemIndex StopAlert(ResIDT alertID);
  static DialogItemIndex CautionAlert(ResIDT alertID);
  static DialogItemIndex NoteAlert(ResIDT alertID);
  // True while one of these alerts is up.
  static Boolean AlertIsUp();

  // An event that a modal dialog's loop does not handle itself: updates of windows behind the dialog are
  // drawn, activations are shown; the rest is ignored. True when the event was used.
  static Boolean ProcessModalEvent(EventRecord& macEvent);
};
