// The Control Manager of window controls: values and ranges, tracking clicks through the event queue,
// popup menus answered by the modal script, text editing by keys, focus and disposal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/WindowLayer/Controls.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"

using KZTest::P;

namespace {

class ControlManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script is shared by the whole program, so answers left by another test would otherwise
    // be taken by the first menu run here.
    ClearModalScript();
    // A Rect is top, left, bottom, right: this content is 240 high and 400 wide.
    const Rect bounds{100, 100, 340, 500};
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &mWindow), noErr);
    ShowWindow(mWindow);
    SelectWindow(mWindow);
  }
  void TearDown() override {
    DisposeWindow(mWindow);
    ClearModalScript();
    // The main queue outlives the window, so mouse events nobody took must not reach the next
    // test.
    FlushEventQueue(GetMainEventQueue());
  }

  // A global point of the window's content.
  Point Global(SInt16 h, SInt16 v) const {
    Rect content;
    GetWindowBounds(mWindow, kWindowContentRgn, &content);
    // A Point holds v first, while the parameters come h first. With the content's corner at 100,
    // 100, Global(60, 30) is v 130, h 160.
    return Point{SInt16(content.top + v), SInt16(content.left + h)};
  }
  // Queues the rest of a click that went down at the first point: drags to the others, the release at the last.
  void QueueRelease(const std::vector<Point>& localPoints) {
    // The list must not be empty, since its last point is taken as the release. Writing i + 1 <
    // size avoids an unsigned size - 1. The press is not queued; TrackControl gets it as an
    // argument.
    for (std::size_t i = 0; i + 1 < localPoints.size(); ++i) {
      PostMouseEvent(kEventMouseDragged, Global(localPoints[i].h, localPoints[i].v), 0);
    }
    PostMouseEvent(kEventMouseUp, Global(localPoints.back().h, localPoints.back().v), 0);
  }

  WindowRef mWindow = nullptr;
};

// One call of the value-changed procedure: the part it named and the value the control had at that
// moment.
struct SChange {
  ControlPartCode part = 0;
  SInt32 value = 0;
};

// The user data is the test's own vector, which has to live as long as the control can call. The
// value is read back from the control, so an entry also shows that the new value was set before
// the call.
void RecordChange(HIViewRef control, ControlPartCode part, void* userData) {
  static_cast<std::vector<SChange>*>(userData)->push_back({part, GetControl32BitValue(control)});
}

// An action procedure gets no user data, hence a static list. It keeps its entries between tests,
// so it is cleared before use.
std::vector<ControlPartCode>& ActionParts() {
  static std::vector<ControlPartCode> parts;
  return parts;
}

void RecordAction(HIViewRef control, ControlPartCode part) {
  ActionParts().push_back(part);
  // Tracking an arrow does not move the value by itself; that is left to the action procedure, as
  // in a real program. Each call for the down arrow adds 1.
  if (part == kControlDownButtonPart) {
    SetControl32BitValue(control, GetControl32BitValue(control) + 1);
  }
}

TEST_F(ControlManagerTest, ValuesStayWithinTheirKindsRanges) {
  // The range and value to set, followed by what the control should hold after all three calls.
  struct SCase {
    const char* what;
    std::function<HIViewRef(WindowRef)> make;
    SInt32 minimum, maximum, value;
    SInt32 expectMinimum, expectMaximum, expectValue;
  };
  const Rect box{10, 10, 30, 200};
  const std::vector<SCase> cases = {
      {"progress above its maximum",
       [&](WindowRef w) {
         HIViewRef c = nullptr;
         CreateProgressBarControl(w, &box, 0, 0, 100, false, &c);
         return c;
       },
       0, 100, 250, 0, 100, 100},
      {"progress below its minimum",
       [&](WindowRef w) {
         HIViewRef c = nullptr;
         CreateProgressBarControl(w, &box, 0, 0, 100, false, &c);
         return c;
       },
       10, 20, 3, 10, 20, 10},
      {"a maximum below the minimum pulls the minimum",
       [&](WindowRef w) {
         HIViewRef c = nullptr;
         // Setting the maximum to 5 below the minimum 50 pulls the minimum down to 5. The range is
         // then 5 to 5, so the value 55 also ends at 5.
         CreateScrollBarControl(w, &box, 0, 50, 60, 10, nullptr, &c);
         return c;
       },
       50, 5, 55, 5, 5, 5},
      {"a check box may be mixed",
       [&](WindowRef w) {
         HIViewRef c = nullptr;
         // The case raises the maximum to 2, the value that stands for mixed.
         CreateCheckBoxControl(w, &box, P("Mixed"), 0, &c);
         return c;
       },
       0, 2, 2, 0, 2, 2},
      {"a radio button is off or on",
       [&](WindowRef w) {
         HIViewRef c = nullptr;
         CreateRadioButtonControl(w, &box, P("Radio"), 0, &c);
         return c;
       },
       0, 1, 7, 0, 1, 1},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    HIViewRef control = test.make(mWindow);
    // The makers ignore the error code, so a failure shows up here as null.
    ASSERT_NE(control, nullptr);
    // The order matters: each bound may pull the other along, and the value comes last so that it
    // is fitted into the final range.
    SetControl32BitMinimum(control, test.minimum);
    SetControl32BitMaximum(control, test.maximum);
    SetControl32BitValue(control, test.value);
    EXPECT_EQ(GetControl32BitMinimum(control), test.expectMinimum);
    EXPECT_EQ(GetControl32BitMaximum(control), test.expectMaximum);
    EXPECT_EQ(GetControl32BitValue(control), test.expectValue);
    DisposeControl(control);
  }
}

