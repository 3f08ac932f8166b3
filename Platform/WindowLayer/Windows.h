// The Window Manager: screen windows with their classes, titles, order, bounds, modal state, update regions
// and event targets.
//
// Windows are kept in one list from front to back: floating windows lie in front of all others (in their own
// order), then modal and alert windows, then document windows. The active window is the front visible
// non-floating window; floating windows are active while the program is. Bounds are global: the content
// rectangle is what the window's port shows; the structure adds the frame (title bar and edges, and a menu
// bar attached to the window), whose sizes depend on the window class.
//
// Events: each window has an event target whose parent is the application target. The layer handles the
// mouse, keyboard and text-input events that reach the event dispatcher target:
//   - a mouse down goes to the window under it (or the one named by kEventParamWindowRef). In the content it
//     is sent to the window's target as it is, with kEventParamWindowRef and kEventParamWindowPartCode added;
//     when no handler takes it, an inactive window is selected. In the frame (only tests click there: the
//     desktop draws the real frame) it becomes kEventWindowClickDragRgn, ...ResizeRgn, ...CloseRgn,
//     ...ProxyIconRgn or ...StructureRgn; when no handler takes that, the layer selects the window, and a
//     click in the close box sends kEventWindowClose (the layer closes nothing itself: the program disposes).
//     Before either, an inactive window that is not floating gets kEventWindowGetClickActivation;
//   - drags and the mouse up go to the window where the button went down, moves and wheel turns to the
//     window under the mouse;
//   - keys go to the window of the app-modal state, else to the active non-floating window. A raw key down
//     (or repeat) that is no menu's key (IsMenuKeyEvent) first goes there as kEventTextInputUnicodeForKeyEvent
//     holding the key event and its text and, when no handler takes that, as itself; a menu's key goes as
//     itself only. Input-method text arrives as a text-input event alone;
//   - while a window is in the app-modal state, clicks and wheel turns in every other window are dropped.
// Events that the layer sends to a window end there (the window's target passes them on to the application
// target itself); events for no window go on to the application target. Windows with an update region get
// kEventWindowUpdate at the next pass of the event loop; when no handler takes it, the layer sends
// kEventWindowDrawContent between BeginUpdate and EndUpdate. Window events carry the window as kEventParamDirectObject
// (typeWindowRef). Activation changes send kEventWindowActivated and kEventWindowDeactivated; a change of
// bounds kEventWindowBoundsChanged; the desktop's close button kEventWindowClose.
//
// The menu bar: a window of the document class can carry a menu bar above its content; the window layer's
// menu code attaches it (Platform/Qt/QtWindows.h, SetQtWindowMenuBar). Its height becomes part of the frame.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;
using WindowPtr = WindowRef;

using WindowClass = UInt32;
enum : WindowClass {
  kAlertWindowClass = 1,
  kMovableAlertWindowClass = 2,
  kModalWindowClass = 3,
  kMovableModalWindowClass = 4,
  kFloatingWindowClass = 5,
  kDocumentWindowClass = 6,
  kUtilityWindowClass = 8,
  kHelpWindowClass = 10,
  kSheetWindowClass = 11,
  kToolbarWindowClass = 12,
  kPlainWindowClass = 13,
  kOverlayWindowClass = 14,
  kSheetAlertWindowClass = 15,
  kAltPlainWindowClass = 16,
  kAllWindowClasses = 0xFFFFFFFF,
};

using WindowAttributes = UInt32;
enum : WindowAttributes {
  kWindowNoAttributes = 0,
  kWindowCloseBoxAttribute = 1u << 0,
  kWindowHorizontalZoomAttribute = 1u << 1,
  kWindowVerticalZoomAttribute = 1u << 2,
  kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute,
  kWindowCollapseBoxAttribute = 1u << 3,
  kWindowResizableAttribute = 1u << 4,
  kWindowSideTitlebarAttribute = 1u << 5,
  kWindowNoUpdatesAttribute = 1u << 16,
  kWindowNoActivatesAttribute = 1u << 17,
  kWindowStandardHandlerAttribute = 1u << 25,
  kWindowStandardDocumentAttributes =
      kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowCollapseBoxAttribute | kWindowResizableAttribute,
  kWindowStandardFloatingAttributes = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute,
};

