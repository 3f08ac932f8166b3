// The event dispatcher's handling of mouse, keyboard, text-input and window events: which window gets them,
// the frame's standard actions, and the mouse and key state as the events leave it.
#include <QString>

#include <iterator>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Menus.h"

namespace {

// Route is called for these kinds only, so a new case in one of its handlers also needs an entry
// here.
constexpr EventTypeSpec kRoutedTypes[] = {
    {kEventClassMouse, kEventMouseDown},
    {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseMoved},
    {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved},
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat},
    {kEventClassKeyboard, kEventRawKeyUp},
    {kEventClassKeyboard, kEventRawKeyModifiersChanged},
    {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent},
    {kEventClassWindow, kEventWindowClose},
    {kEventClassWindow, kEventWindowClickDragRgn},
    {kEventClassWindow, kEventWindowExpanded},
};

// The size passed on is that of T, so T must match the parameter's type. Callers that use the
// value even after a failure set it to a default first.
template <typename T>
bool Get(EventRef event, EventParamName name, EventParamType type, T* value) {
  return GetEventParameter(event, name, type, nullptr, sizeof(T), nullptr, value) == noErr;
}

// The 128 key codes are spread over four words of 32 bits: key 55 is bit 23 of word 1. Larger
// codes are dropped, since they would index past the array.
void SetKeyBit(UInt32 (&keys)[4], UInt32 keyCode, bool down) {
  if (keyCode >= 128) {
    return;
  }
  if (down) {
    keys[keyCode / 32] |= 1u << (keyCode % 32);
  } else {
    keys[keyCode / 32] &= ~(1u << (keyCode % 32));
  }
}

// The window of an event: the one it names, else the one under the mouse.
WindowRef MouseWindow(EventRef event, Point where, WindowPartCode* part) {
  WindowRef named = nullptr;
  WindowRef found = nullptr;
  const WindowPartCode foundPart = FindWindow(where, &found);
  if (Get(event, kEventParamWindowRef, typeWindowRef, &named) && QtToolbox::LiveWindow(named) != nullptr) {
    // When the named window is also the one under the mouse, FindWindow's part is kept, because it
    // tells the close box from the drag bar. For another named window only content or structure
    // can be told apart.
    if (named != found) {
      *part = PtInRect(where, &named->content) ? inContent : inStructure;
      return named;
    }
  }
  *part = foundPart;
  return found;
}

// True for every window but the modal one while a modal window is up, and false when there is
// none.
bool BlockedByModal(WindowRef window) {
  const WindowRef modal = GetAppModalWindow();
  return modal != nullptr && window != modal;
}

OSStatus Send(EventRef event, WindowRef window) { return SendEventToEventTarget(event, GetWindowEventTarget(window)); }

// Leaves the event to the dispatcher, which passes it to the window (and from there to the application).
OSStatus PassTo(EventRef event, WindowRef window) {
  // The target is stored in the event, and the not-handled result lets the dispatcher go on to it.
  // Returning noErr here would end the event before the window saw it.
  if (window != nullptr) {
    EventTargetRef target = GetWindowEventTarget(window);
    SetEventParameter(event, kEventParamPostTarget, typeEventTargetRef, sizeof(target), &target);
  }
  return eventNotHandledErr;
}

EventKind ClickKindFor(WindowPartCode part) {
  switch (part) {
    case inDrag: return kEventWindowClickDragRgn;
    case inGrow: return kEventWindowClickResizeRgn;
    case inGoAway: return kEventWindowClickCloseRgn;
    case inZoomIn:
    case inZoomOut: return kEventWindowClickZoomRgn;
    case inCollapseBox: return kEventWindowClickCollapseRgn;
    case inProxyIcon: return kEventWindowClickProxyIconRgn;
    // Parts without a kind of their own land here, among them the inStructure that MouseWindow
    // reports for a named window.
    default: return kEventWindowClickStructureRgn;
  }
}

