/*
 * Sends keys, text and mouse events through the window layer and checks which window gets them, in
 * what form and in what order. The routing tests post input to the main queue or send it to a Qt
 * widget, run DispatchPendingEvents, and then look at recorders on the windows' event targets or
 * at the window and key state. Recorders must be in place before the dispatch. The status a
 * recorder is given to answer with matters: noErr takes the event, eventNotHandledErr lets the
 * layer go on to its next step. The last test converts events to classic records without any
 * queue.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <optional>
#include <vector>

#include "Platform/Qt/QtWindows.h"
#include "Platform/WindowLayer/Menus.h"
#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

using QtTest::CEventRecorder;
using QtTest::SSeenEvent;
using QtTest::StWindow;

// Holds all three raw kinds, so a key delivered under the wrong kind, or a second event beside the
// expected one, shows up in the count.
const std::vector<EventTypeSpec> kKeyTypes = {
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat},
    {kEventClassKeyboard, kEventRawKeyUp},
};
// The text event a key down is offered as before the raw key event.
const std::vector<EventTypeSpec> kTextTypes = {{kEventClassTextInput, kEventTextInputUnicodeForKeyEvent}};
// Plain mouse moves are left out, so they cannot disturb the counts.
const std::vector<EventTypeSpec> kMouseTypes = {
    {kEventClassMouse, kEventMouseDown},
    {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved},
};

// Resets on both sides: before, so that a test does not depend on what ran earlier, and after,
// because TearDown runs even when an ASSERT ended the body early. Windows and recorders local to
// the body are already gone by then.
class EventRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override { QtTest::ResetLayer(); }
};

}  // namespace

TEST_F(EventRoutingTest, PostedKeysReachTheActiveWindowWithTheirCodesAndModifiers) {
  struct Case {
    const char* title;
    EventKind kind;
    UInt8 charCode;  // 0: the key's own character
    UInt32 keyCode;
    UInt32 modifiers;
    // The character that must arrive. It differs from charCode where that is 0 and the layer
    // derives it from key and modifiers.
    UInt8 expectedChar;
  };
  // With charCode 0 the A key gives 'a', and 'A' with Shift, while Command leaves 'c' as it is and
  // makes no control character of it. In the last row 0x82 is given and arrives unchanged,
  // although the key's own character would be 'a'.
  const std::vector<Case> cases = {
      {"letter", kEventRawKeyDown, 0, kVK_ANSI_A, 0, 'a'},
      {"shifted letter", kEventRawKeyDown, 0, kVK_ANSI_A, shiftKey, 'A'},
      {"command key keeps its character", kEventRawKeyDown, 0, kVK_ANSI_C, cmdKey, 'c'},
      {"delete", kEventRawKeyDown, 0, kVK_Delete, 0, kBackspaceCharCode},
      {"forward delete", kEventRawKeyDown, 0, kVK_ForwardDelete, 0, kDeleteCharCode},
      {"return", kEventRawKeyDown, 0, kVK_Return, 0, kReturnCharCode},
      {"option arrow", kEventRawKeyDown, 0, kVK_LeftArrow, optionKey, kLeftArrowCharCode},
      {"repeat", kEventRawKeyRepeat, 0, kVK_ANSI_X, controlKey, 'x'},
      {"up", kEventRawKeyUp, 0, kVK_Escape, 0, kEscapeCharCode},
      {"a given character wins", kEventRawKeyDown, 0x82, kVK_ANSI_A, 0, 0x82},
  };
  // The window opened later lies in front, so "front" is the active one. The floating window comes
  // last and must still not become the target of the keys.
  StWindow back(kDocumentWindowClass, Rect{60, 60, 200, 260});
  StWindow front(kDocumentWindowClass, Rect{80, 80, 220, 280});
  StWindow floating(kFloatingWindowClass, Rect{80, 300, 120, 400});
  ASSERT_EQ(ActiveNonFloatingWindow(), front.Get());
  CEventRecorder frontKeys(GetWindowEventTarget(front), kKeyTypes);
  CEventRecorder backKeys(GetWindowEventTarget(back), kKeyTypes);
  CEventRecorder floatingKeys(GetWindowEventTarget(floating), kKeyTypes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Starts each case from zero, so the size of 1 below rules out both leftovers and doubled
    // events.
    frontKeys.Clear();
    ASSERT_EQ(PostKeyboardEvent(c.kind, c.charCode, c.keyCode, c.modifiers), noErr);
    DispatchPendingEvents();
    ASSERT_EQ(frontKeys.Seen().size(), 1u);
    const SSeenEvent& seen = frontKeys.Seen().front();
    EXPECT_EQ(seen.kind, c.kind);
    EXPECT_EQ(seen.charCode, c.expectedChar);
    EXPECT_EQ(seen.keyCode, c.keyCode);
    EXPECT_EQ(seen.modifiers, c.modifiers);
  }
  // These two recorders are never cleared in the loop, so being empty here covers all the cases at
  // once.
  EXPECT_TRUE(backKeys.Seen().empty());
  EXPECT_TRUE(floatingKeys.Seen().empty());
}

TEST_F(EventRoutingTest, KeyDownComesAsTextInputFirstAndAsRawKeyOnlyWhenThatIsNotTaken) {
  StWindow window(kDocumentWindowClass, Rect{80, 80, 220, 280});
  {
    CEventRecorder raw(GetWindowEventTarget(window), kKeyTypes);
    // Answers noErr and so takes the text, which must keep the raw key event from being sent. The
    // block ends this recorder's part before the second half begins.
    CEventRecorder text(GetWindowEventTarget(window), kTextTypes, noErr);
    PostKeyboardEvent(kEventRawKeyDown, 0, kVK_ANSI_Q, shiftKey);
    DispatchPendingEvents();
    ASSERT_EQ(text.Seen().size(), 1u);
    EXPECT_EQ(text.Seen()[0].charCode, 'Q');
    EXPECT_EQ(text.Seen()[0].keyCode, kVK_ANSI_Q);
    EXPECT_EQ(text.Seen()[0].text, u"Q");
    EXPECT_TRUE(raw.Seen().empty());
  }
  CEventRecorder raw(GetWindowEventTarget(window), kKeyTypes);
  // Sees the text but declines it, so the same Return key must come a second time, now as a raw
  // key.
  CEventRecorder text(GetWindowEventTarget(window), kTextTypes, eventNotHandledErr);
  PostKeyboardEvent(kEventRawKeyDown, 0, kVK_Return, 0);
  DispatchPendingEvents();
  ASSERT_EQ(text.Seen().size(), 1u);
  EXPECT_EQ(text.Seen()[0].charCode, kReturnCharCode);
  ASSERT_EQ(raw.Seen().size(), 1u);
  EXPECT_EQ(raw.Seen()[0].keyCode, kVK_Return);
}

TEST_F(EventRoutingTest, AMenusKeyGoesToTheWindowAsItselfAndNeverAsText) {
  MenuRef edit = NewMenu(300, "Edit"_pstr);
  AppendMenuItemText(edit, "Copy"_pstr);
  // Gives item 1 the Command key that is posted below; without it the key would go the way of
  // ordinary text.
  SetItemCmd(edit, 1, 'C');
  // Being in the menu bar is what makes this a menu whose keys count. The 0 puts it after the
  // menus already there.
  InsertMenu(edit, 0);
  StWindow window(kDocumentWindowClass, Rect{80, 80, 220, 280});
  CEventRecorder raw(GetWindowEventTarget(window), kKeyTypes);
  // Would take the key if it were offered as text, and raw would then stay empty, so the checks
  // below cannot pass by accident.
  CEventRecorder text(GetWindowEventTarget(window), kTextTypes, noErr);
  PostKeyboardEvent(kEventRawKeyDown, 0, kVK_ANSI_C, cmdKey);
  DispatchPendingEvents();
  EXPECT_TRUE(text.Seen().empty());
  ASSERT_EQ(raw.Seen().size(), 1u);
  EXPECT_EQ(raw.Seen()[0].keyCode, kVK_ANSI_C);
  // A Command key that no menu has is text first, as any key.
  raw.Clear();
  PostKeyboardEvent(kEventRawKeyDown, 0, kVK_ANSI_Z, cmdKey);
  DispatchPendingEvents();
  EXPECT_EQ(text.Seen().size(), 1u);
  EXPECT_TRUE(raw.Seen().empty());
  // DeleteMenu takes the menu out of the bar by its number but does not free it; DisposeMenu does
  // that, and comes second so that the bar never refers to a freed menu.
  DeleteMenu(300);
  DisposeMenu(edit);
}

TEST_F(EventRoutingTest, InputMethodTextArrivesWithAKeyEventOfItsFirstByte) {
  StWindow window(kDocumentWindowClass, Rect{80, 80, 220, 280});
  CEventRecorder text(GetWindowEventTarget(window), kTextTypes);
  // The script decides the encoding of the one-byte character code, so it has to stay Japanese
  // until the event has been dispatched.
  SetQDTextScript(EQDTextScript::Japanese);
  const std::u16string typed = u"日本";
  // The length counts UTF-16 units, here 2, not bytes.
  EventRef event = CreateTextInputEvent(reinterpret_cast<const UniChar*>(typed.data()), UInt32(typed.size()));
  PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  // The queue holds its own reference after posting, so the creator's can be released before the
  // dispatch.
  ReleaseEvent(event);
  DispatchPendingEvents();
  // Set back before the checks, so that a failing ASSERT cannot leave the Japanese script on for
  // later code.
  SetQDTextScript(EQDTextScript::Roman);
  ASSERT_EQ(text.Seen().size(), 1u);
  // Both characters come in one event, although the character code has room for just one byte.
  EXPECT_EQ(text.Seen()[0].text, typed);
  EXPECT_EQ(text.Seen()[0].charCode, 0x93);  // the lead byte of 日 in Shift-JIS
}

TEST_F(EventRoutingTest, NativeKeysBecomeMacKeys) {
  struct Case {
    const char* title;
    int qtKey;
    Qt::KeyboardModifiers qtModifiers;
    QString text;
    UInt32 keyCode;
    UInt8 charCode;
    UInt32 modifiers;
  };
  // Qt reports Ctrl+S with the text 0x13, yet 's' is expected: the character has to come from the
  // key there, not from the text. Delete and the arrow have no text at all. The keypad modifier
  // picks the keypad's key code for 7 and is not passed on as a modifier.
  const std::vector<Case> cases = {
      {"backspace is delete", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), kVK_Delete, kBackspaceCharCode,
       0},
      {"delete is forward delete", Qt::Key_Delete, Qt::NoModifier, QString(), kVK_ForwardDelete, kDeleteCharCode, 0},
      {"ctrl is command", Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), kVK_ANSI_S, 's', cmdKey},
      {"alt is option", Qt::Key_Down, Qt::AltModifier, QString(), kVK_DownArrow, kDownArrowCharCode, optionKey},
      {"shift letter", Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"), kVK_ANSI_B, 'B', shiftKey},
      {"keypad digit", Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"), kVK_ANSI_Keypad7, '7', 0},
  };
  StWindow window(kDocumentWindowClass, Rect{80, 80, 220, 280});
  CEventRecorder keys(GetWindowEventTarget(window), kKeyTypes);
  // Native input enters at the Qt widget inside the window, one step earlier than
  // PostKeyboardEvent.
  QWidget* content = GetQtContentWidget(window);
  ASSERT_NE(content, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    keys.Clear();
    QKeyEvent press(QEvent::KeyPress, c.qtKey, c.qtModifiers, c.text);
    // sendEvent handles the event before it returns and does not take ownership, so a local object
    // will do; postEvent would need one from the heap.
    QCoreApplication::sendEvent(content, &press);
    DispatchPendingEvents();
    ASSERT_EQ(keys.Seen().size(), 1u);
    EXPECT_EQ(keys.Seen()[0].keyCode, c.keyCode);
    EXPECT_EQ(keys.Seen()[0].charCode, c.charCode);
    EXPECT_EQ(keys.Seen()[0].modifiers, c.modifiers);
  }
}

TEST_F(EventRoutingTest, KeyMapShowsTheKeysDownByMacKeyCode) {
  StWindow window(kDocumentWindowClass, Rect{80, 80, 220, 280});
  // No key up follows yet, so the key counts as held when the map is read.
  PostKeyboardEvent(kEventRawKeyDown, 0, kVK_Delete, 0);
  DispatchPendingEvents();
  KeyMap keys;
  // Fills a copy of the state at this moment, which is why it is called again after each change.
  GetKeys(keys);
  // Of the key codes 32 to 63, exactly Delete (51).
  EXPECT_EQ(keys[1], 1u << (51 - 32));
  EXPECT_TRUE(IsKeyInMap(keys, kVK_Delete));
  // The release carries cmdKey, so one event does two things: it takes Delete out of the map and
  // marks Command as held.
  PostKeyboardEvent(kEventRawKeyUp, 0, kVK_Delete, cmdKey);
  DispatchPendingEvents();
  GetKeys(keys);
  EXPECT_FALSE(IsKeyInMap(keys, kVK_Delete));
  // Ctrl, the Command key here, is also the Control key (59) of the key map.
  EXPECT_TRUE(IsKeyInMap(keys, kVK_Command));
  EXPECT_TRUE(IsKeyInMap(keys, kVK_Control));
  EXPECT_EQ(GetCurrentKeyModifiers(), UInt32(cmdKey));
  // Drops Command and Control from the steps before, so that the comparison below sees just the
  // key set next.
  ClearKeyStateForTesting();
  SetKeyStateForTesting(kVK_Control, true);
  GetKeys(keys);
  // Code 59 is bit 27 of the second word. Equality also shows that the link works one way: Control
  // alone does not set Command.
  EXPECT_EQ(keys[1], 1u << (59 - 32));
}

TEST_F(EventRoutingTest, MouseEventsReachTheWindowUnderTheMouseInGlobalCoordinates) {
  StWindow left(kDocumentWindowClass, Rect{100, 50, 200, 150});
  StWindow right(kDocumentWindowClass, Rect{100, 300, 200, 400});
  CEventRecorder leftMouse(GetWindowEventTarget(left), kMouseTypes);
  CEventRecorder rightMouse(GetWindowEventTarget(right), kMouseTypes);
  // A Point is given as vertical, then horizontal. 320 across lies within the right window's 300
  // to 400, so that window gets the press.
  PostMouseEvent(kEventMouseDown, Point{150, 320}, shiftKey | cmdKey);
  // 120 across lies over the left window, and so does the release at 100, while the button is
  // still held from the right one.
  PostMouseEvent(kEventMouseDragged, Point{160, 120}, shiftKey);
  PostMouseEvent(kEventMouseUp, Point{170, 100}, 0);
  // The wheel turns at 60 across, over the left window, which is not the active one.
  EventRef wheel = CreateMouseWheelEvent(Point{120, 60}, 0, kEventMouseWheelAxisY, -2);
  PostEventToQueue(GetMainEventQueue(), wheel, kEventPriorityStandard);
  ReleaseEvent(wheel);
  DispatchPendingEvents();
  // Drag and release belong to the window where the button went down, wherever the mouse is.
  ASSERT_EQ(rightMouse.Seen().size(), 3u);
  EXPECT_EQ(rightMouse.Seen()[0].kind, kEventMouseDown);
  EXPECT_EQ(rightMouse.Seen()[0].where, (Point{150, 320}));
  EXPECT_EQ(rightMouse.Seen()[0].modifiers, UInt32(shiftKey | cmdKey));
  EXPECT_EQ(rightMouse.Seen()[0].window, right.Get());
  EXPECT_EQ(rightMouse.Seen()[1].kind, kEventMouseDragged);
  EXPECT_EQ(rightMouse.Seen()[2].kind, kEventMouseUp);
  // Exactly one event, the wheel: neither the drag nor the release may have come here, although
  // both happened over this window.
  ASSERT_EQ(leftMouse.Seen().size(), 1u);
  EXPECT_EQ(leftMouse.Seen()[0].kind, kEventMouseWheelMoved);
}

TEST_F(EventRoutingTest, UntakenClickSelectsAnInactiveWindow) {
  // Opened first and therefore behind "front" and inactive. No handler is installed, so nothing
  // takes the click.
  StWindow back(kDocumentWindowClass, Rect{100, 50, 200, 150});
  StWindow front(kDocumentWindowClass, Rect{100, 300, 200, 400});
  ASSERT_FALSE(IsWindowActive(back));
  PostMouseEvent(kEventMouseDown, Point{150, 100}, 0);
  DispatchPendingEvents();
  EXPECT_TRUE(IsWindowActive(back));
  EXPECT_EQ(FrontWindow(), back.Get());
  EXPECT_FALSE(IsWindowActive(front));
}

TEST_F(EventRoutingTest, FrameClicksBecomeWindowClickEvents) {
  struct Case {
    const char* title;
    Point where;
    EventKind expected;
  };
  // Document window content at (100, 100); its title bar is the 22 pixels above.
  const std::vector<Case> cases = {
      {"title bar", Point{90, 200}, kEventWindowClickDragRgn},
      {"close box", Point{88, 110}, kEventWindowClickCloseRgn},
      {"grow box", Point{195, 295}, kEventWindowClickResizeRgn},
  };
  // The close box and the grow box exist through these two attributes; without them the last two
  // places would not be such parts.
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300}, true,
                  kWindowCloseBoxAttribute | kWindowResizableAttribute);
  std::vector<EventTypeSpec> types;
  for (const Case& c : cases) {
    types.push_back({kEventClassWindow, c.expected});
  }
  // Recorded as well, because an untaken click in the close box leads on to it.
  types.push_back({kEventClassWindow, kEventWindowClose});
  // Declines what it sees, so the layer carries on with its own handling after each click event.
  CEventRecorder clicks(GetWindowEventTarget(window), types, eventNotHandledErr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    clicks.Clear();
    PostMouseEvent(kEventMouseDown, c.where, 0);
    PostMouseEvent(kEventMouseUp, c.where, 0);
    DispatchPendingEvents();
    // Asks for at least one event, not exactly one, as the close box brings kEventWindowClose
    // after its click event.
    ASSERT_FALSE(clicks.Seen().empty());
    EXPECT_EQ(clicks.Seen()[0].kind, c.expected);
    EXPECT_EQ(clicks.Seen()[0].window, window.Get());
  }
  // The close box, not taken, asks the program to close the window; it is still there.
  clicks.Clear();
  PostMouseEvent(kEventMouseDown, Point{88, 110}, 0);
  DispatchPendingEvents();
  ASSERT_EQ(clicks.Seen().size(), 2u);
  EXPECT_EQ(clicks.Seen()[1].kind, kEventWindowClose);
  EXPECT_TRUE(IsValidWindowPtr(window));
}

// A handler of kEventWindowGetClickActivation that answers, or leaves the question to the layer.
class CClickActivationAnswer {
 public:
  // Passes its own address as user data to the handler, so the object must stay in place for as
  // long as the handler is installed; this is also why copying is ruled out.
  CClickActivationAnswer(WindowRef window, std::optional<ClickActivationResult> answer) : mAnswer(answer) {
    const EventTypeSpec type{kEventClassWindow, kEventWindowGetClickActivation};
    InstallEventHandler(GetWindowEventTarget(window), &Handle, 1, &type, this, &mHandler);
  }
  // In the test this object is declared after its window and so is destroyed first, which removes
  // the handler while the window still exists.
  ~CClickActivationAnswer() { RemoveEventHandler(mHandler); }
  CClickActivationAnswer(const CClickActivationAnswer&) = delete;
  CClickActivationAnswer& operator=(const CClickActivationAnswer&) = delete;
  int Asked() const { return mAsked; }
  WindowPartCode Part() const { return mPart; }
  bool HadMouseDown() const { return mHadMouseDown; }

 private:
  // A static function, as the event manager calls it without an object; it finds its object
  // through userData. The question is counted and its parameters are noted even when no answer is
  // given.
  static OSStatus Handle(EventHandlerCallRef, EventRef event, void* userData) {
    auto* self = static_cast<CClickActivationAnswer*>(userData);
    ++self->mAsked;
    GetEventParameter(event, kEventParamWindowPartCode, typeWindowPartCode, nullptr, sizeof self->mPart, nullptr,
                      &self->mPart);
    EventRef mouseDown = nullptr;
    // The question carries the click that caused it. The reference is looked at during this call
    // and not kept.
    GetEventParameter(event, kEventParamEvent, typeEventRef, nullptr, sizeof mouseDown, nullptr, &mouseDown);
    self->mHadMouseDown = mouseDown != nullptr && GetEventKind(mouseDown) == kEventMouseDown;
    if (!self->mAnswer) {
      return eventNotHandledErr;
    }
    // The answer travels back inside the question event itself, and noErr tells the layer to read
    // it.
    SetEventParameter(event, kEventParamClickActivation, typeClickActivationResult, sizeof *self->mAnswer,
                      &*self->mAnswer);
    return noErr;
  }
  std::optional<ClickActivationResult> mAnswer;
  EventHandlerRef mHandler = nullptr;
  int mAsked = 0;
  // Starts as a value that differs from the inContent and inDrag the test expects, so a missing
  // parameter would be noticed.
  WindowPartCode mPart = inNoWindow;
  bool mHadMouseDown = false;
};

TEST_F(EventRoutingTest, AClickInAnInactiveWindowFirstAsksItHowTheClickActivatesIt) {
  struct Case {
    const char* title;
    std::optional<ClickActivationResult> answer;
    // Whether the window is active after the click.
    bool activated;
    // Whether the window also gets the mouse down itself.
    bool clickGoesOn;
  };
  // The first two rows expect the same result: leaving the question unanswered amounts to
  // activating the window and handling the click.
  const std::vector<Case> cases = {
      {"not answered", std::nullopt, true, true},
      {"activate and handle", kActivateAndHandleClick, true, true},
      {"activate and ignore", kActivateAndIgnoreClick, true, false},
      {"neither", kDoNotActivateAndIgnoreClick, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // New windows for each case, so "back" is inactive again whatever the case before did.
    StWindow back(kDocumentWindowClass, Rect{100, 50, 200, 150});
    StWindow front(kDocumentWindowClass, Rect{100, 300, 200, 400});
    const CClickActivationAnswer answer(back, c.answer);
    // Records the click without taking it.
    CEventRecorder mouse(GetWindowEventTarget(back), kMouseTypes, eventNotHandledErr);
    PostMouseEvent(kEventMouseDown, Point{150, 100}, 0);
    DispatchPendingEvents();
    EXPECT_EQ(answer.Asked(), 1);
    EXPECT_EQ(answer.Part(), inContent);
    EXPECT_TRUE(answer.HadMouseDown());
    EXPECT_EQ(IsWindowActive(back), c.activated);
    EXPECT_EQ(mouse.Seen().size(), c.clickGoesOn ? 1u : 0u);
    // Once active it is not asked again; frame clicks of an inactive window ask too.
    if (c.activated) {
      PostMouseEvent(kEventMouseDown, Point{150, 100}, 0);
      DispatchPendingEvents();
      EXPECT_EQ(answer.Asked(), 1);
    } else {
      // 90 down lies in the title bar, the 22 pixels above the content's top at 100, so the part
      // asked about changes from inContent to inDrag.
      PostMouseEvent(kEventMouseDown, Point{90, 100}, 0);
      DispatchPendingEvents();
      EXPECT_EQ(answer.Asked(), 2);
      EXPECT_EQ(answer.Part(), inDrag);
    }
    // Empties the queue so that nothing left from this case reaches the windows of the next.
    FlushEventQueue(GetMainEventQueue());
  }
}

TEST_F(EventRoutingTest, AppModalWindowTakesKeysAndOtherWindowsLoseTheirClicks) {
  StWindow document(kDocumentWindowClass, Rect{100, 50, 200, 150});
  StWindow dialog(kMovableModalWindowClass, Rect{100, 300, 200, 400});
  StWindow palette(kFloatingWindowClass, Rect{300, 50, 340, 150});
  // Brings the document to the front on purpose: the key below must then reach the dialog because
  // it is modal, not because it was the frontmost window.
  SelectWindow(document);
  ASSERT_EQ(BeginAppModalStateForWindow(dialog), noErr);
  CEventRecorder documentEvents(GetWindowEventTarget(document), kMouseTypes);
  CEventRecorder paletteEvents(GetWindowEventTarget(palette), kMouseTypes);
  CEventRecorder dialogKeys(GetWindowEventTarget(dialog), kKeyTypes);
  // One click in the document, one in the palette at 320 down; the modal state has to stop both,
  // floating window or not.
  PostMouseEvent(kEventMouseDown, Point{150, 100}, 0);
  PostMouseEvent(kEventMouseDown, Point{320, 100}, 0);
  PostKeyboardEvent(kEventRawKeyDown, 0, kVK_ANSI_K, 0);
  DispatchPendingEvents();
  EXPECT_TRUE(documentEvents.Seen().empty());
  EXPECT_TRUE(paletteEvents.Seen().empty());
  ASSERT_EQ(dialogKeys.Seen().size(), 1u);
  // Starts with a value other than the expected one, so a call that writes nothing fails the
  // check.
  WindowModality modality = kWindowModalityNone;
  GetWindowModality(dialog, &modality, nullptr);
  EXPECT_EQ(modality, kWindowModalityAppModal);
  EXPECT_EQ(GetAppModalWindow(), dialog.Get());

  ASSERT_EQ(EndAppModalStateForWindow(dialog), noErr);
  // The state ended with the first call, so a second end finds no modal window and reports it.
  EXPECT_EQ(EndAppModalStateForWindow(dialog), errWindowNotFound);
  PostMouseEvent(kEventMouseDown, Point{150, 100}, 0);
  DispatchPendingEvents();
  // Exactly one: the same click now arrives, and the one made during the modal state was dropped,
  // not held back for later.
  EXPECT_EQ(documentEvents.Seen().size(), 1u);
}

TEST_F(EventRoutingTest, EventRecordsFromEvents) {
  StWindow window(kDocumentWindowClass, Rect{100, 50, 200, 150});
  EventRef key = CreateKeyboardEvent(kEventRawKeyRepeat, 0, kVK_ANSI_Z, optionKey);
  EventRecord record;
  ASSERT_TRUE(ConvertEventRefToEventRecord(key, &record));
  ReleaseEvent(key);
  EXPECT_EQ(record.what, autoKey);
  // The message packs the key code above the character: key code 6 for Z and 122 for 'z' give 6 *
  // 256 + 122 = 1658.
  EXPECT_EQ(record.message, UInt32(kVK_ANSI_Z) * 256 + 'z');
  EXPECT_NE(record.modifiers & optionKey, 0);

  EventRef down = CreateMouseEvent(kEventMouseDown, Point{120, 70}, 0);
  ASSERT_TRUE(ConvertEventRefToEventRecord(down, &record));
  ReleaseEvent(down);
  EXPECT_EQ(record.what, mouseDown);
  EXPECT_EQ(record.where, (Point{120, 70}));
  // btnState is set while the button is up, so a mouse down must have it clear.
  EXPECT_EQ(record.modifiers & btnState, 0);

  EventRef update = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kEventWindowUpdate, 0, kEventAttributeNone, &update);
  // SetEventParameter copies from an address, so the window needs a plain WindowRef variable.
  WindowRef ref = window;
  SetEventParameter(update, kEventParamDirectObject, typeWindowRef, sizeof(ref), &ref);
  ASSERT_TRUE(ConvertEventRefToEventRecord(update, &record));
  ReleaseEvent(update);
  EXPECT_EQ(record.what, updateEvt);
  // The message is turned back into a window by the layer's own function, not by a cast.
  EXPECT_EQ(GetWindowFromEventMessage(record.message), window.Get());

  // A mouse move has no classic record, so the conversion says false and the record is not looked
  // at.
  EventRef moved = CreateMouseEvent(kEventMouseMoved, Point{1, 1}, 0);
  EXPECT_FALSE(ConvertEventRefToEventRecord(moved, &record));
  ReleaseEvent(moved);
}
