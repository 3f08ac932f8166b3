// A dialog made from a view resource with one of each standard control, run by StDialogHandler: the data
// each control reads, its screenshot, clicks and keys through the event queue and answers from the modal
// script.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LDialogBox.h"
#include "Platform/PowerPlant/LEditText.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LProgressBar.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/PowerPlant/LRadioGroupView.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/PowerPlant/StDialogHandler.h"
#include "Platform/WindowLayer/Controls.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"
#include "tests/support/TestSupport.h"

using KZTest::P;
using KZTest::Text;

namespace {

// The view this resource ID names holds the panes the tests look up by number: 1 static text, 2
// edit field, 3 check box, 4 radio group with radios 41 and 42, 5 popup, 6 progress bar, 10
// default button and 11 cancel button.
constexpr ResIDT kEveryControl = 6000;

// Builds a fresh dialog for each test. mDialog is only borrowed from mHandler, so a test that
// replaces the handler must fetch the dialog again.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bundle and the class registrations must be in place before the handler is made, because
    // the handler builds its dialog from a resource in that bundle.
    KZTest::UseTestBundle();
    // The modal script is shared by all tests in the process, so a response left by an earlier one
    // could otherwise answer this dialog.
    ClearModalScript();
    mHandler = std::make_unique<StDialogHandler>(kEveryControl, &mApp);
    mDialog = mHandler->GetDialog();
    mDialog->Show();
    mDialog->Select();
    // With no sleep time a pass of DoDialog does not wait when the queue is empty, which keeps
    // repeated passes quick.
    mHandler->SetSleepTime(0);
  }
  void TearDown() override {
    // The handler goes before the queue is flushed, so events that a test posted but did not
    // handle are dropped here and do not reach the next test's dialog.
    mHandler.reset();
    ClearModalScript();
    FlushEventQueue(GetMainEventQueue());
  }

  // The cast gives null both for an unknown ID and for a pane of another type. The expectation
  // records which pane it was, and the throw then ends the test, since a reference cannot stand
  // for a missing pane and ASSERT cannot be used in a function that returns a value.
  template <class T>
  T& Pane(PaneIDT paneID) {
    auto* pane = dynamic_cast<T*>(mDialog->FindPaneByID(paneID));
    EXPECT_NE(pane, nullptr) << "pane " << paneID;
    if (pane == nullptr) {
      throw err_NilPointer;
    }
    return *pane;
  }

  // Runs the dialog until it reports a message other than `ignored` (each pass handles waiting events).
  MessageT RunUntilMessage(int passes = 20) {
    // The limit on passes makes a lost click end in msg_Nothing, which fails the caller's
    // comparison, instead of looping for ever.
    for (int i = 0; i < passes; ++i) {
      const MessageT message = mHandler->DoDialog();
      if (message != msg_Nothing) {
        return message;
      }
    }
    return msg_Nothing;
  }

  // Declared before the handler so that it is built first and destroyed last: the dialog has this
  // commander above it for its whole life.
  KZTest::CTestCommander mApp;
  std::unique_ptr<StDialogHandler> mHandler;
  LWindow* mDialog = nullptr;
};