TEST_F(ControlManagerTest, ProgramChangesDoNotCallTheValueChangedProcedure) {
  const Rect box{10, 10, 30, 200};
  HIViewRef popup = nullptr;
  MenuRef menu = NewMenu(300, P("Sizes"));
  // Semicolons separate items, so the menu gets three, and the popup's maximum is 3.
  AppendMenu(menu, P("9;10;12"));
  ASSERT_EQ(CreatePopupButtonControl(mWindow, &box, P(""), menu, 0, &popup), noErr);
  std::vector<SChange> changes;
  // The procedure is for changes made by the user. Setting the value or the title from the program
  // must leave the list empty.
  SetControlValueChangedProc(popup, &RecordChange, &changes);
  SetControl32BitValue(popup, 3);
  SetControlTitle(popup, P("Size"));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(GetControl32BitValue(popup), 3);
  EXPECT_EQ(GetControl32BitMaximum(popup), 3);
  // The control goes before the menu it was made with.
  DisposeControl(popup);
  DisposeMenu(menu);
}

TEST_F(ControlManagerTest, APushButtonAnswersThePartReleasedIn) {
  // Covers v 20 to 42 and h 20 to 108. Points are v first, so 30, 60 lies inside and 200, 300
  // outside.
  const Rect box{20, 20, 42, 108};
  HIViewRef button = nullptr;
  ASSERT_EQ(CreatePushButtonControl(mWindow, &box, P("OK"), &button), noErr);
  struct SCase {
    const char* what;
    std::function<void()> prepare;
    std::vector<Point> release;  // local points after the start (drags, then the release)
    ControlPartCode expected;
  };
  // The cases share one button and build on each other. Each prepare first takes back the state
  // set by the case before, so they can't be reordered freely.
  const std::vector<SCase> cases = {
      {"released inside", [] {}, {Point{30, 60}}, kControlButtonPart},
      {"released outside", [] {}, {Point{200, 300}}, kControlNoPart},
      {"dragged out and back in", [] {}, {Point{200, 300}, Point{30, 50}}, kControlButtonPart},
      {"disabled", [&] { DisableControl(button); }, {Point{30, 60}}, kControlNoPart},
      {"inactive",
       [&] {
         EnableControl(button);
         DeactivateControl(button);
       },
       {Point{30, 60}},
       kControlNoPart},
      {"hidden",
       [&] {
         ActivateControl(button);
         HideControl(button);
       },
       {Point{30, 60}},
       kControlNoPart},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    test.prepare();
    // Queued beforehand because TrackControl runs its own loop and returns only once it has an
    // answer.
    QueueRelease(test.release);
    EXPECT_EQ(TrackControl(button, Point{30, 60}, nullptr), test.expected);
    // A button that refuses the click may leave the release in the queue, where the next case
    // would read it.
    FlushEventQueue(GetMainEventQueue());
    // Tracking must not leave the button pressed. A disabled button still counts as active, so
    // only the deactivated one shows the inactive part.
    EXPECT_EQ(GetControlHilite(button), IsControlActive(button) ? kControlNoPart : kControlInactivePart);
  }
  DisposeControl(button);
}

