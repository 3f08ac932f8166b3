/*
 * Shows part of an image through a frame and carries sub-panes that move with the image. The
 * scroll position is not stored but follows from the frame's and the image's locations, both in
 * port coordinates. Scrolling and moving go through MoveImageBy, which renews the port origin and
 * shifts the sub-panes. The revealed rectangle, the part of the frame that the superviews leave
 * visible, limits drawing and is worked out from the top down. Changes of visibility, activity and
 * enabling apply to the view first and then pass to its sub-panes.
 */
#include "Platform/PowerPlant/LView.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/PortRects.h"

using PP_PortRects::Clamp16;

namespace {

// One variable for all views; the destructor of a view clears it through OutOfFocus, so it does
// not outlive the view it points to.
LView*& InFocusView() {
  static LView* view = nullptr;
  return view;
}

// Copies of the sub-pane list, so that panes may leave or join while the walk runs.
std::vector<LPane*> SubPanesOf(const TArray<LPane*>& subPanes) {
  // A pane that joins during a walk is not visited in that walk.
  std::vector<LPane*> panes;
  panes.reserve(static_cast<std::size_t>(subPanes.GetCount()));
  for (ArrayIndexT i = 1; i <= subPanes.GetCount(); ++i) panes.push_back(subPanes[i]);
  return panes;
}

}  // namespace

LView::LView() { InitView(SViewInfo{}); }

LView::LView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LPane(paneInfo) { InitView(viewInfo); }

LView::LView(LStream* stream) : LPane(stream) {
  SViewInfo info;
  bool reconcile = false;
  *stream >> info.imageSize >> info.scrollPos >> info.scrollUnit >> reconcile;
  info.reconcileOverhang = reconcile;
  InitView(info);
}

void LView::InitView(const SViewInfo& viewInfo) {
  mImageSize = viewInfo.imageSize;
  // An image size of 0 takes the frame's size, for each dimension by itself.
  if (mImageSize.width == 0) mImageSize.width = mFrameSize.width;
  if (mImageSize.height == 0) mImageSize.height = mFrameSize.height;
  // With a unit of 0, AutoScrollImage would have no step to scroll by.
  mScrollUnit = SPoint32{std::max<SInt32>(viewInfo.scrollUnit.h, 1), std::max<SInt32>(viewInfo.scrollUnit.v, 1)};
  mReconcileOverhang = viewInfo.reconcileOverhang;
  // A frame at 100 scrolled by 30 has its image at 70; GetScrollPosition gets the 30 back as 100 -
  // 70. The port origin below depends on this location.
  mImageLocation = SPoint32{mFrameLocation.h - viewInfo.scrollPos.h, mFrameLocation.v - viewInfo.scrollPos.v};
  CalcPortOrigin();
  CalcRevealedRect();
}

LView::~LView() {
  // The sub-panes go while the list still exists, because each takes itself out of it.
  DeleteAllSubPanes();
  OutOfFocus(this);
  if (GetDefaultView() == this) SetDefaultView(nullptr);
}

// ---- Image and scrolling --------------------------------------------------------------------------------------

void LView::GetScrollPosition(SPoint32& outPosition) const {
  outPosition = SPoint32{mFrameLocation.h - mImageLocation.h, mFrameLocation.v - mImageLocation.v};
}

void LView::SetReconcileOverhang(Boolean reconcile) {
  mReconcileOverhang = reconcile;
  if (reconcile) ReconcileFrameAndImage(true);
}

// Local coordinates are image coordinates as long as the image's top left lies within 16384 pixels of the port's;
// an image scrolled further keeps the origin at that limit, so that the frame and what it shows still fit into
// 16-bit local coordinates (a long table scrolled to its end).
void LView::CalcPortOrigin() {
  // For an image at v = -20000 the origin stops at 16384, so port v = 0 is 16384 in local
  // coordinates but 20000 in the image. Code that needs image coordinates must convert with
  // LocalToImagePoint.
  const auto limit = [](SInt32 value) { return SInt16(std::clamp<SInt32>(value, -16384, 16384)); };
  mPortOrigin = Point{limit(-mImageLocation.v), limit(-mImageLocation.h)};
}

