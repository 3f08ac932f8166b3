// The Window Manager's list: creating and disposing, classes and attributes, titles, order, visibility,
// activation, the app-modal state, the modified state and proxies.
#include <QMenuBar>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindowWidget.h"
#include "Platform/Qt/QtWindows.h"

namespace {

// Keeps the list of live windows, front to back, and the calls that create, order, show, activate
// and dispose of them. Being in that list is what makes a window reference valid: calls look a
// reference up there before using the record, and a stale one yields an error or an empty answer.
// Calls that change order or visibility update the list or record first, then the native widget,
// and most then let UpdateActivation work out who is active. Events are sent synchronously and
// their handlers may change or dispose of windows, so lists are copied before such loops and
// references looked up again afterwards. Windows also carry a stack of modal states, and observers
// hear of creation and disposal.
struct WindowRegistry {
  std::vector<OpaqueWindowPtr*> order;  // front to back
  std::vector<WindowRef> modal;         // innermost last
  UInt32 nextId = 0;
  std::vector<std::pair<QtWindowObserverProc, void*>> observers;
};

// A static inside a function is built at first use, so the registry is ready no matter which
// source file calls first.
WindowRegistry& Registry() {
  static WindowRegistry registry;
  return registry;
}

// Floating windows lie in front of modal ones, modal ones in front of the rest.
int Layer(WindowClass windowClass) {
  // A smaller number lies further in front, and the window list stays sorted by it. Layer 0 is
  // also the test for a floating window, so moving a class between layers changes how it is
  // activated too.
  switch (windowClass) {
    case kFloatingWindowClass:
    case kUtilityWindowClass:
    case kHelpWindowClass:
    case kOverlayWindowClass:
    case kToolbarWindowClass: return 0;
    case kAlertWindowClass:
    case kMovableAlertWindowClass:
    case kModalWindowClass:
    case kMovableModalWindowClass:
    case kSheetWindowClass:
    case kSheetAlertWindowClass: return 1;
    default: return 2;
  }
}

Qt::WindowFlags FlagsFor(WindowClass windowClass, WindowAttributes attributes) {
  Qt::WindowFlags flags;
  switch (Layer(windowClass)) {
    case 0: flags = Qt::Tool; break;
    case 1: flags = Qt::Dialog; break;
    default: flags = Qt::Window; break;
  }
  // These classes have no native frame, so the attributes for the title bar's buttons have no
  // effect on them.
  if (windowClass == kPlainWindowClass || windowClass == kAltPlainWindowClass || windowClass == kAlertWindowClass ||
      windowClass == kModalWindowClass || windowClass == kOverlayWindowClass) {
    return flags | Qt::FramelessWindowHint;
  }
  // The customize hint turns off Qt's default title bar buttons; without it a window could show
  // buttons its attributes do not ask for.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((attributes & kWindowCloseBoxAttribute) != 0) {
    flags |= Qt::WindowCloseButtonHint;
  }
  if ((attributes & kWindowCollapseBoxAttribute) != 0) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if ((attributes & kWindowFullZoomAttribute) != 0) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

void Notify(WindowRef window, EQtWindowChange change) {
  // An observer removed during the round is still called in it, and one added during the round is
  // first called in the next.
  const auto observers = Registry().observers;  // an observer may remove itself
  for (const auto& [proc, userData] : observers) {
    proc(window, change, userData);
  }
}

void ShowTitle(OpaqueWindowPtr& window) {
  if (window.widget) {
    // Qt puts an asterisk in place of "[*]" while the window is modified and drops the marker
    // otherwise: "Parts" shows as "Parts*" once changed. The stored title stays without the
    // marker.
    window.widget->setWindowTitle(QString::fromStdString(window.title) + QStringLiteral("[*]"));
    window.widget->setWindowModified(window.modified);
  }
}

// Places the window in the list: at the front of its layer, or behind `behind`, or at the back of its layer.
void Insert(OpaqueWindowPtr* window, bool front) {
  auto& order = Registry().order;
  // Taking the window out first keeps it from being listed twice. For a new window there is
  // nothing to remove.
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
  const int layer = Layer(window->windowClass);
  auto it = order.begin();
  // Both scans rely on the list being sorted by layer, and keep it so. With layers 0, 1, 2, 2 in
  // the list, a window of layer 2 goes to index 2 at the front or index 4 at the back, and one of
  // layer 1 to index 1 or 2.
  if (front) {
    while (it != order.end() && Layer((*it)->windowClass) < layer) {
      ++it;
    }
  } else {
    while (it != order.end() && Layer((*it)->windowClass) <= layer) {
      ++it;
    }
  }
  order.insert(it, window);
}

// The native windows follow the list's order unless KZ_NATIVE_WINDOW_STACKING is "0": the tests say so, as
// their platform keeps no stacking order of its own.
bool NativeStacking() {
  // An unset variable, or any value but exactly "0", leaves stacking on. It is read at each call,
  // so a change during the run takes effect.
  const char* setting = std::getenv("KZ_NATIVE_WINDOW_STACKING");
  return setting == nullptr || std::strcmp(setting, "0") != 0;
}

// A hidden window just keeps its place in the list; raising is for native windows on screen.
void RaiseNative(OpaqueWindowPtr& window) {
  if (window.widget && window.visible && NativeStacking()) {
    window.widget->SetPlacing(true);
    window.widget->raise();
    window.widget->SetPlacing(false);
  }
}

void SetActive(OpaqueWindowPtr& window, bool active) {
  // Because an unchanged state sends nothing, UpdateActivation can be run after any change without
  // repeating events.
  if (window.active == active) {
    return;
  }
  // Set before the native call and the event, so that code they call back into sees the new state
  // and stops at the check above.
  window.active = active;
  if (active && window.widget && window.visible && NativeStacking()) {
    window.widget->SetPlacing(true);
    window.widget->activateWindow();
    window.widget->SetPlacing(false);
  }
  // Last, because a handler may dispose of the window.
  QtToolbox::SendWindowEvent(window, active ? kEventWindowActivated : kEventWindowDeactivated);
}

// The active window is the front visible non-floating window; floating windows are active while shown.
void UpdateActivation() {
  // Chosen before any event goes out, so the whole round works towards the same window.
  OpaqueWindowPtr* front = nullptr;
  for (OpaqueWindowPtr* window : Registry().order) {
    if (window->visible && !QtToolbox::IsFloatingClass(window->windowClass)) {
      front = window;
      break;
    }
  }
  const auto order = Registry().order;  // activation handlers may change the list
  for (OpaqueWindowPtr* window : order) {
    // A handler earlier in the round may have disposed of this window, which leaves its pointer in
    // the copy.
    if (QtToolbox::LiveWindow(window) == nullptr) {
      continue;
    }
    if (QtToolbox::IsFloatingClass(window->windowClass)) {
      SetActive(*window, window->visible);
    } else if (window != front) {
      SetActive(*window, false);
    }
  }
  // The front window is activated after the others are deactivated, so two document windows are
  // not active at once during the round. When B comes in front of A, A gets its deactivated event
  // first and then B its activated one. Handlers have run in between, hence the second look at the
  // list.
  if (front != nullptr && QtToolbox::LiveWindow(front) != nullptr) {
    SetActive(*front, true);
  }
}

}  // namespace

