/*
 * Drives two scroll bar controls from one sub-view, and that sub-view from the bars. ActionProc,
 * ValueChangedProc and ClickSelf turn Control Manager events into an SScrollBarMessage for
 * ListenToMessage, which scrolls through VertScroll, HorizScroll or ThumbScroll and then calls
 * AdjustScrollBars. Bar values count scroll units while view positions are in pixels, so the code
 * converts both ways. mIsTrackingScroll holds back bar updates that the scroller's own scrolling
 * sets off. Either bar and the scrolling view may be null.
 */
#include "Platform/PowerPlant/LScrollerView.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"

namespace {

// Sets a flag for a scope and restores it.
class StFlag {
 public:
  // The earlier value is put back rather than plain false, so a nested scope leaves the outer
  // one's flag set. The destructor does this on an exception too.
  StFlag(Boolean& flag, Boolean value) : mFlag(flag), mSaved(flag) { mFlag = value; }
  ~StFlag() { mFlag = mSaved; }
  StFlag(const StFlag&) = delete;
  StFlag& operator=(const StFlag&) = delete;

 private:
  Boolean& mFlag;
  Boolean mSaved;
};

}  // namespace

LScrollerView::LScrollerView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, SInt16 horizBarLeftIndent,
                             SInt16 horizBarRightIndent, SInt16 vertBarTopIndent, SInt16 vertBarBottomIndent,
                             LView* scrollingView, Boolean liveScrolling)
    : LView(paneInfo, viewInfo),
      mHorizBarLeftIndent(horizBarLeftIndent),
      mHorizBarRightIndent(horizBarRightIndent),
      mVertBarTopIndent(vertBarTopIndent),
      mVertBarBottomIndent(vertBarBottomIndent),
      mLiveScrolling(liveScrolling) {
  // The bars must exist before InstallView, which at once fits them to the view.
  MakeScrollBars();
  if (scrollingView) InstallView(scrollingView);
}

LScrollerView::LScrollerView(LStream* stream) : LView(stream) {
  // Reading through a bool takes one byte and turns any nonzero value into true.
  bool live = false;
  *stream >> mHorizBarLeftIndent >> mHorizBarRightIndent >> mVertBarTopIndent >> mVertBarBottomIndent >>
      mScrollingViewID >> live;
  mLiveScrolling = live;
  MakeScrollBars();
}

LScrollerView::~LScrollerView() {
  // The bars go with the window when it is disposed of; only live ones are removed here.
  if (mVerticalBar && IsValidControlHandle(mVerticalBar)) DisposeControl(mVerticalBar);
  if (mHorizontalBar && IsValidControlHandle(mHorizontalBar)) DisposeControl(mHorizontalBar);
}

void LScrollerView::FinishCreateSelf() {
  LView::FinishCreateSelf();
  // Both PaneIDT_Undefined and 0 mean that no view was named. An ID that finds no LView installs
  // null, which leaves the bars as they are.
  if (mScrollingViewID != PaneIDT_Undefined && mScrollingViewID != 0) {
    InstallView(dynamic_cast<LView*>(FindPaneByID(mScrollingViewID)));
  }
}

void LScrollerView::InstallView(LView* scrollingView) {
  mScrollingView = scrollingView;
  AdjustScrollBars();
}

// ---- Bars ----------------------------------------------------------------------------------------------------

Boolean LScrollerView::CalcVertBarRect(Rect& outRect) const {
  if (mVertBarTopIndent < 0) return false;
  Rect frame;
  CalcPortFrameRect(frame);
  // Rect fields run top, left, bottom, right. With a frame from 10 to 210 vertically, a right edge
  // of 200 and indents 0 and 15, the bar spans 10 to 195 vertically and 184 to 200 horizontally.
  outRect = Rect{static_cast<SInt16>(frame.top + mVertBarTopIndent), static_cast<SInt16>(frame.right - kBarWidth),
                 static_cast<SInt16>(frame.bottom - mVertBarBottomIndent), frame.right};
  return true;
}

Boolean LScrollerView::CalcHorizBarRect(Rect& outRect) const {
  if (mHorizBarLeftIndent < 0) return false;
  Rect frame;
  CalcPortFrameRect(frame);
  outRect = Rect{static_cast<SInt16>(frame.bottom - kBarWidth), static_cast<SInt16>(frame.left + mHorizBarLeftIndent),
                 frame.bottom, static_cast<SInt16>(frame.right - mHorizBarRightIndent)};
  return true;
}

