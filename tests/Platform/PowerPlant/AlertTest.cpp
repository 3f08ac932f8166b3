// The class library's alerts answered by the modal script, the desktop's windows deactivated while one is
// up, and the events that a modal loop hands on for the windows behind it.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/PowerPlant/UModalAlerts.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"

using KZTest::P;

namespace {

// Puts one ordinary window on the desktop and watches what modal alerts do to it. No user is there
// to press a button, so a test queues its response before it calls the alert, and the history
// tells afterwards which text was shown. Deactivation of the desktop is counted, and events for
// the window can be passed in by hand as a modal loop would do.
class AlertTest : public KZTest::CFrontWindowTest {
 protected:
  AlertTest() : CFrontWindowTest(Rect{80, 80, 280, 380}, "Behind") {}
};

TEST_F(AlertTest, TheButtonPressedIsTheAnswer) {
  constexpr auto& yes = "Yes"_pstr;
  constexpr auto& no = "No"_pstr;
  AlertStdAlertParamRec params;
  params.defaultText = yes;
  params.cancelText = no;
  // Gives the plain cancel in the third case a button to answer with.
  params.cancelButton = kAlertStdAlertCancelButton;
  struct SCase {
    SModalResponse response;
    DialogItemIndex expected;
  };
  const std::vector<SCase> cases = {
      {ModalButton(EModalLoop::Alert, kAlertStdAlertOKButton), kAlertStdAlertOKButton},
      {ModalButton(EModalLoop::Alert, kAlertStdAlertCancelButton), kAlertStdAlertCancelButton},
      {ModalCancel(EModalLoop::Alert), kAlertStdAlertCancelButton},
  };
  for (const SCase& test : cases) {
    // One response for each alert, queued before the call that uses it up.
    QueueModalResponse(test.response);
    EXPECT_EQ(UModalAlerts::Alert(kAlertCautionAlert, P("Overwrite?"), nullptr, &params), test.expected);
  }
  EXPECT_EQ(GetModalHistory().back().description, "Overwrite?");
}

TEST_F(AlertTest, AnAlertFromAStringListDeactivatesTheWindowsWhileItIsUp) {
  // Both start at the opposite of what is expected, so the test also fails if the callback never
  // runs.
  bool upWhileShown = false;
  bool activeWhileShown = true;
  SModalResponse response = ModalButton(EModalLoop::Alert, kAlertStdAlertOKButton);
  response.whileShown = [&](OpaqueWindowPtr*) {
    upWhileShown = UModalAlerts::AlertIsUp();
    activeWhileShown = mWindow->IsActive();
  };
  QueueModalResponse(response);
  EXPECT_TRUE(mWindow->IsActive());
  // The text comes from string list 6002 and is checked through the history below.
  EXPECT_EQ(UModalAlerts::StopAlert(6002), kAlertStdAlertOKButton);
  EXPECT_TRUE(upWhileShown);
  EXPECT_FALSE(activeWhileShown);
  EXPECT_FALSE(UModalAlerts::AlertIsUp());
  EXPECT_TRUE(mWindow->IsActive());
  EXPECT_EQ(GetModalHistory().back().description, "The patches were not written.");
}

TEST_F(AlertTest, DeactivatingTheDesktopNests) {
  UDesktop::Deactivate();
  UDesktop::Deactivate();
  EXPECT_FALSE(mWindow->IsActive());
  // Two deactivations are open, so the first Activate leaves one and the window stays inactive.
  UDesktop::Activate();
  EXPECT_FALSE(mWindow->IsActive());
  EXPECT_TRUE(UDesktop::IsDeactivated());
  UDesktop::Activate();
  EXPECT_TRUE(mWindow->IsActive());
  UDesktop::Activate();  // one too many does nothing
  EXPECT_FALSE(UDesktop::IsDeactivated());
  EXPECT_TRUE(UDesktop::WindowIsSelected(mWindow));
  EXPECT_EQ(UDesktop::FetchTopRegular(), mWindow);
  EXPECT_EQ(UDesktop::FetchTopModal(), nullptr);
}

TEST_F(AlertTest, AModalLoopHandsUpdatesAndActivationsOnToTheWindowsBehind) {
  EventRecord update;
  update.what = updateEvt;
  // The message tells which window the event is for; the activation events below reuse it.
  update.message = GetWindowEventMessage(mWindow->GetMacWindow());
  EXPECT_TRUE(UModalAlerts::ProcessModalEvent(update));
  EventRecord deactivate;
  deactivate.what = activateEvt;
  deactivate.message = update.message;
  // Without activeFlag an activateEvt means deactivation.
  deactivate.modifiers = 0;
  EXPECT_TRUE(UModalAlerts::ProcessModalEvent(deactivate));
  EXPECT_FALSE(mWindow->IsActive());
  EventRecord activate = deactivate;
  activate.modifiers = activeFlag;
  EXPECT_TRUE(UModalAlerts::ProcessModalEvent(activate));
  EXPECT_TRUE(mWindow->IsActive());
  EventRecord key;
  key.what = keyDown;
  // False leaves the key to the modal loop itself, as it is not meant for a window behind.
  EXPECT_FALSE(UModalAlerts::ProcessModalEvent(key));
}

}  // namespace
