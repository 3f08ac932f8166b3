// Holding back Apple events while the application is busy and replaying them in their order of arrival,
// through the real Apple Event Manager: held events are suspended there and come back to their handler.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LibMac/Utility/AppleEventSuspender.h"
#include "LibMac/Utility/Trace.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/TTimerTask.h"
#include "Platform/Toolbox/AppleEvents.h"
#include "Platform/Toolbox/Clock.h"

namespace {

constexpr AEEventClass kTestClass = FourCC("KZts");
constexpr AEEventID kTestID = FourCC("evnt");
constexpr AEKeyword kNumberKey = FourCC("nmbr");

// The application's handler: asks the suspender, handles (logs and runs the test's hook) and ends.
class SuspenderTest : public ::testing::Test {
 protected:
  // The fixture itself is passed as the refcon, since a static handler has no other way to reach
  // the suspender and the logs of the running test.
  void SetUp() override {
    ASSERT_EQ(AEInstallEventHandler(kTestClass, kTestID, &SuspenderTest::Handler, this, false), noErr);
  }
  void TearDown() override {
    // Held events are dropped before the handler is removed, so none is left over that could be
    // replayed to a fixture about to be destroyed.
    mSuspender.Clear();
    AERemoveEventHandler(kTestClass, kTestID, nullptr, false);
  }

  // Runs once when an event arrives and again when a held one is replayed. If BeginProcess returns
  // true, the event is held and the handler must leave at once, without EndProcess. Otherwise it
  // writes "1<", runs the hook and writes "1>", so an event handled inside another would show up
  // between the two marks.
  static OSErr Handler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) {
    auto* self = static_cast<SuspenderTest*>(refcon);
    SInt32 number = 0;
    AEGetParamPtr(event, kNumberKey, typeSInt32, nullptr, &number, sizeof number, nullptr);
    ++self->mOffered;
    if (self->mBeforeBegin) {
      self->mBeforeBegin(*event, *reply);
    }
    if (self->mSuspender.BeginProcess(event, reply)) {
      return noErr;
    }
    self->mLog.push_back(std::to_string(number) + "<");
    if (const auto hook = self->mWhileHandling.find(number); hook != self->mWhileHandling.end()) {
      hook->second();
    }
    self->mLog.push_back(std::to_string(number) + ">");
    // EndProcess may replay held events before it returns, and each replay comes through this
    // handler. The results of replayed events are therefore stored ahead of the result of the
    // event that set them off.
    self->mEnded.push_back(self->mSuspender.EndProcess(event, CAppleEventSuspender::resume_Normal));
    return noErr;
  }

  // An event to the program itself, handled (or held) inside the call.
  static void Send(SInt32 number) {
    AppleEvent event;
    ASSERT_EQ(AECreateAppleEvent(kTestClass, kTestID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event),
              noErr);
    AEPutParamPtr(&event, kNumberKey, typeSInt32, &number, sizeof number);
    EXPECT_EQ(AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
    AEDisposeDesc(&event);
  }

  CAppleEventSuspender mSuspender;
  std::vector<std::string> mLog;
  // What EndProcess returned for each event, in the order in which the calls came back.
  std::vector<bool> mEnded;
  int mOffered = 0;
  // Hooks by event number, run between the two log marks while that event is being handled.
  std::map<SInt32, std::function<void()>> mWhileHandling;
  // Runs on each offer before the suspender is asked, replays included, so a test that wants it
  // only for the first offer has to reset it before resuming.
  std::function<void(const AppleEvent&, AppleEvent&)> mBeforeBegin;
};

TEST_F(SuspenderTest, ModeOffHandlesEveryEventAtOnce) {
  Send(1);
  Send(2);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>", "2<", "2>"}));
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  EXPECT_EQ(mEnded, (std::vector<bool>{false, false})) << "nothing is in progress in mode 0";
}

// Switching the mode off replays what was held, in the order of arrival. Two events are offered
// when sent and again when replayed, which makes four.
TEST_F(SuspenderTest, HoldAllKeepsEveryEventUntilTheModeGoesOff) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldAll);
  Send(1);
  Send(2);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mSuspender.CountHeldEvents(), 2u);

  mSuspender.SetMode(CAppleEventSuspender::mode_Off);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>", "2<", "2>"}));
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  EXPECT_EQ(mOffered, 4) << "each held event reaches its handler once more";
}