void LScrollerView::MakeScrollBars() {
  WindowRef window = GetMacWindow();
  // Without a window no control can be made; both bars stay null and later calls skip them.
  if (!window) return;
  Rect bounds;
  if (CalcVertBarRect(bounds) &&
      CreateScrollBarControl(window, &bounds, 0, 0, 0, 0, ActionProc, &mVerticalBar) == noErr) {
    // ActionProc receives only the control and the part, so it finds the scroller through this
    // reference. ValueChangedProc gets it as user data instead.
    SetControlReference(mVerticalBar, this);
    SetControlValueChangedProc(mVerticalBar, ValueChangedProc, this);
  }
  if (CalcHorizBarRect(bounds) &&
      CreateScrollBarControl(window, &bounds, 0, 0, 0, 0, ActionProc, &mHorizontalBar) == noErr) {
    SetControlReference(mHorizontalBar, this);
    SetControlValueChangedProc(mHorizontalBar, ValueChangedProc, this);
  }
  // New controls must take on the state the pane already has, since ShowSelf and DeactivateSelf
  // may not be called again for it.
  ShowScrollBars(IsVisible());
  if (!IsActive()) DeactivateSelf();
}

void LScrollerView::PlaceScrollBars() {
  Rect bounds;
  if (mVerticalBar && CalcVertBarRect(bounds)) SetControlBounds(mVerticalBar, &bounds);
  if (mHorizontalBar && CalcHorizBarRect(bounds)) SetControlBounds(mHorizontalBar, &bounds);
}

void LScrollerView::ShowScrollBars(Boolean show) {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (bar) SetControlVisibility(bar, show, true);
  }
}

void LScrollerView::AdjustScrollBars() {
  // During a scroll the bars are left alone; ListenToMessage calls this again once the flag is
  // restored.
  if (mIsTrackingScroll || !mScrollingView) return;
  SDimension32 image;
  mScrollingView->GetImageSize(image);
  SDimension16 frame;
  mScrollingView->GetFrameSize(frame);
  SPoint32 position;
  mScrollingView->GetScrollPosition(position);
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  const auto adjust = [](HIViewRef bar, SInt32 imageExtent, SInt32 frameExtent, SInt32 scroll, SInt32 step) {
    if (!bar) return;
    // A unit of 0 would divide by zero below.
    step = std::max<SInt32>(step, 1);
    const SInt32 overflow = std::max<SInt32>(imageExtent - frameExtent, 0);
    // Rounds up so that the last partial unit can be reached. Image 1000, frame 300 and step 16
    // give an overflow of 700 and a maximum of 715 / 16 = 44, which covers 704 pixels; rounding
    // down would stop at 688.
    const SInt32 maximum = (overflow + step - 1) / step;
    SetControl32BitMinimum(bar, 0);
    // The view may be scrolled past the computed maximum, for instance after its image shrank. At
    // scroll 800 with step 16 the value is 50, so the maximum grows from 44 to 50 rather than
    // cutting the value off.
    SetControl32BitMaximum(bar, std::max(maximum, scroll / step));
    SetControl32BitValue(bar, scroll / step);
    // The view size is in the same units as the range, so the thumb's proportion is right: 300 /
    // 16 gives 18.
    SetControlViewSize(bar, frameExtent / step);
  };
  adjust(mVerticalBar, image.height, frame.height, position.v, unit.v);
  adjust(mHorizontalBar, image.width, frame.width, position.h, unit.h);
}

void LScrollerView::ListenToMessage(MessageT message, void* ioParam) {
  // The cast precedes the message check, but bar is dereferenced only for the two scroll messages.
  const auto* bar = static_cast<const SScrollBarMessage*>(ioParam);
  if (!bar) return;
  if (message == msg_ScrollAction) {
    if (bar->scrollBar == mVerticalBar) {
      VertScroll(bar->part);
    } else if (bar->scrollBar == mHorizontalBar) {
      HorizScroll(bar->part);
    }
  } else if (message == msg_ThumbDragged) {
    ThumbScroll(bar->scrollBar, bar->value);
  } else {
    return;
  }
  // Runs after the scroll methods have restored the tracking flag, so it takes effect and brings
  // the bar back to where the pinned view really stopped.
  AdjustScrollBars();
}

SInt32 LScrollerView::StepFor(ControlPartCode part, SInt32 frameExtent, SInt32 unit) {
  unit = std::max<SInt32>(unit, 1);
  switch (part) {
    case kControlUpButtonPart: return -unit;
    case kControlDownButtonPart: return unit;
    // A page keeps one unit of the old content in sight. Frame 300 and unit 16 give 18 whole
    // units, less one is 17, so 272 pixels. A frame of 20 would give 0 units, and the minimum of 1
    // still moves it by 16.
    case kControlPageUpPart: return -std::max<SInt32>(frameExtent / unit - 1, 1) * unit;
    case kControlPageDownPart: return std::max<SInt32>(frameExtent / unit - 1, 1) * unit;
    default: return 0;
  }
}

void LScrollerView::VertScroll(ControlPartCode part) {
  if (!mScrollingView) return;
  SDimension16 frame;
  mScrollingView->GetFrameSize(frame);
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  const SInt32 step = StepFor(part, frame.height, unit.v);
  if (step == 0) return;
  {
    // Scrolling can report an image change back through SubImageChanged; the flag stops that from
    // resetting the bar halfway.
    const StFlag tracking(mIsTrackingScroll, true);
    mScrollingView->ScrollPinnedImageBy(0, step, true);
  }
  if (mVerticalBar) {
    SPoint32 position;
    mScrollingView->GetScrollPosition(position);
    // Reads the position back instead of adding the step, because pinning may have shortened the
    // move.
    SetControl32BitValue(mVerticalBar, position.v / std::max<SInt32>(unit.v, 1));
  }
}

