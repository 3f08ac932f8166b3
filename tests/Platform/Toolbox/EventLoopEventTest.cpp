// Events through the loop's own queue, their dispatch to handlers, waiting, quitting, pumps and the backend.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/EventLoopBackend.h"

namespace {

constexpr EventClass kTestClass = FourCC("tEst");

// The caller owns the one reference the new event starts with and must release it.
EventRef MakeEvent(EventKind kind, EventClass eventClass = kTestClass) {
  EventRef event = nullptr;
  EXPECT_EQ(CreateEvent(nullptr, eventClass, kind, 0, kEventAttributeNone, &event), noErr);
  return event;
}

// Gives up its own reference after posting. The queue holds another, which keeps the event alive
// until it is received or flushed.
void Post(EventKind kind, EventPriority priority = kEventPriorityStandard) {
  EventRef event = MakeEvent(kind);
  EXPECT_EQ(PostEventToQueue(GetMainEventQueue(), event, priority), noErr);
  ReleaseEvent(event);
}

// Fixture for tests that share the process-wide main queue and targets. It empties the queue
// before and after each test and removes the handlers listed in `mHandlers`. A test that removes a
// handler itself, or disposes of its target, must take the reference off that list.
class EventLoopEvents : public ::testing::Test {
 protected:
  void SetUp() override { FlushEventQueue(GetMainEventQueue()); }
  void TearDown() override {
    FlushEventQueue(GetMainEventQueue());
    for (EventHandlerRef handler : mHandlers) {
      RemoveEventHandler(handler);
    }
  }

  // Receives every queued event, pulling each, and gives their kinds.
  std::vector<EventKind> Drain() {
    std::vector<EventKind> kinds;
    EventRef event = nullptr;
    // An empty queue answers with a time-out instead of waiting, which ends the loop. Each pulled
    // event belongs to the caller, hence the release.
    while (ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &event) == noErr) {
      kinds.push_back(GetEventKind(event));
      ReleaseEvent(event);
    }
    return kinds;
  }

  struct Handled {
    std::vector<std::string> calls;
  };

  // Passed to `Record` as its user data by address, so it must stay alive as long as its handler
  // can be called.
  struct Handler {
    std::string name;
    Handled* log;
    OSStatus result;
    bool callNext = false;
  };

  // Logs the name before anything is passed on, so `calls` shows the order in which handlers were
  // entered. With `callNext` set, the rest of the chain decides the status and `result` is not
  // used.
  static OSStatus Record(EventHandlerCallRef call, EventRef event, void* userData) {
    auto& handler = *static_cast<Handler*>(userData);
    handler.log->calls.push_back(handler.name);
    if (handler.callNext) {
      return CallNextEventHandler(call, event);
    }
    return handler.result;
  }

  EventHandlerRef InstallOn(EventTargetRef target, Handler& handler, EventKind kind = 1) {
    const EventTypeSpec spec{kTestClass, kind};
    EventHandlerRef ref = nullptr;
    EXPECT_EQ(InstallEventHandler(target, NewEventHandlerUPP(&Record), 1, &spec, &handler, &ref), noErr);
    mHandlers.push_back(ref);
    return ref;
  }

  // A time-out of three clock seconds takes about three real milliseconds.
  StTimeScale mScale{1000.0};
  std::vector<EventHandlerRef> mHandlers;
};

}  // namespace

TEST_F(EventLoopEvents, PostedEventsAreReceivedByPriorityThenInPostingOrder) {
  Post(1);
  Post(2, kEventPriorityLow);
  Post(3, kEventPriorityHigh);
  Post(4);
  Post(5, kEventPriorityHigh);
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 5u);
  // Both high events come first in posting order (3, 5), then the standard ones (1, 4), then the
  // low one (2).
  EXPECT_EQ(Drain(), (std::vector<EventKind>{3, 5, 1, 4, 2}));
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 0u);
}

TEST_F(EventLoopEvents, ATypeListPicksItsEventsAndLeavesTheOthersQueued) {
  Post(1);
  Post(2);
  Post(3);
  const EventTypeSpec wanted{kTestClass, 2};
  EventRef event = nullptr;
  // Without pulling, the queue keeps the event and no reference passes to the test, so there is no
  // release before the next receive.
  ASSERT_EQ(ReceiveNextEvent(1, &wanted, kEventDurationNoWait, false, &event), noErr);
  EXPECT_EQ(GetEventKind(event), 2u);
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 3u) << "not pulled";
  ASSERT_EQ(ReceiveNextEvent(1, &wanted, kEventDurationNoWait, true, &event), noErr);
  ReleaseEvent(event);
  EXPECT_EQ(ReceiveNextEvent(1, &wanted, kEventDurationNoWait, true, &event), eventLoopTimedOutErr);
  // The variable still held the event released above; a time-out has to overwrite it with null.
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(Drain(), (std::vector<EventKind>{1, 3}));
}