namespace QtToolbox {

// Hands out the list itself, not a copy. A caller that sends events while walking it needs its own
// copy, as handlers may insert or remove windows.
std::vector<OpaqueWindowPtr*>& WindowOrder() { return Registry().order; }

// Compares pointers and does not read the record, so a reference to a window already disposed of
// can be passed in and gives null.
OpaqueWindowPtr* LiveWindow(WindowRef window) {
  if (window == nullptr) {
    return nullptr;
  }
  const auto& order = Registry().order;
  return std::find(order.begin(), order.end(), window) != order.end() ? window : nullptr;
}

bool IsFloatingClass(WindowClass windowClass) { return Layer(windowClass) == 0; }

std::vector<WindowRef>& ModalStack() { return Registry().modal; }

// Handlers run before this returns and may dispose of the window; a caller that goes on using the
// record has to look it up again first.
void SendWindowEvent(OpaqueWindowPtr& window, EventKind kind) {
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kind, 0, kEventAttributeNone, &event);
  WindowRef ref = &window;
  SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof(ref), &ref);
  SendEventToEventTarget(event, window.target);
  ReleaseEvent(event);
}

}  // namespace QtToolbox

// ---- Creating and disposing ------------------------------------------------------------------------------

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow) {
  if (outWindow == nullptr || contentBounds == nullptr) {
    return paramErr;
  }
  // Comes before the widget is made, as Qt needs its application object before any QWidget.
  QtToolbox::Ensure();
  auto* window = new OpaqueWindowPtr;
  // Numbers start at 1, so 0 can stand for no window in GetWindowEventMessage.
  window->id = ++Registry().nextId;
  window->windowClass = windowClass;
  window->attributes = attributes;
  window->content = *contentBounds;
  // As in SetContent, an inverted rectangle becomes empty, so the port's width and height are not
  // negative.
  if (window->content.right < window->content.left) {
    window->content.right = window->content.left;
  }
  if (window->content.bottom < window->content.top) {
    window->content.bottom = window->content.top;
  }
  window->target = CreateEventTarget(GetApplicationEventTarget());
  window->port = QtToolbox::MakePort(window->content.right - window->content.left,
                                     window->content.bottom - window->content.top, window);
  // From here LiveWindow accepts the window. It goes in before the widget exists, so that calls
  // set off by making or placing the widget already find it.
  Insert(window, true);
  // The record holds the widget through a QPointer, which does not own it; DisposeWindow deletes
  // it.
  window->widget = new CQtWindowWidget(window, FlagsFor(windowClass, attributes));
  QtToolbox::ApplyCursor(*window->widget);
  ShowTitle(*window);
  QtToolbox::PlaceWidget(*window);
  *outWindow = window;
  // Observers hear of the window once port, widget and title are in place. It is still hidden and
  // inactive until ShowWindow.
  Notify(window, EQtWindowChange::Created);
  return noErr;
}