// Resume must let the events already held pass although the mode would hold them again. The mode
// itself stays: event 2 is held and the log keeps its two entries.
TEST_F(SuspenderTest, HoldAllReplaysOnResumeAndStaysOn) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldAll);
  Send(1);
  mSuspender.Resume(CAppleEventSuspender::resume_Normal);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>"}));
  Send(2);
  EXPECT_EQ(mLog.size(), 2u);
  EXPECT_EQ(mSuspender.CountHeldEvents(), 1u);
}

// Events 2 and 3 arrive while 1 is in progress, so they are held and leave no marks inside it.
// Ending 1 replays both before its own EndProcess returns: false is stored for 2, false for 3, and
// then true for 1.
TEST_F(SuspenderTest, WhileAnEventIsInProgressOthersWaitAndFollowInOrder) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
  mWhileHandling[1] = [this] {
    Send(2);
    Send(3);
    EXPECT_EQ(mSuspender.CountHeldEvents(), 2u);
  };
  Send(1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>", "2<", "2>", "3<", "3>"}));
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  // Event 1 ended its processing; the replayed ones passed as the replay's event in progress.
  EXPECT_EQ(mEnded, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(mSuspender.IsProcessing());
}

// A timer task stands for the application being busy.
class CSendingTask : public LTimerTask {
 public:
  explicit CSendingTask(std::function<void()> action) : mAction(std::move(action)) {}
  bool mRan = false;

 protected:
  void DoTask() override {
    // Set so that the test's loop can stop as soon as the task has run.
    mRan = true;
    mAction();
  }

 private:
  std::function<void()> mAction;
};

// No Apple event is in progress here; being inside a timer task is enough to count as busy. As no
// event ends afterwards, nothing replays number 7 until Resume is called.
TEST_F(SuspenderTest, AnEventDuringATimerTaskWaitsForTheOutermostEventToEnd) {
  // Speeds up the clock so that the timer comes due quickly. The loop below still gives up after
  // 100 passes, and the assertion after it then fails instead of the test hanging.
  const StTimeScale fast(1000);
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
  CSendingTask task([this] { Send(7); });
  ASSERT_EQ(task.Install(GetMainEventLoop(), 0.001, 0), noErr);
  for (int pass = 0; pass < 100 && !task.mRan; ++pass) {
    RunCurrentEventLoop(0.01);
  }
  ASSERT_TRUE(task.mRan);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mSuspender.CountHeldEvents(), 1u);

  // What the application's post-event hook does.
  mSuspender.Resume(CAppleEventSuspender::resume_Normal);
  EXPECT_EQ(mLog, (std::vector<std::string>{"7<", "7>"}));
}

// A toolbox event handled by the class library stands for the application being busy too.
class CSendingHandler {
 public:
  explicit CSendingHandler(std::function<void()> action) : mAction(std::move(action)) {
    // The installed handler keeps the address of this object, so the object has to stay where it
    // is for as long as events may arrive.
    mHandler.Install(GetApplicationEventTarget(), kProbeClass, 1, this, &CSendingHandler::Handle);
  }
  static constexpr EventClass kProbeClass = FourCC("KZpr");

 private:
  OSStatus Handle(EventHandlerCallRef, EventRef) {
    mAction();
    return noErr;
  }
  std::function<void()> mAction;
  TEventHandler<CSendingHandler> mHandler;
};

TEST_F(SuspenderTest, AnEventDuringAnEventHandlerWaitsForTheOutermostEventToEnd) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
  const CSendingHandler handler([this] { Send(8); });
  EventRef event = nullptr;
  ASSERT_EQ(CreateEvent(nullptr, CSendingHandler::kProbeClass, 1, 0, kEventAttributeNone, &event), noErr);
  // The handler runs inside this call, so event 8 is sent while the class library is handling
  // another event. It remains held after the call has returned.
  SendEventToEventTarget(event, GetApplicationEventTarget());
  ReleaseEvent(event);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mSuspender.CountHeldEvents(), 1u);
  mSuspender.Resume(CAppleEventSuspender::resume_Normal);
  EXPECT_EQ(mLog, (std::vector<std::string>{"8<", "8>"}));
}

// The hook offers the event first and the handler offers it again. Both must be told that it is
// held, but it may be listed only once, or the replay would handle it twice.
TEST_F(SuspenderTest, TheSameEventOfferedTwiceIsHeldOnce) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldAll);
  mBeforeBegin = [this](const AppleEvent& event, AppleEvent& reply) {
    EXPECT_TRUE(mSuspender.BeginProcess(&event, &reply));
  };
  Send(1);
  EXPECT_EQ(mSuspender.CountHeldEvents(), 1u);
  // Without this the hook would run again during the replay, where BeginProcess lets the event
  // pass and its expectation would fail.
  mBeforeBegin = nullptr;
  mSuspender.Resume(CAppleEventSuspender::resume_Normal);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>"}));
}

