// The confirmation before operations that overwrite data: each kind's key and question, the check box that
// stops the question, kinds that never ask, Cancel storing nothing, keys and clicks through the event queue,
// and how the dialog looks in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/WindowLayer/EventState.h"
#include "librarian/app/WarningDialog.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;

// The preference section that holds one value for each kind: 1 keeps asking, 0 stops the question.
constexpr char kWarning[] = "Warning Settings";

// What one kind of question is expected to use: its preference key, the code of its message, and
// the English text behind that code.
struct SKindCase {
  SInt16 kind;
  const char* key;
  int code;
  const char* english;
};

// The message codes follow no order of the kinds (16, 20, 15, 19, 14), so each one is listed and
// checked by itself.
const std::vector<SKindCase> kKindCases = {
    {0, "Enable Read", 16, "Are you sure you want to load the data from the KZ-500?"},
    {1, "Enable Write", 20, "Are you sure you want to overwrite the data in the KZ-500?"},
    {2, "Enable TemporaryRead", 15, "Are you sure you want to load the data from the temporary area of the KZ-500?"},
    {3, "Enable TemporaryWrite", 19, "Are you sure you want to overwrite the temporary area of the KZ-500?"},
    {4, "Enable ImportSMF", 14, "Are you sure you want to read the SMF and overwrite the main window?"},
};

class WarningDialog : public CDialogFixture {
 protected:
  // Makes a new dialog object for each question, so the object itself carries no answer over to
  // the next one.
  bool Ask(SInt16 kind) { return CWarningDialog().AskUserToProceed(kind, &mApp); }

  // Runs the call with a Cancel queued in case a dialog shows; true when none showed (the response is then
  // forgotten).
  bool ProceedsWithoutDialog(SInt16 kind) {
    // The queued Cancel does two jobs. If a dialog shows, it uses up the response and ends, and
    // the count drops to 0; if none shows, the response is still waiting and the count is 1. It
    // must then be cleared, or the next dialog of the test would take it.
    QueueModalResponse(ModalCancel(EModalLoop::Dialog));
    const bool proceeded = Ask(kind);
    const bool noDialog = CountModalResponses() == 1;
    ClearModalScript();
    return proceeded && noDialog;
  }
};

TEST_F(WarningDialog, EachKindAsksItsQuestionAndOKKeepsAsking) {
  for (const SKindCase& c : kKindCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Text(CWarningDialog::KeyOfKind(c.kind)), c.key);
    EXPECT_EQ(CWarningDialog::MessageCodeOfKind(c.kind), c.code);
    std::string shown;
    Str255 title;
    // Two responses serve one dialog, in the order queued: this one only looks at the open dialog,
    // and the OK after it ends the dialog. The texts are copied out here because the dialog is
    // gone once Ask returns.
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      shown = PaneOf<LStaticText>(dialog, CWarningDialog::kQuestionPaneID).GetText();
      dialog.GetDescriptor(title);
      EXPECT_EQ(PaneOf<LCheckBox>(dialog, CWarningDialog::kDontAskPaneID).GetValue(), 0);
    }));
    QueueModalResponse(Button(msg_OK));
    EXPECT_TRUE(Ask(c.kind));
    EXPECT_EQ(shown, c.english);
    EXPECT_EQ(Text(title), "Confirm");
    EXPECT_EQ(StoredValue(kWarning, c.key), 1) << "OK with the box off keeps asking";
  }
}

TEST_F(WarningDialog, TheCheckBoxStopsTheQuestionOfItsKindOnly) {
  QueueModalResponse(WhileShown([](LWindow& dialog) {
    Click(PaneOf<LCheckBox>(dialog, CWarningDialog::kDontAskPaneID), Point{10, 8});
  }));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Ask(CWarningDialog::kind_Read));
  // The ticked box is stored as 0 under the key of this kind, the opposite of the 1 that an OK
  // with the box off leaves.
  EXPECT_EQ(StoredValue(kWarning, "Enable Read"), 0);

  EXPECT_TRUE(ProceedsWithoutDialog(CWarningDialog::kind_Read)) << "a later read goes ahead without asking";
  // Each kind must use up its own Cancel. A kind that had wrongly stopped asking would return true
  // and fail the check.
  for (SInt16 kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Ask(kind)) << "every other kind still asks";
  }
  // Switched on again by hand, the question comes back.
  Store(kWarning, "Enable Read", 1);
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(Ask(CWarningDialog::kind_Read));
}

