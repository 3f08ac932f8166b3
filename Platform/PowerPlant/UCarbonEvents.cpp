/*
 * Builds classic event records, falling back to a null event with the current ticks, mouse
 * position and modifiers when conversion fails.
 */
#include "Platform/PowerPlant/UCarbonEvents.h"

#include "Platform/Toolbox/Clock.h"

void UCarbonEvents::MakeOldEventRecord(EventRef event, EventRecord& outRecord) {
  if (event && ConvertEventRefToEventRecord(event, &outRecord)) return;
  outRecord = EventRecord{};
  outRecord.what = nullEvent;
  outRecord.when = TickCount();
  GetGlobalMouse(&outRecord.where);
  outRecord.modifiers = static_cast<UInt16>(GetCurrentKeyModifiers());
}