using WindowRegionCode = UInt16;
enum : WindowRegionCode {
  kWindowTitleBarRgn = 0,
  kWindowTitleTextRgn = 1,
  kWindowCloseBoxRgn = 2,
  kWindowZoomBoxRgn = 3,
  kWindowDragRgn = 5,
  kWindowGrowRgn = 6,
  kWindowCollapseBoxRgn = 7,
  kWindowTitleProxyIconRgn = 8,
  kWindowStructureRgn = 32,
  kWindowContentRgn = 33,
  kWindowUpdateRgn = 34,
  kWindowGlobalPortRgn = 40,
};

using WindowPartCode = SInt16;
enum : WindowPartCode {
  inDesk = 0,
  inNoWindow = 0,
  inMenuBar = 1,
  inContent = 3,
  inDrag = 4,
  inGrow = 5,
  inGoAway = 6,
  inZoomIn = 7,
  inZoomOut = 8,
  inCollapseBox = 11,
  inProxyIcon = 12,
  inStructure = 15,
};

using WindowPositionMethod = UInt32;
enum : WindowPositionMethod {
  kWindowCenterOnMainScreen = 1,
  kWindowCenterOnParentWindow = 2,
  kWindowCenterOnParentWindowScreen = 3,
  kWindowCascadeOnMainScreen = 4,
  kWindowCascadeOnParentWindow = 5,
  kWindowCascadeOnParentWindowScreen = 6,
  kWindowAlertPositionOnMainScreen = 7,
  kWindowAlertPositionOnParentWindow = 8,
  kWindowAlertPositionOnParentWindowScreen = 9,
};

using WindowModality = UInt32;
enum : WindowModality {
  kWindowModalityNone = 0,
  kWindowModalitySystemModal = 1,
  kWindowModalityAppModal = 2,
  kWindowModalityWindowModal = 3,
};

enum : OSStatus {
  errInvalidWindowRef = -5600,
  errWindowNotFound = -5610,
  errUnsupportedWindowAttributesForClass = -5601,
  errWindowDoesNotHaveProxy = -5602,
  errWindowRegionCodeInvalid = -5604,
};

// Window events (class kEventClassWindow).
enum : EventKind {
  kEventWindowUpdate = 1,
  kEventWindowDrawContent = 2,
  kEventWindowActivated = 5,
  kEventWindowDeactivated = 6,
  kEventWindowGetClickActivation = 7,
  kEventWindowShown = 24,
  kEventWindowHidden = 25,
  kEventWindowBoundsChanging = 26,
  kEventWindowBoundsChanged = 27,
  kEventWindowClickDragRgn = 32,
  kEventWindowClickResizeRgn = 33,
  kEventWindowClickCollapseRgn = 34,
  kEventWindowClickCloseRgn = 35,
  kEventWindowClickZoomRgn = 36,
  kEventWindowClickContentRgn = 37,
  kEventWindowClickProxyIconRgn = 38,
  kEventWindowClickStructureRgn = 42,
  kEventWindowExpanded = 70,
  kEventWindowClose = 72,
  kEventWindowClosed = 73,
};

// kEventParamAttributes of kEventWindowBoundsChanged (typeUInt32); the bounds are the content's.
enum : UInt32 {
  kWindowBoundsChangeUserDrag = 1u << 0,
  kWindowBoundsChangeUserResize = 1u << 1,
  kWindowBoundsChangeSizeChanged = 1u << 2,
  kWindowBoundsChangeOriginChanged = 1u << 3,
};

