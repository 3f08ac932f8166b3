// The error output: every text becomes a standard alert, questions answer by the button pressed, and no
// alert opens while another one is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Toolbox/TextEncoding.h"
#include "Zub/Mac/MacErrorOut.h"
#include "tests/Zub/Mac/MacTextOutTestSupport.h"

namespace {

using MacTextOutTest::ModalScriptFixture;
using MacTextOutTest::ScreenshotPath;
using MacTextOutTest::StJapaneseSystem;

using MacErrorOut = ModalScriptFixture;

TEST_F(MacErrorOut, EachButtonOfEachKindOfQuestionGivesItsResult) {
  struct Case {
    CZubTextOut::EDialogType type;
    SInt16 button;
    SInt32 result;
  };
  // Buttons count from 1, the default one. With three buttons the second is Cancel and the third
  // is No, so button 2 means No in a Yes/No question but Cancel in a Yes/No/Cancel one.
  const std::vector<Case> cases = {
      {CZubTextOut::DialogOk, 1, CZubTextOut::DialogResultOk},
      {CZubTextOut::DialogOkCancel, 1, CZubTextOut::DialogResultOk},
      {CZubTextOut::DialogOkCancel, 2, CZubTextOut::DialogResultCancel},
      {CZubTextOut::DialogYesNo, 1, CZubTextOut::DialogResultYes},
      {CZubTextOut::DialogYesNo, 2, CZubTextOut::DialogResultNo},
      {CZubTextOut::DialogYesNoCancel, 1, CZubTextOut::DialogResultYes},
      {CZubTextOut::DialogYesNoCancel, 2, CZubTextOut::DialogResultCancel},
      {CZubTextOut::DialogYesNoCancel, 3, CZubTextOut::DialogResultNo},
  };
  CMacErrorOut out;
  for (const Case& c : cases) {
    // The answer has to be queued before the call, since the alert's modal loop takes it while
    // Dialog is still running. An answer left over would fail the fixture's TearDown.
    QueueModalResponse(ModalButton(EModalLoop::Alert, c.button));
    EXPECT_EQ(out.Dialog(c.type, "Overwrite the patches?", CZubTextOut::IconNote), c.result)
        << "type " << c.type << ", button " << c.button;
  }
  const std::vector<SModalHistoryEntry>& history = GetModalHistory();
  // The history was emptied in SetUp, so its size shows that each question opened exactly one
  // alert.
  ASSERT_EQ(history.size(), cases.size());
  EXPECT_EQ(history.back().description, "Overwrite the patches?");
}

TEST_F(MacErrorOut, EveryTextWrittenIsOneAlert) {
  CMacErrorOut out;
  // One answer for each of the two texts, because plain output also waits for a button.
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  out.Write("Unable to read initial file.");
  // Write fills in its arguments in the manner of printf, so the alert must show 12 in place of
  // %d.
  out.Write("Patch %d could not be read.", 12);
  const std::vector<SModalHistoryEntry>& history = GetModalHistory();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, EModalLoop::Alert);
  EXPECT_EQ(history[0].description, "Unable to read initial file.");
  EXPECT_EQ(history[1].description, "Patch 12 could not be read.");
}

TEST_F(MacErrorOut, ATextWrittenWhileAnAlertIsUpShowsNothingAndAnswersAtOnce) {
  CMacErrorOut out;
  SInt32 nested = -1;
  // Starts false and turns true inside the callback, so the check further down also proves that
  // the callback ran.
  bool openDuringAlert = false;
  SModalResponse response = ModalButton(EModalLoop::Alert, 2);
  // Runs while the first alert is up, within the Dialog call below. The captured locals outlive
  // that call, so holding them by reference is sound.
  response.whileShown = [&](OpaqueWindowPtr*) {
    openDuringAlert = CMacErrorOut::sIsAlertOpened;
    out.Write("A second error.");
    // No second answer is queued for this question. If it opened an alert there would be nothing
    // for its loop to take; instead it must return at once.
    nested = CMacErrorOut::Alert(CZubTextOut::DialogYesNo, CZubTextOut::IconStop, "A question.");
  };
  QueueModalResponse(response);
  EXPECT_FALSE(CMacErrorOut::sIsAlertOpened);
  // The outer alert still reports its own button, 2 for Cancel, whatever was asked while it was
  // up.
  EXPECT_EQ(out.Dialog(CZubTextOut::DialogOkCancel, "The first error.", CZubTextOut::IconCaution),
            CZubTextOut::DialogResultCancel);
  EXPECT_TRUE(openDuringAlert);
  // A question asked during an alert is answered with Ok, even though it offered Yes and No.
  // Callers that ask from within an alert have to expect a result that is not among the buttons
  // they named.
  EXPECT_EQ(nested, CZubTextOut::DialogResultOk);
  EXPECT_EQ(GetModalHistory().size(), 1u);
  // The flag has to fall again when the alert closes; left set, it would silence later errors.
  EXPECT_FALSE(CMacErrorOut::sIsAlertOpened);
}

