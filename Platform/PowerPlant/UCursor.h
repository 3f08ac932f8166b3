// Setting the cursor: the arrow, a theme cursor or a cursor resource ('CURS').
#pragma once

#include "Platform/Toolbox/Cursor.h"

class UCursor {
 public:
  static void SetArrow();
  static void SetTheme(ThemeCursor cursor);
  static void SetCursorID(ResIDT cursorID);
  static void SetIBeam() { SetTheme(kThemeIBeamCursor); }
  static void SetWatch() { SetTheme(kThemeWatchCursor); }
};