TEST_F(EventLoopEvents, WaitingForNothingTimesOutAfterTheTimeOutOnTheClock) {
  const EventTime start = GetCurrentEventTime();
  EventRef event = nullptr;
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, 3.0, true, &event), eventLoopTimedOutErr);
  // The small tolerance absorbs rounding in event times, which are floating-point seconds.
  EXPECT_GE(GetCurrentEventTime() - start, 3.0 - 1e-6);
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &event), eventLoopTimedOutErr);
}

TEST_F(EventLoopEvents, AnEventPostedByAnotherThreadWakesAWaitWithoutLimit) {
  const StTimeScale realTime(1.0);
  // The post may land before the wait begins or during it, and the receive must return the event
  // either way.
  std::thread poster([] { Post(42); });
  EventRef event = nullptr;
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationForever, true, &event), noErr);
  poster.join();
  EXPECT_EQ(GetEventKind(event), 42u);
  ReleaseEvent(event);
}

TEST_F(EventLoopEvents, TheQueueHoldsItsOwnReferenceAndRefusesAnEventTwice) {
  EventRef event = MakeEvent(7);
  EXPECT_EQ(GetEventRetainCount(event), 1u);
  ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard), noErr);
  EXPECT_EQ(GetEventRetainCount(event), 2u);
  EXPECT_EQ(PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard), eventAlreadyPostedErr);
  ASSERT_EQ(RemoveEventFromQueue(GetMainEventQueue(), event), noErr);
  // Back to one after a single removal, so the refused second post took no reference.
  EXPECT_EQ(GetEventRetainCount(event), 1u);
  EXPECT_EQ(RemoveEventFromQueue(GetMainEventQueue(), event), eventNotInQueueErr);
  ReleaseEvent(event);
}

TEST_F(EventLoopEvents, ParametersKeepTheirTypeAndBytes) {
  EventRef event = MakeEvent(1);
  const UInt32 keyCode = 51;
  const char character = 'a';
  ASSERT_EQ(SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof keyCode, &keyCode), noErr);
  ASSERT_EQ(SetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, 1, &character), noErr);

  UInt32 readCode = 0;
  EventParamType actualType = 0;
  UInt32 actualSize = 0;
  EXPECT_EQ(
      GetEventParameter(event, kEventParamKeyCode, typeUInt32, &actualType, sizeof readCode, &actualSize, &readCode),
      noErr);
  EXPECT_EQ(readCode, 51u);
  EXPECT_EQ(actualType, typeUInt32);
  EXPECT_EQ(actualSize, 4u);

  char readChar = 0;
  // The wild card accepts whatever type is stored, and `actualType` tells which one it was.
  EXPECT_EQ(GetEventParameter(event, kEventParamKeyMacCharCodes, typeWildCard, &actualType, 1, nullptr, &readChar),
            noErr);
  EXPECT_EQ(readChar, 'a');
  EXPECT_EQ(actualType, typeChar);

  // The parameter exists but holds a `typeUInt32`, and asking for another concrete type is an
  // error of its own, distinct from the missing parameter below.
  EXPECT_EQ(GetEventParameter(event, kEventParamKeyCode, typeChar, nullptr, 4, nullptr, &readCode), errAECoercionFail);
  EXPECT_EQ(GetEventParameter(event, kEventParamDirectObject, typeWildCard, nullptr, 4, nullptr, &readCode),
            eventParameterNotFoundErr);

  // A short buffer takes only what fits; the size says what there was.
  UInt16 halfCode = 0;
  EXPECT_EQ(GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof halfCode, &actualSize, &halfCode),
            noErr);
  EXPECT_EQ(actualSize, 4u);
  ReleaseEvent(event);
}

TEST_F(EventLoopEvents, TheApplicationLoopDispatchesEachEventAndEndsWhenQuit) {
  Handled log;
  Handler handler{"app", &log, noErr};
  InstallOn(GetApplicationEventTarget(), handler);
  Post(1);
  Post(1);
  Post(99);  // no handler takes it
  EventLoopTimerRef quitter = nullptr;
  // An interval of 0 makes it fire once. It goes off one clock second in, which leaves the loop
  // time to dispatch the three events first.
  InstallEventLoopTimer(
      GetMainEventLoop(), 1.0, 0, [](EventLoopTimerRef, void*) { QuitApplicationEventLoop(); }, nullptr, &quitter);
  RunApplicationEventLoop();
  // A timer that has fired once is still installed, so it has to be removed.
  RemoveEventLoopTimer(quitter);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"app", "app"}));
  // The event of kind 99 has left the queue too: dispatch uses up an event even when no handler
  // takes it.
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 0u);
}