TEST_F(DialogTest, EachControlReadsItsDataAfterItsBase) {
  // Checked with ASSERT first, because the reference cast on the next line would throw for a
  // window of another class.
  ASSERT_NE(dynamic_cast<LDialogBox*>(mDialog), nullptr);
  auto& box = dynamic_cast<LDialogBox&>(*mDialog);
  EXPECT_EQ(box.GetDefaultButtonID(), 10);
  EXPECT_EQ(box.GetCancelButtonID(), 11);
  // One buffer serves every descriptor below, so each text has to be compared before the next call
  // overwrites it.
  Str255 text;
  EXPECT_EQ(Text(Pane<LStaticText>(1).GetDescriptor(text)), "Device name: KZ-500");
  EXPECT_EQ(Pane<LStaticText>(1).GetTextTraitsID(), 6003);
  auto& edit = Pane<LEditText>(2);
  EXPECT_EQ(Text(edit.GetDescriptor(text)), "Clean Lead");
  EXPECT_EQ(edit.GetMaxChars(), 16);
  EXPECT_EQ(edit.GetAttributes(), 0xA6);
  EXPECT_EQ(edit.GetKeyFilter(), &UKeyFilters::PrintingCharField);
  auto& check = Pane<LCheckBox>(3);
  EXPECT_EQ(check.GetValue(), 1);
  EXPECT_EQ(check.GetValueMessage(), FourCC("chek"));
  EXPECT_EQ(Text(check.GetDescriptor(text)), "Do not ask again");
  EXPECT_EQ(Pane<LRadioGroupView>(4).GetCurrentRadioID(), 41);
  auto& popup = Pane<LPopupButton>(5);
  // Popup values count menu items from 1, so with a range of 1 to 3 the value 2 is the middle item
  // and item 3 is the last.
  EXPECT_EQ(popup.GetValue(), 2);
  EXPECT_EQ(popup.GetMinValue(), 1);
  EXPECT_EQ(popup.GetMaxValue(), 3);
  EXPECT_EQ(popup.GetLabelWidth(), 70);
  EXPECT_EQ(Text(popup.GetMenuItemText(3, text)), "Blue");
  EXPECT_EQ(Pane<LProgressBar>(6).GetValue(), 40);
  EXPECT_FALSE(Pane<LProgressBar>(6).IsIndeterminate());
  EXPECT_TRUE(Pane<LPushButton>(10).IsDefaultButton());
  EXPECT_FALSE(Pane<LPushButton>(11).IsDefaultButton());
  EXPECT_EQ(Pane<LPushButton>(11).GetValueMessage(), msg_Cancel);
  // Every control stands on a widget at its frame.
  HIViewRef control = Pane<LPushButton>(10).GetControlRef();
  ASSERT_NE(control, nullptr);
  Rect bounds;
  Rect frame;
  // The bounds come from the toolbox's widget and the frame from the pane's own arithmetic, so
  // equality shows that the two agree on where the button is.
  GetControlBounds(control, &bounds);
  Pane<LPushButton>(10).CalcPortFrameRect(frame);
  EXPECT_EQ(bounds, frame);
  EXPECT_TRUE(IsControlVisible(control));
}

TEST_F(DialogTest, TheDialogRendersWithItsControls) {
  const std::string path = KZTest::OutputPath("DialogEveryControl.png");
  ASSERT_EQ(RenderWindowToPNG(mDialog->GetMacWindow(), path), noErr);
  // The size is a rough check that an image with some content was written; no pixels are compared.
  EXPECT_GT(KZTest::ReadBytes(path).size(), 1000u);
}

TEST_F(DialogTest, TheJapaneseDialogRendersItsTexts) {
  // The fixture has already built the English dialog. It is dropped before the localization
  // changes, and a new handler then reads the Japanese resource.
  mHandler.reset();
  KZTest::UseTestBundle("Japanese");
  KZTest::StLocale japanese("ja_JP.UTF-8");
  mHandler = std::make_unique<StDialogHandler>(kEveryControl, &mApp);
  mDialog = mHandler->GetDialog();
  mDialog->Show();
  mDialog->Select();
  Str255 text;
  // The descriptor holds the text in the bytes of the Japanese encoding, 18 for 9 characters,
  // while the widget checked next returns the same text as UTF-8. Together they cover both sides
  // of the conversion.
  EXPECT_EQ(Text(Pane<LCheckBox>(3).GetDescriptor(text)),
            "\x8E\x9F\x89\xF1\x82\xA9\x82\xE7\x8A\x6D\x94\x46\x82\xB5\x82\xC8\x82\xA2");
  EXPECT_EQ(GetControlTextUTF8(Pane<LCheckBox>(3).GetControlRef()), "次回から確認しない");
  const std::string path = KZTest::OutputPath("DialogEveryControlJapanese.png");
  ASSERT_EQ(RenderWindowToPNG(mDialog->GetMacWindow(), path), noErr);
  // The dialog goes while its own localization is still set, and only then does the bundle return
  // to English. TearDown's reset then finds an empty handler, and mDialog must not be used after
  // this point.
  mHandler.reset();
  KZTest::UseTestBundle();
}