void LScrollerView::HorizScroll(ControlPartCode part) {
  if (!mScrollingView) return;
  SDimension16 frame;
  mScrollingView->GetFrameSize(frame);
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  const SInt32 step = StepFor(part, frame.width, unit.h);
  if (step == 0) return;
  {
    // The same guard and read-back as in VertScroll, on the other axis.
    const StFlag tracking(mIsTrackingScroll, true);
    mScrollingView->ScrollPinnedImageBy(step, 0, true);
  }
  if (mHorizontalBar) {
    SPoint32 position;
    mScrollingView->GetScrollPosition(position);
    SetControl32BitValue(mHorizontalBar, position.h / std::max<SInt32>(unit.h, 1));
  }
}

void LScrollerView::ThumbScroll(HIViewRef scrollBar, SInt32 value) {
  if (!mScrollingView) return;
  SPoint32 position;
  mScrollingView->GetScrollPosition(position);
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  // Starting from the current position keeps the other axis unchanged. A value of 10 with a unit
  // of 16 becomes 160 pixels.
  if (scrollBar == mVerticalBar) position.v = value * unit.v;
  if (scrollBar == mHorizontalBar) position.h = value * unit.h;
  const StFlag tracking(mIsTrackingScroll, true);
  mScrollingView->ScrollPinnedImageTo(position.h, position.v, true);
}

void LScrollerView::ActionProc(HIViewRef control, ControlPartCode part) {
  auto* scroller = static_cast<LScrollerView*>(GetControlReference(control));
  if (!scroller) return;
  SScrollBarMessage message{control, part, GetControl32BitValue(control)};
  scroller->ListenToMessage(msg_ScrollAction, &message);
}

void LScrollerView::ValueChangedProc(HIViewRef control, ControlPartCode part, void* userData) {
  auto* scroller = static_cast<LScrollerView*>(userData);
  // Reports for parts other than the thumb are ignored here; arrows and pages go through
  // ActionProc.
  if (!scroller || part != kControlIndicatorPart) return;
  // Without live scrolling the view follows when the thumb is let go (ClickSelf).
  if (!scroller->mLiveScrolling) return;
  SScrollBarMessage message{control, part, GetControl32BitValue(control)};
  scroller->ListenToMessage(msg_ThumbDragged, &message);
}

// ---- Overrides -----------------------------------------------------------------------------------------------

void LScrollerView::SubImageChanged(LView* subView) {
  // News from other sub-views has no bearing on the bars.
  if (subView == mScrollingView) AdjustScrollBars();
}

void LScrollerView::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
  LView::ResizeFrameBy(widthDelta, heightDelta, refresh);
  // The bars move to the new edges first, then their ranges are worked out for the new frame size.
  PlaceScrollBars();
  AdjustScrollBars();
}

void LScrollerView::ClickSelf(const SMouseDownEvent& mouseDown) {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (!bar) continue;
    if (TestControl(bar, mouseDown.wherePort) == kControlNoPart) continue;
    const ControlPartCode part = TrackControl(bar, mouseDown.wherePort, nullptr);
    if (part == kControlIndicatorPart) {
      // The release is sent with live scrolling on as well, so the view ends at the thumb's final
      // value in both modes.
      SScrollBarMessage message{bar, part, GetControl32BitValue(bar)};
      ListenToMessage(msg_ThumbDragged, &message);
    }
    // The first bar hit takes the click, and the other is not tested.
    return;
  }
}

void LScrollerView::DrawSelf() {
  // The corner between the two bars.
  if (mVerticalBar && mHorizontalBar) {
    Rect frame;
    CalcLocalFrameRect(frame);
    // This square is in local coordinates for drawing, unlike the bar rectangles, which are in
    // port coordinates.
    Rect corner{static_cast<SInt16>(frame.bottom - kBarWidth), static_cast<SInt16>(frame.right - kBarWidth),
                frame.bottom, frame.right};
    EraseRect(&corner);
  }
}

void LScrollerView::ShowSelf() { ShowScrollBars(true); }
void LScrollerView::HideSelf() { ShowScrollBars(false); }

void LScrollerView::ActivateSelf() {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (bar) ActivateControl(bar);
  }
}

void LScrollerView::DeactivateSelf() {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (bar) DeactivateControl(bar);
  }
}

void LScrollerView::EnableSelf() {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (bar) EnableControl(bar);
  }
}

void LScrollerView::DisableSelf() {
  for (HIViewRef bar : {mVerticalBar, mHorizontalBar}) {
    if (bar) DisableControl(bar);
  }
}

// Only the bounds are renewed here; the ranges and values stay as they are.
void LScrollerView::FrameChanged() { PlaceScrollBars(); }