void LView::CalcRevealedRect() {
  Rect revealed;
  CalcPortFrameRect(revealed);
  if (mSuperView) {
    Rect superRevealed;
    mSuperView->GetRevealedRect(superRevealed);
    // Without an overlap the rectangle is made empty, which is what Draw and FocusExposed test
    // for.
    if (!SectRect(&revealed, &superRevealed, &revealed)) revealed = Rect{};
  }
  // Stored before the walk, because each sub-view cuts its own frame with this rectangle.
  mRevealedRect = revealed;
  for (LPane* pane : SubPanesOf(mSubPanes)) {
    if (auto* view = dynamic_cast<LView*>(pane)) view->CalcRevealedRect();
  }
}

void LView::MoveImageBy(SInt32 horizDelta, SInt32 vertDelta) {
  mImageLocation.h += horizDelta;
  mImageLocation.v += vertDelta;
  CalcPortOrigin();
  for (LPane* pane : SubPanesOf(mSubPanes)) pane->AdaptToSuperScroll(horizDelta, vertDelta);
  // The port may still have the old origin, so this view no longer counts as the one in focus.
  OutOfFocus(this);
}

void LView::ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh) {
  if (width == mImageSize.width && height == mImageSize.height) return;
  mImageSize = SDimension32{width, height};
  // The new size is stored by now; a smaller image may leave a gap at the frame's end that this
  // closes by scrolling back.
  ReconcileFrameAndImage(refresh);
  if (mSuperView) mSuperView->SubImageChanged(this);
}

void LView::ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) {
  ResizeImageTo(mImageSize.width + widthDelta, mImageSize.height + heightDelta, refresh);
}

void LView::ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh) {
  SPoint32 position;
  GetScrollPosition(position);
  ScrollImageBy(left - position.h, top - position.v, refresh);
}

void LView::ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh) {
  if (leftDelta == 0 && topDelta == 0) return;
  // The image moves against the scroll: with the frame at 100 and the image at 70, a scroll by 10
  // puts the image at 60 and the position goes from 30 to 40. Nothing is limited here;
  // ScrollPinnedImageBy does that.
  MoveImageBy(-leftDelta, -topDelta);
  if (refresh) ScrollBits(leftDelta, topDelta);
  if (mSuperView) mSuperView->SubImageChanged(this);
}

namespace {

// The new position for a scroll by delta that stays within 0 .. image - frame, but never moves against the
// direction asked for (a position already beyond an edge stays).
SInt32 PinnedPosition(SInt32 position, SInt32 delta, SInt32 imageSize, SInt32 frameSize) {
  const SInt32 wanted = position + delta;
  // An image smaller than the frame has 0 as its only pinned position.
  const SInt32 maximum = std::max<SInt32>(imageSize - frameSize, 0);
  // With an image of 500 and a frame of 200 the maximum is 300: position 290 moved by 20 ends at
  // 300, while 320 stays at 320.
  if (delta > 0) return std::max(position, std::min(wanted, maximum));
  // Position 5 moved by -20 ends at 0, while -8 stays at -8.
  if (delta < 0) return std::min(position, std::max(wanted, SInt32(0)));
  return position;
}

}  // namespace

Boolean LView::ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh) {
  SPoint32 position;
  GetScrollPosition(position);
  const SInt32 h = PinnedPosition(position.h, leftDelta, mImageSize.width, mFrameSize.width);
  const SInt32 v = PinnedPosition(position.v, topDelta, mImageSize.height, mFrameSize.height);
  // False tells the caller that neither direction could move, for instance at the end of the
  // image.
  if (h == position.h && v == position.v) return false;
  ScrollImageBy(h - position.h, v - position.v, refresh);
  return true;
}

Boolean LView::ScrollPinnedImageTo(SInt32 left, SInt32 top, Boolean refresh) {
  SPoint32 position;
  GetScrollPosition(position);
  return ScrollPinnedImageBy(left - position.h, top - position.v, refresh);
}

void LView::ScrollBits(SInt32, SInt32) {
  // The whole revealed area is drawn again: simple, and the port's image is cheap to redraw.
  Refresh();
}

Boolean LView::AutoScrollImage(Point localPt) {
  Rect frame;
  CalcLocalFrameRect(frame);
  SInt32 h = 0;
  SInt32 v = 0;
  if (localPt.h < frame.left) h = -mScrollUnit.h;
  // The right and bottom edges lie outside the frame, so a point exactly on them scrolls already.
  if (localPt.h >= frame.right) h = mScrollUnit.h;
  if (localPt.v < frame.top) v = -mScrollUnit.v;
  if (localPt.v >= frame.bottom) v = mScrollUnit.v;
  if (h == 0 && v == 0) return false;
  return ScrollPinnedImageBy(h, v, true);
}

