// The progress dialog of device transfers: opened by the outermost Start, redrawn when the visible
// position moves, cancelled by its Cancel button, closed by the last End.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PowerPlant/LControl.h"
#include "Platform/PowerPlant/LDialogBox.h"
#include "Platform/PowerPlant/LProgressBar.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/Resources.h"
#include "Zub/Mac/MacProgressBar.h"
#include "tests/Zub/Mac/MacTextOutTestSupport.h"

namespace {

using MacTextOutTest::ModalScriptFixture;
using MacTextOutTest::ScreenshotPath;

// Counts the runs of the dialog, each of which ends in a redraw.
class CCountingProgressBar : public CMacProgressBar {
 public:
  void DoDialog(unsigned long ticks) const override {
    ++runs;
    CMacProgressBar::DoDialog(ticks);
  }
  // Mutable because DoDialog is const. Tests set it to 0 just before the call they measure, so the
  // number covers that call alone.
  mutable int runs = 0;
};

class ProgressDialog : public ModalScriptFixture {
 protected:
  // The classes of the progress dialogs' view resources, as the application registers them.
  void SetUp() override {
    ModalScriptFixture::SetUp();
    // PowerPlant creates the panes of a view resource through the registered classes, so
    // registration has to come before the first Start.
    URegistrar::RegisterStandardClasses();
    URegistrar::RegisterClass<LDialogBox>();
    URegistrar::RegisterClass<LStaticText>();
    URegistrar::RegisterClass<LProgressBar>();
    URegistrar::RegisterClass<LPushButton>();
  }

  // Each run of the dialog waits its sleep time: let that pass quickly.
  StTimeScale mFast{50.0};
  // Declared after mFast and therefore destroyed before it.
  CCountingProgressBar mBar;

