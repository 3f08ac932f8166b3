// Following the mouse from a mouse down until the button is released, in a pane's local coordinates.
#pragma once

#include <functional>

#include "Platform/WindowLayer/EventState.h"

class LPane;

class UMouseTracking {
 public:
  // Calls action for every position of the mouse (local to the pane, focused before each call) until the
  // button is released; returns the position of the release.
  static Point TrackMouseDown(LPane* pane, const std::function<void(Point localPoint)>& action);
  // Calls action(inside, wasInside) whenever the mouse goes into or out of the local rectangle (starting
  // inside); true when the button was released inside.
  static Boolean TrackMouseDownWithAction(LPane* pane, const Rect& localRect,
                                          const std::function<void(Boolean inside, Boolean wasInside)>& action);
};
