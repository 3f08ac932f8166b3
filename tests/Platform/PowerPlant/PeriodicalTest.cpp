// Periodicals on the event loop's timers, checked by what they were given.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/PowerPlant/LPeriodical.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoop.h"

namespace {

// Checks the idle and repeat timers by the events they deliver. A recording subclass keeps a copy
// of each event given to SpendTime, and its count stands for the number of timer turns. A test
// starts a periodical, moves the clock with RunFor, which also gives the event loop its pass, and
// then looks at the record. Nothing arrives between calls of RunFor, as the loop only runs there.
class CRecordingPeriodical : public LPeriodical {
 public:
  void SpendTime(const EventRecord& event) override {
    events.push_back(event);
    // The event is already counted here, so 2 means during the second call; 0 turns this off.
    if (deleteSelfAtCall != 0 && int(events.size()) == deleteSelfAtCall) {
      *deleted = true;
      // Must stay the last step, as no member may be touched afterwards. The flag is set before it
      // and lies outside the object.
      delete this;
    }
  }

  std::vector<EventRecord> events;
  int deleteSelfAtCall = 0;
  // Has to point to a bool that outlives the object whenever deleteSelfAtCall is set.
  bool* deleted = nullptr;
};

// As the input queue does: its own repeating task, installed on the main loop, kept in the base's slot.
class COwnRepeater : public CRecordingPeriodical {
 public:
  using LPeriodical::StartRepeating;
  void StartRepeating(EventTimerInterval seconds) override {
    // The task is made once; a later start only installs the same one again with the new interval.
    if (!mRepeaterTask) {
      mRepeaterTask = std::make_unique<TTimerTask<LPeriodical>>(this, &LPeriodical::DoTimerTask);
    }
    mRepeaterTask->Install(GetMainEventLoop(), seconds, seconds);
    ++ownStarts;
  }
  int ownStarts = 0;
};

// Lets `seconds` of the clock pass at once, then gives the loop one pass, in which every turn due by then
// comes in order. The test's own run time is then negligible against the intervals.
void RunFor(EventTime seconds) {
  // The clock is moved in microseconds: 0.5 seconds become 500000.
  AdvanceClock(UInt64(seconds * 1e6));
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
}

class Periodicals : public ::testing::Test {
 protected:
  StTimeScale mScale{1.0};
};

}  // namespace

TEST_F(Periodicals, StartAndStopOfIdlingAndRepeatingAreIndependent) {
  struct Case {
    const char* title;
    bool idle;
    bool repeat;
  };
  for (const Case& c : {Case{"neither", false, false}, Case{"idling", true, false}, Case{"repeating", false, true},
                        Case{"both", true, true}}) {
    CRecordingPeriodical periodical;
    if (c.idle) {
      periodical.StartIdling(0.1);
    }
    if (c.repeat) {
      periodical.StartRepeating(0.1);
    }
    EXPECT_EQ(periodical.IsIdling(), c.idle) << c.title;
    EXPECT_EQ(periodical.IsRepeating(), c.repeat) << c.title;
    RunFor(0.35);
    // With turns at 0.1, 0.2 and 0.3, a run of 0.35 gives three for each timer and six for both;
    // the spare 0.05 keeps the count off the edge.
    const std::size_t perTask = 3;
    EXPECT_EQ(periodical.events.size(), perTask * (int(c.idle) + int(c.repeat))) << c.title;
    // Idling stops first, so that a repeating timer can be seen to go on without it.
    periodical.StopIdling();
    EXPECT_FALSE(periodical.IsIdling()) << c.title;
    EXPECT_EQ(periodical.IsRepeating(), c.repeat) << c.title;
    periodical.StopRepeating();
    EXPECT_FALSE(periodical.IsRepeating()) << c.title;
    const std::size_t calls = periodical.events.size();
    RunFor(0.35);
    EXPECT_EQ(periodical.events.size(), calls) << c.title << ": stopped";
  }
}

TEST_F(Periodicals, TheTimerGivesANullEventStampedWithTheTickCount) {
  CRecordingPeriodical periodical;
  const UInt32 before = TickCount();
  periodical.StartRepeating(0.1);
  // Long enough for the turn at 0.1 and too short for the one at 0.2.
  RunFor(0.15);
  periodical.StopRepeating();
  ASSERT_EQ(periodical.events.size(), 1u);
  EXPECT_EQ(periodical.events[0].what, nullEvent);
  // The difference is taken unsigned, so it holds even if the tick count wraps. At 60 ticks a
  // second, 0.1 seconds are 6 ticks.
  EXPECT_GE(UInt32(periodical.events[0].when - before), 6u) << "a tenth of a second of the clock later";
  EXPECT_LE(UInt32(periodical.events[0].when - before), UInt32(TickCount() - before));
}

TEST_F(Periodicals, WithoutAnIntervalTheyRunEveryTick) {
  CRecordingPeriodical periodical;
  periodical.StartRepeating();
  periodical.StartIdling();
  // Ten and a half ticks hold ten whole ones, so the two timers give 20 calls together.
  RunFor(10.5 / 60);
  EXPECT_EQ(periodical.events.size(), 20u);
}

TEST_F(Periodicals, StartingAgainMovesTheTimer) {
  CRecordingPeriodical periodical;
  periodical.StartRepeating(0.1);
  periodical.StartRepeating(1.0);
  // At the first interval five turns would have come by now; at 1.0 none is due.
  RunFor(0.55);
  EXPECT_TRUE(periodical.events.empty());
  periodical.StopRepeating();
}

TEST_F(Periodicals, ASubclassWithItsOwnRepeatingTaskIsStoppedByTheBase) {
  COwnRepeater periodical;
  periodical.StartRepeating();  // reaches the override with the default interval
  EXPECT_EQ(periodical.ownStarts, 1);
  EXPECT_TRUE(periodical.IsRepeating());
  RunFor(0.1);
  EXPECT_FALSE(periodical.events.empty());
  periodical.StopRepeating();
  EXPECT_FALSE(periodical.IsRepeating());
  const std::size_t calls = periodical.events.size();
  RunFor(0.1);
  EXPECT_EQ(periodical.events.size(), calls);
}

TEST_F(Periodicals, ADestroyedPeriodicalGetsNoMoreTime) {
  auto periodical = std::make_unique<CRecordingPeriodical>();
  periodical->StartRepeating(0.1);
  periodical->StartIdling(0.1);
  // Destroyed with both timers still running, so the destructor alone has to end them.
  periodical.reset();
  RunFor(0.5);  // would call into the freed object
  SUCCEED();
}

TEST_F(Periodicals, APeriodicalMayDeleteItselfInItsOwnTime) {
  bool deleted = false;
  auto* periodical = new CRecordingPeriodical;
  periodical->deleteSelfAtCall = 2;
  periodical->deleted = &deleted;
  periodical->StartRepeating(0.1);
  // Five turns would fit in this time. The three after the deletion must not reach the freed
  // object.
  RunFor(0.5);
  EXPECT_TRUE(deleted);
}