void SelectIfInactive(WindowRef window) {
  // Callers come here after handlers have run, and those may have closed the window, so it is
  // looked up before anything else is asked of it.
  if (QtToolbox::LiveWindow(window) != nullptr && !IsWindowActive(window) && !BlockedByModal(window)) {
    SelectWindow(window);
  }
}

// What the standard window handler does for a click in the frame that no handler took.
void StandardFrameClick(WindowRef window, WindowPartCode part) {
  SelectIfInactive(window);
  // Looked up only after the selection, whose handlers could have closed the window.
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  if (part == inGoAway) {
    // Closing is only requested, by an event, so that the window's handlers decide what happens.
    // Clicks in other parts, such as the drag bar or grow box, end with the selection above.
    QtToolbox::SendWindowEvent(*record, kEventWindowClose);
  } else if (part == inCollapseBox) {
    CollapseWindow(window, true);
  }
}

// Asks an inactive window how the click is to act on it; false when the click is not to be handled any
// further. A window that does not take the question is activated by the click as usual.
bool AskClickActivation(EventRef mouseDown, WindowRef window, Point where, WindowPartCode part) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  // Active and floating windows are not asked: their clicks go straight through.
  if (record == nullptr || IsWindowActive(window) || QtToolbox::IsFloatingClass(record->windowClass)) {
    return true;
  }
  EventRef question = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kEventWindowGetClickActivation, 0, kEventAttributeNone, &question);
  SetEventParameter(question, kEventParamDirectObject, typeWindowRef, sizeof(window), &window);
  SetEventParameter(question, kEventParamMouseLocation, typeQDPoint, sizeof(where), &where);
  SetEventParameter(question, kEventParamWindowPartCode, typeWindowPartCode, sizeof(part), &part);
  const UInt32 modifiers = QtToolbox::Input().modifiers;
  SetEventParameter(question, kEventParamKeyModifiers, typeUInt32, sizeof(modifiers), &modifiers);
  // The mouse down itself travels with the question, so that the window can look at the click
  // before it answers.
  SetEventParameter(question, kEventParamEvent, typeEventRef, sizeof(mouseDown), &mouseDown);
  ClickActivationResult result = kActivateAndHandleClick;
  const bool answered =
      Send(question, window) == noErr && Get(question, kEventParamClickActivation, typeClickActivationResult, &result);
  ReleaseEvent(question);
  if (!answered || QtToolbox::LiveWindow(window) == nullptr) {
    // Without an answer the click goes ahead if the window is still there. If it closed while
    // being asked, false makes MouseDown stop before it uses the window again.
    return QtToolbox::LiveWindow(window) != nullptr;
  }
  // Activating and handling are separate choices. kActivateAndIgnoreClick selects the window and
  // returns false, while kDoNotActivateAndHandleClick selects nothing here and returns true.
  if (result == kActivateAndIgnoreClick || result == kActivateAndHandleClick) {
    SelectIfInactive(window);
  }
  return result == kActivateAndHandleClick || result == kDoNotActivateAndHandleClick;
}

