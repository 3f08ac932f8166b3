// Menu helpers on the class library's menu bar.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

class UMenuUtils {
 public:
  // Removes every item of the command from the installed menu of that ID, last item first; nothing when
  // the menu is not installed. Throws err_NilPointer without a menu bar object, or when the menu object has
  // no toolbox menu.
  static void DeleteMenuItem(short menuID, long command);
  // The first menu ID from 1 to 255 that no installed menu uses; -1 when all are taken.
  static short FindSafeMenuID();
};