// kEventWindowGetClickActivation: sent to an inactive window before a click in it is handled, with the
// mouse location, the modifiers, the part code and the mouse-down event (kEventParamEvent). A handler that
// takes it answers with kEventParamClickActivation; when none does, the click activates the window as usual.
using ClickActivationResult = UInt32;
enum : ClickActivationResult {
  kActivateAndIgnoreClick = 0,
  kDoNotActivateAndIgnoreClick = 1,
  kDoNotActivateAndHandleClick = 2,
  kActivateAndHandleClick = 3,
};
inline constexpr EventParamName kEventParamClickActivation = FourCC("clac");
inline constexpr EventParamType typeClickActivationResult = FourCC("clac");
inline constexpr EventParamName kEventParamEvent = FourCC("evnt");

inline constexpr EventParamName kEventParamWindowRef = FourCC("wind");
inline constexpr EventParamName kEventParamAttributes = FourCC("attr");
inline constexpr EventParamName kEventParamPreviousBounds = FourCC("prbd");
inline constexpr EventParamName kEventParamCurrentBounds = FourCC("crct");
inline constexpr EventParamName kEventParamWindowPartCode = FourCC("wpar");
inline constexpr EventParamType typeWindowRef = FourCC("wind");
inline constexpr EventParamType typeQDRectangle = FourCC("qdrt");
inline constexpr EventParamType typeWindowPartCode = FourCC("wpar");

// ---- Creating and disposing ------------------------------------------------------------------------------

// A new window, hidden, in front of the windows of its layer (active once shown), with an empty title. The
// content bounds are global.
// Results: noErr; paramErr for a null out pointer or bounds.
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow);
// Also ends its app-modal state and removes its port and event target. A null or unknown window is ignored.
void DisposeWindow(WindowRef window);
// True for a window that exists now.
Boolean IsValidWindowPtr(WindowRef window);

OSStatus GetWindowClass(WindowRef window, WindowClass* outClass);
OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes);
OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setThese, WindowAttributes clearThese);

// The value the program keeps with a window (the class library keeps its window object there).
void SetWRefCon(WindowRef window, SInt32 data);
SInt32 GetWRefCon(WindowRef window);
// A pointer-sized value for the same purpose; kept apart from the ref-con.
void SetWindowObject(WindowRef window, void* object);
void* GetWindowObject(WindowRef window);

EventTargetRef GetWindowEventTarget(WindowRef window);
// The 32-bit message of old-style update and activate records names the window by a number of its own.
UInt32 GetWindowEventMessage(WindowRef window);
WindowRef GetWindowFromEventMessage(UInt32 message);
CGrafPtr GetWindowPort(WindowRef window);
// The window whose port this is; null for offscreen ports.
WindowRef GetWindowFromPort(CGrafPtr port);
// The content in the port's local coordinates.
Rect* GetWindowPortBounds(WindowRef window, Rect* bounds);

// ---- Titles ---------------------------------------------------------------------------------------------

// Byte titles are in the text script (QuickDraw.h); the UTF-8 forms serve callers that hold Unicode.
void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);
OSStatus SetWindowTitleUTF8(WindowRef window, const std::string& title);
std::string GetWindowTitleUTF8(WindowRef window);

// ---- Visibility, order, activation ----------------------------------------------------------------------

void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
void ShowHide(WindowRef window, Boolean show);
Boolean IsWindowVisible(WindowRef window);
// Brings the window to the front of its layer and activates it (deactivating the former active window).
void SelectWindow(WindowRef window);
// Front of its layer, without activation.
void BringToFront(WindowRef window);
// Behind `behind`, or to the back of its layer when behind is null.
void SendBehind(WindowRef window, WindowRef behind);
Boolean IsWindowActive(WindowRef window);
Boolean IsWindowHilited(WindowRef window);
// Sends kEventWindowActivated or kEventWindowDeactivated when the state changes.
OSStatus ActivateWindow(WindowRef window, Boolean activate);

