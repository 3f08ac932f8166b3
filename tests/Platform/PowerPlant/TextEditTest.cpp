// Text views, edit fields and in-place edit fields: typing through the event queue, key filters and byte
// limits, the edit commands through the clipboard, input-method text, and the end of an in-place edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LEditText.h"
#include "Platform/PowerPlant/LInPlaceEditField.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LTextEditView.h"
#include "Platform/PowerPlant/UScrap.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"

using KZTest::P;
using KZTest::Text;

namespace {

// Stores each message and its parameter at the same index of the two vectors, so messages[0]
// belongs to params[0]. The parameters are kept as bare pointers and are only compared with the
// address of a broadcaster, never followed.
class CRecorder : public LListener {
 public:
  void ListenToMessage(MessageT message, void* ioParam) override {
    messages.push_back(message);
    params.push_back(ioParam);
  }
  std::vector<MessageT> messages;
  std::vector<void*> params;
};

// The test bundle is set up before the window is created from ID 6010. If pane 2 is not a text
// view, the ASSERT in SetUp keeps the test body from running, while TearDown still deletes the
// window.
class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KZTest::UseTestBundle();
    mWindow = LWindow::CreateWindow(6010, &mApp);
    mWindow->Show();
    mWindow->Select();
    mView = dynamic_cast<LTextEditView*>(mWindow->FindPaneByID(2));
    ASSERT_NE(mView, nullptr);
  }
  void TearDown() override {
    delete mWindow;
    // The main event queue is shared by all tests of the process, so events left over here would
    // otherwise reach the next test.
    FlushEventQueue(GetMainEventQueue());
  }

  // Gives back a finished field that is already the target, so keys pressed next go to it. The
  // caller deletes it, and does so before TearDown deletes the window named as its superview. A
  // maxChars of 0 sets no limit, as the "no filter" case below relies on.
  LEditText* MakeField(TEKeyFilterFunc filter, SInt16 maxChars, MessageT message = msg_Nothing) {
    SPaneInfo info;
    info.paneID = 9;
    info.width = 120;
    info.height = 22;
    info.left = 10;
    info.top = 190;
    info.superView = mWindow;
    auto* field = new LEditText(info, mWindow, P(""), 0, message, maxChars, LEditText::editAttr_Box, filter);
    field->FinishCreate();
    LCommander::SwitchTarget(field);
    return field;
  }

  // Handed to the window when it is created. It outlives the window because TearDown runs before
  // the members of the fixture are destroyed.
  KZTest::CTestCommander mApp;
  LWindow* mWindow = nullptr;
  LTextEditView* mView = nullptr;
};

TEST_F(TextEditTest, ATextViewTypesNewLinesAndCharacters) {
  EXPECT_EQ(mView->GetText(), "First line\rSecond line");
  EXPECT_TRUE(mView->IsEditable());
  LCommander::SwitchTarget(mView);
  mView->SetSelectionRange(5, 10);  // " line" of the first line
  // Return replaces the selected bytes 5 to 9 with a line end, giving "First\r\rSecond line". The
  // caret then stands between the two returns, which is where the '!' goes.
  KZTest::PressKey(kReturnCharCode, kVK_Return);
  KZTest::PressKey('!', kVK_ANSI_1, shiftKey);
  EXPECT_EQ(mView->GetText(), "First\r!\rSecond line");
  // The first backspace removes the '!', the second the return typed before it.
  KZTest::PressKey(kBackspaceCharCode, kVK_Delete);
  KZTest::PressKey(kBackspaceCharCode, kVK_Delete);
  EXPECT_EQ(mView->GetText(), "First\rSecond line");
  // A view that cannot be changed still moves its caret but takes no text.
  mView->SetEditable(false);
  KZTest::PressKey('x', kVK_ANSI_X);
  EXPECT_EQ(mView->GetText(), "First\rSecond line");
}

