/*
 * Ties one Mac window to a tree of panes and a place in the command chain. Each constructor
 * settles the frame and image first and then calls MakeMacWindow, which creates the Mac window,
 * links it to the object and installs the event handler. From then on events arrive through
 * WindowEventHandler and HandleWindowEvent, which pass them to the drawing, clicking, activation,
 * closing and key methods. The frame sits at 0, 0 of the window's own port, so moving the window
 * leaves the panes alone and only a change of size reaches them. Closing ends in deletion of the
 * object, so code that may close must not use it afterwards.
 */
#include "Platform/PowerPlant/LWindow.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/LApplication.h"
#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/PortRects.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/UReanimator.h"

namespace {

// The kind read from a resource is cast without a range check, so any number outside the enum ends
// up as a document window.
WindowClass ClassOfKind(LWindow::EKind kind) {
  switch (kind) {
    case LWindow::kind_MovableModal: return kMovableModalWindowClass;
    case LWindow::kind_Modal: return kModalWindowClass;
    case LWindow::kind_Floating: return kFloatingWindowClass;
    case LWindow::kind_Plain: return kPlainWindowClass;
    case LWindow::kind_Document:
    default: return kDocumentWindowClass;
  }
}

// Translates the four attributes the Window Manager carries out itself, so 0x05 gives a close box
// and resizing. Bits such as windAttr_Targetable are looked up with HasAttribute while the window
// runs. The result is used once, at creation: SetAttribute and ClearAttribute later change
// mAttributes but not the Mac window.
WindowAttributes MacAttributes(UInt32 attributes) {
  WindowAttributes mac = kWindowNoAttributes;
  if (attributes & windAttr_CloseBox) mac |= kWindowCloseBoxAttribute;
  if (attributes & windAttr_Zoomable) mac |= kWindowFullZoomAttribute;
  if (attributes & windAttr_Resizable) mac |= kWindowResizableAttribute;
  if (attributes & windAttr_Collapsable) mac |= kWindowCollapseBoxAttribute;
  return mac;
}

// HandleWindowEvent sees just the kinds listed here; a new case there needs its entry in this
// table as well.
constexpr EventTypeSpec kWindowEvents[] = {
    {kEventClassWindow, kEventWindowDrawContent},   {kEventClassWindow, kEventWindowActivated},
    {kEventClassWindow, kEventWindowDeactivated},   {kEventClassWindow, kEventWindowClose},
    {kEventClassWindow, kEventWindowBoundsChanged}, {kEventClassMouse, kEventMouseDown},
    {kEventClassMouse, kEventMouseWheelMoved},      {kEventClassMouse, kEventMouseMoved},
    {kEventClassKeyboard, kEventRawKeyDown},        {kEventClassKeyboard, kEventRawKeyRepeat},
};

}  // namespace

LWindow::LWindow() {
  mVisible = triState_Off;
  mActive = triState_Off;
  mEnabled = triState_On;
  SetSuperCommander(GetDefaultCommander());
  // Rect fields run top, left, bottom, right, so this content is 400 wide and 200 high.
  MakeMacWindow(Rect{50, 50, 250, 450}, nullptr);
}

LWindow::LWindow(EKind kind, const Rect& globalContent, UInt32 attributes, ConstStringPtr title,
                 LCommander* superCommander)
    : LCommander(superCommander), mKind(kind), mAttributes(attributes) {
  mVisible = triState_Off;
  mActive = triState_Off;
  mEnabled = triState_On;
  mFrameSize = SDimension16{static_cast<SInt16>(globalContent.right - globalContent.left),
                            static_cast<SInt16>(globalContent.bottom - globalContent.top)};
  // The image starts as large as the frame, which leaves nothing to scroll.
  mImageSize = SDimension32{mFrameSize.width, mFrameSize.height};
  CalcRevealedRect();
  MakeMacWindow(globalContent, title);
}

