/*
 * Gives a pane its frame, its place in a view hierarchy and its handling of drawing, clicks and
 * coordinates. Frames are kept in port coordinates, so moves and scrolls change the stored
 * location directly, and the super view's origin is added to get local ones. Visibility, activity
 * and enabling are each off, latent or on: latent means wanted but held back by the super view.
 * Drawing, clicks and cursor changes ask the attachments first and then call a Self method.
 * Refresh works from CalcPortExposedRect, so state and frame must be right at the moment it runs.
 */
#include "Platform/PowerPlant/LPane.h"

#include <cstdlib>
#include <cstring>

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/PortRects.h"
#include "Platform/Toolbox/Cursor.h"

using PP_PortRects::Clamp16;

namespace {

LView*& DefaultView() {
  static LView* view = nullptr;
  return view;
}

// The clicks so far: which pane, when and where, and how many in a row.
struct SClickState {
  // Not owned; the pane's destructor resets the record if it is still named here.
  LPane* pane = nullptr;
  UInt32 when = 0;
  Point where;
  UInt16 count = 0;
};

SClickState& ClickState() {
  static SClickState state;
  return state;
}

// The stream's super view field: -1 the default view, 0 none, else a view found by its ID.
LView* SuperViewFromStream(SInt32 superID) {
  if (superID == PaneIDT_Undefined) return DefaultView();
  if (superID == 0 || !DefaultView()) return nullptr;
  return dynamic_cast<LView*>(DefaultView()->FindPaneByID(superID));
}

}  // namespace

LPane::LPane() { InitPane(SPaneInfo{}); }

LPane::LPane(const SPaneInfo& paneInfo) { InitPane(paneInfo); }

LPane::LPane(LStream* stream) {
  SPaneInfo info;
  SInt32 superID = 0;
  bool visible = false;
  bool enabled = false;
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  *stream >> info.paneID >> info.width >> info.height >> visible >> enabled >> left >> top >> right >> bottom >>
      info.left >> info.top >> info.userCon >> superID;
  info.visible = visible;
  info.enabled = enabled;
  info.bindings = SBooleanRect{left, top, right, bottom};
  info.superView = SuperViewFromStream(superID);
  InitPane(info);
}

// Called from the constructors, so the hooks that PutInside triggers here are LPane's own empty
// ones, not a derived class's.
void LPane::InitPane(const SPaneInfo& paneInfo) {
  mPaneID = paneInfo.paneID;
  mFrameSize = SDimension16{paneInfo.width, paneInfo.height};
  mUserCon = paneInfo.userCon;
  mFrameBinding = paneInfo.bindings;
  // A wanted state starts latent; PutInside then raises it to on if the super view is on.
  mVisible = paneInfo.visible ? triState_Latent : triState_Off;
  mEnabled = paneInfo.enabled ? triState_Latent : triState_Off;
  mActive = triState_Latent;
  mFrameLocation = SPoint32{paneInfo.left, paneInfo.top};
  if (paneInfo.superView) {
    // left and top are relative to the super view's image: left 10 in an image at -30 gives -20 in
    // the port.
    SPoint32 image;
    paneInfo.superView->GetImageLocation(image);
    mFrameLocation.h += image.h;
    mFrameLocation.v += image.v;
    PutInside(paneInfo.superView, false);
  }
}

LPane::~LPane() {
  // A later pane could be created at the same address and continue this pane's click count.
  if (ClickState().pane == this) ClickState() = SClickState{};
  if (mSuperView) {
    mSuperView->GetSubPanes().Remove(this);
    mSuperView = nullptr;
  }
}

LPane* LPane::FindPaneByID(PaneIDT paneID) { return (paneID != 0 && paneID == mPaneID) ? this : nullptr; }

SInt32 LPane::GetValue() const { return 0; }
void LPane::SetValue(SInt32) {}

StringPtr LPane::GetDescriptor(Str255 outDescriptor) const {
  outDescriptor[0] = 0;
  return outDescriptor;
}

void LPane::SetDescriptor(ConstStringPtr) {}

// ---- Frame ---------------------------------------------------------------------------------------------------