TEST_F(EventLoopEvents, AQuitAskedForBeforeTheLoopRunsEndsItAtOnce) {
  QuitApplicationEventLoop();
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationForever, true, nullptr), eventLoopQuitErr)
      << "pending for every receive until a running loop takes it";
  // Unlike a bare receive, a running loop uses up the pending quit, so the next run lasts until
  // its own time-out.
  EXPECT_EQ(RunCurrentEventLoop(kEventDurationForever), eventLoopQuitErr);
  EXPECT_EQ(RunCurrentEventLoop(0.5), eventLoopTimedOutErr) << "the quit was taken";
}

TEST_F(EventLoopEvents, HandlersRunFromTheLatestOnUntilOneTakesTheEvent) {
  struct Case {
    const char* title;
    OSStatus newestResult;
    bool newestCallsNext;
    std::vector<std::string> calls;
    OSStatus result;
  };
  // Only `eventNotHandledErr` lets the event go on to the older handler; success and other errors
  // both stop there. In the third case the newest handler calls the older one itself and returns
  // its status.
  const std::vector<Case> cases = {
      {"newest takes it", noErr, false, {"newest"}, noErr},
      {"newest passes it on", eventNotHandledErr, false, {"newest", "older"}, noErr},
      {"newest calls the next one", noErr, true, {"newest", "older"}, noErr},
      {"an error ends the chain", paramErr, false, {"newest"}, paramErr},
  };
  for (const Case& c : cases) {
    Handled log;
    Handler older{"older", &log, noErr};
    Handler newest{"newest", &log, c.newestResult, c.newestCallsNext};
    EventHandlerRef olderRef = InstallOn(GetApplicationEventTarget(), older);
    EventHandlerRef newestRef = InstallOn(GetApplicationEventTarget(), newest);
    EventRef event = MakeEvent(1);
    EXPECT_EQ(SendEventToEventTarget(event, GetApplicationEventTarget()), c.result) << c.title;
    EXPECT_EQ(log.calls, c.calls) << c.title;
    ReleaseEvent(event);
    RemoveEventHandler(newestRef);
    RemoveEventHandler(olderRef);
    // Both references are already removed, and `TearDown` must not remove them again.
    mHandlers.clear();
  }
}

TEST_F(EventLoopEvents, AnEventNoHandlerTakesGoesUpToTheParentTarget) {
  Handled log;
  Handler app{"app", &log, noErr};
  Handler window{"window", &log, eventNotHandledErr};
  InstallOn(GetApplicationEventTarget(), app);
  EventTargetRef windowTarget = CreateEventTarget(GetApplicationEventTarget());
  // The chain is control, window, application. The control has no handler of its own, so the event
  // passes through it.
  EventTargetRef controlTarget = CreateEventTarget(windowTarget);
  InstallOn(windowTarget, window);
  EventRef event = MakeEvent(1);
  EXPECT_EQ(SendEventToEventTarget(event, controlTarget), noErr);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"window", "app"}));

  // Disposing the window leaves the control without a parent, not with a dangling one.
  DisposeEventTarget(windowTarget);
  // Index 1 is the window's handler, installed after the application's. Its target is gone, so
  // `TearDown` must not touch it.
  mHandlers.erase(mHandlers.begin() + 1);
  // The application's handler is still installed, but the control no longer has a way up to it.
  EXPECT_EQ(SendEventToEventTarget(event, controlTarget), eventNotHandledErr);
  DisposeEventTarget(controlTarget);
  ReleaseEvent(event);
}

TEST_F(EventLoopEvents, TheDispatcherSendsAnEventToItsPostTarget) {
  Handled log;
  Handler app{"app", &log, noErr};
  Handler window{"window", &log, noErr};
  InstallOn(GetApplicationEventTarget(), app);
  EventTargetRef windowTarget = CreateEventTarget(GetApplicationEventTarget());
  InstallOn(windowTarget, window);
  EventRef event = MakeEvent(1);
  // The parameter's value is the target reference itself, so what is passed is the address and
  // size of the variable that holds it.
  SetEventParameter(event, kEventParamPostTarget, typeEventTargetRef, sizeof windowTarget, &windowTarget);
  EXPECT_EQ(SendEventToEventTarget(event, GetEventDispatcherTarget()), noErr);
  EventRef plain = MakeEvent(1);
  EXPECT_EQ(SendEventToEventTarget(plain, GetEventDispatcherTarget()), noErr);
  // The event with a post target went to the window, and the plain one fell to the application.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"window", "app"}));
  ReleaseEvent(plain);
  ReleaseEvent(event);
  DisposeEventTarget(windowTarget);
  // The window's handler was installed last, so its reference is at the back of the list.
  mHandlers.pop_back();
}