TEST_F(TextEditTest, EditCommandsGoThroughTheClipboard) {
  LCommander::SwitchTarget(mView);
  struct SStatus {
    CommandT command;
    bool enabled;
  };
  // Asks through the static LCommander call, so the answer depends on the current target. Only the
  // enabled flag is used; the mark and the name are there because the call needs them.
  const auto status = [&](CommandT command) {
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name = {};
    LCommander::GetCommandStatus(command, enabled, usesMark, mark, name);
    return enabled != 0;
  };
  // An empty selection leaves nothing to cut or copy, but there is still text to select.
  mView->SetSelectionRange(0, 0);
  EXPECT_FALSE(status(cmd_Cut));
  EXPECT_FALSE(status(cmd_Copy));
  EXPECT_TRUE(status(cmd_SelectAll));
  EXPECT_TRUE(LCommander::DoCommand(cmd_SelectAll));
  EXPECT_TRUE(status(cmd_Cut));
  EXPECT_TRUE(LCommander::DoCommand(cmd_Cut));
  EXPECT_EQ(mView->GetText(), "");
  std::string clip;
  ASSERT_TRUE(UScrap::GetData(kScrapFlavorTypeText, clip));
  EXPECT_EQ(clip, "First line\rSecond line");
  EXPECT_TRUE(status(cmd_Paste));
  EXPECT_TRUE(LCommander::DoCommand(cmd_Paste));
  // After the first paste the caret stands behind the new text with nothing selected, so the
  // second paste adds a copy instead of replacing the first.
  EXPECT_TRUE(LCommander::DoCommand(cmd_Paste));
  EXPECT_EQ(mView->GetText(), "First line\rSecond lineFirst line\rSecond line");
  // Read-only: copying still works, changing does not.
  mView->SetEditable(false);
  LCommander::SwitchTarget(mView);
  // Copy needs a selection, as checked at the start of the test. The clipboard still holds the
  // text that was cut, so Paste is disabled here by the view being read-only and not by a lack of
  // data.
  mView->SelectAll();
  EXPECT_TRUE(status(cmd_Copy));
  EXPECT_FALSE(status(cmd_Cut));
  EXPECT_FALSE(status(cmd_Paste));
}

// Types each string one byte at a time into a new field. A refused key is dropped without stopping
// the rest: "1a2-3" loses 'a' and '-' and becomes "123", while "Patch 1" stops growing at its
// fourth byte.
TEST_F(TextEditTest, KeyFiltersAndTheByteLimitDecideWhatGoesIn) {
  struct SCase {
    const char* what;
    TEKeyFilterFunc filter;
    SInt16 maxChars;
    std::string typed;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"integers refuse letters", &UKeyFilters::IntegerField, 10, "1a2-3", "123"},
      {"negative integers take a minus", &UKeyFilters::NegativeIntegerField, 10, "-12x", "-12"},
      {"alphanumerics refuse blanks", &UKeyFilters::AlphaNumericField, 10, "ab c1", "abc1"},
      {"printing characters up to the limit", &UKeyFilters::PrintingCharField, 4, "Patch 1", "Patc"},
      {"no filter", nullptr, 0, "A b", "A b"},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    LEditText* field = MakeField(test.filter, test.maxChars);
    for (const char ch : test.typed) {
      // The key code is 0 for each character, so the filters have to decide by the character code.
      KZTest::PressKey(UInt8(ch), 0);
    }
    EXPECT_EQ(field->GetText(), test.expected);
    delete field;
  }
}

TEST_F(TextEditTest, ReturnBroadcastsTheValueMessageOfAField) {
  CRecorder recorder;
  LEditText* field = MakeField(&UKeyFilters::NegativeIntegerField, 6, FourCC("vals"));
  field->AddListener(&recorder);
  // SetValue writes the number as text, "-250". The backspace then takes off the last digit, and
  // GetValue reads the remaining "-25" as a number.
  field->SetValue(-250);
  EXPECT_EQ(Text(P(field->GetText())), "-250");
  KZTest::PressKey(kBackspaceCharCode, kVK_Delete);
  EXPECT_EQ(field->GetValue(), -25);
  KZTest::PressKey(kReturnCharCode, kVK_Return);
  // Exactly one message at this point also shows that neither SetValue nor the backspace broadcast
  // anything.
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0], FourCC("vals"));
  EXPECT_EQ(recorder.params[0], static_cast<void*>(field));
  // The field goes first, while the recorder listening to it still exists.
  delete field;
}