// LView reads its part of the stream first, and the window's own fields follow in a fixed order.
// In between, the position is turned from the pane's frame location into the global place of the
// content.
LWindow::LWindow(LStream* stream) : LView(stream) {
  // The pane data's position is global; in its own port the content starts at 0, 0.
  SPoint32 global = mFrameLocation;
  // A window is the top of its pane tree. Taking off the super view's image location turns the
  // frame location back into the stored position: 110 with an image at 10 gives 100. Leaving
  // without orienting keeps PutInside from adjusting the location again.
  if (mSuperView) {
    SPoint32 image;
    mSuperView->GetImageLocation(image);
    global.h -= image.h;
    global.v -= image.v;
    PutInside(nullptr, false);
  }
  SPoint32 scroll;
  // Must be read before the frame location is reset, because the scroll position relates the image
  // to the frame. With a scroll of 30 down, the image location becomes -30, so image point 30
  // still lies at the frame's top, now 0.
  GetScrollPosition(scroll);
  mFrameLocation = SPoint32{};
  mImageLocation = SPoint32{-scroll.h, -scroll.v};
  CalcPortOrigin();

  // The visible flag says whether the window shows when it is finished.
  mShowWhenFinished = mVisible != triState_Off;
  mVisible = triState_Off;
  mActive = triState_Off;
  // Any state but off becomes on, since there is no super view left whose state the window could
  // wait for.
  mEnabled = mEnabled == triState_Off ? triState_Off : triState_On;

  SInt16 kind = 0;
  SInt16 position = 0;
  SInt16 minWidth = 0;
  SInt16 minHeight = 0;
  SInt16 maxWidth = -1;
  SInt16 maxHeight = -1;
  Str255 title;
  *stream >> kind >> mAttributes >> position >> minWidth >> minHeight >> maxWidth >> maxHeight;
  stream->ReadPString(title);
  mKind = static_cast<EKind>(kind);
  mPosition = static_cast<EPosition>(position);
  // Heights come before widths here, because Rect is filled in the order top, left, bottom, right.
  mMinMaxSize = Rect{minHeight, minWidth, maxHeight, maxWidth};

  // A stream constructor has no parameter for the commander; CreateWindow passes it by setting the
  // default commander for the duration of the call.
  SetSuperCommander(GetDefaultCommander());
  // The far edges are added up in 32 bits and only then clamped, so a position near the 16-bit
  // limit doesn't wrap around.
  const Rect content{PP_PortRects::Clamp16(global.v), PP_PortRects::Clamp16(global.h),
                     PP_PortRects::Clamp16(global.v + mFrameSize.height),
                     PP_PortRects::Clamp16(global.h + mFrameSize.width)};
  CalcRevealedRect();
  MakeMacWindow(content, title);
}

LWindow::~LWindow() {
  // Panes with widgets in the window go first, while the window is there.
  DeleteAllSubPanes();
  OutOfFocus(nullptr);
  // The handler holds a plain pointer to this object, so it is removed before DisposeWindow can
  // send events to a half-destroyed window.
  if (mHandler) RemoveEventHandler(mHandler);
  if (mMacWindowP) {
    SetWindowObject(mMacWindowP, nullptr);
    DisposeWindow(mMacWindowP);
  }
}

// Every creation failure is thrown as memFullErr, whatever the Window Manager returned.
// mMacWindowP is set only on success, and the title and handlers are in place before the window is
// moved to its starting position.
void LWindow::MakeMacWindow(const Rect& globalContent, ConstStringPtr title) {
  WindowRef window = nullptr;
  if (CreateNewWindow(ClassOfKind(mKind), MacAttributes(mAttributes), &globalContent, &window) != noErr || !window) {
    throw ExceptionCode(memFullErr);
  }
  mMacWindowP = window;
  SetWindowObject(window, this);
  if (title) SetWTitle(window, title);
  InstallHandlers();

  switch (mPosition) {
    case position_CenterMainScreen: RepositionWindow(window, nullptr, kWindowCenterOnMainScreen); break;
    case position_AlertMainScreen: RepositionWindow(window, nullptr, kWindowAlertPositionOnMainScreen); break;
    // The new window isn't visible yet, so the front window found here is another one.
    case position_CenterFrontWindow:
      RepositionWindow(window, FrontNonFloatingWindow(), kWindowCenterOnParentWindow);
      break;
    case position_Stagger: RepositionWindow(window, FrontNonFloatingWindow(), kWindowCascadeOnParentWindow); break;
    case position_Stored:
    default: break;
  }
}

void LWindow::InstallHandlers() {
  InstallEventHandler(GetWindowEventTarget(mMacWindowP), NewEventHandlerUPP(WindowEventHandler),
                      std::size(kWindowEvents), kWindowEvents, this, &mHandler);
}