void DisposeWindow(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  // Disposing of a window a second time finds nothing in the list and does nothing.
  if (record == nullptr) {
    return;
  }
  // Observers are called while the window is still live, so they can still read its title, port or
  // widget.
  Notify(window, EQtWindowChange::Disposing);
  auto& modal = Registry().modal;
  // Removes every entry, as a window can be on the modal stack more than once.
  modal.erase(std::remove(modal.begin(), modal.end(), window), modal.end());
  auto& order = Registry().order;
  // Leaves the list before anything is destroyed, so that calls made while the widget goes down
  // treat the window as gone.
  order.erase(std::remove(order.begin(), order.end(), record), order.end());
  if (QtToolbox::Input().captureWindow == window) {
    QtToolbox::Input().captureWindow = nullptr;
  }
  // The widget goes before the record it refers to, and takes a menu bar parented to it along. If
  // Qt has already deleted it, the pointer is null and the delete does nothing.
  delete record->widget.data();
  // Must come before the record is deleted, as the record owns the port and frees it.
  QtToolbox::ForgetPort(record->port.get());
  DisposeEventTarget(record->target);
  // Read now because the record is gone when the answer is needed. Disposing of an inactive window
  // leaves the activation as it is.
  const bool wasActive = record->active;
  delete record;
  if (wasActive) {
    UpdateActivation();
  }
}

Boolean IsValidWindowPtr(WindowRef window) { return QtToolbox::LiveWindow(window) != nullptr; }

