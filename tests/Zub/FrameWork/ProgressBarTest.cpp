/*
 * Checks a progress bar base class and the scoped janitor that drives whichever bar the framework
 * currently holds. A recording bar logs the calls it receives, and a fixture installs it in the
 * framework together with a step text and restores the former state afterwards. A janitor starts
 * the bar on construction, sets step and text at each increase and ends the bar on destruction.
 * The tests therefore close the janitor's scope before they compare the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubProgressBar.h"

namespace {

// Keeps every call, and cancels when told to.
class CRecordingBar : public CZubProgressBar {
 public:
  // Only logs and does not reset the stored step. SetStep and SetText also store through the base,
  // so the current step carries over from one Start to the next.
  void Start(long stepCount, const std::string& text, bool cancelable) override {
    calls.push_back("Start " + std::to_string(stepCount) + " " + text + (cancelable ? " cancelable" : ""));
  }
  void End() override { calls.push_back("End"); }
  void SetStep(long step) override {
    CZubProgressBar::SetStep(step);
    calls.push_back("SetStep " + std::to_string(step));
  }
  void SetText(const std::string& text) override {
    CZubProgressBar::SetText(text);
    calls.push_back("SetText " + text);
  }
  bool IsCanceled() const override { return canceled || CZubProgressBar::IsCanceled(); }

  std::vector<std::string> calls;
  bool canceled = false;
};

// The framework's progress bar for one test: installed at the start, taken out again before it goes.
class FrameworkBar : public ::testing::Test {
 protected:
  static constexpr int kStepFormatCode = 990001;

  // The former bar is saved before it is replaced, because the framework object is shared with
  // other tests.
  void SetUp() override {
    mFormer = ZubL().mProgressBar;
    ZubL().mProgressBar = &mBar;
    TextCodeTable().Add(TextCodeTable().GetPage(), kStepFormatCode, "Patch %d of %d");
  }
  void TearDown() override {
    ZubL().mProgressBar = mFormer;
    TextCodeTable().Remove(TextCodeTable().GetPage(), kStepFormatCode);
  }

  CRecordingBar mBar;
  CZubProgressBar* mFormer = nullptr;
};

}  // namespace

// The qualified calls run the base versions directly, bypassing the overrides that log.
TEST(ProgressBar, TheBaseStoresStepAndTextAndNeverCancels) {
  CRecordingBar bar;
  EXPECT_EQ(bar.GetStepCount(), 100);
  EXPECT_EQ(bar.GetStep(), 0);
  EXPECT_EQ(bar.GetText(), "");
  bar.CZubProgressBar::SetStepCount(200);
  EXPECT_EQ(bar.GetStepCount(), 100) << "the base leaves the step count alone";
  bar.CZubProgressBar::SetStep(7);
  bar.CZubProgressBar::SetText("User Patch U01-1");
  EXPECT_EQ(bar.GetStep(), 7);
  EXPECT_EQ(bar.GetText(), "User Patch U01-1");
  EXPECT_FALSE(bar.CZubProgressBar::IsCanceled());
}

TEST_F(FrameworkBar, AJanitorStartsStepsAndEndsTheFrameworksBar) {
  {
    CZubProgressBar::CJanitor janitor(3, kStepFormatCode);
    janitor.IncreaseStep();
    janitor.IncreaseStep();
    janitor.IncreaseStep();
  }
  EXPECT_EQ(mBar.calls,
            (std::vector<std::string>{"Start 3 Patch %d of %d", "SetStep 1", "SetText Patch 1 of 3", "SetStep 2",
                                      "SetText Patch 2 of 3", "SetStep 3", "SetText Patch 3 of 3", "End"}));
}

// The inner janitor leaves the bar at step 1, so the outer one's first increase goes to step 2.
// Each janitor formats its text with its own total, here 5 and then 2.
TEST_F(FrameworkBar, NestedJanitorsPairTheirStartsAndEnds) {
  {
    CZubProgressBar::CJanitor outer(2, kStepFormatCode);
    {
      CZubProgressBar::CJanitor inner(5, kStepFormatCode);
      inner.IncreaseStep();
    }
    outer.IncreaseStep();
  }
  EXPECT_EQ(mBar.calls,
            (std::vector<std::string>{"Start 2 Patch %d of %d", "Start 5 Patch %d of %d", "SetStep 1",
                                      "SetText Patch 1 of 5", "End", "SetStep 2", "SetText Patch 2 of 2", "End"}))
      << "the steps go on from the bar's current step";
}

// A missing text must not prevent the Start, nor the End that belongs to it.
TEST_F(FrameworkBar, AJanitorWithACodeWithoutTextStartsWithAnEmptyText) {
  { const CZubProgressBar::CJanitor janitor(4, 990002); }
  EXPECT_EQ(mBar.calls, (std::vector<std::string>{"Start 4 ", "End"}));
}

// Step 4 is set before the cancel is noticed, so the bar shows 4 while only 3 steps are done.
TEST_F(FrameworkBar, ALoopOverTheStepsStopsAtACancel) {
  // How the transfers drive the bar: a step, then the cancel test, for each step.
  mBar.Start(10, "Read", true);
  long done = 0;
  for (long step = 1; step <= 10; ++step) {
    mBar.SetStep(step);
    if (step == 4) {
      mBar.canceled = true;
    }
    if (mBar.IsCanceled()) {
      break;
    }
    ++done;
  }
  mBar.End();
  EXPECT_EQ(done, 3);
  EXPECT_EQ(mBar.GetStep(), 4);
}

// Construction, increase and destruction must all cope with a null bar. There is no fixture here,
// so the test saves and restores the pointer itself.
TEST(ProgressBarWithoutFramework, AJanitorWithoutAProgressBarDoesNothing) {
  CZubProgressBar* former = ZubL().mProgressBar;
  ZubL().mProgressBar = nullptr;
  {
    CZubProgressBar::CJanitor janitor(10, 1);
    janitor.IncreaseStep();
  }
  ZubL().mProgressBar = former;
  SUCCEED();
}

// The janitor keeps its total but not the bar: the replacement gets the step, the text with total
// 2 and the End, although it never saw a Start.
TEST_F(FrameworkBar, AJanitorUsesTheBarTheFrameworkHoldsAtEachCall) {
  CRecordingBar replacement;
  {
    CZubProgressBar::CJanitor janitor(2, kStepFormatCode);
    ZubL().mProgressBar = &replacement;  // the old bar is gone
    janitor.IncreaseStep();
  }
  EXPECT_EQ(mBar.calls, std::vector<std::string>{"Start 2 Patch %d of %d"});
  EXPECT_EQ(replacement.calls, (std::vector<std::string>{"SetStep 1", "SetText Patch 1 of 2", "End"}));
}