OSStatus MouseDown(EventRef event, Point where) {
  WindowPartCode part = inNoWindow;
  WindowRef window = MouseWindow(event, where, &part);
  if (window == nullptr) {
    return eventNotHandledErr;
  }
  // A click outside the modal window is swallowed: noErr ends the event, and no window hears of
  // it.
  if (BlockedByModal(window)) {
    return noErr;
  }
  if (!AskClickActivation(event, window, where, part)) {
    return noErr;
  }
  // Set before the event is sent, so that drags and the mouse up that follow go to this window
  // even when the pointer has left it. OtherMouse clears it on the mouse up.
  QtToolbox::Input().captureWindow = window;
  if (part == inContent) {
    SetEventParameter(event, kEventParamWindowRef, typeWindowRef, sizeof(window), &window);
    SetEventParameter(event, kEventParamWindowPartCode, typeWindowPartCode, sizeof(part), &part);
    // The event is sent from here, not through PassTo, because the result decides on the
    // selection. The noErr below then keeps the dispatcher from delivering it a second time.
    if (Send(event, window) == eventNotHandledErr) {
      SelectIfInactive(window);
    }
    return noErr;
  }
  // A click in the frame reaches the window as a window event for that part and not as a mouse
  // down. StandardFrameClick steps in only if no handler took it.
  EventRef click = nullptr;
  CreateEvent(nullptr, kEventClassWindow, ClickKindFor(part), 0, kEventAttributeNone, &click);
  SetEventParameter(click, kEventParamDirectObject, typeWindowRef, sizeof(window), &window);
  SetEventParameter(click, kEventParamMouseLocation, typeQDPoint, sizeof(where), &where);
  SetEventParameter(click, kEventParamWindowPartCode, typeWindowPartCode, sizeof(part), &part);
  const UInt32 modifiers = QtToolbox::Input().modifiers;
  SetEventParameter(click, kEventParamKeyModifiers, typeUInt32, sizeof(modifiers), &modifiers);
  const OSStatus status = Send(click, window);
  ReleaseEvent(click);
  if (status == eventNotHandledErr) {
    StandardFrameClick(window, part);
  }
  return noErr;
}

OSStatus OtherMouse(EventRef event, Point where) {
  WindowPartCode part = inNoWindow;
  WindowRef window = nullptr;
  const EventKind kind = GetEventKind(event);
  QtToolbox::InputState& input = QtToolbox::Input();
  // Drags and mouse ups follow the captured window wherever the pointer is. Moves and wheel events
  // go to the window they name or the one under the mouse.
  if ((kind == kEventMouseUp || kind == kEventMouseDragged) && QtToolbox::LiveWindow(input.captureWindow)) {
    window = input.captureWindow;
  } else {
    window = MouseWindow(event, where, &part);
  }
  // Released before the modal check, so that a mouse up that is blocked still ends the capture.
  if (kind == kEventMouseUp) {
    input.captureWindow = nullptr;
  }
  if (window == nullptr) {
    return eventNotHandledErr;
  }
  if (BlockedByModal(window)) {
    // Plain moves stay unhandled while a modal window blocks the target; the other kinds are
    // swallowed.
    return kind == kEventMouseMoved ? OSStatus(eventNotHandledErr) : OSStatus(noErr);
  }
  SetEventParameter(event, kEventParamWindowRef, typeWindowRef, sizeof(window), &window);
  return PassTo(event, window);
}

// A modal window gets the keys even when it is not the active one. Otherwise floating windows are
// passed over, so a palette in front does not take the typing.
WindowRef KeyWindow() {
  const WindowRef modal = GetAppModalWindow();
  return modal != nullptr ? modal : ActiveNonFloatingWindow();
}

QString KeyText(EventRef event) {
  UInt32 size = 0;
  // The first call asks only for the size in bytes, and the second fills a string of that length:
  // 4 bytes make 2 characters.
  if (GetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, nullptr, 0, &size, nullptr) == noErr &&
      size >= sizeof(UniChar)) {
    QString text(qsizetype(size / sizeof(UniChar)), QChar());
    GetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, nullptr, size, nullptr, text.data());
    return text;
  }
  UInt8 charCode = 0;
  Get(event, kEventParamKeyMacCharCodes, typeChar, &charCode);
  // The character code stands in for missing text only below 0x80, where Mac encodings and Unicode
  // agree on ordinary characters. Higher bytes would need decoding, so they give no text.
  return charCode != 0 && charCode < 0x80 ? QString(QChar(charCode)) : QString();
}

