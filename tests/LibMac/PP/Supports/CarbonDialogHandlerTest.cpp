// The modal dialog runner: the dialog window's app-modal state, how many waiting events one DoDialog
// handles, the message it keeps, and raw keys reaching the target commander.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/WindowLayer/Windows.h"
#include "tests/LibMac/PP/Supports/SupportsTestSupport.h"

namespace {

constexpr EventClass kProbeClass = FourCC("KZpr");
constexpr EventKind kProbeKind = 1;

// Counts the probe events that reach the application target.
class CProbe {
 public:
  CProbe() {
    const EventTypeSpec type{kProbeClass, kProbeKind};
    // The handler is given this object's address, which is why the class cannot be copied and why
    // the destructor removes the handler.
    InstallEventHandler(GetApplicationEventTarget(), &CProbe::Handle, 1, &type, this, &mHandler);
  }
  ~CProbe() { RemoveEventHandler(mHandler); }
  CProbe(const CProbe&) = delete;
  CProbe& operator=(const CProbe&) = delete;

  static void Post(int count) {
    for (int i = 0; i < count; ++i) {
      EventRef event = nullptr;
      CreateEvent(nullptr, kProbeClass, kProbeKind, 0, kEventAttributeNone, &event);
      PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
      // The queue keeps its own reference to a posted event, so the one from CreateEvent is given
      // back here.
      ReleaseEvent(event);
    }
  }
  int mSeen = 0;

 private:
  static OSStatus Handle(EventHandlerCallRef, EventRef, void* userData) {
    ++static_cast<CProbe*>(userData)->mSeen;
    return noErr;
  }
  EventHandlerRef mHandler = nullptr;
};

// Keeps the key presses that reach it as the target.
class CKeyRecorder : public LCommander {
 public:
  Boolean HandleKeyPress(const EventRecord& keyEvent) override {
    mKeys.push_back(keyEvent);
    return true;
  }
  std::vector<EventRecord> mKeys;
};

class CarbonDialogHandler : public SupportsTest::ScriptedTest {
 protected:
  void SetUp() override {
    ScriptedTest::SetUp();
    // Events still waiting from before would be counted by the tests that handle one event per
    // call, so the queue is emptied here and again after the window is shown.
    DispatchPendingEvents();
    auto* window = new LWindow(LWindow::kind_MovableModal, Rect{200, 200, 300, 400}, 0, SupportsTest::P("Test dialog"),
                               &mApplication);
    window->Show();
    mHandler = std::make_unique<StCarbonDialogHandler>(window, &mApplication);
    DispatchPendingEvents();
  }
  void TearDown() override {
    // The dialog goes first, while its super commander mApplication and the scripted surroundings
    // still exist.
    mHandler.reset();
    LCommander::ResetTarget();
    ScriptedTest::TearDown();
  }
  WindowRef DialogWindow() const { return mHandler->GetDialog()->GetMacWindow(); }