// The limit counts bytes in the Japanese encoding, two for each of these kana. After 'A', four of
// the five bytes are left: three kana need six and are refused as a whole instead of being cut to
// two, while two kana need four and just fit.
TEST_F(TextEditTest, InputMethodTextGoesInWholeOrNotAtAll) {
  KZTest::StLocale japanese("ja_JP.UTF-8");
  LEditText* field = MakeField(&UKeyFilters::PrintingCharField, 5);
  KZTest::PressKey('A', kVK_ANSI_A, shiftKey);
  const std::u16string patch = u"パッチ";  // six bytes: more than the four left
  EventRef tooLong = CreateTextInputEvent(reinterpret_cast<const UniChar*>(patch.data()), UInt32(patch.size()));
  PostEventToQueue(GetMainEventQueue(), tooLong, kEventPriorityStandard);
  // The queue keeps its own reference to a posted event, so the test gives up its reference at
  // once.
  ReleaseEvent(tooLong);
  DispatchPendingEvents();
  EXPECT_EQ(GetControlTextUTF8(field->GetControlRef()), "A");
  const std::u16string pa = u"パッ";
  EventRef fits = CreateTextInputEvent(reinterpret_cast<const UniChar*>(pa.data()), UInt32(pa.size()));
  PostEventToQueue(GetMainEventQueue(), fits, kEventPriorityStandard);
  ReleaseEvent(fits);
  DispatchPendingEvents();
  EXPECT_EQ(GetControlTextUTF8(field->GetControlRef()), "Aパッ");
  // GetText holds 1 + 2 + 2 bytes. The same text in UTF-8, as read from the control above, takes
  // seven.
  EXPECT_EQ(field->GetText().size(), 5u);
  delete field;
}

class InPlaceEditTest : public TextEditTest {
 protected:
  // The listener is added before the editor becomes the target, so nothing from the edit itself is
  // missed. An editor whose edit ends is destroyed by the event loop; a test that leaves the edit
  // running deletes it.
  LInPlaceEditField* MakeEditor(SInt16 maxChars) {
    SPaneInfo info;
    info.paneID = 0;
    info.width = 60;
    info.height = 20;
    info.left = 20;
    info.top = 20;
    info.superView = mWindow;
    auto* editor = new LInPlaceEditField(info, P("Memo"), 0, maxChars, 0xA6, &UKeyFilters::PrintingCharField, mWindow);
    editor->SetValueMessage(FourCC("IECn"));
    editor->SetMaxWidth(200);
    editor->FinishCreate();
    editor->AddListener(&mRecorder);
    LCommander::SwitchTarget(editor);
    return editor;
  }
  CRecorder mRecorder;
};

TEST_F(InPlaceEditTest, TheEditEndsOnceAndTheFieldGoesAway) {
  struct SCase {
    const char* what;
    std::function<void(LInPlaceEditField*)> end;
  };
  // Keys arrive through the queue; the others end the edit from outside.
  const auto key = [](UInt8 charCode, UInt16 keyCode) {
    // Takes a single event from the queue and sends it by hand. DispatchPendingEvents would also
    // run the loop that destroys the editor, and the checks after the edit still need it. The
    // event is received before the edit ends, and the receiver has to release it.
    return [=](LInPlaceEditField*) {
      PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, 0);
      EventRef event = nullptr;
      ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &event);
      SendEventToEventTarget(event, GetEventDispatcherTarget());
      ReleaseEvent(event);
    };
  };
  const std::vector<SCase> cases = {
      {"Return", key(kReturnCharCode, kVK_Return)},
      {"Escape", key(kEscapeCharCode, kVK_Escape)},
      {"Tab", key(kTabCharCode, kVK_Tab)},
      {"losing the target", [this](LInPlaceEditField*) { LCommander::SwitchTarget(mWindow); }},
      {"StopEditing twice",
       [](LInPlaceEditField* editor) {
         editor->StopEditing();
         // The second call finds the edit already ended and must not send the value message again.
         editor->StopEditing();
       }},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    // This test does not read params, so only the messages start afresh for each case.
    mRecorder.messages.clear();
    LInPlaceEditField* editor = MakeEditor(32);
    EXPECT_TRUE(editor->IsTarget());
    test.end(editor);
    // Still there until the event loop runs: the calls that ended the edit may go on using it.
    EXPECT_EQ(mRecorder.messages, (std::vector<MessageT>{FourCC("IECn")}));
    EXPECT_TRUE(editor->IsStopping());
    EXPECT_FALSE(editor->IsTarget());
    EXPECT_FALSE(editor->IsVisible());
    DispatchPendingEvents();
    // The loop has destroyed the editor, which announced its end as the last message. The pointer
    // must not be used or deleted from here on.
    EXPECT_EQ(mRecorder.messages, (std::vector<MessageT>{FourCC("IECn"), msg_BroadcasterDied}));
  }
}

