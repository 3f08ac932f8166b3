// The message radio group: a click that changes the current radio broadcasts the value message with the new
// radio's ID; anything else broadcasts nothing.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "LibMac/PP/Supports/MsgRadioGroupView.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Events.h"

namespace {

constexpr MessageT kModeChanged = FourCC("Mode");

// Keeps every message it hears, in order, with the pane ID that ioParam points to, or 0 when it is
// null. The ID is copied, so a record stays valid after the broadcast returns.
class CRecorder : public LListener {
 public:
  void ListenToMessage(MessageT message, void* ioParam) override {
    // This message's parameter is not a pane ID, so it must be filtered out before the cast below.
    if (message == msg_BroadcasterDied) return;
    heard.emplace_back(message, ioParam != nullptr ? *static_cast<PaneIDT*>(ioParam) : 0);
  }
  std::vector<std::pair<MessageT, PaneIDT>> heard;
};

// A window holding a message radio group with radios 101, 102 and 103, of which 101 starts
// selected. The window owns the panes; mGroup and mRadios only borrow them.
class RadioGroupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mWindow = std::make_unique<LWindow>(LWindow::kind_Document, Rect{100, 100, 300, 400}, windAttr_CloseBox, nullptr,
                                        nullptr);
    SPaneInfo groupPane;
    groupPane.paneID = 50;
    groupPane.width = 200;
    groupPane.height = 100;
    groupPane.superView = mWindow.get();
    mGroup = new CMsgRadioGroupView(groupPane, SViewInfo{});
    for (PaneIDT id : {101, 102, 103}) {
      SPaneInfo radioPane;
      radioPane.paneID = id;
      radioPane.width = 150;
      radioPane.height = 20;
      // The tops come to 0, 24 and 48, which leaves 4 pixels between radios 20 high, all within
      // the group's height of 100.
      radioPane.top = (id - 101) * 24;
      radioPane.superView = mGroup;
      constexpr auto& title = "Radio"_pstr;
      mRadios.push_back(new LRadioButton(radioPane, msg_Nothing, id == 101 ? 1 : 0, title));
    }
    mWindow->FinishCreate();
    mWindow->Show();
    // Attached last, so that nothing sent during set-up reaches the recorder and each test starts
    // with an empty list.
    mGroup->AddListener(&mRecorder);
  }
  void TearDown() override {
    // The group goes with the window here, while mRecorder, its listener, still exists.
    mWindow.reset();
    DispatchPendingEvents();
  }

  std::unique_ptr<LWindow> mWindow;
  CMsgRadioGroupView* mGroup = nullptr;
  std::vector<LRadioButton*> mRadios;
  CRecorder mRecorder;
};

TEST_F(RadioGroupFixture, AClickOnAnotherRadioBroadcastsItsID) {
  mGroup->SetValueMessage(kModeChanged);
  EXPECT_EQ(mGroup->GetValueMessage(), kModeChanged);
  // Index 2 is radio 103; the selection moves there from 101, which makes this a real change.
  mRadios[2]->SimulateHotSpotClick(kControlRadioButtonPart);
  EXPECT_EQ(mGroup->GetCurrentRadioID(), 103);
  ASSERT_EQ(mRecorder.heard.size(), 1u);
  EXPECT_EQ(mRecorder.heard[0], std::make_pair(kModeChanged, PaneIDT(103)));
}

TEST_F(RadioGroupFixture, AClickOnTheSelectedRadioBroadcastsNothing) {
  mGroup->SetValueMessage(kModeChanged);
  // Radio 101 is already on, so the click leaves the selection as it was.
  mRadios[0]->SimulateHotSpotClick(kControlRadioButtonPart);
  // Also when the radio reports the click itself.
  mGroup->ListenToMessage(msg_ControlClicked, static_cast<LControl*>(mRadios[0]));
  EXPECT_EQ(mGroup->GetCurrentRadioID(), 101);
  EXPECT_TRUE(mRecorder.heard.empty());
}

TEST_F(RadioGroupFixture, WithoutAValueMessageNothingIsBroadcast) {
  EXPECT_EQ(mGroup->GetValueMessage(), msg_Nothing);
  mRadios[1]->SimulateHotSpotClick(kControlRadioButtonPart);
  // The selection still follows the click; only the broadcast depends on a value message being
  // set.
  EXPECT_EQ(mGroup->GetCurrentRadioID(), 102);
  mGroup->BroadcastValueMessage();
  EXPECT_TRUE(mRecorder.heard.empty());
}

TEST_F(RadioGroupFixture, BroadcastValueMessageSendsTheCurrentRadio) {
  mGroup->SetValueMessage(kModeChanged);
  mGroup->SetCurrentRadioID(102);
  // Selecting by code is silent, so the single message counted below can only come from the
  // explicit call.
  EXPECT_TRUE(mRecorder.heard.empty());
  mGroup->BroadcastValueMessage();
  ASSERT_EQ(mRecorder.heard.size(), 1u);
  EXPECT_EQ(mRecorder.heard[0], std::make_pair(kModeChanged, PaneIDT(102)));
}

}  // namespace