Boolean LPane::CalcPortFrameRect(Rect& outRect) const {
  return PP_PortRects::MakeRect(mFrameLocation.h, mFrameLocation.v, mFrameLocation.h + mFrameSize.width,
                                mFrameLocation.v + mFrameSize.height, outRect);
}

Boolean LPane::CalcLocalFrameRect(Rect& outRect) const {
  const Point origin = GetLocalOrigin();
  return PP_PortRects::MakeRect(mFrameLocation.h + origin.h, mFrameLocation.v + origin.v,
                                mFrameLocation.h + origin.h + mFrameSize.width,
                                mFrameLocation.v + origin.v + mFrameSize.height, outRect);
}

Boolean LPane::CalcPortExposedRect(Rect& outRect, bool okIfHidden) const {
  CalcPortFrameRect(outRect);
  // A hidden pane reports an empty rectangle, which is why Hide must refresh before it changes the
  // state.
  if (!okIfHidden && !IsVisible()) {
    outRect = Rect{};
    return false;
  }
  if (mSuperView) {
    Rect revealed;
    mSuperView->GetRevealedRect(revealed);
    // Only the part inside the super view's revealed area counts: a frame from 0 to 100 in an area
    // from 0 to 60 gives 0 to 60.
    return SectRect(&outRect, &revealed, &outRect);
  }
  return !EmptyRect(&outRect);
}

void LPane::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  if (widthDelta == 0 && heightDelta == 0) return;
  // Refreshing before and after the change covers both the old and the new area.
  if (refresh) Refresh();
  mFrameSize.width = static_cast<SInt16>(mFrameSize.width + widthDelta);
  mFrameSize.height = static_cast<SInt16>(mFrameSize.height + heightDelta);
  if (refresh) Refresh();
  FrameChanged();
}

void LPane::ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh) {
  ResizeFrameBy(static_cast<SInt16>(width - mFrameSize.width), static_cast<SInt16>(height - mFrameSize.height),
                refresh);
}

void LPane::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) {
  if (horizDelta == 0 && vertDelta == 0) return;
  if (refresh) Refresh();
  mFrameLocation.h += horizDelta;
  mFrameLocation.v += vertDelta;
  if (refresh) Refresh();
  FrameChanged();
}

void LPane::PlaceInSuperFrameAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh) {
  SPoint32 superFrame;
  if (mSuperView) mSuperView->GetFrameLocation(superFrame);
  // The target is turned into a difference: super frame at 100, offset 12 and location 90 give a
  // move of 22, to 112.
  MoveBy(superFrame.h + horizOffset - mFrameLocation.h, superFrame.v + vertOffset - mFrameLocation.v, refresh);
}

void LPane::PlaceInSuperImageAt(SInt32 horizOffset, SInt32 vertOffset, Boolean refresh) {
  SPoint32 superImage;
  if (mSuperView) mSuperView->GetImageLocation(superImage);
  MoveBy(superImage.h + horizOffset - mFrameLocation.h, superImage.v + vertOffset - mFrameLocation.v, refresh);
}

void LPane::AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) {
  SInt32 width = 0;
  SInt32 height = 0;
  SInt32 horizMove = 0;
  SInt32 vertMove = 0;
  // Bound on both sides the pane stretches, bound only on the far side it moves, otherwise it
  // stays: a change of 30 gives 30 of width, 30 of movement or nothing.
  if (mFrameBinding.right) (mFrameBinding.left ? width : horizMove) = widthDelta;
  if (mFrameBinding.bottom) (mFrameBinding.top ? height : vertMove) = heightDelta;
  if (width != 0 || height != 0) ResizeFrameBy(Clamp16(width), Clamp16(height), refresh);
  if (horizMove != 0 || vertMove != 0) MoveBy(horizMove, vertMove, refresh);
}

void LPane::AdaptToSuperScroll(SInt32 horizScroll, SInt32 vertScroll) {
  mFrameLocation.h += horizScroll;
  mFrameLocation.v += vertScroll;
  FrameChanged();
}

void LPane::FrameChanged() {}

// ---- Hierarchy -----------------------------------------------------------------------------------------------