OSStatus GetWindowClass(WindowRef window, WindowClass* outClass) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || outClass == nullptr) {
    return errInvalidWindowRef;
  }
  *outClass = record->windowClass;
  return noErr;
}

OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || outAttributes == nullptr) {
    return errInvalidWindowRef;
  }
  *outAttributes = record->attributes;
  return noErr;
}

OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setThese, WindowAttributes clearThese) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  // Bits in both arguments end up cleared. Hit testing follows the new attributes at once; the
  // widget's flags were set when it was created and are not touched here.
  record->attributes = (record->attributes | setThese) & ~clearThese;
  return noErr;
}

void SetWRefCon(WindowRef window, SInt32 data) {
  if (OpaqueWindowPtr* record = QtToolbox::LiveWindow(window)) {
    record->refCon = data;
  }
}

SInt32 GetWRefCon(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->refCon : 0;
}

void SetWindowObject(WindowRef window, void* object) {
  if (OpaqueWindowPtr* record = QtToolbox::LiveWindow(window)) {
    record->object = object;
  }
}

void* GetWindowObject(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->object : nullptr;
}

EventTargetRef GetWindowEventTarget(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->target : nullptr;
}

UInt32 GetWindowEventMessage(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->id : 0;
}

// Numbers are handed out in rising order, so a message kept from a window since disposed of gives
// null and not a newer window.
WindowRef GetWindowFromEventMessage(UInt32 message) {
  for (OpaqueWindowPtr* window : Registry().order) {
    if (window->id == message) {
      return window;
    }
  }
  return nullptr;
}

// The record owns the port, so the pointer holds until the window is disposed of.
CGrafPtr GetWindowPort(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->port.get() : nullptr;
}

WindowRef GetWindowFromPort(CGrafPtr port) {
  // The port is checked before it is read. An offscreen port has no window and gives null.
  return QtToolbox::IsLivePort(port) ? QtToolbox::LiveWindow(port->window) : nullptr;
}

Rect* GetWindowPortBounds(WindowRef window, Rect* bounds) {
  *bounds = Rect{};
  // A dead window leaves the bounds empty. The argument is returned, so the call can be nested in
  // another, as ShowWindow does.
  if (OpaqueWindowPtr* record = QtToolbox::LiveWindow(window)) {
    GetPortBounds(record->port.get(), bounds);
  }
  return bounds;
}

// ---- Titles ---------------------------------------------------------------------------------------------

void SetWTitle(WindowRef window, ConstStr255Param title) {
  if (title == nullptr) {
    return;
  }
  // The first byte holds the length and the text follows it; the bytes are converted to UTF-8, the
  // form in which titles are stored.
  SetWindowTitleUTF8(window, QDTextToUTF8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0])));
}

void GetWTitle(WindowRef window, Str255 title) {
  const std::string bytes = QDTextFromUTF8(GetWindowTitleUTF8(window));
  // The length has to fit in the one byte in front, so a longer title is cut at 255 bytes.
  const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
  title[0] = UInt8(length);
  std::memcpy(title + 1, bytes.data(), length);
}

OSStatus SetWindowTitleUTF8(WindowRef window, const std::string& title) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  record->title = title;
  ShowTitle(*record);
  return noErr;
}

std::string GetWindowTitleUTF8(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->title : std::string();
}

// ---- Visibility, order, activation ----------------------------------------------------------------------

void ShowWindow(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || record->visible) {
    return;
  }
  record->visible = true;
  // Placed before it is shown, so it does not appear somewhere else first.
  QtToolbox::PlaceWidget(*record);
  if (record->widget) {
    record->widget->SetPlacing(true);
    record->widget->show();
    record->widget->SetPlacing(false);
  }
  QtToolbox::SendWindowEvent(*record, kEventWindowShown);
  // A handler of the shown event may have disposed of the window. If not, its whole port is
  // marked, so the next update draws all of it.
  if (QtToolbox::LiveWindow(window) != nullptr) {
    Rect all;
    InvalWindowRect(window, GetWindowPortBounds(window, &all));
  }
  UpdateActivation();
}