TEST_F(WarningDialog, KindsOutsideTheFiveProceedWithoutADialog) {
  // The nearest values on both sides of the range 0 to 4, and the two ends of SInt16.
  for (const SInt16 kind : {SInt16(5), SInt16(-1), SInt16(32767), SInt16(-32768)}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(ProceedsWithoutDialog(kind));
    EXPECT_EQ(CWarningDialog::KeyOfKind(kind), nullptr);
    EXPECT_EQ(CWarningDialog::MessageCodeOfKind(kind), -1);
  }
  // Proceeding without a dialog must not even leave the section behind.
  EXPECT_FALSE(UPreference::SeekTag(P(kWarning), false)) << "nothing was stored";
}

TEST_F(WarningDialog, CancelRefusesAndStoresNothingWhateverTheBoxSays) {
  // Box 1 is the telling case: with OK it would stop the question, but Cancel has to discard it.
  for (const SInt32 box : {0, 1}) {
    SCOPED_TRACE(box);
    SModalResponse tick = WhileShown([](LWindow&) {});
    // The response sets the check box while the dialog is open; the Cancel queued after it ends
    // the dialog.
    tick.controls = {{CWarningDialog::kDontAskPaneID, box}};
    QueueModalResponse(tick);
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Ask(CWarningDialog::kind_Write));
  }
  EXPECT_FALSE(UPreference::SeekTag(P(kWarning), false));
}

// Only a stored 0 stops the question. A missing key, a 1 and a 2 all lead to the dialog.
TEST_F(WarningDialog, AMissingKeyOrOneOfAnotherValueStillAsks) {
  struct SCase {
    const char* what;
    std::optional<long> stored;
  };
  for (const SCase& c :
       {SCase{"section without the key", std::nullopt}, SCase{"stored 1", 1L}, SCase{"stored 2", 2L}}) {
    SCOPED_TRACE(c.what);
    UPreference::CleanUp();
    // A 0 under a neighbouring key makes the section exist and shows that one kind's answer is not
    // taken for another's.
    Store(kWarning, "Enable Write", 0);
    if (c.stored) Store(kWarning, "Enable TemporaryWrite", *c.stored);
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(Ask(CWarningDialog::kind_TemporaryWrite));
  }
}

TEST_F(WarningDialog, ReturnConfirmsAndEscapeRefusesThroughTheKeyboard) {
  struct SCase {
    const char* what;
    UInt8 charCode;
    UInt32 keyCode;
    bool proceeds;
  };
  for (const SCase& c :
       {SCase{"Return", kReturnCharCode, kVK_Return, true}, SCase{"Escape", kEscapeCharCode, kVK_Escape, false}}) {
    SCOPED_TRACE(c.what);
    // No button response is queued, so the key press alone has to end the dialog with the right
    // answer.
    QueueModalResponse(WhileShown([&](LWindow&) { PressKey(c.charCode, c.keyCode); }));
    EXPECT_EQ(Ask(CWarningDialog::kind_ImportSMF), c.proceeds);
  }
}

TEST_F(WarningDialog, AClickOnOKOrCancelEndsIt) {
  // Pane 10 is the OK button and pane 11 is Cancel, so only the click on 10 may proceed.
  for (const PaneIDT button : {PaneIDT(10), PaneIDT(11)}) {
    SCOPED_TRACE(button);
    QueueModalResponse(WhileShown([&](LWindow& dialog) { Click(PaneOf<LPane>(dialog, button)); }));
    EXPECT_EQ(Ask(CWarningDialog::kind_TemporaryRead), button == 10);
  }
}

TEST_F(WarningDialog, EveryQuestionFitsInBothLanguages) {
  for (const SKindCase& c : kKindCases) {
    SCOPED_TRACE(c.key);
    // The expected text is looked up while the dialog is shown, in the language of that moment;
    // the english column of the table would fit only one of the two runs.
    InBothLanguages(
        "WarningDialog" + std::to_string(c.kind), [&] { return Ask(c.kind); },
        [&](LWindow& dialog) { EXPECT_EQ(PaneOf<LStaticText>(dialog, 1).GetText(), TextCodeTable().ToText(c.code)); });
  }
}

}  // namespace