TEST_F(EventLoopEvents, AHandlerRemovedDuringDispatchIsNotCalledAfterwards) {
  struct Remover {
    EventHandlerRef victim = nullptr;
    int calls = 0;
  };
  Remover remover;
  Handled log;
  Handler victim{"victim", &log, noErr};
  // Installed before the remover, so it is next in line when the remover runs and takes it out.
  remover.victim = InstallOn(GetApplicationEventTarget(), victim);
  const EventTypeSpec spec{kTestClass, 1};
  EventHandlerRef removerRef = nullptr;
  InstallEventHandler(
      GetApplicationEventTarget(),
      [](EventHandlerCallRef, EventRef, void* userData) -> OSStatus {
        auto& self = *static_cast<Remover*>(userData);
        ++self.calls;
        if (self.victim != nullptr) {
          RemoveEventHandler(self.victim);
          self.victim = nullptr;
        }
        return eventNotHandledErr;
      },
      1, &spec, &remover, &removerRef);
  // The victim's reference is dropped here because the dispatch below removes that handler.
  mHandlers = {removerRef};
  EventRef event = MakeEvent(1);
  // The remover passes the event on and nobody is left to take it. Had the victim still run, the
  // result would be `noErr`.
  EXPECT_EQ(SendEventToEventTarget(event, GetApplicationEventTarget()), eventNotHandledErr);
  EXPECT_EQ(remover.calls, 1);
  EXPECT_TRUE(log.calls.empty());
  ReleaseEvent(event);
}

TEST_F(EventLoopEvents, PumpsRunAtEveryPassUntilRemoved) {
  // Static, so that the lambda can reach it without a capture and still convert to a plain
  // function pointer.
  static std::atomic<int> passes{0};
  // A static outlives the test, so repeated runs in one process need the reset.
  passes = 0;
  auto pump = [](void*) { ++passes; };
  AddEventLoopPump(pump, nullptr);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  RemoveEventLoopPump(pump, nullptr);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
  // Two of the three receives ran while the pump was installed, one pass each, as none of them
  // waits.
  EXPECT_EQ(passes.load(), 2);
}

TEST_F(EventLoopEvents, APumpFedByAnotherThreadDeliversOnTheLoopsThread) {
  struct Feed {
    std::atomic<bool> ready{false};
    std::thread::id deliveredOn;
  };
  static Feed feed;
  feed.ready = false;
  auto pump = [](void*) {
    // The exchange reads and clears the flag in one step, so one signal from the producer posts
    // one event.
    if (feed.ready.exchange(false)) {
      feed.deliveredOn = std::this_thread::get_id();
      Post(5);
    }
  };
  AddEventLoopPump(pump, nullptr);
  std::thread producer([] {
    // The flag is set before the wake-up. The other way round, the loop could wake, find nothing
    // ready and go back to a wait without limit.
    feed.ready = true;
    WakeUpEventLoop(GetMainEventLoop());
  });
  EventRef event = nullptr;
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationForever, true, &event), noErr);
  producer.join();
  RemoveEventLoopPump(pump, nullptr);
  EXPECT_EQ(GetEventKind(event), 5u);
  // The producer only raises the flag; the post itself happens in the pump, which runs on the
  // thread that is receiving.
  EXPECT_EQ(feed.deliveredOn, std::this_thread::get_id());
  ReleaseEvent(event);
}

namespace {

// Counts the loop's waits and never sleeps: the loop must still honour its deadline by the clock.
class CCountingBackend : public AEventLoopBackend {
 public:
  // Counts into the test's own variable, because the backend itself is handed over to the loop.
  explicit CCountingBackend(int& waits) : mWaits(waits) {}
  void Wait(std::chrono::nanoseconds limit) override {
    ++mWaits;
    EXPECT_GE(limit.count(), 0) << "a wait with a deadline has a limit";
  }
  // There is nothing to wake, as `Wait` returns at once.
  void Wake() override {}

 private:
  int& mWaits;
};

}  // namespace

TEST_F(EventLoopEvents, TheLoopWaitsThroughItsBackend) {
  int waits = 0;
  SetEventLoopBackend(std::make_unique<CCountingBackend>(waits));
  EXPECT_EQ(ReceiveNextEvent(0, nullptr, 0.5, true, nullptr), eventLoopTimedOutErr);
  // Null brings back the default backend, which has to happen before `waits` goes out of scope.
  SetEventLoopBackend(nullptr);
  // No exact count is possible: the waits do not sleep, so their number depends on how fast the
  // loop turns until the deadline.
  EXPECT_GT(waits, 0);
  EXPECT_NE(dynamic_cast<CHeadlessEventLoopBackend*>(&GetEventLoopBackend()), nullptr);
}