void LView::ReconcileFrameAndImage(Boolean refresh) {
  if (!mReconcileOverhang) return;
  SPoint32 position;
  GetScrollPosition(position);
  SPoint32 target = position;
  // An image of 300 in a frame of 200 at position 150 fills only 150 of it, so the position goes
  // back to 100. A position of 0 or less is left alone.
  if (position.h > 0 && mImageSize.width - position.h < mFrameSize.width) {
    target.h = std::max<SInt32>(mImageSize.width - mFrameSize.width, 0);
  }
  if (position.v > 0 && mImageSize.height - position.v < mFrameSize.height) {
    target.v = std::max<SInt32>(mImageSize.height - mFrameSize.height, 0);
  }
  if (!(target == position)) ScrollImageTo(target.h, target.v, refresh);
}

void LView::SubImageChanged(LView*) {}

Boolean LView::ImagePointIsInFrame(SInt32 horizImage, SInt32 vertImage) const {
  return PointIsInFrame(horizImage + mImageLocation.h, vertImage + mImageLocation.v);
}

Boolean LView::ImageRectIntersectsFrame(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) const {
  const SInt32 portLeft = left + mImageLocation.h;
  const SInt32 portTop = top + mImageLocation.v;
  const SInt32 portRight = right + mImageLocation.h;
  const SInt32 portBottom = bottom + mImageLocation.v;
  // The comparisons are strict, so a rectangle that only touches the frame's edge does not count.
  // The sums stay in 32 bits, as image coordinates may not fit into a Rect.
  return portLeft < mFrameLocation.h + mFrameSize.width && portRight > mFrameLocation.h &&
         portTop < mFrameLocation.v + mFrameSize.height && portBottom > mFrameLocation.v;
}

// Local = port + origin; image = port - image location.
void LView::LocalToImagePoint(const Point& localPoint, SPoint32& outImagePoint) const {
  outImagePoint.h = localPoint.h - mPortOrigin.h - mImageLocation.h;
  outImagePoint.v = localPoint.v - mPortOrigin.v - mImageLocation.v;
}

void LView::ImageToLocalPoint(const SPoint32& imagePoint, Point& outLocalPoint) const {
  // The sum has 32 bits and must be brought into the 16 of a Point, so a point far from the frame
  // may not convert back to the same image point.
  outLocalPoint.h = Clamp16(imagePoint.h + mImageLocation.h + mPortOrigin.h);
  outLocalPoint.v = Clamp16(imagePoint.v + mImageLocation.v + mPortOrigin.v);
}

// ---- Sub-panes ----------------------------------------------------------------------------------------------

void LView::AddSubPane(LPane* subPane) {
  // A pane that is already here is left alone, keeping its place in the list.
  if (subPane && subPane->GetSuperView() != this) subPane->PutInside(this, true);
}

void LView::RemoveSubPane(LPane* subPane) {
  if (subPane && subPane->GetSuperView() == this) subPane->PutInside(nullptr, false);
}

void LView::DeleteAllSubPanes() {
  // The loop ends only because each destructor shortens the list. The count is read again each
  // time, so a pane may take others with it.
  while (mSubPanes.GetCount() > 0) {
    LPane* pane = mSubPanes[mSubPanes.GetCount()];
    delete pane;  // leaves the list in its destructor
  }
}

LPane* LView::FindPaneByID(PaneIDT paneID) {
  if (LPane* self = LPane::FindPaneByID(paneID)) return self;
  if (paneID == 0) return nullptr;
  for (ArrayIndexT i = 1; i <= mSubPanes.GetCount(); ++i) {
    if (LPane* found = mSubPanes[i]->FindPaneByID(paneID)) return found;
  }
  return nullptr;
}

LPane* LView::FindSubPaneHitBy(SInt32 horizPort, SInt32 vertPort) const {
  // From the last to the first: Draw goes through the list forwards, so later panes lie on top and
  // must be hit first.
  for (ArrayIndexT i = mSubPanes.GetCount(); i >= 1; --i) {
    LPane* pane = mSubPanes[i];
    if (pane->IsVisible() && pane->IsHitBy(horizPort, vertPort)) return pane;
  }
  return nullptr;
}

