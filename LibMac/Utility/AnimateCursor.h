// The watch cursor shown while the time counter's wait cursor runs.
#pragma once

class LThemeCursor;

class UAnimateCursor {
 public:
  // Shows the watch cursor unless it is shown already; the arguments are not used. Throws err_NilPointer
  // when the cursor object cannot be made.
  static void Start(short resID, bool flag, short count, short delay);
  // Back to the arrow, when the watch cursor was shown.
  static void Stop();
  static bool IsRunning();

 private:
  static LThemeCursor*& Cursor();
};
