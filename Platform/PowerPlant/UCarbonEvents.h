// Toolbox events as the class library's older parts want them.
#pragma once

#include "Platform/WindowLayer/EventState.h"

class UCarbonEvents {
 public:
  // The old-style record of a mouse, key, update or activate event; a null event (stamped now) for others.
  static void MakeOldEventRecord(EventRef event, EventRecord& outRecord);
};
