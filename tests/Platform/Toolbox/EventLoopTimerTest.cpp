// Timers of the event loop under a raised time scale. Every expectation is about order and about the scaled
// clock's own readings, never about how long the test took.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/EventLoopBackend.h"

namespace {

struct Fire {
  std::string name;
  EventTime at;  // clock seconds since the test's start
};

// Fixture whose timers share the callback `Fired`, with a `Timer` record as user data. The record
// says what the timer does when it fires, and each fire is added to `mFires` with its time since
// `mStart`. `TearDown` removes the timers whose `ref` is still set, so whoever removes a timer
// must null its `ref`.
class EventLoopTimers : public ::testing::Test {
 protected:
  struct Timer {
    EventLoopTimers* test = nullptr;
    std::string name;
    EventLoopTimerRef ref = nullptr;
    int fires = 0;
    int removeSelfAtFire = 0;  // 0: never
    EventLoopTimerRef removeOther = nullptr;
    bool quitLoop = false;
  };

  void SetUp() override { mStart = GetCurrentEventTime(); }

  void TearDown() override {
    for (Timer& timer : mTimers) {
      if (timer.ref != nullptr) {
        RemoveEventLoopTimer(timer.ref);
      }
    }
    FlushEventQueue(GetMainEventQueue());
  }

  // Registers the record's own address with the loop and returns the record, so that a test can
  // set its flags before the loop runs.
  Timer& Install(const std::string& name, EventTimerInterval first, EventTimerInterval interval) {
    Timer& timer = mTimers.emplace_back();
    timer.test = this;
    timer.name = name;
    EXPECT_EQ(
        InstallEventLoopTimer(GetMainEventLoop(), first, interval, NewEventLoopTimerUPP(&Fired), &timer, &timer.ref),
        noErr);
    return timer;
  }

  // The fire is logged before any removal or quit, so it shows up in `mFires` even when the timer
  // ends itself.
  static void Fired(EventLoopTimerRef ref, void* userData) {
    Timer& timer = *static_cast<Timer*>(userData);
    EXPECT_EQ(ref, timer.ref);
    ++timer.fires;
    timer.test->mFires.push_back({timer.name, GetCurrentEventTime() - timer.test->mStart});
    if (timer.removeOther != nullptr) {
      RemoveEventLoopTimer(timer.removeOther);
      // Clears the reference in the removed timer's record, or `TearDown` would remove that timer
      // a second time.
      for (Timer& other : timer.test->mTimers) {
        if (other.ref == timer.removeOther) {
          other.ref = nullptr;
        }
      }
      timer.removeOther = nullptr;
    }
    // `fires` is at least 1 by now, so the default of 0 never matches.
    if (timer.fires == timer.removeSelfAtFire) {
      EXPECT_EQ(RemoveEventLoopTimer(ref), noErr);
      timer.ref = nullptr;
    }
    if (timer.quitLoop) {
      QuitApplicationEventLoop();
    }
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Fire& fire : mFires) {
      names.push_back(fire.name);
    }
    return names;
  }

  // Runs the loop until the "quit" timer fires.
  void RunUntilQuit(EventTimerInterval at) {
    Install("quit", at, 0).quitLoop = true;
    RunApplicationEventLoop();
  }

  // At this scale 0.9 clock seconds take 4.5 real milliseconds.
  StTimeScale mScale{200.0};
  EventTime mStart = 0;
  std::deque<Timer> mTimers;  // stable addresses
  std::vector<Fire> mFires;
};

}  // namespace

TEST_F(EventLoopTimers, FireInOrderOfTheirFirstDelayAndInterval) {
  Install("A", 0.1, 0.3);
  Install("B", 0.2, 0.2);
  Install("C", 0.25, 0);  // once
  RunUntilQuit(0.9);
  // Due times: A .1 .4 .7, B .2 .4 .6 .8, C .25; A and B at .4 in the order they were installed.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "A", "B", "B", "A", "B", "quit"}));
  const std::vector<EventTime> due = {0.1, 0.2, 0.25, 0.4, 0.4, 0.6, 0.7, 0.8, 0.9};
  ASSERT_EQ(mFires.size(), due.size());
  for (std::size_t i = 0; i < due.size(); ++i) {
    // Only the lower bound is checked. A busy machine may deliver a fire late, but never early.
    EXPECT_GE(mFires[i].at, due[i] - 1e-6) << "fire " << i << " came before its time";
  }
}

TEST_F(EventLoopTimers, ATimerThatFellBehindFiresItsMissedTurnsInOrder) {
  Install("A", 0.1, 0.1);
  Install("B", 0.25, 0);
  // The loop does not run for a second of the clock; then one pass of the loop catches up.
  AdvanceClock(1000000);
  // Timers are not events: they all run in this pass, and the receive still reports that nothing
  // arrived.
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr), eventLoopTimedOutErr);
  // In one second A falls due ten times and B once. The bound of 10 leaves room for a turn right
  // at the edge.
  ASSERT_GE(mFires.size(), 10u);
  EXPECT_EQ(Names()[0], "A");
  EXPECT_EQ(Names()[1], "A");
  // B was due at 0.25, after A's turns at 0.1 and 0.2, so catching up goes by due time and not
  // timer by timer.
  EXPECT_EQ(Names()[2], "B");
  EXPECT_EQ(mTimers[1].fires, 1);
}

TEST_F(EventLoopTimers, ATimerMayRemoveItselfWhileItFires) {
  Install("A", 0.1, 0.1).removeSelfAtFire = 2;
  RunUntilQuit(1.0);
  // Without the removal A would have had about ten turns by the time of the quit.
  EXPECT_EQ(mTimers[0].fires, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "quit"}));
}