void HideWindow(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || !record->visible) {
    return;
  }
  record->visible = false;
  if (record->widget) {
    record->widget->hide();
  }
  // The hidden event goes out before the activation moves on. The record is not used after it, as
  // a handler may have disposed of the window.
  QtToolbox::SendWindowEvent(*record, kEventWindowHidden);
  UpdateActivation();
}

void ShowHide(WindowRef window, Boolean show) {
  if (show) {
    ShowWindow(window);
  } else {
    HideWindow(window);
  }
}

Boolean IsWindowVisible(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr && record->visible;
}

void SelectWindow(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  // The front means the front of the window's own layer, so a document window selected this way
  // still lies behind the floating ones.
  Insert(record, true);
  RaiseNative(*record);
  UpdateActivation();
}

// Unlike SelectWindow, this leaves the activation as it was, even if another window is now in
// front.
void BringToFront(WindowRef window) {
  if (OpaqueWindowPtr* record = QtToolbox::LiveWindow(window)) {
    Insert(record, true);
    RaiseNative(*record);
  }
}

void SendBehind(WindowRef window, WindowRef behind) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  OpaqueWindowPtr* other = QtToolbox::LiveWindow(behind);
  // Without a usable window to go behind, the window goes to the back of its own layer. The same
  // holds for one of another layer, since going behind it could break the list's sorting.
  if (other == nullptr || other == record || Layer(other->windowClass) != Layer(record->windowClass)) {
    Insert(record, false);
  } else {
    auto& order = Registry().order;
    // Erased before the search, as erasing moves the entries. Sending A behind B in A, B, C leaves
    // B, C, and inserting after B gives B, A, C.
    order.erase(std::remove(order.begin(), order.end(), record), order.end());
    order.insert(std::find(order.begin(), order.end(), other) + 1, record);
  }
  if (NativeStacking() && record->widget && record->visible) {
    if (other != nullptr && other->widget) {
      record->widget->stackUnder(other->widget);
    } else {
      record->widget->lower();
    }
  }
  UpdateActivation();
}

Boolean IsWindowActive(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr && record->active;
}

Boolean IsWindowHilited(WindowRef window) { return IsWindowActive(window); }

// Changes this one window and leaves the others as they are. The next UpdateActivation applies the
// usual rule again and may undo it.
OSStatus ActivateWindow(WindowRef window, Boolean activate) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  SetActive(*record, activate != 0);
  return noErr;
}

// Hidden windows are in the list as well, so the first one need not be on screen.
WindowRef GetWindowList() { return Registry().order.empty() ? nullptr : Registry().order.front(); }

WindowRef GetNextWindow(WindowRef window) {
  auto& order = Registry().order;
  auto it = std::find(order.begin(), order.end(), window);
  // The step forward happens only if the window was found; an unknown window and the last one both
  // give null.
  if (it == order.end() || ++it == order.end()) {
    return nullptr;
  }
  return *it;
}

// Counts floating windows, so with a palette open this is the palette and not the document behind
// it.
WindowRef FrontWindow() { return GetFrontWindowOfClass(kAllWindowClasses, true); }

// Uses the same test as UpdateActivation and so names the window that should be active.
WindowRef FrontNonFloatingWindow() {
  for (OpaqueWindowPtr* window : Registry().order) {
    if (window->visible && !QtToolbox::IsFloatingClass(window->windowClass)) {
      return window;
    }
  }
  return nullptr;
}

// Goes by the active flag and not by position, so it can differ from FrontNonFloatingWindow while
// activation events are being sent or after ActivateWindow.
WindowRef ActiveNonFloatingWindow() {
  for (OpaqueWindowPtr* window : Registry().order) {
    if (window->active && !QtToolbox::IsFloatingClass(window->windowClass)) {
      return window;
    }
  }
  return nullptr;
}

