#include "Zub/FrameWork/ZubTimeCounter.h"

#include <thread>

#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/Cursor.h"

namespace {

constexpr UInt32 kClockMask = 0x7FFFFFFF;

// Units from `start` to `now` on the 31-bit clock, wrap included.
SInt32 Elapsed(SInt32 start, SInt32 now) { return SInt32((UInt32(now) - UInt32(start)) & kClockMask); }

}  // namespace

long CZubTimeCounter::GetCurrentTime() { return long((Microseconds() >> 10) & kClockMask); }

void CZubTimeCounter::Set(long id, long duration) {
  mTimers[SInt32(id)] = Timer{SInt32(GetCurrentTime()), SInt32(duration)};
}

long CZubTimeCounter::GetTime(long id) const {
  const auto it = mTimers.find(SInt32(id));
  if (it == mTimers.end()) {
    return 0;
  }
  return Elapsed(it->second.start, SInt32(GetCurrentTime()));
}

// Measured as the units passed against the duration, rather than start plus duration against now, so that a
// timer that spans the clock's wrap still ends after its duration.
bool CZubTimeCounter::IsTimeout(long id) const {
  const auto it = mTimers.find(SInt32(id));
  if (it == mTimers.end()) {
    return true;
  }
  return Elapsed(it->second.start, SInt32(GetCurrentTime())) >= it->second.duration;
}

void CZubTimeCounter::Reset(long id) {
  const SInt32 now = SInt32(GetCurrentTime());
  if (id == -1) {
    for (auto& [timerId, timer] : mTimers) {
      timer.start = now;
    }
    return;
  }
  const auto it = mTimers.find(SInt32(id));
  if (it != mTimers.end()) {
    it->second.start = now;
  }
}

void CZubTimeCounter::Remove(long id) {
  if (id == -1) {
    mTimers.clear();
  } else {
    mTimers.erase(SInt32(id));
  }
}

// The difference of the counter's low 32 bits, taken modulo 2^32, is immune to the counter's wrap. A negative
// pause waits like a pause of 0 instead of for the 32-bit difference's full range.
void CZubTimeCounter::Sleep(long milliseconds) {
  const UInt32 limit = UInt32(milliseconds > 0 ? milliseconds : 0) * 1000U;
  const UInt32 start = UInt32(Microseconds());
  while (UInt32(UInt32(Microseconds()) - start) <= limit) {
    std::this_thread::yield();
  }
}

// The running animation stands for the wait cursor: starting it again changes nothing, and ending it when
// none runs leaves the cursor alone.
void CZubTimeCounter::StartWaitCursor(long) {
  if (!GetCursorState().animated) {
    SetAnimatedThemeCursor(kThemeWatchCursor, 0);
  }
}

void CZubTimeCounter::EndWaitCursor() {
  if (GetCursorState().animated) {
    InitCursor();
  }
}