LPane* LView::FindShallowSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const {
  for (ArrayIndexT i = mSubPanes.GetCount(); i >= 1; --i) {
    LPane* pane = mSubPanes[i];
    // Tests the frame alone, where FindSubPaneHitBy asks the pane whether it is hit.
    if (pane->IsVisible() && pane->PointIsInFrame(horizPort, vertPort)) return pane;
  }
  return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 horizPort, SInt32 vertPort) const {
  LPane* pane = FindShallowSubPaneContaining(horizPort, vertPort);
  if (!pane) return nullptr;
  LPane* deeper = pane->FindDeepSubPaneContaining(horizPort, vertPort);
  return deeper ? deeper : pane;
}

// ---- Overrides ---------------------------------------------------------------------------------------------

void LView::FinishCreate() {
  // The sub-panes finish first, so that this view can count on them when its own turn comes.
  for (LPane* pane : SubPanesOf(mSubPanes)) pane->FinishCreate();
  LPane::FinishCreate();
}

void LView::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  if (widthDelta == 0 && heightDelta == 0) return;
  LPane::ResizeFrameBy(widthDelta, heightDelta, refresh);
  // The order matters: the revealed rectangle needs the new frame, and the image is reconciled
  // last, after the sub-panes have adapted.
  CalcRevealedRect();
  OutOfFocus(this);
  for (LPane* pane : SubPanesOf(mSubPanes)) pane->AdaptToSuperFrameSize(widthDelta, heightDelta, refresh);
  ReconcileFrameAndImage(refresh);
}

void LView::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh) {
  if (horizDelta == 0 && vertDelta == 0) return;
  // Refreshed here for the old place and again at the end for the new one.
  if (refresh) Refresh();
  mFrameLocation.h += horizDelta;
  mFrameLocation.v += vertDelta;
  // The image moves as far as the frame, so the scroll position stays the same.
  MoveImageBy(horizDelta, vertDelta);
  // Sub-views worked out their rectangles during MoveImageBy from this view's old one; this sets
  // them right from the top down.
  CalcRevealedRect();
  FrameChanged();
  if (refresh) Refresh();
}

void LView::AdaptToSuperScroll(SInt32 horizScroll, SInt32 vertScroll) {
  mFrameLocation.h += horizScroll;
  mFrameLocation.v += vertScroll;
  // The frame has moved with the superview's image, and this view's own image must follow by the
  // same amount to keep its scroll position.
  MoveImageBy(horizScroll, vertScroll);
  CalcRevealedRect();
  FrameChanged();
}

void LView::AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh) {
  LPane::AdaptToSuperFrameSize(widthDelta, heightDelta, refresh);
  CalcRevealedRect();
}

void LView::PutInside(LView* view, Boolean orient) {
  LPane::PutInside(view, orient);
  // Another superview cuts the frame differently; without one the whole frame counts as revealed.
  CalcRevealedRect();
}

void LView::Show() {
  LPane::Show();
  // Inside a hidden superview this view may still not be visible; its sub-panes then hear of it
  // later through SuperShow.
  if (IsVisible()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperShow();
  }
}

void LView::Hide() {
  // Read before LPane::Hide changes it, so that sub-panes are told only when the view really goes
  // from visible to hidden. Deactivate and Disable and their Super forms do the same.
  const bool wasVisible = IsVisible();
  LPane::Hide();
  if (wasVisible) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperHide();
  }
}

void LView::SuperShow() {
  LPane::SuperShow();
  // A view that is itself hidden stays so when its superview appears, and its sub-panes are not
  // told.
  if (IsVisible()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperShow();
  }
}

void LView::SuperHide() {
  const bool wasVisible = IsVisible();
  LPane::SuperHide();
  if (wasVisible) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperHide();
  }
}

void LView::Activate() {
  LPane::Activate();
  // The same rule as in Show: sub-panes follow only when this view is active after the call, not
  // merely asked to be.
  if (IsActive()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperActivate();
  }
}

void LView::Deactivate() {
  const bool wasActive = IsActive();
  LPane::Deactivate();
  if (wasActive) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperDeactivate();
  }
}

void LView::SuperActivate() {
  LPane::SuperActivate();
  if (IsActive()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperActivate();
  }
}

void LView::SuperDeactivate() {
  const bool wasActive = IsActive();
  LPane::SuperDeactivate();
  if (wasActive) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperDeactivate();
  }
}

void LView::Enable() {
  LPane::Enable();
  if (IsEnabled()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperEnable();
  }
}

void LView::Disable() {
  const bool wasEnabled = IsEnabled();
  LPane::Disable();
  if (wasEnabled) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperDisable();
  }
}