TEST_F(ControlManagerTest, CheckBoxesLeaveTheirValueToTheProgram) {
  const Rect box{20, 20, 40, 200};
  HIViewRef box1 = nullptr;
  ASSERT_EQ(CreateCheckBoxControl(mWindow, &box, P("Show all"), 0, &box1), noErr);
  QueueRelease({Point{30, 40}});
  // The answer names the part clicked, but the value stays 0: switching it is up to the caller.
  EXPECT_EQ(TrackControl(box1, Point{30, 40}, nullptr), kControlCheckBoxPart);
  EXPECT_EQ(GetControl32BitValue(box1), 0);
  DisposeControl(box1);
}

TEST_F(ControlManagerTest, ScrollBarArrowsStepThroughTheActionProcedure) {
  const Rect box{10, 300, 210, 316};  // vertical: higher than wide
  HIViewRef bar = nullptr;
  // The action procedure is given when the bar is made, so TrackControl is called below with null
  // and still uses it.
  ASSERT_EQ(CreateScrollBarControl(mWindow, &box, 0, 0, 50, 10, &RecordAction, &bar), noErr);
  ActionParts().clear();
  // Near the bottom end lies the down arrow; held over two steps it steps three times (press and two).
  const Point arrow{205, 308};
  // Two drags and a release at the same spot: the press steps once, each drag once more and the
  // release not at all, so the value goes from 0 to 3.
  QueueRelease({arrow, arrow, arrow});
  EXPECT_EQ(TrackControl(bar, arrow, nullptr), kControlDownButtonPart);
  EXPECT_EQ(ActionParts(),
            (std::vector<ControlPartCode>{kControlDownButtonPart, kControlDownButtonPart, kControlDownButtonPart}));
  EXPECT_EQ(GetControl32BitValue(bar), 3);
  // Below the thumb (which sits near the top) is the page-down part.
  ActionParts().clear();
  // The value is 3 of 50, so the thumb is still near the top and v 150, between it and the down
  // arrow, is a page part.
  const Point page{150, 308};
  EXPECT_EQ(TestControl(bar, page), kControlPageDownPart);
  DisposeControl(bar);
}

TEST_F(ControlManagerTest, DraggingTheThumbSetsTheValueAndTellsTheProgram) {
  const Rect box{10, 300, 210, 316};
  HIViewRef bar = nullptr;
  ASSERT_EQ(CreateScrollBarControl(mWindow, &box, 0, 0, 100, 20, nullptr, &bar), noErr);
  std::vector<SChange> changes;
  SetControlValueChangedProc(bar, &RecordChange, &changes);
  Point thumb{0, 308};
  // Looks for the first pixel of the thumb, so that the test does not depend on the size of the
  // arrows or of the thumb. The search starts at 10, so a v still at 0 means it was not found.
  for (SInt16 v = 10; v < 210; ++v) {
    if (TestControl(bar, Point{v, 308}) == kControlIndicatorPart) {
      thumb.v = v;
      break;
    }
  }
  ASSERT_NE(thumb.v, 0);
  // The first drag moves the thumb 40 down. The release is at least 410 from the top, well past
  // the bar's end at 210, so the value has to stop at its maximum.
  QueueRelease({Point{SInt16(thumb.v + 40), 308}, Point{SInt16(thumb.v + 400), 308}});
  EXPECT_EQ(TrackControl(bar, thumb, nullptr), kControlIndicatorPart);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().part, kControlIndicatorPart);
  EXPECT_EQ(GetControl32BitValue(bar), 100);  // dragged past the end: the maximum
  DisposeControl(bar);
}

TEST_F(ControlManagerTest, APopupRunsItsMenuAndTakesTheItemChosen) {
  const Rect box{20, 20, 42, 220};
  MenuRef menu = NewMenu(301, P("Device ID"));
  AppendMenu(menu, P("1;2;17"));
  HIViewRef popup = nullptr;
  ASSERT_EQ(CreatePopupButtonControl(mWindow, &box, P("ID:"), menu, 40, &popup), noErr);
  std::vector<SChange> changes;
  SetControlValueChangedProc(popup, &RecordChange, &changes);

  // The popup runs its menu inside TrackControl, so the answer has to be waiting in the script.
  // Choosing item 3 sets the value to 3 and calls the procedure once.
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 3));
  EXPECT_EQ(TrackControl(popup, Point{30, 100}, nullptr), kControlMenuPart);
  EXPECT_EQ(GetControl32BitValue(popup), 3);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].part, kControlMenuPart);
  EXPECT_EQ(changes[0].value, 3);

  // Cancelling gives no part, keeps the value and makes no call, so the count of changes stays at
  // 1.
  QueueModalResponse(ModalCancel(EModalLoop::Dialog));
  EXPECT_EQ(TrackControl(popup, Point{30, 100}, nullptr), kControlNoPart);
  EXPECT_EQ(GetControl32BitValue(popup), 3);
  EXPECT_EQ(changes.size(), 1u);

  // Items removed by the program: the range and the value follow when the control is told.
  DeleteMenuItem(menu, 3);
  UpdateControlPopupMenu(popup);
  EXPECT_EQ(GetControl32BitMaximum(popup), 2);
  EXPECT_EQ(GetControl32BitValue(popup), 2);
  // The control still refers to the menu, so the menu is disposed of second.
  DisposeControl(popup);
  DisposeMenu(menu);
}