// Lends superCommander to the stream constructor as the default commander, then puts the old one
// back on success and on failure alike. With null the current default stays in use.
LWindow* LWindow::CreateWindow(ResIDT ppobID, LCommander* superCommander) {
  LCommander* const savedCommander = GetDefaultCommander();
  SetDefaultCommander(superCommander ? superCommander : savedCommander);
  LWindow* window = nullptr;
  try {
    window = UReanimator::ReanimateObjects<LWindow>(FourCC("PPob"), ppobID);
  } catch (...) {
    SetDefaultCommander(savedCommander);
    throw;
  }
  SetDefaultCommander(savedCommander);
  if (!window) throw err_NilPointer;
  return window;
}

LWindow* LWindow::FetchWindowObject(WindowRef macWindow) {
  if (!macWindow || !IsValidWindowPtr(macWindow)) return nullptr;
  return static_cast<LWindow*>(GetWindowObject(macWindow));
}

void LWindow::FinishCreateSelf() { LView::FinishCreateSelf(); }

void LWindow::FinishCreate() {
  LView::FinishCreate();
  // After every FinishCreateSelf, the subclasses' included, so that the window shows as they set it up.
  if (mShowWhenFinished) {
    // Cleared before showing, so that a second FinishCreate wouldn't bring back a window hidden
    // since.
    mShowWhenFinished = false;
    Show();
  }
}

// ---- Bounds --------------------------------------------------------------------------------------------------

Boolean LWindow::GetGlobalBounds(Rect& outBounds) const {
  return GetWindowBounds(mMacWindowP, kWindowContentRgn, &outBounds) == noErr;
}

// Keeps the top left and limits the size: a width of 500 with a maximum of 400 puts the right edge
// at left + 400. The maximum is applied after the minimum and wins if the two conflict; a negative
// maximum sets no limit.
void LWindow::DoSetBounds(const Rect& globalContent) {
  Rect bounds = globalContent;
  SInt16 width = static_cast<SInt16>(bounds.right - bounds.left);
  SInt16 height = static_cast<SInt16>(bounds.bottom - bounds.top);
  width = std::max(width, mMinMaxSize.left);
  height = std::max(height, mMinMaxSize.top);
  if (mMinMaxSize.right >= 0) width = std::min(width, mMinMaxSize.right);
  if (mMinMaxSize.bottom >= 0) height = std::min(height, mMinMaxSize.bottom);
  bounds.right = static_cast<SInt16>(bounds.left + width);
  bounds.bottom = static_cast<SInt16>(bounds.top + height);
  SetWindowBounds(mMacWindowP, kWindowContentRgn, &bounds);
  // Resizes the frame at once; when the bounds event for the same change arrives, the sizes
  // already match and nothing more happens.
  AdaptToBoundsChange();
}

void LWindow::DoSetPosition(Point topLeft) {
  MoveWindow(mMacWindowP, topLeft.h, topLeft.v, false);
  AdaptToBoundsChange();
}

void LWindow::SetMinMaxSize(const Rect& minMax) { mMinMaxSize = minMax; }

// Compares the content's size on screen with the frame and resizes by the difference: from 400 to
// 450 wide gives a delta of 50. A mere move gives no difference, so it costs nothing.
void LWindow::AdaptToBoundsChange() {
  Rect bounds;
  if (!GetGlobalBounds(bounds)) return;
  const SInt16 width = static_cast<SInt16>(bounds.right - bounds.left);
  const SInt16 height = static_cast<SInt16>(bounds.bottom - bounds.top);
  if (width != mFrameSize.width || height != mFrameSize.height) {
    ResizeFrameBy(static_cast<SInt16>(width - mFrameSize.width), static_cast<SInt16>(height - mFrameSize.height), true);
  }
}

// Unlike other views, a window isn't cut by a super view. Its direct sub-views are recomputed
// after it because theirs depend on this rectangle, and they pass the change further down. The
// array counts from 1.
void LWindow::CalcRevealedRect() {
  // The content is all there is of the port.
  CalcPortFrameRect(mRevealedRect);
  for (ArrayIndexT i = 1; i <= mSubPanes.GetCount(); ++i) {
    if (auto* view = dynamic_cast<LView*>(mSubPanes[i])) view->CalcRevealedRect();
  }
}

// ---- Showing, selecting, closing -----------------------------------------------------------------------------

