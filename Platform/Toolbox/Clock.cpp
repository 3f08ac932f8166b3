#include "Platform/Toolbox/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using RealClock = std::chrono::steady_clock;

// The scaled clock is piecewise linear in real time: from the last change of scale (or jump) on, it runs
// at `scale` clock microseconds per real microsecond from `clockOrigin`.
class ScaledClock {
 public:
  UInt64 Now() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return NowLocked(RealClock::now());
  }

  double Scale() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mScale;
  }

  void SetScale(double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale)) {
      throw std::invalid_argument("time scale must be positive and finite");
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    Rebase(RealClock::now());
    mScale = scale;
  }

  void Advance(UInt64 microseconds) {
    const std::lock_guard<std::mutex> lock(mMutex);
    Rebase(RealClock::now());
    mClockOrigin += microseconds;
  }

 private:
  // Counting from the real monotonic clock makes the counter a time since start-up, as the toolbox's is.
  ScaledClock()
      : mRealOrigin(RealClock::now()),
        mClockOrigin(
            UInt64(std::chrono::duration_cast<std::chrono::microseconds>(mRealOrigin.time_since_epoch()).count())) {}

  UInt64 NowLocked(RealClock::time_point now) const {
    const auto realNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mRealOrigin).count();
    if (realNanos <= 0) {
      return mClockOrigin;
    }
    return mClockOrigin + UInt64(double(realNanos) * mScale / 1000.0);
  }

  void Rebase(RealClock::time_point now) {
    mClockOrigin = NowLocked(now);
    mRealOrigin = now;
  }

  friend ScaledClock& TheClock();

  std::mutex mMutex;
  RealClock::time_point mRealOrigin;
  UInt64 mClockOrigin;
  double mScale = 1.0;
};

// Never destroyed: objects destroyed at exit may still read the clock.
ScaledClock& TheClock() {
  static ScaledClock* const clock = new ScaledClock;
  return *clock;
}

UInt64 MicrosecondsFromTicks(UInt64 ticks) { return ticks * 1000000 / 60; }

}  // namespace

void Microseconds(UnsignedWide* microTickCount) {
  const UInt64 now = Microseconds();
  if (microTickCount != nullptr) {
    microTickCount->hi = UInt32(now >> 32);
    microTickCount->lo = UInt32(now);
  }
}

UInt64 Microseconds() { return TheClock().Now(); }

UInt32 TickCount() { return UInt32(Microseconds() * 60 / 1000000); }

void Delay(unsigned long numTicks, unsigned long* finalTicks) {
  // Counted on the 32-bit tick value with a wrap-safe difference, as callers of TickCount compare ticks.
  const UInt32 start = TickCount();
  for (;;) {
    const UInt32 passed = TickCount() - start;
    if (passed >= numTicks) {
      break;
    }
    // Sleep for the rest in real time; the scale may change meanwhile, so look again afterwards.
    const double realMicros = double(MicrosecondsFromTicks(numTicks - passed)) / GetTimeScale();
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::max<long long>(1000, llround(realMicros * 1000))));
  }
  if (finalTicks != nullptr) {
    *finalTicks = TickCount();
  }
}

double GetTimeScale() { return TheClock().Scale(); }

void SetTimeScale(double scale) { TheClock().SetScale(scale); }

void AdvanceClock(UInt64 microseconds) { TheClock().Advance(microseconds); }

StTimeScale::StTimeScale(double scale) : mFormerScale(GetTimeScale()) { SetTimeScale(scale); }

StTimeScale::~StTimeScale() { SetTimeScale(mFormerScale); }