TEST_F(ControlManagerTest, KeysEditTheTextOfAnEditText) {
  const Rect box{20, 20, 42, 220};
  HIViewRef edit = nullptr;
  ASSERT_EQ(CreateEditTextControl(mWindow, &box, P(""), false, &edit), noErr);
  std::vector<SChange> changes;
  SetControlValueChangedProc(edit, &RecordChange, &changes);
  struct SKey {
    UInt8 charCode;
    UInt16 keyCode;
    UInt32 modifiers;
  };
  // Sends the keys straight to the control, without the focus. SKey has the character first, while
  // HandleControlKey takes the key code first.
  const auto type = [&](const std::vector<SKey>& keys) {
    for (const SKey& key : keys) {
      HandleControlKey(edit, SInt16(key.keyCode), key.charCode, EventModifiers(key.modifiers));
    }
  };
  type({{'a', kVK_ANSI_A, 0}, {'b', kVK_ANSI_B, 0}, {'c', kVK_ANSI_C, 0}});
  EXPECT_EQ(GetControlText(edit), "abc");
  // From the end of "abc" the left arrow puts the caret before the c, so Backspace takes the b and
  // leaves the caret after the a.
  type({{kLeftArrowCharCode, kVK_LeftArrow, 0}, {kBackspaceCharCode, kVK_Delete, 0}});
  EXPECT_EQ(GetControlText(edit), "ac");
  // Home goes to the start, Shift with the right arrow selects the a, and typing X replaces the
  // selection. The caret ends between X and c.
  type({{kHomeCharCode, kVK_Home, 0}, {kRightArrowCharCode, kVK_RightArrow, shiftKey}, {'X', kVK_ANSI_X, shiftKey}});
  EXPECT_EQ(GetControlText(edit), "Xc");
  // Forward delete takes the character after the caret, the c.
  type({{kDeleteCharCode, kVK_ForwardDelete, 0}});
  EXPECT_EQ(GetControlText(edit), "X");
  // Command-A selects the text and types nothing, so the selection runs from 0 to 1 over the
  // single X.
  type({{'a', kVK_ANSI_A, cmdKey}});
  SInt32 start = -1;
  SInt32 end = -1;
  GetControlEditTextSelection(edit, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
  // Keys that are not for the field are left to the caller; the text-changed calls came with each edit.
  EXPECT_EQ(HandleControlKey(edit, kVK_Return, kReturnCharCode, 0), kControlNoPart);
  EXPECT_EQ(HandleControlKey(edit, kVK_Tab, kTabCharCode, 0), kControlNoPart);
  // The six are a, b, c, the Backspace, the X and the forward delete. The arrows, Home, Command-A,
  // Return and Tab change no text and make no call.
  EXPECT_EQ(changes.size(), 6u);
  DisposeControl(edit);
}

TEST_F(ControlManagerTest, TheByteLimitNeverSplitsADoubleByteCharacter) {
  // The test needs a Japanese locale: in a single-byte encoding 0x83 would be a character of its
  // own and would not wait for a second byte.
  KZTest::StLocale japanese("ja_JP.UTF-8");
  const Rect box{20, 20, 42, 220};
  HIViewRef edit = nullptr;
  ASSERT_EQ(CreateEditTextControl(mWindow, &box, P("abc"), false, &edit), noErr);
  // The limit counts bytes: "abc" leaves room for exactly one double-byte character.
  SetControlEditTextMaxLength(edit, 5);
  // "ア" in Shift-JIS is 83 41: two bytes arrive as two keys.
  HandleControlKey(edit, 0, 0x83, 0);
  EXPECT_EQ(GetControlText(edit), "abc");  // the lead byte waits for its trail byte
  HandleControlKey(edit, 0, 0x41, 0);
  EXPECT_EQ(GetControlText(edit), "abc\x83\x41");
  HandleControlKey(edit, 0, 0x83, 0);
  HandleControlKey(edit, 0, 0x41, 0);
  EXPECT_EQ(GetControlText(edit), "abc\x83\x41");  // two more bytes would pass 5: nothing goes in
  HandleControlKey(edit, kVK_Delete, kBackspaceCharCode, 0);
  EXPECT_EQ(GetControlText(edit), "abc");   // Backspace takes the whole character
  const UniChar kana[] = {0x30A2, 0x30A4};  // アイ: four bytes, of which two fit
  // The count is in UniChars, not bytes. The text is at 3 bytes again, so the first character
  // makes 5 and fits, while the second would make 7.
  HandleControlTextInput(edit, kana, 2);
  EXPECT_EQ(GetControlTextUTF8(edit), "abcア");
  DisposeControl(edit);
}

TEST_F(ControlManagerTest, OnlyTextControlsTakeTheFocusAndOneAtATime) {
  const Rect top{20, 20, 42, 220};
  const Rect bottom{50, 20, 72, 220};
  HIViewRef first = nullptr;
  HIViewRef second = nullptr;
  HIViewRef button = nullptr;
  CreateEditTextControl(mWindow, &top, P("one"), false, &first);
  CreateEditTextControl(mWindow, &bottom, P("two"), false, &second);
  // Lies over the second field, which does no harm here: the focus is set by control and not by
  // position.
  CreatePushButtonControl(mWindow, &bottom, P("Push"), &button);
  HIViewRef focus = nullptr;
  EXPECT_EQ(SetKeyboardFocus(mWindow, button, kControlEditTextPart), errCouldntSetFocus);
  EXPECT_EQ(SetKeyboardFocus(mWindow, first, kControlEditTextPart), noErr);
  EXPECT_EQ(SetKeyboardFocus(mWindow, second, kControlEditTextPart), noErr);
  GetKeyboardFocus(mWindow, &focus);
  EXPECT_EQ(focus, second);
  // A click in a field takes the focus and puts the caret at the end of the text clicked past.
  QueueRelease({Point{30, 210}});
  EXPECT_EQ(TrackControl(first, Point{30, 210}, nullptr), kControlEditTextPart);
  GetKeyboardFocus(mWindow, &focus);
  EXPECT_EQ(focus, first);
  SInt32 start = 0;
  SInt32 end = 0;
  GetControlEditTextSelection(first, &start, &end);
  // Equal ends mean a caret and no selection; 3 is the place after the last letter.
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  ClearKeyboardFocus(mWindow);
  GetKeyboardFocus(mWindow, &focus);
  EXPECT_EQ(focus, nullptr);
}

TEST_F(ControlManagerTest, TextsKeepTheirBytesAndControlsGoWithTheirWindow) {
  KZTest::StLocale japanese("ja_JP.UTF-8");
  const Rect box{20, 20, 42, 220};
  HIViewRef text = nullptr;
  // Three katakana of two bytes each in Shift-JIS. The title must give back the same six bytes,
  // while GetControlTextUTF8 converts them.
  ASSERT_EQ(CreateStaticTextControl(mWindow, &box, P("\x83\x70\x83\x62\x83\x60"), &text), noErr);  // パッチ
  EXPECT_EQ(GetControlTextUTF8(text), "パッチ");
  Str255 title;
  GetControlTitle(text, title);
  EXPECT_EQ(KZTest::Text(title), "\x83\x70\x83\x62\x83\x60");
  // The caller may pass null when it only wants the part.
  FindControl(Point{30, 30}, mWindow, nullptr);  // static texts take no clicks
  // Starts as something other than null, so the check below shows that FindControl cleared it.
  HIViewRef found = reinterpret_cast<HIViewRef>(1);
  EXPECT_EQ(FindControl(Point{30, 30}, mWindow, &found), kControlNoPart);
  EXPECT_EQ(found, nullptr);
  DisposeWindow(mWindow);
  // The control is already gone, so the handle may only be looked up by its value and not
  // followed.
  EXPECT_FALSE(IsValidControlHandle(text));
  EXPECT_EQ(GetControlOwner(text), nullptr);
  const Rect bounds{100, 100, 340, 500};
  // TearDown disposes of mWindow, so it needs a live window again.
  CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &mWindow);
}

}  // namespace
