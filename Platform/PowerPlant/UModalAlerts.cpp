/*
 * Shows alerts while the program's windows are inactive and returns the button that ended them.
 * The three alerts by ID load their texts and go through Alert, where a scoped StAlertUp keeps the
 * count behind AlertIsUp in step with the calls to UDesktop. ProcessModalEvent stands apart from
 * these: a modal loop hands it events, and it reports whether it used them.
 */
#include "Platform/PowerPlant/UModalAlerts.h"

#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// A count and not a flag, so that closing an alert opened over another one leaves AlertIsUp true.
int& AlertsUp() {
  static int count = 0;
  return count;
}

// Counts the alert as up and the desktop as deactivated for its lifetime, also when an exception passes.
class StAlertUp {
 public:
  StAlertUp() {
    ++AlertsUp();
    UDesktop::Deactivate();
  }
  // Undoes the constructor in reverse order: AlertIsUp still answers true while the windows are
  // made active again.
  ~StAlertUp() {
    UDesktop::Activate();
    --AlertsUp();
  }
  StAlertUp(const StAlertUp&) = delete;
  StAlertUp& operator=(const StAlertUp&) = delete;
};

DialogItemIndex AlertFromStrings(AlertType type, ResIDT alertID) {
  Str255 message;
  Str255 explanation;
  GetIndString(message, alertID, 1);
  GetIndString(explanation, alertID, 2);
  // GetIndString gives an empty string when there is no second one; its zero length byte becomes
  // null, for no explanation.
  return UModalAlerts::Alert(type, message, explanation[0] != 0 ? explanation : nullptr);
}

}  // namespace

DialogItemIndex UModalAlerts::Alert(AlertType type, ConstStr255Param message, ConstStr255Param explanation,
                                    const AlertStdAlertParamRec* params) {
  const unsigned char empty[] = {0};
  StAlertUp up;
  SInt16 itemHit = kAlertStdAlertOKButton;
  if (StandardAlert(type, message != nullptr ? message : empty, explanation, params, &itemHit) != noErr) {
    // An alert that cannot be shown answers as its cancel button would, so that nothing goes ahead.
    return kAlertStdAlertCancelButton;
  }
  return itemHit;
}

DialogItemIndex UModalAlerts::StopAlert(ResIDT alertID) { return AlertFromStrings(kAlertStopAlert, alertID); }

DialogItemIndex UModalAlerts::CautionAlert(ResIDT alertID) { return AlertFromStrings(kAlertCautionAlert, alertID); }

DialogItemIndex UModalAlerts::NoteAlert(ResIDT alertID) { return AlertFromStrings(kAlertNoteAlert, alertID); }

Boolean UModalAlerts::AlertIsUp() { return AlertsUp() > 0; }

Boolean UModalAlerts::ProcessModalEvent(EventRecord& macEvent) {
  switch (macEvent.what) {
    case updateEvt: {
      WindowRef window = GetWindowFromEventMessage(macEvent.message);
      if (window == nullptr) {
        return false;
      }
      UpdateWindowNow(window);
      return true;
    }
    case activateEvt: {
      // A window with no window object is not used here, and the result false leaves the event to
      // the caller.
      LWindow* window = LWindow::FetchWindowObject(GetWindowFromEventMessage(macEvent.message));
      if (window == nullptr) {
        return false;
      }
      (macEvent.modifiers & activeFlag) != 0 ? window->Activate() : window->Deactivate();
      return true;
    }
    default: return false;
  }
}