TEST_F(MacErrorOut, TheTextOfAStringListIsShown) {
  Str255 expected;
  GetIndString(expected, 200, 1);
  // GetIndString gives an empty string when the list or the entry is missing. The check stops the
  // test there, because empty text on both sides would prove nothing.
  ASSERT_GT(expected[0], 0) << "string list 200 of the bundle";
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  EXPECT_EQ(CMacErrorOut::Alert(CZubTextOut::DialogOk, CZubTextOut::IconNote, 200, 1), CZubTextOut::DialogResultOk);
  ASSERT_EQ(GetModalHistory().size(), 1u);
  // A Str255 keeps its length in byte 0 and its text from byte 1 on. The history holds UTF-8 while
  // the resource is in the system's encoding, so the expected text is converted before comparing.
  EXPECT_EQ(GetModalHistory()[0].description,
            SystemTextToUTF8(std::string(reinterpret_cast<const char*>(expected + 1), expected[0])));
}

TEST_F(MacErrorOut, AnAlertThatCannotBeShownAnswersCancel) {
  const StJapaneseSystem japanese;
  // A lone lead byte is no Shift-JIS text: the alert's message cannot be made.
  EXPECT_EQ(CMacErrorOut::Alert(CZubTextOut::DialogYesNo, CZubTextOut::IconCaution, "\x81"),
            CZubTextOut::DialogResultCancel);
  // No answer was queued, and nothing reached the screen. The flag must be down as well, or this
  // failure would mute the alerts that follow.
  EXPECT_TRUE(GetModalHistory().empty());
  EXPECT_FALSE(CMacErrorOut::sIsAlertOpened);
  // The lower call reports its failure as -1, whereas the question above turned a failure into
  // Cancel.
  EXPECT_EQ(CMacErrorOut::AlertA(kAlertNoteAlert, nullptr, nullptr, nullptr), -1);
}

TEST_F(MacErrorOut, RendersAnEnglishAlert) {
  CMacErrorOut out;
  SModalResponse response = ModalButton(EModalLoop::Alert, 1);
  // The window exists just while the alert runs, so the picture has to be taken from inside its
  // loop rather than after Dialog returns.
  response.whileShown = [](OpaqueWindowPtr* window) {
    EXPECT_EQ(RenderWindowToPNG(window, ScreenshotPath("ErrorAlertEnglish.png").string()), noErr);
  };
  QueueModalResponse(response);
  EXPECT_EQ(out.Dialog(CZubTextOut::DialogYesNoCancel, "Save the changes to the library before closing?",
                       CZubTextOut::IconCaution),
            CZubTextOut::DialogResultYes);
}

TEST_F(MacErrorOut, RendersAJapaneseAlert) {
  // Stays in force to the end of the test, so that the alert reads the message's Mac Japanese
  // bytes as Japanese. The destructor puts the locale back and sets the text script to Roman for
  // the tests after it.
  const StJapaneseSystem japanese;
  const std::string message = TextFromUTF8("初期ファイルを読み込めません。", kTextEncodingMacJapanese);
  CMacErrorOut out;
  SModalResponse response = ModalButton(EModalLoop::Alert, 2);
  response.whileShown = [](OpaqueWindowPtr* window) {
    EXPECT_EQ(RenderWindowToPNG(window, ScreenshotPath("ErrorAlertJapanese.png").string()), noErr);
  };
  QueueModalResponse(response);
  EXPECT_EQ(out.Dialog(CZubTextOut::DialogOkCancel, message, CZubTextOut::IconStop), CZubTextOut::DialogResultCancel);
  ASSERT_EQ(GetModalHistory().size(), 1u);
  // The text went from UTF-8 to Mac Japanese for the alert and came back as UTF-8 in the history,
  // so equality shows that no character was lost on the way.
  EXPECT_EQ(GetModalHistory()[0].description, "初期ファイルを読み込めません。");
}

}  // namespace
