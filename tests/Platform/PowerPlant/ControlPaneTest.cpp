// Control panes over their window controls: values and ranges broadcast as they change, the widget follows
// the pane's frame and states, and a popup button's menu changes through the button.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LProgressBar.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/WindowLayer/Fonts.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"

using KZTest::P;
using KZTest::Text;

namespace {

// Keeps each message with the value it carried, in the order heard.
class CValues : public LListener {
 public:
  void ListenToMessage(MessageT message, void* ioParam) override {
    // The parameter of msg_BroadcasterDied is the broadcaster itself and not an SInt32, so reading
    // a number through it would be wrong.
    if (message != msg_BroadcasterDied) {
      // The number is copied at once, so the record does not depend on the sender's variable.
      heard.push_back({message, *static_cast<SInt32*>(ioParam)});
    }
  }
  struct SHeard {
    MessageT message;
    SInt32 value;
    friend bool operator==(const SHeard&, const SHeard&) = default;
  };
  std::vector<SHeard> heard;
};

class ControlPaneTest : public KZTest::CFrontWindowTest {
 protected:
  ControlPaneTest() : CFrontWindowTest(Rect{80, 80, 280, 400}, "Panes") {}
  // The panes differ only in ID and top; they are 200 by 22 at left 20. They go into mWindow, and
  // the tests leave deleting them to it.
  SPaneInfo Info(PaneIDT id, SInt32 top) const {
    SPaneInfo info;
    info.paneID = id;
    info.width = 200;
    info.height = 22;
    info.left = 20;
    info.top = top;
    info.superView = mWindow;
    return info;
  }
};

using Heard = std::vector<CValues::SHeard>;

TEST_F(ControlPaneTest, ValuesBroadcastOnlyWhenTheyChange) {
  auto* bar = new LProgressBar(Info(1, 10), 0, 0, 100);
  auto* box = new LCheckBox(Info(2, 40), FourCC("chek"), 0, P("Grid"));
  // Finishing the window also finishes the panes already made in it, so neither needs a call of
  // its own.
  mWindow->FinishCreate();
  CValues values;
  box->AddListener(&values);
  box->SetValue(1);
  box->SetValue(1);
  box->SetValue(5);  // beyond the maximum: stays 1
  // A click switches the box from 1 to 0, and this change is broadcast.
  box->SimulateHotSpotClick(kControlCheckBoxPart);
  // Four changes are tried and two are heard: the second 1 and the 5 held at 1 leave the value as
  // it was, so they send nothing.
  EXPECT_EQ(values.heard, (Heard{{FourCC("chek"), 1}, {FourCC("chek"), 0}}));
  bar->SetValue(80);
  bar->SetMaxValue(50);  // the value follows into the range
  EXPECT_EQ(bar->GetValue(), 50);
  EXPECT_EQ(GetControl32BitValue(bar->GetControlRef()), 50);
  EXPECT_EQ(GetControl32BitMaximum(bar->GetControlRef()), 50);
  // The new minimum is above the maximum of 50, so it pulls the maximum up to 60 and the value
  // with it.
  bar->SetMinValue(60);
  EXPECT_EQ(bar->GetMinValue(), 60);
  EXPECT_EQ(bar->GetMaxValue(), 60);
  EXPECT_EQ(GetControl32BitValue(bar->GetControlRef()), 60);
  bar->SetIndeterminateFlag(true);
  EXPECT_TRUE(bar->IsIndeterminate());
  // Going indeterminate leaves the widget's value alone, so it is still there to show later.
  EXPECT_EQ(GetControl32BitValue(bar->GetControlRef()), 60);
}

TEST_F(ControlPaneTest, TheWidgetFollowsThePanesFrameAndStates) {
  auto* button = new LPushButton(Info(1, 10), msg_OK, P("OK"));
  button->FinishCreate();
  HIViewRef control = button->GetControlRef();
  ASSERT_NE(control, nullptr);
  Rect bounds;
  // A change to the pane or its window, then the state the widget should have. The three flags are
  // separate: a hidden button, for instance, is still enabled and active.
  struct SCase {
    const char* what;
    std::function<void()> change;
    bool visible, enabled, active;
  };
  // The cases run in order on one button, each starting from the state the last one left. That is
  // why the button is shown, enabled and activated again along the way.
  const std::vector<SCase> cases = {
      {"as made", [] {}, true, true, true},
      {"hidden", [&] { button->Hide(); }, false, true, true},
      {"shown", [&] { button->Show(); }, true, true, true},
      {"disabled", [&] { button->Disable(); }, true, false, true},
      {"the window inactive",
       [&] {
         button->Enable();
         mWindow->Deactivate();
       },
       true, true, false},
      {"the window active", [&] { mWindow->Activate(); }, true, true, true},
      {"the window hidden (and so inactive)", [&] { mWindow->Hide(); }, false, true, false},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    test.change();
    EXPECT_EQ(IsControlVisible(control), test.visible);
    EXPECT_EQ(IsControlEnabled(control), test.enabled);
    EXPECT_EQ(IsControlActive(control), test.active);
  }
  mWindow->Show();
  // The pane starts at left 20, top 10. Moving it by 15, 5 gives left 35, top 15 and bottom 37;
  // the right edge is 35 + 200 + 10 = 245. The Rect below lists top first.
  button->MoveBy(15, 5, false);
  button->ResizeFrameBy(10, 0, false);
  GetControlBounds(control, &bounds);
  EXPECT_EQ(bounds, (Rect{15, 35, 37, 245}));
  // The title is the descriptor.
  button->SetDescriptor(P("Apply"));
  Str255 title;
  GetControlTitle(control, title);
  EXPECT_EQ(Text(title), "Apply");
}

TEST_F(ControlPaneTest, APopupsMenuChangesThroughTheButton) {
  // Made without a menu, so the count and the value both start at 0.
  auto* popup = new LPopupButton(Info(1, 10), FourCC("size"));
  popup->FinishCreate();
  CValues values;
  popup->AddListener(&values);
  EXPECT_EQ(popup->GetMenuItemCount(), 0);
  EXPECT_EQ(popup->GetValue(), 0);
  for (const char* size : {"9", "10", "12", "14"}) {
    popup->AppendMenu(P(size));
  }
  EXPECT_EQ(popup->GetMaxValue(), 4);
  EXPECT_EQ(popup->GetValue(), 1);  // an empty menu's value 0 moved into the range
  popup->SetCurrentMenuItem(3);
  HIViewRef control = popup->GetControlRef();
  EXPECT_EQ(GetControl32BitMaximum(control), 4);
  EXPECT_EQ(GetControl32BitValue(control), 3);
  // Item 4 is not the chosen one: the maximum drops to 3, the value stays 3 and nothing is
  // broadcast.
  popup->DeleteMenuItem(4);
  popup->DeleteMenuItem(3);  // the chosen item goes: the value follows to the last one
  EXPECT_EQ(popup->GetValue(), 2);
  Str255 text;
  EXPECT_EQ(Text(popup->GetMenuItemText(2, text)), "10");
  // An item number past the end gives an empty text.
  EXPECT_EQ(Text(popup->GetMenuItemText(9, text)), "");
  popup->DeleteAllMenuItems();
  EXPECT_EQ(popup->GetValue(), 0);
  // One entry per real change: the first item appended, the choice of 3, the deletion of the
  // chosen item, and the emptied menu.
  EXPECT_EQ(values.heard, (Heard{{FourCC("size"), 1}, {FourCC("size"), 3}, {FourCC("size"), 2}, {FourCC("size"), 0}}));

  popup->AppendResMenu(FourCC("FONT"));
  EXPECT_GT(popup->GetMenuItemCount(), 0);
  // Not every family has to appear in the menu, so the family count is only an upper limit.
  EXPECT_LE(popup->GetMenuItemCount(), CountFontFamilies());
  // Starts at -1, so any other number shows that GetFNum wrote an answer.
  SInt16 number = -1;
  GetFNum(popup->GetMenuItemText(1, text), &number);
  EXPECT_NE(number, -1);

  // A menu given without ownership stays the giver's.
  MenuRef mine = NewMenu(400, P("Mine"));
  AppendMenu(mine, P("a;b"));
  // False keeps the menu with the test. Passing null later takes it out of the popup, but its two
  // items must still be there, and the test disposes of it itself.
  popup->SetMacMenuH(mine, false);
  EXPECT_EQ(popup->GetMaxValue(), 2);
  // The widget has to be given the new menu too, not just the pane.
  EXPECT_EQ(GetControlPopupMenuHandle(control), mine);
  popup->SetMacMenuH(nullptr);
  EXPECT_EQ(CountMenuItems(mine), 2);
  EXPECT_EQ(popup->GetMenuItemCount(), 0);
  DisposeMenu(mine);
}

TEST_F(ControlPaneTest, APopupChosenByTheUserBroadcastsTheItem) {
  auto* popup = new LPopupButton(Info(1, 10), FourCC("colr"), 6001, 0, P(""));
  popup->FinishCreate();
  CValues values;
  popup->AddListener(&values);
  // The click runs the popup's menu, which takes its answer from the script, so item 2 has to be
  // queued first.
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 2));
  KZTest::Click(*popup);
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 2));  // the same item again: nothing new
  KZTest::Click(*popup);
  // Two clicks, one message: the second choice finds the value already at 2.
  EXPECT_EQ(values.heard, (Heard{{FourCC("colr"), 2}}));
}

}  // namespace
