// The toolbox clock: a 64-bit microsecond counter since start-up, ticks of 1/60 second, and tick delays.
//
// Every reading goes through one process-wide time scale. At scale 1 the clock runs in real time; a test may
// raise it so that waits of seconds pass in milliseconds. Changing the scale never makes the clock jump or run
// backwards: the clock keeps its value at the moment of the change and runs on at the new rate. The event
// loop's time-outs and timers run on the same scaled clock.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

// The counter as two 32-bit halves.
struct UnsignedWide {
  UInt32 hi = 0;
  UInt32 lo = 0;
};

// Microseconds since start-up. The first form fills the two halves; the second gives the whole value.
void Microseconds(UnsignedWide* microTickCount);
UInt64 Microseconds();

// Ticks of 1/60 second since start-up, on the same clock as Microseconds; wraps at 32 bits.
UInt32 TickCount();

// Blocks the calling thread for numTicks ticks of the scaled clock; finalTicks (may be null) receives
// TickCount at the end.
void Delay(unsigned long numTicks, unsigned long* finalTicks = nullptr);

// The time scale: how many clock seconds pass per real second. Must be positive; 1 is real time, and the
// program itself never changes it.
double GetTimeScale();
void SetTimeScale(double scale);

// Moves the clock forward at once by the given microseconds, as if that much time had passed. For tests
// that must reach a wrap of a counter derived from the clock; the clock never moves backwards.
void AdvanceClock(UInt64 microseconds);

// Sets the time scale for the lifetime of the object and restores the former scale afterwards.
class StTimeScale {
 public:
  explicit StTimeScale(double scale);
  ~StTimeScale();
  StTimeScale(const StTimeScale&) = delete;
  StTimeScale& operator=(const StTimeScale&) = delete;

 private:
  double mFormerScale;
};