void LPane::PutInside(LView* view, Boolean orient) {
  if (view == mSuperView) return;
  SPoint32 oldImage;
  if (mSuperView) {
    mSuperView->GetImageLocation(oldImage);
    mSuperView->GetSubPanes().Remove(this);
  }
  // Set before the state calls, so the hooks already see the new super view. With null the pane is
  // just detached and its states stay as they are.
  mSuperView = view;
  if (!view) return;
  view->GetSubPanes().AddItem(this);
  if (orient) {
    // The frame keeps its place in the image.
    SPoint32 newImage;
    view->GetImageLocation(newImage);
    // With the old image at 20, the new at 50 and the frame at 25, the frame moves to 55, still 5
    // into the image. AdaptToSuperScroll reports the change itself.
    AdaptToSuperScroll(newImage.h - oldImage.h, newImage.v - oldImage.v);
  } else {
    FrameChanged();
  }
  // The states follow the new super view's.
  view->IsVisible() ? SuperShow() : SuperHide();
  view->IsActive() ? SuperActivate() : SuperDeactivate();
  view->IsEnabled() ? SuperEnable() : SuperDisable();
}

WindowRef LPane::GetMacWindow() const { return mSuperView ? mSuperView->GetMacWindow() : nullptr; }

CGrafPtr LPane::GetMacPort() const {
  WindowRef window = GetMacWindow();
  return window ? GetWindowPort(window) : nullptr;
}

LView* LPane::GetDefaultView() { return DefaultView(); }
void LPane::SetDefaultView(LView* view) { DefaultView() = view; }

void LPane::FinishCreate() {
  if (ExecuteAttachments(msg_FinishCreate, this)) FinishCreateSelf();
}

void LPane::FinishCreateSelf() {}

// ---- Visibility, activity, enabling --------------------------------------------------------------------------

namespace {

// A pane without a super view has nothing holding it back, so it can be turned on directly.
bool SuperIsOn(const LView* superView, bool (*state)(const LView*)) { return !superView || state(superView); }

}  // namespace

void LPane::Show() {
  // A latent pane has already been asked to show and waits for SuperShow.
  if (mVisible != triState_Off) return;
  if (SuperIsOn(mSuperView, [](const LView* v) { return v->IsVisible() != 0; })) {
    mVisible = triState_On;
    ShowSelf();
    // Only after the state is on, since Refresh ignores hidden panes.
    Refresh();
  } else {
    mVisible = triState_Latent;
  }
}

void LPane::Hide() {
  if (mVisible == triState_On) {
    // Must come while the pane still counts as visible, or nothing would be invalidated.
    Refresh();
    mVisible = triState_Off;
    HideSelf();
  } else {
    mVisible = triState_Off;
  }
}

// Raises latent to on and leaves off alone, so a pane hidden by its own Hide stays hidden; unlike
// Show, it does not refresh.
void LPane::SuperShow() {
  if (mVisible != triState_Latent) return;
  mVisible = triState_On;
  ShowSelf();
}

void LPane::SuperHide() {
  if (mVisible != triState_On) return;
  // Latent and not off, so that SuperShow can bring the pane back.
  mVisible = triState_Latent;
  HideSelf();
}

void LPane::Activate() {
  // Unlike Show, this also re-examines a latent pane and turns it on if the super view is active.
  if (mActive == triState_On) return;
  if (SuperIsOn(mSuperView, [](const LView* v) { return v->IsActive() != 0; })) {
    mActive = triState_On;
    ActivateSelf();
  } else {
    mActive = triState_Latent;
  }
}

void LPane::Deactivate() {
  // Remembered first, so that a latent pane goes off without a DeactivateSelf that had no
  // ActivateSelf before it.
  const bool wasOn = mActive == triState_On;
  mActive = triState_Off;
  if (wasOn) DeactivateSelf();
}

void LPane::SuperActivate() {
  if (mActive != triState_Latent) return;
  mActive = triState_On;
  ActivateSelf();
}

void LPane::SuperDeactivate() {
  if (mActive != triState_On) return;
  mActive = triState_Latent;
  DeactivateSelf();
}

void LPane::Enable() {
  if (mEnabled == triState_On) return;
  if (SuperIsOn(mSuperView, [](const LView* v) { return v->IsEnabled() != 0; })) {
    mEnabled = triState_On;
    EnableSelf();
  } else {
    mEnabled = triState_Latent;
  }
}

