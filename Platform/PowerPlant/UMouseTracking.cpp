/*
 * Follows a held mouse button in loops that end when the button goes up or tracking is cancelled
 * or fails. Both methods take their positions from NextPosition, which focuses the pane anew every
 * time because an action may have drawn elsewhere.
 */
#include "Platform/PowerPlant/UMouseTracking.h"

#include "Platform/PowerPlant/LPane.h"

namespace {

// The next mouse event's position local to the focused pane; false once the button is up.
bool NextPosition(LPane* pane, Point& outLocal) {
  pane->FocusDraw();
  MouseTrackingResult result = kMouseTrackingMouseDragged;
  // A null port means the current one, so the position is local to the pane just focused.
  if (TrackMouseLocation(nullptr, &outLocal, &result) != noErr) return false;
  return result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled;
}

}  // namespace

Point UMouseTracking::TrackMouseDown(LPane* pane, const std::function<void(Point localPoint)>& action) {
  Point local;
  for (;;) {
    const bool down = NextPosition(pane, local);
    // Called before the button is tested, so the action sees the release position too.
    if (action) action(local);
    if (!down) return local;
  }
}

Boolean UMouseTracking::TrackMouseDownWithAction(LPane* pane, const Rect& localRect,
                                                 const std::function<void(Boolean inside, Boolean wasInside)>& action) {
  Boolean inside = true;
  Point local;
  for (;;) {
    const bool down = NextPosition(pane, local);
    const Boolean now = PtInRect(local, &localRect);
    // A last crossing is reported before the release is tested, so the result agrees with the last
    // call of the action.
    if (now != inside) {
      if (action) action(now, inside);
      inside = now;
    }
    if (!down) return inside;
  }
}