OSStatus Keyboard(EventRef event) {
  // The desktop menus have first claim on a key; what they take reaches no window.
  if (QtMenus::ChooseDesktopMenuKey(event)) {
    return noErr;
  }
  WindowRef window = KeyWindow();
  if (window == nullptr) {
    return eventNotHandledErr;
  }
  const EventKind kind = GetEventKind(event);
  // A menu's key goes to the menus as it is, never as text into the focused field (as on the desktop, where
  // key equivalents are matched before text input).
  if ((kind == kEventRawKeyDown || kind == kEventRawKeyRepeat) &&
      !IsMenuKeyEvent(nullptr, event, 0, nullptr, nullptr)) {
    EventRef input = nullptr;
    CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent, 0, kEventAttributeNone, &input);
    // The key event rides along in the text event, so a handler of the text can still ask which
    // key was pressed, and TextInput need not make one up.
    SetEventParameter(input, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof(event), &event);
    const QString text = KeyText(event);
    SetEventParameter(input, kEventParamTextInputSendText, typeUnicodeText, UInt32(text.size() * sizeof(UniChar)),
                      text.isEmpty() ? nullptr : text.utf16());
    const OSStatus status = Send(input, window);
    ReleaseEvent(input);
    // Once the text has been handled, the raw key is not passed on, or one key press would act
    // twice. It also stops here if a handler closed the window.
    if (status != eventNotHandledErr || QtToolbox::LiveWindow(window) == nullptr) {
      return noErr;
    }
  }
  return PassTo(event, window);
}

OSStatus TextInput(EventRef event) {
  WindowRef window = KeyWindow();
  if (window == nullptr) {
    return eventNotHandledErr;
  }
  EventRef keyboard = nullptr;
  EventRef made = nullptr;
  if (!Get(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, &keyboard) || keyboard == nullptr) {
    // Input-method text: a key down standing for it, whose character is the text's first byte.
    UInt32 size = 0;
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr);
    QString text(qsizetype(size / sizeof(UniChar)), QChar());
    if (size > 0) {
      GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, size, nullptr, text.data());
    }
    const std::string bytes = QDTextFromUTF8(text.toStdString());
    // The made-up key carries the whole text as Unicode, but only one byte as its character code;
    // empty text gets a question mark.
    made = CreateKeyboardEvent(kEventRawKeyDown, bytes.empty() ? UInt8('?') : UInt8(bytes.front()), 0, 0,
                               reinterpret_cast<const UniChar*>(text.utf16()), UInt32(text.size()));
    SetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof(made), &made);
  }
  // The result is not needed: the event has been delivered to the key window, and the noErr below
  // keeps it from being sent again.
  Send(event, window);
  if (made != nullptr) {
    // The event may outlive this call in the queue of someone who kept it; it must not name a dead event.
    EventRef none = nullptr;
    SetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof(none), &none);
    ReleaseEvent(made);
  }
  return noErr;
}

OSStatus WindowEvent(EventRef event) {
  WindowRef window = nullptr;
  if (!Get(event, kEventParamDirectObject, typeWindowRef, &window) || QtToolbox::LiveWindow(window) == nullptr) {
    // An event for a window that has gone ends here quietly.
    return noErr;
  }
  if (GetEventKind(event) == kEventWindowClickDragRgn && BlockedByModal(window)) {
    return noErr;
  }
  // Only an unhandled click in the drag bar has a default, which is to select the window.
  if (Send(event, window) == eventNotHandledErr && GetEventKind(event) == kEventWindowClickDragRgn) {
    SelectIfInactive(window);
  }
  return noErr;
}

OSStatus Route(EventHandlerCallRef /*callRef*/, EventRef event, void* /*userData*/) {
  // The state is updated before any routing, because handlers and the events built on the way read
  // the modifiers from it.
  QtToolbox::NoteEvent(event);
  switch (GetEventClass(event)) {
    case kEventClassMouse: {
      Point where;
      if (!Get(event, kEventParamMouseLocation, typeQDPoint, &where)) {
        return eventNotHandledErr;
      }
      return GetEventKind(event) == kEventMouseDown ? MouseDown(event, where) : OtherMouse(event, where);
    }
    case kEventClassKeyboard: return Keyboard(event);
    case kEventClassTextInput: return TextInput(event);
    case kEventClassWindow: return WindowEvent(event);
    default: return eventNotHandledErr;
  }
}

}  // namespace