WindowRef GetFrontWindowOfClass(WindowClass windowClass, Boolean mustBeVisible) {
  for (OpaqueWindowPtr* window : Registry().order) {
    if ((windowClass == kAllWindowClasses || window->windowClass == windowClass) &&
        (!mustBeVisible || window->visible)) {
      return window;
    }
  }
  return nullptr;
}

// The search starts behind the given window, so passing each result back in walks through a class.
// A window not in the list gives null.
WindowRef GetNextWindowOfClass(WindowRef window, WindowClass windowClass, Boolean mustBeVisible) {
  for (WindowRef next = GetNextWindow(window); next != nullptr; next = GetNextWindow(next)) {
    if ((windowClass == kAllWindowClasses || next->windowClass == windowClass) && (!mustBeVisible || next->visible)) {
      return next;
    }
  }
  return nullptr;
}

OSStatus CollapseWindow(WindowRef window, Boolean collapse) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  if (record->collapsed == (collapse != 0)) {
    return noErr;
  }
  // The state is recorded for a hidden window too, but the native window is left alone. Collapsing
  // does not touch the visible flag, so a collapsed window still counts as visible.
  record->collapsed = collapse != 0;
  if (record->widget && record->visible) {
    if (record->collapsed) {
      record->widget->showMinimized();
    } else {
      record->widget->showNormal();
    }
  }
  if (!record->collapsed) {
    QtToolbox::SendWindowEvent(*record, kEventWindowExpanded);
  }
  return noErr;
}

Boolean IsWindowCollapsed(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr && record->collapsed;
}

// ---- Modal state ----------------------------------------------------------------------------------------

OSStatus BeginAppModalStateForWindow(WindowRef window) {
  if (QtToolbox::LiveWindow(window) == nullptr) {
    return errInvalidWindowRef;
  }
  // States nest, and the same window may be pushed again; each push needs its own call to
  // EndAppModalStateForWindow.
  Registry().modal.push_back(window);
  return noErr;
}

OSStatus EndAppModalStateForWindow(WindowRef window) {
  auto& modal = Registry().modal;
  // Searched from the innermost end, so the latest state ends first: with A, B, A on the stack,
  // ending A leaves A, B. A window already disposed of has no entries left and gives
  // errWindowNotFound.
  const auto it = std::find(modal.rbegin(), modal.rend(), window);
  if (it == modal.rend()) {
    return errWindowNotFound;
  }
  // The base of a reverse iterator points one past its element, so the step is needed to erase the
  // element found and not its neighbour.
  modal.erase(std::next(it).base());
  return noErr;
}

OSStatus GetWindowModality(WindowRef window, WindowModality* outModality, WindowRef* outUnavailableWindow) {
  if (QtToolbox::LiveWindow(window) == nullptr) {
    return errInvalidWindowRef;
  }
  const auto& modal = Registry().modal;
  // Both outputs may be null if the caller does not want them.
  if (outModality != nullptr) {
    *outModality =
        std::find(modal.begin(), modal.end(), window) != modal.end() ? kWindowModalityAppModal : kWindowModalityNone;
  }
  if (outUnavailableWindow != nullptr) {
    *outUnavailableWindow = nullptr;
  }
  return noErr;
}

WindowRef GetAppModalWindow() { return Registry().modal.empty() ? nullptr : Registry().modal.back(); }

// ---- Modified state and proxy ---------------------------------------------------------------------------

OSStatus SetWindowModified(WindowRef window, Boolean modified) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  record->modified = modified != 0;
  // The title is shown again because the modified mark is part of it.
  ShowTitle(*record);
  return noErr;
}

Boolean IsWindowModified(WindowRef window) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr && record->modified;
}

