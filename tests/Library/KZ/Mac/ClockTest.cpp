// The foundation clock: ticks of 1024 microseconds kept to 31 bits, differences across the wrap, and sleep.
#include <gtest/gtest.h>

#include "Library/KZ/Mac/Clock.h"
#include "Platform/Toolbox/Clock.h"

namespace {

// Nearly stops the toolbox clock, so that only AdvanceClock moves it noticeably.
class ClockFixture : public ::testing::Test {
 protected:
  StTimeScale mFrozen{1e-9};
};

constexpr UInt64 kWrapMicroseconds = UInt64(1) << 41;  // 2^31 ticks of 1024 microseconds

TEST_F(ClockFixture, CountsMicrosecondsShiftedByTenBitsInThirtyOneBits) {
  const UInt64 micro = Microseconds();
  const long ticks = KZ::GetCurrentTimeA();
  EXPECT_EQ(ticks, static_cast<long>((micro >> 10) & 0x7FFFFFFF));
  EXPECT_GE(ticks, 0);
}

TEST_F(ClockFixture, StartsAgainAtZeroAfterTwoToTheThirtyOneTicksAndNeverGoesNegative) {
  // Just before the next wrap of the count, then just after it.
  const UInt64 toWrap = kWrapMicroseconds - (Microseconds() % kWrapMicroseconds);
  AdvanceClock(toWrap - 5 * 1024);
  const long before = KZ::GetCurrentTimeA();
  EXPECT_GE(before, 0x7FFFFFFF - 6);
  AdvanceClock(10 * 1024);
  const long after = KZ::GetCurrentTimeA();
  EXPECT_GE(after, 0);
  EXPECT_LE(after, 6);
  EXPECT_EQ(KZ::ElapsedTicks(before, after), 10);
}

TEST(Clock, ElapsedTicksTakesTheDifferenceModuloTheWrap) {
  struct Case {
    long since;
    long now;
    long elapsed;
  };
  const Case cases[] = {
      {0, 0, 0},
      {100, 3100, 3000},
      {0x7FFFFFFF, 0, 1},
      {0x7FFFFF00, 0xB8, 0x1B8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KZ::ElapsedTicks(c.since, c.now), c.elapsed) << c.since << " to " << c.now;
  }
}

TEST(Clock, SleepReturnsTheSystemsResult) {
  EXPECT_EQ(KZ::Sleep(0), 0);
  EXPECT_EQ(KZ::Sleep(2), 0);
  // A negative time is refused by the system.
  EXPECT_EQ(KZ::Sleep(-1), -1);
}

}  // namespace