TEST_F(DialogTest, TheScriptAnswersTheLoopWithOKOrCancel) {
  struct SCase {
    const char* what;
    SModalResponse response;
    MessageT expected;
  };
  // The last row queues a response meant for an alert while a dialog loop runs. It is still used
  // up, and the dialog ends as if cancelled.
  const std::vector<SCase> cases = {
      {"OK", ModalButton(EModalLoop::Dialog, msg_OK), msg_OK},
      {"Cancel", ModalButton(EModalLoop::Dialog, msg_Cancel), msg_Cancel},
      {"cancelled", ModalCancel(EModalLoop::Dialog), msg_Cancel},
      {"a response for another loop", ModalButton(EModalLoop::Alert, 1), msg_Cancel},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    // All cases share one dialog, so the message is cleared to keep the previous answer from
    // counting as this one's.
    mHandler->SetMessage(msg_Nothing);
    QueueModalResponse(test.response);
    MessageT message = msg_Nothing;
    // Passes that report anything other than OK or Cancel are ignored, so only the message that
    // ends the dialog is compared.
    do {
      message = mHandler->DoDialog();
    } while (message != msg_OK && message != msg_Cancel);
    EXPECT_EQ(message, test.expected);
    EXPECT_TRUE(IsModalScriptEmpty());
    EXPECT_EQ(GetModalHistory().back().description, "Every Control");
  }
}

TEST_F(DialogTest, ScriptedControlsBroadcastAsClicksWould) {
  // The check box goes off, the popup picks Blue; then OK.
  SModalResponse change;
  change.kind = EModalLoop::Dialog;
  // Each pair is a pane ID and the value to give it: pane 3 goes to 0 and pane 5 to 3.
  change.controls = {{3, 0}, {5, 3}};
  bool sawDialog = false;
  // The callback captures a local by reference, so the response has to be consumed before this
  // test returns.
  change.whileShown = [&](OpaqueWindowPtr* window) { sawDialog = window == mDialog->GetMacWindow(); };
  QueueModalResponse(change);
  QueueModalResponse(ModalButton(EModalLoop::Dialog, msg_OK));
  // One response changes two controls but the call returns one message, that of the popup, which
  // comes second in the list. The queued OK is left for the next call.
  EXPECT_EQ(mHandler->DoDialog(), FourCC("colr"));
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(Pane<LCheckBox>(3).GetValue(), 0);
  EXPECT_EQ(Pane<LPopupButton>(5).GetValue(), 3);
  EXPECT_EQ(mHandler->DoDialog(), msg_OK);
  // A push button named in the controls is clicked.
  SModalResponse press;
  press.kind = EModalLoop::Dialog;
  press.controls = {{11, 1}};
  QueueModalResponse(press);
  EXPECT_EQ(mHandler->DoDialog(), msg_Cancel);
}