void LPane::Disable() {
  const bool wasOn = mEnabled == triState_On;
  mEnabled = triState_Off;
  if (wasOn) DisableSelf();
}

void LPane::SuperEnable() {
  if (mEnabled != triState_Latent) return;
  mEnabled = triState_On;
  EnableSelf();
}

void LPane::SuperDisable() {
  if (mEnabled != triState_On) return;
  mEnabled = triState_Latent;
  DisableSelf();
}

void LPane::ShowSelf() {}
void LPane::HideSelf() {}
void LPane::ActivateSelf() {}
void LPane::DeactivateSelf() {}
void LPane::EnableSelf() {}
void LPane::DisableSelf() {}

// ---- Drawing -------------------------------------------------------------------------------------------------

void LPane::Draw(RgnHandle superDrawRgn) {
  Rect frame;
  if (!CalcPortExposedRect(frame)) return;
  // A null region skips this test; otherwise the pane is left out when its exposed part does not
  // touch the region.
  if (superDrawRgn && !RectInRgn(&frame, superDrawRgn)) return;
  if (!FocusDraw()) return;
  Rect localFrame;
  CalcLocalFrameRect(localFrame);
  if (ExecuteAttachments(msg_DrawOrPrint, &localFrame)) DrawSelf();
}

void LPane::DrawSelf() {}

// The super view does the focusing on this pane's behalf; without one the result is false and Draw
// gives up.
Boolean LPane::FocusDraw(LPane*) { return mSuperView ? mSuperView->FocusDraw(this) : false; }

Boolean LPane::FocusExposed(Boolean alwaysFocus) {
  Rect exposed;
  const Boolean isExposed = CalcPortExposedRect(exposed);
  // The result tells whether the pane is exposed, not whether focusing worked.
  if (isExposed || alwaysFocus) FocusDraw();
  return isExposed;
}

void LPane::Refresh() {
  Rect exposed;
  if (CalcPortExposedRect(exposed)) PP_PortRects::InvalPortRect(GetMacWindow(), exposed);
}

void LPane::DontRefresh(Boolean overrideVisible) {
  Rect exposed;
  // Passed on as okIfHidden, so true lets a hidden pane validate its area.
  if (CalcPortExposedRect(exposed, overrideVisible)) PP_PortRects::ValidPortRect(GetMacWindow(), exposed);
}

void LPane::RefreshRect(const Rect& portRect) {
  Rect exposed;
  if (!CalcPortExposedRect(exposed)) return;
  Rect rect;
  // The request is cut to the exposed part, so nothing outside the pane's frame is invalidated.
  if (SectRect(&portRect, &exposed, &rect)) PP_PortRects::InvalPortRect(GetMacWindow(), rect);
}

void LPane::DontRefreshRect(const Rect& portRect) { PP_PortRects::ValidPortRect(GetMacWindow(), portRect); }

void LPane::UpdatePort() {
  if (LWindow* window = LWindow::FetchWindowObject(GetMacWindow())) window->UpdatePort();
}