  LCommander mApplication;
  std::unique_ptr<StCarbonDialogHandler> mHandler;
};

// With no sleep time DoDialog returns after one event. Two posted events are therefore seen as 1
// and then 2, and the third call finds nothing more to count.
TEST_F(CarbonDialogHandler, WithASleepTimeOfZeroEachCallHandlesOneWaitingEvent) {
  CProbe probe;
  mHandler->SetSleepTime(0);
  CProbe::Post(2);
  mHandler->DoDialog();
  EXPECT_EQ(probe.mSeen, 1);
  mHandler->DoDialog();
  EXPECT_EQ(probe.mSeen, 2);
  mHandler->DoDialog();
  EXPECT_EQ(probe.mSeen, 2);
}

TEST_F(CarbonDialogHandler, WithinTheSleepTimeEveryWaitingEventIsHandled) {
  // A slow clock, so that the sleep time outlasts any machine's pass over three events.
  const StTimeScale slow(0.2);
  CProbe probe;
  // The test relies on the handler's default sleep time, so that value is checked before the
  // events are posted.
  ASSERT_EQ(mHandler->GetSleepTime(), 6u);
  CProbe::Post(3);
  mHandler->DoDialog();
  EXPECT_EQ(probe.mSeen, 3);
}

// DoDialog returns the kept message, not only a new one: msg_OK is heard once but returned by two
// calls, until the scripted msg_Cancel takes its place.
TEST_F(CarbonDialogHandler, TheLastMessageStaysUntilAnotherComes) {
  mHandler->SetSleepTime(0);
  EXPECT_EQ(mHandler->DoDialog(), msg_Nothing);
  mHandler->ListenToMessage(msg_OK, nullptr);
  EXPECT_EQ(mHandler->DoDialog(), msg_OK);
  EXPECT_EQ(mHandler->DoDialog(), msg_OK);
  QueueModalResponse(ModalButton(EModalLoop::Dialog, msg_Cancel));
  EXPECT_EQ(mHandler->DoDialog(), msg_Cancel) << "a scripted answer goes through the class library's loop";
}

// The modal state begins with the first DoDialog, not with the constructor, and a second DoDialog
// does not enter it again. The state is then begun once more by hand, so that the destructor has
// one to leave.
TEST_F(CarbonDialogHandler, TheDialogIsAppModalFromTheFirstCallUntilTheHandlerGoes) {
  const WindowRef window = DialogWindow();
  EXPECT_FALSE(mHandler->IsAppModal());
  mHandler->SetSleepTime(0);
  mHandler->DoDialog();
  EXPECT_TRUE(mHandler->IsAppModal());
  EXPECT_EQ(GetAppModalWindow(), window);
  mHandler->DoDialog();
  mHandler->EndModalState();
  EXPECT_NE(GetAppModalWindow(), window) << "entered once, so left with one call";
  mHandler->BeginModalState();
  mHandler.reset();
  EXPECT_EQ(GetAppModalWindow(), nullptr);
}

TEST_F(CarbonDialogHandler, RawKeysAndRepeatsReachTheTargetAsKeyDowns) {
  CKeyRecorder recorder;
  ASSERT_TRUE(LCommander::SwitchTarget(&recorder));
  mHandler->SetSleepTime(0);
  // One call before the keys are posted gets the start of the modal state over with. After that
  // each call handles one event, so two keys need two calls.
  mHandler->DoDialog();
  PostKeyboardEvent(kEventRawKeyDown, 'a', kVK_ANSI_A, 0);
  PostKeyboardEvent(kEventRawKeyRepeat, 's', kVK_ANSI_S, shiftKey);
  mHandler->DoDialog();
  mHandler->DoDialog();
  ASSERT_EQ(recorder.mKeys.size(), 2u);
  EXPECT_EQ(recorder.mKeys[0].what, keyDown);
  // The message holds the key code in the second byte and the character in the lowest. The key
  // code of A is 0, which gives 97; S has key code 1, which gives 256 + 115 = 371.
  EXPECT_EQ(recorder.mKeys[0].message, UInt32(kVK_ANSI_A) * 256 + 'a');
  EXPECT_EQ(recorder.mKeys[1].what, keyDown) << "a repeat arrives as a key down";
  EXPECT_EQ(recorder.mKeys[1].message, UInt32(kVK_ANSI_S) * 256 + 's');
  EXPECT_NE(recorder.mKeys[1].modifiers & shiftKey, 0u);
}

TEST_F(CarbonDialogHandler, ADialogFromAViewResourceRunsLikeAnyOther) {
  // The fixture's dialog is closed first, so that the app-modal window checked at the end can only
  // be the new one.
  mHandler.reset();
  // The dialog's panes are made from the resource by their class IDs, so the classes must be
  // registered before the handler is constructed.
  URegistrar::RegisterStandardClasses();
  UControlRegistry::RegisterClasses();
  StCarbonDialogHandler handler(10001, &mApplication);
  ASSERT_NE(handler.GetDialog(), nullptr);
  QueueModalResponse(ModalButton(EModalLoop::Dialog, msg_Cancel));
  EXPECT_EQ(handler.DoDialog(), msg_Cancel);
  // The answer alone does not end the modal state; the handler still exists here, so its window is
  // still app-modal.
  EXPECT_EQ(GetAppModalWindow(), handler.GetDialog()->GetMacWindow());
}

}  // namespace