void LWindow::Select() { SelectWindow(mMacWindowP); }

void LWindow::Show() {
  // The panes become visible before the Mac window does, so its first drawing already includes
  // them.
  LView::Show();
  ShowWindow(mMacWindowP);
  Refresh();
}

void LWindow::Hide() {
  LView::Hide();
  HideWindow(mMacWindowP);
}

void LWindow::Activate() {
  LView::Activate();
  if (HasAttribute(windAttr_Targetable)) RestoreTarget();
  Refresh();
}

// Moves the target to the window's super commander only when this window is in the target's chain.
// A target elsewhere, say in another window activated meanwhile, is left alone.
void LWindow::Deactivate() {
  LView::Deactivate();
  // The target leaves the window's chain; its commanders keep the way back as their latent sub-commanders.
  for (LCommander* c = GetTarget(); c; c = c->GetSuperCommander()) {
    if (c == this) {
      SwitchTarget(GetSuperCommander());
      break;
    }
  }
  Refresh();
}

void LWindow::PutOnDuty(LCommander* newTarget) { LCommander::PutOnDuty(newTarget); }

void LWindow::AttemptClose() {
  // A document closes itself (and deletes its window).
  LCommander* super = GetSuperCommander();
  if (!super || super->AllowSubRemoval(this)) DoClose();
}

// Needs a window made with new; no member may be touched after this call returns.
void LWindow::DoClose() { delete this; }

StringPtr LWindow::GetDescriptor(Str255 outDescriptor) const {
  GetWTitle(mMacWindowP, outDescriptor);
  return outDescriptor;
}

void LWindow::SetDescriptor(ConstStringPtr descriptor) { SetWTitle(mMacWindowP, descriptor); }

// ---- Events --------------------------------------------------------------------------------------------------

void LWindow::HandleClick(const EventRecord& mouseEvent, SInt16 part) {
  if (part != inContent) return;
  // A click on an inactive window normally just selects it. With windAttr_GetSelectClick it also
  // goes to the pane, and a floating window takes clicks without being selected.
  if (!IsWindowActive(mMacWindowP) && mKind != kind_Floating) {
    Select();
    if (!HasAttribute(windAttr_GetSelectClick)) return;
  }
  ClickInContent(mouseEvent);
}

// The event's point is global, while panes are hit-tested in port coordinates, so it is converted
// before Click passes it down.
void LWindow::ClickInContent(const EventRecord& mouseEvent) {
  SMouseDownEvent mouseDown;
  mouseDown.macEvent = mouseEvent;
  mouseDown.wherePort = mouseEvent.where;
  GlobalToPortPoint(mouseDown.wherePort);
  mouseDown.whereLocal = mouseDown.wherePort;
  Click(mouseDown);
}

Boolean LWindow::HandleKeyPress(const EventRecord& keyEvent) { return LCommander::HandleKeyPress(keyEvent); }

// Without a close box the command travels on up the chain, where a super commander may obey it.
// After AttemptClose the window may be gone, so this returns at once.
Boolean LWindow::ObeyCommand(CommandT command, void* ioParam) {
  if (command == cmd_Close && HasAttribute(windAttr_CloseBox)) {
    AttemptClose();
    return true;
  }
  return LCommander::ObeyCommand(command, ioParam);
}

void LWindow::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                Str255 outName) {
  // Answered here even when there is no close box, so the item is then disabled without asking the
  // super commanders.
  if (command == cmd_Close) {
    outEnabled = HasAttribute(windAttr_CloseBox);
    return;
  }
  LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

OSStatus LWindow::WindowEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData) {
  // LWindow has two bases, so the pointer must be cast back to exactly the type InstallHandlers
  // passed in.
  auto* window = static_cast<LWindow*>(userData);
  return LEventHandler::Dispatch(
      callRef, event, [window](EventHandlerCallRef ref, EventRef e) { return window->HandleWindowEvent(ref, e); });
}

