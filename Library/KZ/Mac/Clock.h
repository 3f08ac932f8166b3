// The foundation library's clock: a tick count for time-outs, and a plain sleep.
#pragma once

namespace KZ {

// Ticks of 1024 microseconds since start-up, kept to 31 bits: never negative, and it starts again at 0
// after about 25 days. Differences of two readings are taken modulo 2^31 (ElapsedTicks).
long GetCurrentTimeA();

// The ticks from `since` to `now` across a wrap of the count (both readings of GetCurrentTimeA).
long ElapsedTicks(long since, long now);

// Sleeps the given milliseconds in real time; the result is that of the system's nanosleep (0, or -1 when
// it was interrupted or the time is negative).
int Sleep(long milliseconds);

}  // namespace KZ