namespace QtToolbox {

// The one state behind all routing and key queries, made on first use.
InputState& Input() {
  static InputState state;
  return state;
}

void NoteEvent(EventRef event) {
  InputState& input = Input();
  UInt32 modifiers = 0;
  const bool hasModifiers = Get(event, kEventParamKeyModifiers, typeUInt32, &modifiers);
  // An event without modifiers leaves the last known ones in place; the mouse position works the
  // same way.
  if (hasModifiers) {
    input.modifiers = modifiers;
  }
  if (GetEventClass(event) == kEventClassMouse) {
    Point where;
    if (Get(event, kEventParamMouseLocation, typeQDPoint, &where)) {
      input.mouse = where;
    }
    if (GetEventKind(event) == kEventMouseDown) {
      input.buttonDown = true;
    } else if (GetEventKind(event) == kEventMouseUp) {
      input.buttonDown = false;
    }
  } else if (GetEventClass(event) == kEventClassKeyboard) {
    UInt32 keyCode = 0;
    if (Get(event, kEventParamKeyCode, typeUInt32, &keyCode)) {
      const EventKind kind = GetEventKind(event);
      // A repeat also marks the key as down, so a key whose first press was missed still shows as
      // held.
      if (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat) {
        SetKeyBit(input.keys, keyCode, true);
      } else if (kind == kEventRawKeyUp) {
        SetKeyBit(input.keys, keyCode, false);
      }
    }
  }
}

void InstallRouting() {
  InstallEventHandler(GetEventDispatcherTarget(), Route, std::size(kRoutedTypes), kRoutedTypes, nullptr, nullptr);
}

}  // namespace QtToolbox

// ---- Key state ------------------------------------------------------------------------------------------

void GetKeys(KeyMap keys) {
  const QtToolbox::InputState& input = QtToolbox::Input();
  UInt32 map[4];
  for (int i = 0; i < 4; ++i) {
    map[i] = input.keys[i] | input.testKeys[i];
  }
  // Modifier keys as the modifiers say; Ctrl is Command and also the Control key of the key map.
  const UInt32 modifiers = input.modifiers;
  // Only ever adds keys: one held according to the key events stays down even if the modifiers do
  // not mention it.
  const auto mark = [&map](bool down, UInt16 keyCode) {
    if (down) {
      SetKeyBit(map, keyCode, true);
    }
  };
  mark((modifiers & cmdKey) != 0, kVK_Command);
  mark((modifiers & cmdKey) != 0 || (modifiers & controlKey) != 0, kVK_Control);
  mark((modifiers & shiftKey) != 0, kVK_Shift);
  mark((modifiers & optionKey) != 0, kVK_Option);
  mark((modifiers & alphaLock) != 0, kVK_CapsLock);
  for (int i = 0; i < 4; ++i) {
    keys[i] = map[i];
  }
}

// Kept apart from the real keys, so that a key up event does not undo what a test has set.
void SetKeyStateForTesting(UInt16 keyCode, bool down) { SetKeyBit(QtToolbox::Input().testKeys, keyCode, down); }

// Clears the real keys as well as the test ones, with the modifiers, button and capture; the mouse
// position stays.
void ClearKeyStateForTesting() {
  QtToolbox::InputState& input = QtToolbox::Input();
  for (int i = 0; i < 4; ++i) {
    input.keys[i] = 0;
    input.testKeys[i] = 0;
  }
  input.modifiers = 0;
  input.buttonDown = false;
  input.captureWindow = nullptr;
}

UInt32 GetCurrentKeyModifiers() { return QtToolbox::Input().modifiers; }

UInt32 GetCurrentEventKeyModifiers() { return QtToolbox::Input().modifiers; }

// One flag serves whichever button was pressed, so the result is 0 or 1 and does not tell buttons
// apart.
UInt32 GetCurrentEventButtonState() { return QtToolbox::Input().buttonDown ? 1u : 0u; }

// In ticks of a sixtieth of a second, as is GetCaretTime: 30 ticks are half a second.
UInt32 GetDblTime() { return 30; }

UInt32 GetCaretTime() { return 32; }