// Returning noErr ends the event here, while eventNotHandledErr lets the next handler have it too.
// Bounds changes and mouse moves are acted on but still passed along.
OSStatus LWindow::HandleWindowEvent(EventHandlerCallRef, EventRef event) {
  const EventClass eventClass = GetEventClass(event);
  const EventKind kind = GetEventKind(event);
  if (eventClass == kEventClassWindow) {
    switch (kind) {
      case kEventWindowDrawContent:
        Draw(nullptr);
        // Leave the port as others expect it: origin at the content's top left, no clip.
        if (CGrafPtr port = GetWindowPort(mMacWindowP)) {
          CGrafPtr saved = nullptr;
          QDSwapPort(port, &saved);
          SetOrigin(0, 0);
          Rect all{-32767, -32767, 32767, 32767};
          ClipRect(&all);
          QDSwapPort(saved, nullptr);
        }
        // The origin and clip were just changed without the views knowing. Forgetting the focus
        // makes the next FocusDraw set them anew instead of trusting the old state.
        OutOfFocus(nullptr);
        return noErr;
      case kEventWindowActivated: Activate(); return noErr;
      case kEventWindowDeactivated: Deactivate(); return noErr;
      case kEventWindowClose:
        AttemptClose();  // may delete the window
        return noErr;
      case kEventWindowBoundsChanged: AdaptToBoundsChange(); return eventNotHandledErr;
      default: return eventNotHandledErr;
    }
  }
  if (eventClass == kEventClassMouse) {
    Point global;
    GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof global, nullptr, &global);
    Point port = global;
    GlobalToPortPoint(port);
    if (kind == kEventMouseDown) {
      // Stands if the event carries no part code, so such a click counts as one in the content.
      WindowPartCode part = inContent;
      GetEventParameter(event, kEventParamWindowPartCode, typeWindowPartCode, nullptr, sizeof part, nullptr, &part);
      EventRecord record;
      ConvertEventRefToEventRecord(event, &record);
      HandleClick(record, part);
      return noErr;
    }
    if (kind == kEventMouseWheelMoved) {
      EventMouseWheelAxis axis = kEventMouseWheelAxisY;
      SInt32 delta = 0;
      GetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis);
      GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof delta, nullptr, &delta);
      LPane* pane = FindDeepSubPaneContaining(port.h, port.v);
      // Over bare content the window itself gets the wheel turn. If no one uses it, the event is
      // passed on.
      if (!pane) pane = this;
      return pane->MouseWheelMoved(event, axis, delta) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    }
    if (kind == kEventMouseMoved) {
      EventRecord record;
      ConvertEventRefToEventRecord(event, &record);
      if (PointIsInFrame(port.h, port.v)) AdjustMouse(port, record, nullptr);
      return eventNotHandledErr;
    }
    return eventNotHandledErr;
  }
  if (eventClass == kEventClassKeyboard) {
    // Menu keys first, then the target's chain; the window's chain ends at the top, so an unhandled key
    // must not travel on to the application target a second time.
    EventRecord record;
    ConvertEventRefToEventRecord(event, &record);
    // With no target the key is left to the next handler; with one it counts as handled, even if
    // no commander used it.
    if (!GetTarget()) return eventNotHandledErr;
    LApplication::DispatchKeyPress(record);
    return noErr;
  }
  return eventNotHandledErr;
}

// ---- Drawing -------------------------------------------------------------------------------------------------

void LWindow::UpdatePort() { UpdateWindowNow(mMacWindowP); }

// Only marks the content as needing an update; the drawing happens at the next draw event, or at
// once through UpdatePort.
void LWindow::Refresh() {
  Rect frame;
  CalcPortFrameRect(frame);
  InvalPortRect(frame);
}

void LWindow::InvalPortRect(const Rect& portRect) { PP_PortRects::InvalPortRect(mMacWindowP, portRect); }
void LWindow::ValidPortRect(const Rect& portRect) { PP_PortRects::ValidPortRect(mMacWindowP, portRect); }
void LWindow::InvalPortRgn(RgnHandle portRegion) { PP_PortRects::InvalPortRgn(mMacWindowP, portRegion); }

Boolean LWindow::FocusDraw(LPane* subPane) { return LView::FocusDraw(subPane); }

Boolean LWindow::EstablishPort() { return LView::EstablishPort(); }

// Black on white; either pointer may be null when the caller wants just one colour.
void LWindow::GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const {
  if (outForeColor) *outForeColor = RGBColor{0, 0, 0};
  if (outBackColor) *outBackColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void LWindow::DrawSelf() {
  Rect frame;
  // The local frame is used because drawing happens with the port's origin set for this view,
  // which follows its scrolling.
  CalcLocalFrameRect(frame);
  EraseRect(&frame);
}
