// The standard alert of the utilities: which button each set offers and what each button returns.
#include <gtest/gtest.h>

#include <string>

#include "LibMac/Utility/DialogUtils.h"
#include "Platform/WindowLayer/Windows.h"
#include "tests/LibMac/PP/Supports/SupportsTestSupport.h"

namespace {

using SupportsTest::P;

class DialogUtilsAlert : public SupportsTest::ScriptedTest {};

// The result is the number of the button's place, not of its meaning. "No" is therefore 3 in the
// Yes/Cancel/No set but 2 in the Yes/No set, where 2 is also what a cancel gives. A caller has to
// read the result together with the set it asked for.
TEST_F(DialogUtilsAlert, EveryButtonOfEverySetGivesItsNumber) {
  struct SCase {
    UDialogUtils::EAlertBtn buttons;
    SInt32 pressed;  // 1 default, 2 cancel, 3 other
    short result;
  };
  const SCase cases[] = {
      {UDialogUtils::btn_OK, 1, 1},          {UDialogUtils::btn_OKCancel, 1, 1},
      {UDialogUtils::btn_OKCancel, 2, 2},    {UDialogUtils::btn_YesCancelNo, 1, 1},
      {UDialogUtils::btn_YesCancelNo, 2, 2}, {UDialogUtils::btn_YesCancelNo, 3, 3},  // "No" of Yes/Cancel/No
      {UDialogUtils::btn_YesNo, 1, 1},       {UDialogUtils::btn_YesNo, 2, 2},        // "No" of Yes/No
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.buttons << ", button " << c.pressed);
    SModalResponse response = ModalButton(EModalLoop::Alert, c.pressed);
    // This proves that the callback ran; otherwise its check of IsAlertOpened could be skipped
    // unnoticed.
    bool seen = false;
    response.whileShown = [&](OpaqueWindowPtr* window) {
      seen = window != nullptr;
      EXPECT_TRUE(UDialogUtils::IsAlertOpened());
    };
    QueueModalResponse(std::move(response));
    EXPECT_EQ(UDialogUtils::Alert(P("Replace the patches?"), UDialogUtils::icon_Caution, c.buttons), c.result);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(UDialogUtils::IsAlertOpened());
  }
  // The history must hold an entry before back() may be called on it.
  ASSERT_FALSE(GetModalHistory().empty());
  EXPECT_EQ(GetModalHistory().back().description, "Replace the patches?");
}

TEST_F(DialogUtilsAlert, TheTextFormsShowTheSameMessage) {
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  // A Pascal string keeps its length in one byte, so 300 characters cannot fit and 255 are left.
  const std::string longText(300, 'x');
  EXPECT_EQ(UDialogUtils::Alert(longText.c_str(), UDialogUtils::icon_Stop, UDialogUtils::btn_OK), 1);
  ASSERT_EQ(GetModalHistory().size(), 1u);
  EXPECT_EQ(GetModalHistory().back().description, std::string(255, 'x')) << "cut to 255 characters";
}

// A null text keeps the alert from being shown, so no response is queued. The result 2 makes a
// Yes/No question count as not confirmed.
TEST_F(DialogUtilsAlert, AnAlertThatCannotBeShownCountsAsCancel) {
  EXPECT_EQ(
      UDialogUtils::Alert(static_cast<const unsigned char*>(nullptr), UDialogUtils::icon_Note, UDialogUtils::btn_YesNo),
      2);
  EXPECT_FALSE(UDialogUtils::IsAlertOpened());
}

// A picture of the three-button set with the stop icon, to look at.
TEST_F(DialogUtilsAlert, RendersTheYesCancelNoAlert) {
  const auto picture = SupportsTest::ScreenshotPath("alert-yes-cancel-no.png");
  // Button 3 is the third one of this set, "No", so the alert returns 3 once the picture has been
  // taken.
  SModalResponse response = ModalButton(EModalLoop::Alert, 3);
  response.whileShown = [&](OpaqueWindowPtr* window) { EXPECT_EQ(RenderWindowToPNG(window, picture.string()), noErr); };
  QueueModalResponse(std::move(response));
  EXPECT_EQ(
      UDialogUtils::Alert(P("Unable to read initial file."), UDialogUtils::icon_Stop, UDialogUtils::btn_YesCancelNo),
      3);
}

}  // namespace