// The first window of the list (visible or not), and the one after a window.
WindowRef GetWindowList();
WindowRef GetNextWindow(WindowRef window);
// The front visible window of any class.
WindowRef FrontWindow();
// The front visible window that is not floating.
WindowRef FrontNonFloatingWindow();
WindowRef ActiveNonFloatingWindow();
WindowRef GetFrontWindowOfClass(WindowClass windowClass, Boolean mustBeVisible);
WindowRef GetNextWindowOfClass(WindowRef window, WindowClass windowClass, Boolean mustBeVisible);

OSStatus CollapseWindow(WindowRef window, Boolean collapse);
Boolean IsWindowCollapsed(WindowRef window);

// ---- Bounds ---------------------------------------------------------------------------------------------

// kWindowStructureRgn, kWindowContentRgn (also kWindowGlobalPortRgn), kWindowTitleBarRgn, kWindowDragRgn,
// kWindowGrowRgn and kWindowTitleProxyIconRgn; other codes give errWindowRegionCodeInvalid.
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds);
// kWindowStructureRgn or kWindowContentRgn; sends kEventWindowBoundsChanged when they change.
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, const Rect* globalBounds);
// The region in global coordinates; kWindowUpdateRgn gives the update region.
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode regionCode, RgnHandle region);
// The frame's thickness on each side (content top less structure top, and so on).
OSStatus GetWindowStructureWidths(WindowRef window, Rect* outStructureWidths);
// Moves the content's top left to (h, v), global.
void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front);
void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean update);
// Centring and cascading as the method says; without a parent (or an invisible one) the main screen counts.
OSStatus RepositionWindow(WindowRef window, WindowRef parentWindow, WindowPositionMethod method);

// Which window and part lies under a global point; inNoWindow (and null) when none.
WindowPartCode FindWindow(Point globalPoint, WindowRef* outWindow);

// ---- Modal state ----------------------------------------------------------------------------------------

// While a window is in the app-modal state, clicks and keys reach only it; the states nest, the innermost
// one counts.
OSStatus BeginAppModalStateForWindow(WindowRef window);
OSStatus EndAppModalStateForWindow(WindowRef window);
OSStatus GetWindowModality(WindowRef window, WindowModality* outModality, WindowRef* outUnavailableWindow);
// The innermost window of the app-modal state; null when none.
WindowRef GetAppModalWindow();

// ---- Modified state and proxy ---------------------------------------------------------------------------

OSStatus SetWindowModified(WindowRef window, Boolean modified);
Boolean IsWindowModified(WindowRef window);
// The proxy icon is not shown on this platform; the state is kept so that it can be asked for.
OSStatus SetWindowProxyCreatorAndType(WindowRef window, OSType fileCreator, OSType fileType, SInt16 vRefNum);
OSStatus SetWindowProxyFSSpec(WindowRef window, const FSSpec* file);
// errWindowDoesNotHaveProxy when no file is set.
OSStatus GetWindowProxyFSSpec(WindowRef window, FSSpec* outFile);
OSStatus GetWindowProxyCreatorAndType(WindowRef window, OSType* outCreator, OSType* outType);
OSStatus RemoveWindowProxy(WindowRef window);

// ---- Updates --------------------------------------------------------------------------------------------

// Rectangles and regions in the window port's local coordinates (as they are now).
OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);
OSStatus InvalWindowRgn(WindowRef window, RgnHandle region);
OSStatus ValidWindowRect(WindowRef window, const Rect* bounds);
OSStatus ValidWindowRgn(WindowRef window, RgnHandle region);
// Limits drawing into the window's port to its update region and empties that; EndUpdate lifts the limit and
// shows what was drawn.
void BeginUpdate(WindowRef window);
void EndUpdate(WindowRef window);
// Sends the window's update now when it has an update region.
void UpdateWindowNow(WindowRef window);

// ---- Tests ----------------------------------------------------------------------------------------------

// Renders the window as it would show on screen now (its port's image with every widget the layer placed in
// it, such as controls and menu bar) into a PNG file. Results: noErr; errInvalidWindowRef; ioErr when the
// file cannot be written.
OSStatus RenderWindowToPNG(WindowRef window, const std::string& path);
