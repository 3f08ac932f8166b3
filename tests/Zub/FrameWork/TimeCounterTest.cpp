// The time counter on the toolbox clock. The clock is moved with AdvanceClock to reach its wrap, and run
// under a raised time scale for the pauses; nothing here depends on how long the test itself takes.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubTimeCounter.h"

namespace {

constexpr long kUnitMicroseconds = 1024;
constexpr long kClockPeriod = 0x80000000L;  // units

void AdvanceUnits(long units) { AdvanceClock(UInt64(units) * kUnitMicroseconds); }

// Moves the clock to `unitsBefore` units before its next wrap to 0.
void AdvanceToBeforeWrap(long unitsBefore) {
  const long now = CZubTimeCounter::GetCurrentTime();
  AdvanceUnits(((kClockPeriod - unitsBefore) - now + kClockPeriod) % kClockPeriod);
}

}  // namespace

TEST(TimeCounter, TheClockIsTheMicrosecondCounterInUnitsOf1024KeptTo31Bits) {
  for (int i = 0; i < 3; ++i) {
    const UInt64 before = Microseconds();
    const long now = CZubTimeCounter::GetCurrentTime();
    const UInt64 after = Microseconds();
    EXPECT_GE(now, 0);
    EXPECT_LE(long((UInt64(now) - ((before >> 10) & 0x7FFFFFFF)) & 0x7FFFFFFF),
              long(((after >> 10) - (before >> 10)) & 0x7FFFFFFF));
    AdvanceToBeforeWrap(1);
  }
}

TEST(TimeCounter, TheClockStartsAgainAt0AfterTwoToThe31Units) {
  AdvanceToBeforeWrap(10);
  const long before = CZubTimeCounter::GetCurrentTime();
  EXPECT_GE(before, kClockPeriod - 10);
  AdvanceUnits(20);
  const long after = CZubTimeCounter::GetCurrentTime();
  EXPECT_GE(after, 10);
  EXPECT_LT(after, 1000);
}

TEST(TimeCounter, ATimerThatWasNeverSetHasTimedOutAndCountsNothing) {
  const CZubTimeCounter counter;
  EXPECT_TRUE(counter.IsTimeout(0));
  EXPECT_EQ(counter.GetTime(0), 0);
  EXPECT_TRUE(counter.IsTimeout(-1));
}

TEST(TimeCounter, ATimerTimesOutWhenItsDurationHasPassed) {
  CZubTimeCounter counter;
  counter.Set(0, 3000);
  EXPECT_FALSE(counter.IsTimeout(0));
  AdvanceUnits(2990);
  EXPECT_FALSE(counter.IsTimeout(0)) << "about 3.06 s of 3.07 s";
  EXPECT_GE(counter.GetTime(0), 2990);
  AdvanceUnits(10);
  EXPECT_TRUE(counter.IsTimeout(0));
  EXPECT_GE(counter.GetTime(0), 3000);
}

TEST(TimeCounter, ADurationOfNothingOrLessHasTimedOutAtOnce) {
  CZubTimeCounter counter;
  counter.Set(1, 0);
  counter.Set(2, -5);
  EXPECT_TRUE(counter.IsTimeout(1));
  EXPECT_TRUE(counter.IsTimeout(2));
}

TEST(TimeCounter, SettingAnExistingTimerRestartsItWithTheNewDuration) {
  CZubTimeCounter counter;
  counter.Set(0, 10);
  AdvanceUnits(500);
  ASSERT_TRUE(counter.IsTimeout(0));
  counter.Set(0, 3000);
  EXPECT_FALSE(counter.IsTimeout(0));
  EXPECT_LT(counter.GetTime(0), 500);
}

