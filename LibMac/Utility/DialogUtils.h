// The movable standard alert with a choice of icon and buttons.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

class UDialogUtils {
 public:
  enum EAlertIcon : SInt32 { icon_Note = 0, icon_Caution = 1, icon_Stop = 2, icon_Plain = 3 };
  enum EAlertBtn : SInt32 {
    btn_OK = 0,
    btn_OKCancel = 1,
    btn_YesCancelNo = 2,  // "Yes", "Cancel" and "No"
    btn_YesNo = 3,        // "Yes" and "No"
  };

  // The button hit: 1 the default button ("OK" or "Yes"), 2 the cancel button ("Cancel", or "No" of the
  // Yes/No set), 3 the other button ("No" of the Yes/Cancel/No set). 2 when the alert cannot be shown.
  static short Alert(const unsigned char* text, EAlertIcon icon, EAlertBtn buttons);
  // A zero-terminated text, cut to 255 characters.
  static short Alert(const char* text, EAlertIcon icon, EAlertBtn buttons);
  // Item `index` of the 'STR#' resource `strListID`.
  static short Alert(short strListID, short index, EAlertIcon icon, EAlertBtn buttons);

  static bool IsAlertOpened() { return sAlertOpened; }

 private:
  static inline bool sAlertOpened = false;
};