TEST_F(InPlaceEditTest, TheFieldGrowsWithItsTextUpToItsMaximumWidth) {
  LInPlaceEditField* editor = MakeEditor(255);
  SDimension16 size;
  editor->GetFrameSize(size);
  EXPECT_EQ(size.width, 60);
  // Sixty wide letters need far more than 200 pixels, so the width stops at the maximum set in
  // MakeEditor.
  for (int i = 0; i < 60; ++i) {
    KZTest::PressKey('W', kVK_ANSI_W, shiftKey);
  }
  editor->GetFrameSize(size);
  EXPECT_EQ(size.width, 200);
  // Both sides of the edge are checked: with a limit of 255, a count of 192 is too many and 191 is
  // not.
  EXPECT_TRUE(editor->TooManyCharacters(255 - 64 + 1));
  EXPECT_FALSE(editor->TooManyCharacters(255 - 64));
  editor->SelectAll();
  KZTest::PressKey(kBackspaceCharCode, kVK_Delete);
  editor->GetFrameSize(size);
  // Without text the field shrinks back to the width it was created with, and no further.
  EXPECT_EQ(size.width, 60);
  delete editor;
}

// An editor that takes its characters from the text-input events itself, as the program's table editor does.
class CTextInputEditor : public LInPlaceEditField {
 public:
  CTextInputEditor(const SPaneInfo& info, LCommander* super)
      : LInPlaceEditField(info, P(""), 0, 32, 0xA6, &UKeyFilters::PrintingCharField, super) {
    const EventTypeSpec spec{kEventClassTextInput, kEventTextInputUnicodeForKeyEvent};
    // The handler sits on the window's target and gets this object as its user data, so the pane
    // must already be in a window when the constructor runs. Carbon calls the handler installed
    // last on a target first.
    InstallEventHandler(GetWindowEventTarget(GetMacWindow()), &Handler, 1, &spec, this, &mHandler);
  }
  // The window outlives the editor, so a handler left on it would be called with a pointer to a
  // destroyed object.
  ~CTextInputEditor() override { RemoveEventHandler(mHandler); }
  int events = 0;

 private:
  static OSStatus Handler(EventHandlerCallRef, EventRef, void* userData) {
    ++static_cast<CTextInputEditor*>(userData)->events;
    // Returning noErr marks the event as handled and ends its way here. With eventNotHandledErr it
    // would go on to the next handler.
    return noErr;
  }
  EventHandlerRef mHandler = nullptr;
};

TEST_F(InPlaceEditTest, AnEditorWithItsOwnTextInputHandlerGetsTheTextFirst) {
  KZTest::StLocale japanese("ja_JP.UTF-8");
  SPaneInfo info;
  info.width = 80;
  info.height = 20;
  info.left = 20;
  info.top = 20;
  info.superView = mWindow;
  auto* editor = new CTextInputEditor(info, mWindow);
  editor->FinishCreate();
  LCommander::SwitchTarget(editor);
  const std::u16string pa = u"パ";
  EventRef text = CreateTextInputEvent(reinterpret_cast<const UniChar*>(pa.data()), UInt32(pa.size()));
  PostEventToQueue(GetMainEventQueue(), text, kEventPriorityStandard);
  ReleaseEvent(text);
  DispatchPendingEvents();
  // Counts events, not bytes or characters. The empty text below shows that the handled event did
  // not also reach the field's own input.
  EXPECT_EQ(editor->events, 1);
  EXPECT_EQ(editor->GetText(), "");
  delete editor;
}

}  // namespace