// A timer started before the clock's wrap and tested after it: the wait ends after its duration, neither
// at once nor some 25 days late.
TEST(TimeCounter, ATimerAcrossTheClocksWrapEndsAfterItsDuration) {
  struct Case {
    long startBeforeWrap;  // units
    long duration;
    long firstStep;   // still running after it
    long secondStep;  // timed out after it
  };
  const std::vector<Case> cases = {
      {1000, 3000, 2000, 1000},                           // ends after the wrap
      {1, 3000, 2999, 1},                                 // starts at the last unit before the wrap
      {3000, 3000, 2999, 1},                              // ends just at the wrap
      {10, 2000, 1000, 1000},   {1500, 2000, 1499, 501},  // the wrap falls between the two tests
  };
  for (const Case& c : cases) {
    AdvanceToBeforeWrap(c.startBeforeWrap);
    CZubTimeCounter counter;
    counter.Set(0, c.duration);
    AdvanceUnits(c.firstStep);
    EXPECT_FALSE(counter.IsTimeout(0)) << "start " << c.startBeforeWrap << " before the wrap";
    const long elapsed = counter.GetTime(0);
    EXPECT_GE(elapsed, c.firstStep);
    EXPECT_LT(elapsed, c.duration);
    AdvanceUnits(c.secondStep);
    EXPECT_TRUE(counter.IsTimeout(0)) << "start " << c.startBeforeWrap << " before the wrap";
  }
}

TEST(TimeCounter, ResetRestartsOneTimerOrAllAndIgnoresUnknownOnes) {
  CZubTimeCounter counter;
  counter.Set(0, 100);
  counter.Set(5, 100);
  AdvanceUnits(200);
  counter.Reset(7);  // unknown: nothing, and it does not appear
  EXPECT_TRUE(counter.IsTimeout(7));
  counter.Reset(0);
  EXPECT_FALSE(counter.IsTimeout(0));
  EXPECT_TRUE(counter.IsTimeout(5));
  AdvanceUnits(200);
  counter.Reset(-1);
  EXPECT_FALSE(counter.IsTimeout(0));
  EXPECT_FALSE(counter.IsTimeout(5));
}

TEST(TimeCounter, RemoveTakesOneTimerOrAll) {
  CZubTimeCounter counter;
  counter.Set(0, 3000);
  counter.Set(1, 3000);
  counter.Set(2, 3000);
  counter.Remove(1);
  EXPECT_TRUE(counter.IsTimeout(1));
  EXPECT_EQ(counter.GetTime(1), 0);
  EXPECT_FALSE(counter.IsTimeout(0));
  counter.Remove(-1);
  EXPECT_TRUE(counter.IsTimeout(0));
  EXPECT_TRUE(counter.IsTimeout(2));
}

TEST(TimeCounter, TimerIDsAreSigned32BitValues) {
  CZubTimeCounter counter;
  counter.Set(0x100000001L, 3000);  // the same timer as 1
  EXPECT_FALSE(counter.IsTimeout(1));
  counter.Remove(1);
  EXPECT_TRUE(counter.IsTimeout(0x100000001L));
}

TEST(TimeCounter, SleepWaitsMoreThanItsMillisecondsOnTheClock) {
  const StTimeScale scale(1000.0);
  struct Case {
    long milliseconds;
    UInt64 atLeastMicroseconds;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1001}, Case{20, 20001}, Case{81, 81001}, Case{-5, 1}}) {
    const UInt64 start = Microseconds();
    CZubTimeCounter::Sleep(c.milliseconds);
    EXPECT_GE(Microseconds() - start, c.atLeastMicroseconds) << c.milliseconds << " ms";
  }
}

TEST(TimeCounter, SleepIsImmuneToTheWrapOfTheCountersLow32Bits) {
  const StTimeScale scale(1000.0);
  const UInt64 period = UInt64(1) << 32;
  const UInt64 now = Microseconds();
  AdvanceClock((period - 5000 - now % period) % period);
  const UInt64 start = Microseconds();
  ASSERT_GT(UInt32(start), 0xFFFFEC00u);
  CZubTimeCounter::Sleep(20);
  EXPECT_LT(UInt32(Microseconds()), 0x80000000u) << "the low word has wrapped";
  EXPECT_GE(Microseconds() - start, 20001u);
}