void LView::SuperEnable() {
  LPane::SuperEnable();
  if (IsEnabled()) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperEnable();
  }
}

void LView::SuperDisable() {
  const bool wasEnabled = IsEnabled();
  LPane::SuperDisable();
  if (wasEnabled) {
    for (LPane* pane : SubPanesOf(mSubPanes)) pane->SuperDisable();
  }
}

void LView::Draw(RgnHandle superDrawRgn) {
  if (!IsVisible() || EmptyRect(&mRevealedRect)) return;
  // The region is compared in port coordinates, like the revealed rectangle. A null region leaves
  // out this test.
  if (superDrawRgn && !RectInRgn(&mRevealedRect, superDrawRgn)) return;
  if (FocusDraw()) {
    Rect localFrame;
    CalcLocalFrameRect(localFrame);
    // An attachment that returns false takes the place of DrawSelf; the sub-panes are drawn all
    // the same.
    if (ExecuteAttachments(msg_DrawOrPrint, &localFrame)) DrawSelf();
  }
  // Drawn after the view itself, so they lie on top of it. Each gets the region and may skip
  // itself.
  for (LPane* pane : SubPanesOf(mSubPanes)) pane->Draw(superDrawRgn);
}

Boolean LView::EstablishPort() {
  CGrafPtr port = GetMacPort();
  if (!port) return false;
  SetPort(port);
  SetOrigin(mPortOrigin.h, mPortOrigin.v);
  Rect clip = mRevealedRect;
  // The clip is given in local coordinates: a revealed top of 100 with an origin of 20 becomes
  // 120.
  OffsetRect(&clip, mPortOrigin.h, mPortOrigin.v);
  ClipRect(&clip);
  return true;
}

Boolean LView::FocusDraw(LPane*) {
  // Drawing code of others may change the port's origin, clip or colours at any time: focus every time.
  if (!EstablishPort()) {
    // The view focused before must not be taken for the current one after a failure.
    InFocusView() = nullptr;
    return false;
  }
  // The colours go to the current port, so the port has to be set first.
  ApplyForeAndBackColors();
  InFocusView() = this;
  return true;
}

Boolean LView::FocusExposed(Boolean alwaysFocus) {
  const Boolean exposed = IsVisible() && !EmptyRect(&mRevealedRect);
  // With alwaysFocus a hidden view is focused too, but the result still tells whether it is
  // exposed.
  if (exposed || alwaysFocus) FocusDraw();
  return exposed;
}

Boolean LView::CalcPortExposedRect(Rect& outRect, bool okIfHidden) const {
  // Filled in even when the result is false.
  outRect = mRevealedRect;
  if (!okIfHidden && !IsVisible()) return false;
  return !EmptyRect(&outRect);
}

void LView::Click(SMouseDownEvent& mouseDown) {
  if (LPane* pane = FindSubPaneHitBy(mouseDown.wherePort.h, mouseDown.wherePort.v)) {
    // A sub-view searches its own sub-panes in turn, so the click goes down to the deepest pane
    // hit.
    pane->Click(mouseDown);
  } else {
    LPane::Click(mouseDown);
  }
}

void LView::AdjustMouse(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn) {
  if (LPane* pane = FindSubPaneHitBy(portPt.h, portPt.v)) {
    pane->AdjustMouse(portPt, macEvent, outMouseRgn);
  } else {
    LPane::AdjustMouse(portPt, macEvent, outMouseRgn);
  }
}

Point LView::GetLocalOrigin() const { return mPortOrigin; }

void LView::PortToLocalPoint(Point& ioPoint) const {
  // As the origin stays within 16384 either way, port points from -16384 to 16383 convert without
  // leaving 16 bits.
  ioPoint.h = static_cast<SInt16>(ioPoint.h + mPortOrigin.h);
  ioPoint.v = static_cast<SInt16>(ioPoint.v + mPortOrigin.v);
}

void LView::LocalToPortPoint(Point& ioPoint) const {
  ioPoint.h = static_cast<SInt16>(ioPoint.h - mPortOrigin.h);
  ioPoint.v = static_cast<SInt16>(ioPoint.v - mPortOrigin.v);
}

LView* LView::GetInFocusView() { return InFocusView(); }

void LView::OutOfFocus(LView* view) {
  // Null clears the focus whichever view has it; otherwise only the given view loses it.
  if (!view || InFocusView() == view) InFocusView() = nullptr;
}