OSStatus SetWindowProxyCreatorAndType(WindowRef window, OSType fileCreator, OSType fileType, SInt16 /*vRefNum*/) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  record->hasProxyType = true;
  record->proxyCreator = fileCreator;
  record->proxyType = fileType;
  // Setting a type drops the file, while setting a file keeps the type. The two getters answer
  // separately, so after this call GetWindowProxyFSSpec reports that there is no proxy.
  record->hasProxyFile = false;
  return noErr;
}

OSStatus SetWindowProxyFSSpec(WindowRef window, const FSSpec* file) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || file == nullptr) {
    return record == nullptr ? OSStatus(errInvalidWindowRef) : OSStatus(paramErr);
  }
  record->hasProxyFile = true;
  record->proxyFile = *file;
  return noErr;
}

OSStatus GetWindowProxyFSSpec(WindowRef window, FSSpec* outFile) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  if (!record->hasProxyFile) {
    return errWindowDoesNotHaveProxy;
  }
  if (outFile != nullptr) {
    *outFile = record->proxyFile;
  }
  return noErr;
}

OSStatus GetWindowProxyCreatorAndType(WindowRef window, OSType* outCreator, OSType* outType) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  if (!record->hasProxyType) {
    return errWindowDoesNotHaveProxy;
  }
  if (outCreator != nullptr) {
    *outCreator = record->proxyCreator;
  }
  if (outType != nullptr) {
    *outType = record->proxyType;
  }
  return noErr;
}

OSStatus RemoveWindowProxy(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  // Clearing the flags is enough, as the getters and the icon's rectangle check them before the
  // stored values count.
  record->hasProxyFile = false;
  record->hasProxyType = false;
  return noErr;
}

// ---- The Qt side ----------------------------------------------------------------------------------------

QWidget* GetQtWindowWidget(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->widget.data() : nullptr;
}

QWidget* GetQtContentWidget(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr && record->widget ? record->widget->Content() : nullptr;
}

WindowRef GetWindowFromQtWidget(const QWidget* widget) {
  // Climbs from the widget itself through its parents, so a control deep inside the content finds
  // its window too. A widget under no such host gives null.
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (const auto* host = dynamic_cast<const CQtWindowWidget*>(widget)) {
      return QtToolbox::LiveWindow(host->Window());
    }
  }
  return nullptr;
}

void SetQtWindowMenuBar(WindowRef window, QMenuBar* menuBar) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  // Giving the bar that is already there must stop here, or the code below would delete it.
  if (record == nullptr || !record->widget || record->menuBar == menuBar) {
    return;
  }
  if (record->menuBar) {
    record->menuBar->hide();
    // Detached at once, so the widget no longer owns it, but deleted from the event loop later.
    // The call may come from an action in that very bar, which must outlive it.
    record->menuBar->setParent(nullptr);
    record->menuBar->deleteLater();
  }
  // Set before PlaceWidget, which asks this pointer for the bar's height. Null takes the bar away.
  record->menuBar = menuBar;
  if (menuBar != nullptr) {
    menuBar->setParent(record->widget);
    // Keeps the bar inside the window instead of in a menu bar of the desktop, as the frame's
    // height counts it.
    menuBar->setNativeMenuBar(false);
    // Needed because changing a widget's parent hides it.
    menuBar->show();
  }
  // The content keeps its bounds; the widget grows or shrinks at its top to fit the bar.
  QtToolbox::PlaceWidget(*record);
}

QMenuBar* GetQtWindowMenuBar(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  return record != nullptr ? record->menuBar.data() : nullptr;
}

void AddQtWindowObserver(QtWindowObserverProc proc, void* userData) {
  // There is no check for duplicates: a pair added twice is called twice.
  Registry().observers.emplace_back(proc, userData);
}

void RemoveQtWindowObserver(QtWindowObserverProc proc, void* userData) {
  auto& observers = Registry().observers;
  // Procedure and user data must both match, and every matching entry goes, so one call undoes
  // repeated additions.
  observers.erase(std::remove(observers.begin(), observers.end(), std::make_pair(proc, userData)), observers.end());
}
