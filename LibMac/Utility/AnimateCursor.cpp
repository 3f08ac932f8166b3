/*
 * Shows and removes the watch cursor, with one shared pointer as the only state: not null means
 * the cursor is shown. Repeated Starts are not counted, so a single Stop ends them all. A Stop
 * without a Start leaves the cursor alone.
 */
#include "LibMac/Utility/AnimateCursor.h"

#include <new>

#include "Platform/PowerPlant/LThemeCursor.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/UCursor.h"

LThemeCursor*& UAnimateCursor::Cursor() {
  static LThemeCursor* cursor = nullptr;
  return cursor;
}

void UAnimateCursor::Start(short /*resID*/, bool /*flag*/, short /*count*/, short /*delay*/) {
  LThemeCursor*& cursor = Cursor();
  if (cursor != nullptr) {
    return;
  }
  cursor = new (std::nothrow) LThemeCursor(kThemeWatchCursor);
  if (cursor == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  cursor->Apply();
}

void UAnimateCursor::Stop() {
  LThemeCursor*& cursor = Cursor();
  if (cursor == nullptr) {
    return;
  }
  delete cursor;
  cursor = nullptr;
  UCursor::SetArrow();
}

bool UAnimateCursor::IsRunning() { return Cursor() != nullptr; }