TEST_F(DialogTest, ClicksThroughTheQueueReachTheControls) {
  // Points are written v first, so this is 10 down and 8 right of the check box's corner. ClickAt
  // dispatches the events itself, outside DoDialog, which is why the result is read with
  // GetMessage.
  KZTest::ClickAt(KZTest::GlobalPointIn(Pane<LCheckBox>(3), Point{10, 8}));
  EXPECT_EQ(Pane<LCheckBox>(3).GetValue(), 0);
  EXPECT_EQ(mHandler->GetMessage(), FourCC("chek"));

  KZTest::ClickAt(KZTest::GlobalPointIn(Pane<LRadioButton>(42), Point{10, 8}));
  // Radio 41 was on at the start. The group must record 42 and also switch 41 off, so both sides
  // are checked.
  EXPECT_EQ(Pane<LRadioGroupView>(4).GetCurrentRadioID(), 42);
  EXPECT_EQ(Pane<LRadioButton>(41).GetValue(), 0);
  EXPECT_EQ(mHandler->GetMessage(), FourCC("rad2"));
  // A click on the radio that is on changes nothing.
  mHandler->SetMessage(msg_Nothing);
  KZTest::ClickAt(KZTest::GlobalPointIn(Pane<LRadioButton>(42), Point{10, 8}));
  EXPECT_EQ(mHandler->GetMessage(), msg_Nothing);

  // The popup's menu is a modal loop of its own: the script picks Red.
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 1));
  // The label takes the first 70 units of the popup's width, so an offset of 120 lands 50 units
  // into the button part. The response is queued before the click because the menu's loop runs
  // inside ClickAt.
  KZTest::ClickAt(KZTest::GlobalPointIn(Pane<LPopupButton>(5), Point{10, 120}));
  EXPECT_EQ(Pane<LPopupButton>(5).GetValue(), 1);
  EXPECT_EQ(mHandler->GetMessage(), FourCC("colr"));

  // The progress bar and the static text take no clicks; OK ends the dialog.
  mHandler->SetMessage(msg_Nothing);
  KZTest::Click(Pane<LProgressBar>(6));
  KZTest::Click(Pane<LStaticText>(1));
  EXPECT_EQ(mHandler->GetMessage(), msg_Nothing);
  // These events are posted without being dispatched, so that DoDialog itself finds them and
  // returns the message.
  PostMouseEvent(kEventMouseDown, KZTest::GlobalPointIn(Pane<LPushButton>(10)), 0);
  PostMouseEvent(kEventMouseUp, KZTest::GlobalPointIn(Pane<LPushButton>(10)), 0);
  EXPECT_EQ(RunUntilMessage(), msg_OK);
}

TEST_F(DialogTest, AClickReleasedOutsideAButtonSendsNothing) {
  // All three events are queued before any is dispatched, because tracking the press reads the
  // drag and the release from the queue. The release falls on the static text, so the button must
  // not send OK.
  PostMouseEvent(kEventMouseDown, KZTest::GlobalPointIn(Pane<LPushButton>(10)), 0);
  PostMouseEvent(kEventMouseDragged, KZTest::GlobalPointIn(Pane<LStaticText>(1)), 0);
  PostMouseEvent(kEventMouseUp, KZTest::GlobalPointIn(Pane<LStaticText>(1)), 0);
  DispatchPendingEvents();
  EXPECT_EQ(mHandler->GetMessage(), msg_Nothing);
}

TEST_F(DialogTest, ReturnAndEscapePressTheDefaultAndCancelButtons) {
  struct SCase {
    const char* what;
    UInt8 charCode;
    UInt16 keyCode;
    UInt32 modifiers;
    bool editFieldIsTarget;
    MessageT expected;
  };
  const std::vector<SCase> cases = {
      {"Return", kReturnCharCode, kVK_Return, 0, false, msg_OK},
      {"Enter", kEnterCharCode, kVK_ANSI_KeypadEnter, 0, false, msg_OK},
      {"Escape", kEscapeCharCode, kVK_Escape, 0, false, msg_Cancel},
      {"Command-period", '.', kVK_ANSI_Period, cmdKey, false, msg_Cancel},
      {"Return from an edit field without a message", kReturnCharCode, kVK_Return, 0, true, msg_OK},
      {"Disabled default button", kReturnCharCode, kVK_Return, 0, false, msg_Nothing},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    mHandler->SetMessage(msg_Nothing);
    // The target is the commander that gets a key first, so this decides whether the edit field
    // sees it before the dialog. The casts give both branches of the conditional one type.
    LCommander::SwitchTarget(test.editFieldIsTarget ? static_cast<LCommander*>(&Pane<LEditText>(2))
                                                    : static_cast<LCommander*>(dynamic_cast<LDialogBox*>(mDialog)));
    // An expected msg_Nothing doubles as the sign to disable the default button, as in the last
    // row. The button is enabled again after every case.
    if (test.expected == msg_Nothing) {
      Pane<LPushButton>(10).Disable();
    }
    KZTest::PressKey(test.charCode, test.keyCode, test.modifiers);
    EXPECT_EQ(mHandler->GetMessage(), test.expected);
    Pane<LPushButton>(10).Enable();
  }
}