void LPane::GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const {
  if (mSuperView) {
    mSuperView->GetForeAndBackColors(outForeColor, outBackColor);
    return;
  }
  if (outForeColor) *outForeColor = RGBColor{0, 0, 0};
  if (outBackColor) *outBackColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void LPane::ApplyForeAndBackColors() const {
  RGBColor fore;
  RGBColor back;
  GetForeAndBackColors(&fore, &back);
  RGBForeColor(&fore);
  RGBBackColor(&back);
}

// ---- Clicks, cursor, wheel -----------------------------------------------------------------------------------

Boolean LPane::PointIsInFrame(SInt32 horizPort, SInt32 vertPort) const {
  // The right and bottom edges are outside: left 10 and width 50 cover 10 to 59.
  return horizPort >= mFrameLocation.h && horizPort < mFrameLocation.h + mFrameSize.width &&
         vertPort >= mFrameLocation.v && vertPort < mFrameLocation.v + mFrameSize.height;
}

Boolean LPane::IsHitBy(SInt32 horizPort, SInt32 vertPort) { return PointIsInFrame(horizPort, vertPort); }

LPane* LPane::FindSubPaneHitBy(SInt32, SInt32) const { return nullptr; }
LPane* LPane::FindDeepSubPaneContaining(SInt32, SInt32) const { return nullptr; }

void LPane::Click(SMouseDownEvent& mouseDown) {
  mouseDown.whereLocal = mouseDown.wherePort;
  PortToLocalPoint(mouseDown.whereLocal);

  // A click at the same pane, soon and near enough, counts on from the one before.
  SClickState& state = ClickState();
  const UInt32 when = mouseDown.macEvent.when;
  const Point where = mouseDown.macEvent.where;
  // Each click is compared with the one before it, not with the first. With a double-click time of
  // 30 ticks, clicks at 100, 120 and 160 on one spot count 1, 2 and 1, since the last gap is 40.
  const bool follows = state.pane == this && when - state.when <= GetDblTime() &&
                       std::abs(where.h - state.where.h) <= 4 && std::abs(where.v - state.where.v) <= 4;
  state.count = follows ? static_cast<UInt16>(state.count + 1) : UInt16(1);
  // Recorded before ClickSelf runs, so that it can ask GetClickCount about the current click.
  state.pane = this;
  state.when = when;
  state.where = where;

  // Attachments run even for a disabled pane; only ClickSelf needs it enabled.
  if (ExecuteAttachments(msg_Click, &mouseDown) && IsEnabled()) ClickSelf(mouseDown);
}

void LPane::ClickSelf(const SMouseDownEvent&) {}

UInt16 LPane::GetClickCount() { return ClickState().count; }
LPane* LPane::GetLastPaneClicked() { return ClickState().pane; }
void LPane::ResetClickCount() { ClickState() = SClickState{}; }

void LPane::AdjustMouse(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn) {
  // A copy, because attachments receive a pointer they can write through, while AdjustMouseSelf
  // gets the caller's event.
  EventRecord event = macEvent;
  if (ExecuteAttachments(msg_AdjustCursor, &event)) AdjustMouseSelf(portPt, macEvent, outMouseRgn);
}

void LPane::AdjustMouseSelf(Point, const EventRecord&, RgnHandle) { SetThemeCursor(kThemeArrowCursor); }

Boolean LPane::MouseWheelMoved(EventRef event, EventMouseWheelAxis axis, SInt32 delta) {
  // This pane has the first chance; an unhandled event climbs until a super view takes it or the
  // chain ends.
  if (MouseWheelMovedSelf(event, axis, delta)) return true;
  return mSuperView ? mSuperView->MouseWheelMoved(event, axis, delta) : false;
}

Boolean LPane::MouseWheelMovedSelf(EventRef, EventMouseWheelAxis, SInt32) { return false; }

// ---- Coordinates ---------------------------------------------------------------------------------------------

Point LPane::GetLocalOrigin() const {
  Point origin;
  if (mSuperView) mSuperView->GetPortOrigin(origin);
  return origin;
}

void LPane::PortToLocalPoint(Point& ioPoint) const {
  // Local is port plus origin: origin 40 turns port 10 into local 50, and LocalToPortPoint
  // reverses it.
  const Point origin = GetLocalOrigin();
  ioPoint.h = static_cast<SInt16>(ioPoint.h + origin.h);
  ioPoint.v = static_cast<SInt16>(ioPoint.v + origin.v);
}

void LPane::LocalToPortPoint(Point& ioPoint) const {
  const Point origin = GetLocalOrigin();
  ioPoint.h = static_cast<SInt16>(ioPoint.h - origin.h);
  ioPoint.v = static_cast<SInt16>(ioPoint.v - origin.v);
}

void LPane::GlobalToPortPoint(Point& ioPoint) const {
  Rect content;
  // If the bounds cannot be had, the point is left in global coordinates. With the content's left
  // edge at 200, global 250 becomes 50.
  if (GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content) != noErr) return;
  ioPoint.h = static_cast<SInt16>(ioPoint.h - content.left);
  ioPoint.v = static_cast<SInt16>(ioPoint.v - content.top);
}

void LPane::PortToGlobalPoint(Point& ioPoint) const {
  Rect content;
  if (GetWindowBounds(GetMacWindow(), kWindowContentRgn, &content) != noErr) return;
  ioPoint.h = static_cast<SInt16>(ioPoint.h + content.left);
  ioPoint.v = static_cast<SInt16>(ioPoint.v + content.top);
}