  // Needs an open dialog, that is, a call between Start and the last End; outside that,
  // GetDialogWindow returns null.
  LControl& Progress() {
    auto* control = dynamic_cast<LControl*>(mBar.GetDialogWindow()->FindPaneByID(CMacProgressBar::kProgressPaneID));
    EXPECT_NE(control, nullptr);
    return *control;
  }
  // Needs an open dialog. A Str255 holds its length in byte 0 and the characters from byte 1, so
  // "Reading" is a 7 followed by seven characters; the conversion uses that length and no
  // terminating zero.
  std::string Caption() {
    Str255 text;
    mBar.GetDialogWindow()->FindPaneByID(CMacProgressBar::kCaptionPaneID)->GetDescriptor(text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  std::string Title() {
    Str255 text;
    mBar.GetDialogWindow()->GetDescriptor(text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  static std::string TitleResource() {
    Str255 text;
    // String list indexes start at 1, so this is the first string of the list.
    GetIndString(text, CMacProgressBar::kTitleStringListID, 1);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
};

TEST_F(ProgressDialog, StartOpensTheDialogWithItsTextTitleAndRange) {
  mBar.Start(200, "Reading", false);
  LWindow* window = mBar.GetDialogWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window->GetMacWindow()));
  // The third argument of Start decides whether there is a Cancel button, whose pane ID is 3.
  EXPECT_EQ(window->FindPaneByID(3), nullptr) << "no Cancel button";
  EXPECT_EQ(Caption(), "Reading");
  // GetIndString yields an empty string when the resource is not found, and an empty title would
  // then pass the comparison below.
  EXPECT_FALSE(TitleResource().empty());
  EXPECT_EQ(Title(), TitleResource());
  EXPECT_EQ(Progress().GetMinValue(), 0);
  EXPECT_EQ(Progress().GetMaxValue(), 200);
  EXPECT_EQ(Progress().GetValue(), 0);
  EXPECT_EQ(mBar.GetStepCount(), 200);
  EXPECT_EQ(mBar.GetStep(), 0);
  EXPECT_EQ(mBar.GetDepth(), 1);
  // Opening already runs the dialog, so the window is drawn before the first SetStep.
  EXPECT_GE(mBar.runs, 1);
  mBar.End();
  EXPECT_EQ(mBar.GetDialogWindow(), nullptr);
  EXPECT_EQ(mBar.GetDepth(), 0);
}

TEST_F(ProgressDialog, RedrawsOnlyWhenTheVisiblePositionMovesAndAtTheLastTwoSteps) {
  struct Case {
    long count;
    SInt32 divider;
  };
  // In these cases the divider is a hundredth of the count, but at least 1: 1000 gives 10, while
  // 50 gives 1 and so a redraw at each step.
  for (const Case c : {Case{200, 2}, Case{50, 1}, Case{100, 1}, Case{1000, 10}}) {
    mBar.Start(c.count, "Writing", true);
    EXPECT_EQ(mBar.GetDivider(), c.divider) << c.count;
    SInt32 shown = 0;
    for (long step = 1; step <= c.count; ++step) {
      // Reset for each step, so that the check below sees the runs of one SetStep and not a
      // running total.
      mBar.runs = 0;
      mBar.SetStep(step);
      // With a count of 200 and a divider of 2, step 3 draws nothing and step 4 does. Step 199 is
      // odd but is drawn all the same, as one of the last two.
      const bool redraw = step % c.divider == 0 || step >= c.count - 1;
      ASSERT_EQ(mBar.runs, redraw ? 1 : 0) << "count " << c.count << ", step " << step;
      // The control keeps the last drawn value while GetStep moves on: after step 3 of 200 the bar
      // stands at 2 and GetStep returns 3.
      if (redraw) shown = SInt32(step);
      ASSERT_EQ(Progress().GetValue(), shown) << "count " << c.count << ", step " << step;
      ASSERT_EQ(mBar.GetStep(), step);
    }
    mBar.End();
    // The last End puts both values back, so the next count in the list does not start from the
    // position of the one before.
    EXPECT_EQ(mBar.GetDivider(), 1);
    EXPECT_EQ(mBar.GetLastVisiblePosition(), 0);
  }
}

TEST_F(ProgressDialog, ANestedStartKeepsTheDialogAndItsEndOnlyResetsTheDivider) {
  mBar.Start(300, "Reading", false);
  LWindow* window = mBar.GetDialogWindow();
  // A multiple of the divider, 300 / 100 = 3, so the bar has been redrawn before the inner Start
  // comes.
  mBar.SetStep(30);
  // Of this call only the depth takes effect: its count, text and Cancel button are all ignored
  // while the outer dialog is up.
  mBar.Start(10, "Inner", true);
  EXPECT_EQ(mBar.GetDialogWindow(), window);
  EXPECT_EQ(window->FindPaneByID(3), nullptr) << "not reopened with a Cancel button";
  EXPECT_EQ(Caption(), "Reading");
  EXPECT_EQ(mBar.GetDivider(), 3);
  EXPECT_EQ(mBar.GetStepCount(), 300);
  EXPECT_EQ(mBar.GetDepth(), 2);

  mBar.End();
  EXPECT_EQ(mBar.GetDialogWindow(), window);
  // The outer divider of 3 is not restored. The dialog stays open with a divider of 1 until the
  // outer End closes it.
  EXPECT_EQ(mBar.GetDivider(), 1);
  EXPECT_EQ(mBar.GetLastVisiblePosition(), 0);
  mBar.End();
  EXPECT_EQ(mBar.GetDialogWindow(), nullptr);
}

TEST_F(ProgressDialog, AnEndWithoutItsStartDoesNotKeepTheNextStartFromOpening) {
  mBar.End();
  // The depth must stop at 0. At -1, the next Start would only bring it back to 0 and would not
  // count as the outermost one.
  EXPECT_EQ(mBar.GetDepth(), 0);
  mBar.Start(10, "Reading", false);
  EXPECT_NE(mBar.GetDialogWindow(), nullptr);
  mBar.End();
  EXPECT_EQ(mBar.GetDialogWindow(), nullptr);
}

TEST_F(ProgressDialog, TextAndStepCountShowInTheDialogAndTheTextIsKeptWithoutOne) {
  mBar.SetText("Before");
  EXPECT_EQ(mBar.GetText(), "Before");
  // Without a dialog the step is still stored. Start then sets it back to 0, which is checked
  // below.
  mBar.SetStep(7);
  EXPECT_EQ(mBar.GetStep(), 7);
  EXPECT_FALSE(mBar.IsCanceled());
  mBar.runs = 0;
  mBar.SetStepCount(50);
  // There is no window to redraw, so changing the count must not run the dialog.
  EXPECT_EQ(mBar.runs, 0);

  mBar.Start(20, "Reading", false);
  EXPECT_EQ(mBar.GetStep(), 0);
  mBar.runs = 0;
  mBar.SetText("User Patch U01-1");
  // A new text is shown at once by one run, without waiting for the next step.
  EXPECT_EQ(mBar.runs, 1);
  EXPECT_EQ(Caption(), "User Patch U01-1");
  EXPECT_EQ(mBar.GetText(), "User Patch U01-1");
  // The same setter with a Pascal string, whose first byte is its length, here 16.
  constexpr auto& pascal = "User Patch U01-2"_pstr;
  mBar.SetText(pascal);
  EXPECT_EQ(Caption(), "User Patch U01-2");
  mBar.SetStepCount(40);
  EXPECT_EQ(Progress().GetMaxValue(), 40);
  // SetStepCount changes the maximum of the control to 40, but the count given to Start stays at
  // 20.
  EXPECT_EQ(mBar.GetStepCount(), 20);
  mBar.End();
}

// How a test presses Cancel.
enum class ECancel { ScriptedButton, ScriptedCancel, InjectedClick };

class ProgressDialogCancel : public ProgressDialog, public ::testing::WithParamInterface<ECancel> {};

TEST_P(ProgressDialogCancel, CancelMakesTheNextCheckTrueUntilTheDialogOpensAgain) {
  mBar.Start(200, "User Patch U01-1", true);
  LWindow* window = mBar.GetDialogWindow();
  ASSERT_NE(window, nullptr);
  LPane* cancel = window->FindPaneByID(3);
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(mBar.IsCanceled());

  switch (GetParam()) {
    case ECancel::ScriptedButton: {
      SModalResponse response;
      response.kind = EModalLoop::Dialog;
      // The 3 is the pane ID of the Cancel button found above.
      response.controls = {{3, 1}};
      QueueModalResponse(response);
      break;
    }
    case ECancel::ScriptedCancel: QueueModalResponse(ModalCancel(EModalLoop::Dialog)); break;
    case ECancel::InjectedClick: {
      // A click in a window that is not in front may only bring it forward, so the window is
      // selected first for the click to reach the button.
      window->Select();
      Rect frame;
      ASSERT_TRUE(cancel->CalcPortFrameRect(frame));
      // A Point holds the vertical coordinate first. The centre of the button is computed in port
      // coordinates and then converted to global ones, which mouse events use.
      Point where{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
      cancel->PortToGlobalPoint(where);
      ASSERT_EQ(PostMouseEvent(kEventMouseDown, where, 0), noErr);
      // Both events are posted before the next check, because tracking a pressed button goes on
      // until the mouse comes up.
      ASSERT_EQ(PostMouseEvent(kEventMouseUp, where, 0), noErr);
      break;
    }
  }
  EXPECT_TRUE(mBar.IsCanceled());
  mBar.SetStep(1);
  // No second response is queued, so this shows that the cancelled state is kept across a step and
  // not just reported once.
  EXPECT_TRUE(mBar.IsCanceled());

  mBar.End();
  EXPECT_EQ(mBar.GetDialogWindow(), nullptr);
  // End clears the state, and the Start below must not bring it back.
  EXPECT_FALSE(mBar.IsCanceled());
  mBar.Start(10, "Again", true);
  EXPECT_FALSE(mBar.IsCanceled());
  mBar.End();
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressDialogCancel,
                         ::testing::Values(ECancel::ScriptedButton, ECancel::ScriptedCancel, ECancel::InjectedClick),
                         [](const ::testing::TestParamInfo<ECancel>& info) {
                           // The returned text becomes part of the test name, for which GoogleTest
                           // accepts only letters, digits and underscores, and which must differ
                           // for each value.
                           switch (info.param) {
                             case ECancel::ScriptedButton: return "ScriptedButton";
                             case ECancel::ScriptedCancel: return "ScriptedCancel";
                             case ECancel::InjectedClick: return "InjectedClick";
                           }
                           return "Unknown";
                         });

TEST_F(ProgressDialog, NoCommandIsCarriedOutWhileTheDialogIsUp) {
  mBar.Start(10, "Reading", true);
  EventRef command = nullptr;
  ASSERT_EQ(CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, kEventAttributeNone, &command), noErr);
  // The result noErr means the dialog's window took the event, so it goes no further and no
  // command handler behind it runs.
  EXPECT_EQ(SendEventToEventTarget(command, GetWindowEventTarget(mBar.GetDialogWindow()->GetMacWindow())), noErr);
  mBar.End();
  WindowRef plain = nullptr;
  const Rect bounds{50, 50, 150, 250};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &plain), noErr);
  // The counter-check: the same event sent to an ordinary window comes back unhandled, so the
  // noErr above is due to the dialog and not to the event itself.
  EXPECT_EQ(SendEventToEventTarget(command, GetWindowEventTarget(plain)), eventNotHandledErr);
  DisposeWindow(plain);
  ReleaseEvent(command);
}

TEST_F(ProgressDialog, RendersTheDialogHalfWay) {
  mBar.Start(200, "User Patch U01-1", true);
  mBar.SetText("User Patch U13-1");
  // Step 100 of 200 is a multiple of the divider 2, so the bar is really drawn at the half.
  mBar.SetStep(100);
  LWindow* window = mBar.GetDialogWindow();
  // Pending updates are drawn first, so that the picture shows the new text and position.
  window->UpdatePort();
  EXPECT_EQ(RenderWindowToPNG(window->GetMacWindow(), ScreenshotPath("ProgressDialog.png").string()), noErr);
  mBar.End();
}

}  // namespace
