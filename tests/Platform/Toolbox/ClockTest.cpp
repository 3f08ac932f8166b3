// The scaled clock is checked through its arithmetic: readings against each other, never against a stopwatch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "Platform/Toolbox/Clock.h"

namespace {

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
UInt64 Join(const UnsignedWide& wide) { return (UInt64(wide.hi) << 32) | wide.lo; }

// The ticks of a microsecond reading, as TickCount derives them.
UInt32 TicksOf(UInt64 microseconds) { return UInt32(microseconds * 60 / 1000000); }

// Moves the clock forward to `ticksBefore` ticks before the next wrap of the 32-bit tick count.
void AdvanceToBeforeTickWrap(UInt64 ticksBefore) {
  const UInt64 now = Microseconds();
  const UInt64 ticks = now * 60 / 1000000;
  // The high bits of the 64-bit tick count number the wraps so far, so adding one and scaling by
  // 2^32 gives the next wrap. From tick 1000 with `ticksBefore` 5 the target is 4294967291.
  const UInt64 target = ((ticks >> 32) + 1) * (UInt64(1) << 32) - ticksBefore;
  // Rounds up, because the way back to ticks rounds down: tick 1 needs 16667 microseconds, and
  // 16666 would still read as tick 0.
  const UInt64 targetMicros = (target * 1000000 + 59) / 60;
  AdvanceClock(targetMicros - now);
}

}  // namespace

TEST(Clock, BothFormsOfMicrosecondsReadTheSameCounter) {
  const UInt64 before = Microseconds();
  UnsignedWide wide;
  Microseconds(&wide);
  const UInt64 after = Microseconds();
  EXPECT_LE(before, Join(wide));
  EXPECT_LE(Join(wide), after);
  Microseconds(nullptr);  // allowed, reads nothing back
}

TEST(Clock, TickCountIsTheMicrosecondCountInSixtiethsOfASecond) {
  const StTimeScale scale(1000.0);
  for (int i = 0; i < 100; ++i) {
    const UInt64 before = Microseconds();
    const UInt32 ticks = TickCount();
    const UInt64 after = Microseconds();
    // Unsigned differences keep the comparison right across a wrap of the tick count. A tick
    // reading older than `before` would give a huge difference and fail.
    EXPECT_LE(UInt32(ticks - TicksOf(before)), UInt32(TicksOf(after) - TicksOf(before)));
  }
}

TEST(Clock, NeverRunsBackwardsWhenTheScaleChanges) {
  const StTimeScale restore(1.0);
  const std::vector<double> scales = {1.0, 1000.0, 0.001, 250.0, 1.0, 1e6, 1.0};
  // Carried over from one scale to the next, so a jump back at the moment of the change fails as
  // well as one under a steady scale.
  UInt64 last = Microseconds();
  for (double scale : scales) {
    SetTimeScale(scale);
    for (int i = 0; i < 1000; ++i) {
      const UInt64 now = Microseconds();
      ASSERT_GE(now, last) << "scale " << scale;
      last = now;
    }
  }
}

TEST(Clock, RaisedScaleMakesADelayOfSecondsPassOnTheClock) {
  const StTimeScale scale(10000.0);
  const UInt64 startMicros = Microseconds();
  const UInt32 startTicks = TickCount();
  unsigned long finalTicks = 0;
  Delay(120, &finalTicks);  // two clock seconds
  EXPECT_GE(UInt32(UInt32(finalTicks) - startTicks), 120u);
  // A delay of 120 ticks may begin just before a tick ends, so only 119 full ticks are certain:
  // 119 * 1000000 / 60 = 1983333.
  EXPECT_GE(Microseconds() - startMicros, 1983333u);
}

TEST(Clock, DelayOfNothingReturnsAtOnce) {
  const UInt32 start = TickCount();
  unsigned long finalTicks = 0;
  Delay(0, &finalTicks);
  EXPECT_LE(UInt32(UInt32(finalTicks) - start), 60u);
  Delay(0);
}

TEST(Clock, DelayEndsAcrossTheWrapOfTheTickCount) {
  const StTimeScale scale(10000.0);
  AdvanceToBeforeTickWrap(5);
  const UInt32 start = TickCount();
  ASSERT_GT(start, 0xFFFFFF00u);
  unsigned long finalTicks = 0;
  Delay(30, &finalTicks);
  EXPECT_LT(UInt32(finalTicks), 0x1000u) << "the tick count has wrapped";
  // From 0xFFFFFFFB a delay of 30 ends at 0x19, and the unsigned difference is still 30.
  EXPECT_GE(UInt32(UInt32(finalTicks) - start), 30u);
}

TEST(Clock, AdvanceMovesTheClockForwardByAtLeastTheAmount) {
  const UInt64 before = Microseconds();
  AdvanceClock(123456789);
  EXPECT_GE(Microseconds() - before, 123456789u);
  AdvanceClock(0);
  EXPECT_GE(Microseconds(), before + 123456789);
}

TEST(Clock, ScopedScaleRestoresTheFormerScale) {
  const double former = GetTimeScale();
  {
    const StTimeScale outer(100.0);
    EXPECT_EQ(GetTimeScale(), 100.0);
    {
      const StTimeScale inner(5000.0);
      EXPECT_EQ(GetTimeScale(), 5000.0);
    }
    EXPECT_EQ(GetTimeScale(), 100.0);
  }
  EXPECT_EQ(GetTimeScale(), former);
}

TEST(Clock, RefusesAScaleThatIsNotPositiveAndFinite) {
  const double former = GetTimeScale();
  // NaN needs its own case: it compares false with everything, so a plain `scale <= 0` would let
  // it through.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_THROW(SetTimeScale(bad), std::invalid_argument) << bad;
    EXPECT_EQ(GetTimeScale(), former);
  }
}