TEST_F(DialogTest, AnEditFieldTakesTheKeysItsFilterAllows) {
  auto& edit = Pane<LEditText>(2);
  LCommander::SwitchTarget(&edit);
  EXPECT_TRUE(edit.IsTarget());
  HIViewRef focus = nullptr;
  GetKeyboardFocus(mDialog->GetMacWindow(), &focus);
  // Being the target and holding the toolbox's keyboard focus are separate states, and switching
  // the target must move both.
  EXPECT_EQ(focus, edit.GetControlRef());
  // With everything selected the first key replaces "Clean Lead", so the two keys leave just "Ch".
  edit.SelectAll();
  KZTest::PressKey('C', kVK_ANSI_C, shiftKey);
  KZTest::PressKey('h', kVK_ANSI_H);
  Str255 text;
  EXPECT_EQ(Text(edit.GetDescriptor(text)), "Ch");
  // At most 16 bytes: the seventeenth is refused.
  for (int i = 0; i < 20; ++i) {
    // The field already holds 2 characters, so 14 of the 20 keys fit and the other 6 are refused.
    KZTest::PressKey('x', kVK_ANSI_X);
  }
  EXPECT_EQ(Text(edit.GetDescriptor(text)).size(), 16u);
  // A full field must still accept editing keys: one backspace takes it from 16 to 15.
  KZTest::PressKey(kBackspaceCharCode, kVK_Delete);
  EXPECT_EQ(Text(edit.GetDescriptor(text)).size(), 15u);
  // A click on the field makes it the target.
  LCommander::SwitchTarget(dynamic_cast<LDialogBox*>(mDialog));
  // The target was moved to the dialog first, otherwise the check after the click would pass
  // without it.
  KZTest::Click(edit);
  EXPECT_TRUE(edit.IsTarget());
}

// The program's own progress dialog with Cancel, from the bundle of the build tree: the class library reads
// the classes as the program's resources hold them.
TEST(ProgressDialogTest, TheProgramsProgressDialogRunsUnderTheHandler) {
  SetMainBundlePath("");
  SetBundleLocalization("English");
  URegistrar::RegisterStandardClasses();
  UControlRegistry::RegisterClasses();
  // Looked up before any dialog is made, so a build tree without compiled resources skips the test
  // instead of failing it.
  Handle resource = GetResource(FourCC("PPob"), 10001);
  if (resource == nullptr) {
    GTEST_SKIP() << "the bundle of the build tree holds no compiled resources (build bundle_resources)";
  }
  ClearModalScript();
  // Lives outside the inner block so that it outlasts the handler and the dialog below it.
  KZTest::CTestCommander app;
  {
    StDialogHandler handler(10001, &app);
    LWindow* dialog = handler.GetDialog();
    auto* bar = dynamic_cast<LProgressBar*>(dialog->FindPaneByID(1));
    auto* caption = dynamic_cast<LStaticText*>(dialog->FindPaneByID(2));
    auto* cancel = dynamic_cast<LPushButton*>(dialog->FindPaneByID(3));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetValueMessage(), msg_Cancel);
    // The maximum is raised first so that 120 lies within the range; the picture then shows a bar
    // at 120 of 200, or 60 percent.
    bar->SetMaxValue(200);
    bar->SetValue(120);
    caption->SetDescriptor(P("User Patch U31-1"));
    dialog->Show();
    dialog->Select();
    handler.SetSleepTime(0);
    ASSERT_EQ(RenderWindowToPNG(dialog->GetMacWindow(), KZTest::OutputPath("DialogProgress.png")), noErr);
    // PressKey dispatches the key at once and no DoDialog call runs, so the message is read from
    // the handler.
    KZTest::PressKey(kEscapeCharCode, kVK_Escape);
    EXPECT_EQ(handler.GetMessage(), msg_Cancel);
  }
  SetMainBundlePath("");
}

}  // namespace