// Ending event 1 starts the replay of 2, which sends 3. The count of 1 at that point shows that 2
// has already left the list while it is being handled. The replay goes on until the list is empty,
// so 3 follows without another Resume.
TEST_F(SuspenderTest, AnEventArrivingDuringAReplayIsReplayedInTheSamePass) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
  mWhileHandling[1] = [this] { Send(2); };
  mWhileHandling[2] = [this] {
    Send(3);
    EXPECT_TRUE(mSuspender.IsResuming());
    EXPECT_EQ(mSuspender.CountHeldEvents(), 1u) << "event 3 arrived during the replay of event 2";
  };
  Send(1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"1<", "1>", "2<", "2>", "3<", "3>"}));
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  EXPECT_FALSE(mSuspender.IsResuming());
}

// The other event has the same class and ID as event 1, so the suspender must tell events apart by
// identity and not by kind. Event 1 stays in progress and afterwards ends normally with true.
TEST_F(SuspenderTest, EndingAnEventThatIsNotInProgressChangesNothing) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
  AppleEvent other;
  ASSERT_EQ(AECreateAppleEvent(kTestClass, kTestID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &other), noErr);
  mWhileHandling[1] = [&] {
    EXPECT_FALSE(mSuspender.EndProcess(&other, CAppleEventSuspender::resume_Normal));
    EXPECT_TRUE(mSuspender.IsProcessing());
  };
  Send(1);
  EXPECT_EQ(mEnded, (std::vector<bool>{true}));
  // With nothing in progress at all, the answer is false as well.
  EXPECT_FALSE(mSuspender.EndProcess(&other, CAppleEventSuspender::resume_Normal));
  AEDisposeDesc(&other);
}

// Outside a handler the manager cannot suspend the event; holding it anyway would lose it.
TEST_F(SuspenderTest, AnEventTheManagerCannotSuspendIsHandledAtOnce) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldAll);
  AppleEvent event;
  AppleEvent reply;
  ASSERT_EQ(AECreateAppleEvent(kTestClass, kTestID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event), noErr);
  ASSERT_EQ(AECreateAppleEvent(kTestClass, kTestID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &reply), noErr);
  // Called straight from the test, with no handler running, so the manager refuses to suspend. The
  // false tells the caller to handle the event now, and nothing is added to the list.
  EXPECT_FALSE(mSuspender.BeginProcess(&event, &reply));
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  AEDisposeDesc(&event);
  AEDisposeDesc(&reply);
}

// After Clear, switching the mode off finds nothing to replay. Both events were offered only once,
// when they were sent.
TEST_F(SuspenderTest, ClearForgetsHeldEventsWithoutHandlingThem) {
  mSuspender.SetMode(CAppleEventSuspender::mode_HoldAll);
  Send(1);
  Send(2);
  mSuspender.Clear();
  EXPECT_EQ(mSuspender.CountHeldEvents(), 0u);
  mSuspender.SetMode(CAppleEventSuspender::mode_Off);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mOffered, 2);
}

// The hook hands the event to a local suspender and keeps a copy of its descriptor. Once that
// suspender is destroyed, the manager must no longer know the event as suspended, so resuming it
// by the copy has to fail.
TEST_F(SuspenderTest, ADestroyedSuspenderLeavesNoEventSuspended) {
  AppleEvent kept{};
  {
    CAppleEventSuspender suspender;
    suspender.SetMode(CAppleEventSuspender::mode_HoldAll);
    mBeforeBegin = [&](const AppleEvent& event, AppleEvent& reply) {
      kept = event;
      EXPECT_TRUE(suspender.BeginProcess(&event, &reply));
    };
    Send(1);
    // The hook refers to the local suspender, so it is removed before that goes out of scope.
    mBeforeBegin = nullptr;
  }
  EXPECT_EQ(AEResumeTheCurrentEvent(&kept, nullptr, kAENoDispatch, nullptr), errAEEventNotHandled)
      << "the held event is still suspended in the manager";
}

// Shows that the macro accepts a plain string as well as a format with arguments of different
// types.
TEST(Trace, TakesAnyArgumentsAndDoesNothing) {
  TRACE("plain \n");
  TRACE("%d %s %p\n", 1, "two", static_cast<void*>(nullptr));
  SUCCEED();
}

}  // namespace