TEST_F(EventLoopTimers, ATimerRemovedByAnotherInTheSamePassNeverFires) {
  Timer& first = Install("A", 0.1, 0);
  Timer& second = Install("B", 0.1, 0.1);
  // Both are due at 0.1 and A was installed first, so A fires first and removes B.
  first.removeOther = second.ref;
  // Half a second makes both timers overdue before the pass starts, so the removal has to take
  // effect in the middle of that pass.
  AdvanceClock(500000);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
  EXPECT_EQ(second.fires, 0);
}

TEST_F(EventLoopTimers, AOneShotTimerStaysInstalledAndCanBeSetAgain) {
  Timer& once = Install("A", 0.1, 0);
  RunUntilQuit(0.5);
  EXPECT_EQ(once.fires, 1);
  // The reference is still valid after the single fire, and the new delay counts from now.
  ASSERT_EQ(SetEventLoopTimerNextFireTime(once.ref, 0.1), noErr);
  RunUntilQuit(0.5);
  EXPECT_EQ(once.fires, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "quit", "A", "quit"}));
}

TEST_F(EventLoopTimers, ATimerSetToForeverWaitsUntilItIsSetAgain) {
  Timer& paused = Install("A", 0.1, 0.1);
  // Replaces the first fire time, so the interval of 0.1 never gets started.
  ASSERT_EQ(SetEventLoopTimerNextFireTime(paused.ref, kEventDurationForever), noErr);
  RunUntilQuit(0.5);
  EXPECT_EQ(paused.fires, 0);
}

TEST_F(EventLoopTimers, ATimerDoesNotFireAgainInsideItsOwnCall) {
  struct Nested {
    int fires = 0;
    int nestedFires = 0;
    EventLoopTimerRef ref = nullptr;
  } nested;
  // Only the first fire opens the nested wait; the later ones just count.
  auto proc = [](EventLoopTimerRef, void* userData) {
    auto& state = *static_cast<Nested*>(userData);
    ++state.fires;
    if (state.fires == 1) {
      // A modal loop inside the timer: two clock seconds in which the timer is due twenty times.
      const int before = state.fires;
      ReceiveNextEvent(0, nullptr, 2.0, true, nullptr);
      state.nestedFires = state.fires - before;
    }
  };
  ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0.1, 0.1, proc, &nested, &nested.ref), noErr);
  // At 0.15 the timer is due once, its second turn coming at 0.2.
  AdvanceClock(150000);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  EXPECT_EQ(nested.fires, 1);
  EXPECT_EQ(nested.nestedFires, 0);
  // The nested wait of two seconds left twenty turns behind. This pass delivers them, which with
  // the first fire makes at least 21.
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  RemoveEventLoopTimer(nested.ref);
  EXPECT_GE(nested.fires, 21) << "the missed turns come after the call";
}

TEST_F(EventLoopTimers, RefusesWhatIsNoTimer) {
  // A real address, but not that of a timer, so the refusal cannot rest on a null check.
  int dummy = 0;
  EXPECT_EQ(RemoveEventLoopTimer(reinterpret_cast<EventLoopTimerRef>(&dummy)), paramErr);
  EXPECT_EQ(SetEventLoopTimerNextFireTime(reinterpret_cast<EventLoopTimerRef>(&dummy), 1.0), paramErr);
  EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 1.0, 1.0, nullptr, nullptr, nullptr), paramErr);
  EXPECT_EQ(InstallEventLoopTimer(nullptr, 1.0, 1.0, &Fired, nullptr, nullptr), paramErr);
}

namespace {

// Sleeps by moving the clock: every wait of the loop lets its whole limit pass at once.
class CClockMovingBackend : public AEventLoopBackend {
 public:
  void Wait(std::chrono::nanoseconds limit) override {
    if (limit.count() > 0) {
      // The division drops the part below a microsecond, and the 1 makes up for it: 2500 ns move
      // the clock by 3. Without it a limit under 1000 ns would not move the clock at all.
      AdvanceClock(UInt64(limit.count()) / 1000 + 1);
    }
  }
  void Wake() override {}
};

}  // namespace

// A modal loop run from a timer's own call must sleep between its passes, although that timer is overdue.
TEST_F(EventLoopTimers, ANestedWaitInsideATimerSleepsInsteadOfSpinning) {
  // Replaces the fixture's scale, so that nearly all the clock's movement comes from the backend
  // and few passes mean that the loop really waited.
  const StTimeScale realTime(1.0);
  struct Nested {
    EventLoopTimerRef ref = nullptr;
    bool done = false;
  } nested;
  static int passes = 0;
  passes = 0;
  auto countPass = [](void*) { ++passes; };
  auto proc = [](EventLoopTimerRef, void* userData) {
    auto& state = *static_cast<Nested*>(userData);
    // The timer is due again every 0.01 seconds; the flag keeps later fires from opening further
    // nested waits.
    if (!state.done) {
      state.done = true;
      ReceiveNextEvent(0, nullptr, 1.0, true, nullptr);
    }
  };
  SetEventLoopBackend(std::make_unique<CClockMovingBackend>());
  AddEventLoopPump(countPass, nullptr);
  // Due at once and then every 0.01 seconds, so its next turn is overdue for nearly the whole
  // nested wait.
  ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 0.01, proc, &nested, &nested.ref), noErr);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  RemoveEventLoopPump(countPass, nullptr);
  RemoveEventLoopTimer(nested.ref);
  SetEventLoopBackend(nullptr);
  EXPECT_TRUE(nested.done);
  // If the overdue timer cut each wait to nothing, the backend would not move the clock and the
  // loop would turn without pause for a real second.
  EXPECT_LT(passes, 100) << "a second in slices of the longest wait, not a pass per microsecond";
}
