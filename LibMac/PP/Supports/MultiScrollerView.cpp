/*
 * Keeps a set of linked views scrolled along with the scroller's own view. The views come either
 * as pane IDs from the stream, resolved in FinishCreateSelf, or as pointers through the
 * constructor, and both ways end by setting mReady. Scroll-bar handlers run the base class first
 * and then move the linked views, while the wheel moves the bar and all the views by one distance.
 * While ListenToMessage has mReady cleared, or a tracked scroll has its flag set, AdjustScrollBars
 * does not reposition the linked views.
 */
#include "LibMac/PP/Supports/MultiScrollerView.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"

namespace {

// Sets a flag for a scope and restores it, also when an exception passes.
class StFlagValue {
 public:
  // The old value is saved before the body overwrites it. Nested scopes therefore restore what the
  // outer one had set, not a fixed value.
  StFlagValue(Boolean& flag, Boolean value) : mFlag(flag), mSaved(flag) { mFlag = value; }
  ~StFlagValue() { mFlag = mSaved; }
  StFlagValue(const StFlagValue&) = delete;
  StFlagValue& operator=(const StFlagValue&) = delete;

 private:
  // Held by reference, so the flag must outlive this object.
  Boolean& mFlag;
  Boolean mSaved;
};

// A scroller may lack a bar on one axis; a null bar is skipped.
void IncrementBar(HIViewRef bar, SInt32 delta) {
  if (bar != nullptr) {
    SetControl32BitValue(bar, GetControl32BitValue(bar) + delta);
  }
}

}  // namespace

// Only the IDs are stored here; FinishCreateSelf turns them into views.
CMultiScrollerView::CMultiScrollerView(LStream* stream) : LScrollerView(stream) {
  UInt16 count = 0;
  *stream >> count;
  for (UInt16 i = 0; i < count; ++i) {
    PaneIDT paneID = 0;
    *stream >> paneID;
    mLinkedViewIDs.AddItem(paneID);
  }
}

CMultiScrollerView::CMultiScrollerView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, SInt16 horizBarLeftIndent,
                                       SInt16 horizBarRightIndent, SInt16 vertBarTopIndent, SInt16 vertBarBottomIndent,
                                       LView* scrollingView, Boolean liveScrolling,
                                       const std::vector<LView*>& linkedViews)
    : LScrollerView(paneInfo, viewInfo, horizBarLeftIndent, horizBarRightIndent, vertBarTopIndent, vertBarBottomIndent,
                    scrollingView, liveScrolling) {
  for (LView* view : linkedViews) {
    mLinkedViews.AddItem(view);
  }
  // The views are already known, so there is nothing to resolve and mLinkedViewIDs stays empty.
  mReady = true;
}

CMultiScrollerView::~CMultiScrollerView() = default;

void CMultiScrollerView::FinishCreateSelf() {
  LScrollerView::FinishCreateSelf();
  // Emptied first, so that a repeated call does not list the views twice.
  mLinkedViews.RemoveAllItemsAfter(0);
  for (ArrayIndexT index = 1; index <= static_cast<ArrayIndexT>(mLinkedViewIDs.GetCount()); ++index) {
    LPane* pane = FindPaneByID(mLinkedViewIDs[index]);
    LView* view = nullptr;
    if (pane != nullptr) {
      view = dynamic_cast<LView*>(pane);
      if (view == nullptr) {
        throw err_AssertFailed;
      }
    }
    // A null entry is kept for an ID without a pane, so both lists stay parallel;
    // ForEachLinkedView skips it.
    mLinkedViews.AddItem(view);
  }
  // Set last: if a pane is not a view, the exception leaves before this line.
  mReady = true;
}

template <typename Visit>
void CMultiScrollerView::ForEachLinkedView(Visit visit) {
  for (ArrayIndexT index = 1; index <= static_cast<ArrayIndexT>(mLinkedViews.GetCount()); ++index) {
    if (LView* view = mLinkedViews[index]) {
      visit(*view);
    }
  }
}

void CMultiScrollerView::ScrollTracked(LView& view, SInt32 leftDelta, SInt32 topDelta) {
  const StFlagValue tracking(mIsTrackingScroll, true);
  view.ScrollPinnedImageBy(leftDelta, topDelta, true);
}

void CMultiScrollerView::ScrollTrackedTo(LView& view, SInt32 left, SInt32 top) {
  const StFlagValue tracking(mIsTrackingScroll, true);
  view.ScrollPinnedImageTo(left, top, true);
}

SInt32 CMultiScrollerView::LinkedStep(ControlPartCode part, SInt32 frameExtent, SInt32 unit) {
  // A zero unit would divide by zero; such a view moves nothing anyway, since every step is times the unit.
  const SInt32 divisor = std::max<SInt32>(unit, 1);
  switch (part) {
    case kControlUpButtonPart: return -1;
    case kControlDownButtonPart: return 1;
    case kControlPageUpPart: {
      // A page keeps one unit in sight: a frame of 100 with a unit of 16 holds 6 units, so up
      // gives -5 and down 5. A frame of 20 holds 1, which would give no movement, so both
      // directions fall back to one unit.
      const SInt32 step = 1 - frameExtent / divisor;
      return step >= 0 ? -1 : step;
    }
    case kControlPageDownPart: return std::max<SInt32>(frameExtent / divisor - 1, 1);
    default: return 0;
  }
}

void CMultiScrollerView::AdjustScrollBars() {
  if (mReady && !mIsTrackingScroll) {
    if (mScrollingView == nullptr) {
      throw err_AssertFailed;
    }
    SPoint32 position;
    mScrollingView->GetScrollPosition(position);
    ForEachLinkedView([&](LView& view) { ScrollTrackedTo(view, position.h, position.v); });
  }
  LScrollerView::AdjustScrollBars();
}

void CMultiScrollerView::ListenToMessage(MessageT message, void* ioParam) {
  // The scroll handlers move the linked views themselves; the bar adjustment that follows must not.
  const StFlagValue notReady(mReady, false);
  LScrollerView::ListenToMessage(message, ioParam);
}

// The bar's value counts scroll units, so 5 with a unit of 16 means position 80. The other axis
// keeps each linked view's own position.
void CMultiScrollerView::ThumbScroll(HIViewRef scrollBar, SInt32 value) {
  LScrollerView::ThumbScroll(scrollBar, value);
  if (mScrollingView == nullptr) {
    return;
  }
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  ForEachLinkedView([&](LView& view) {
    SPoint32 position;
    view.GetScrollPosition(position);
    // The null test is needed because a null scrollBar would otherwise match a bar the scroller
    // does not have.
    if (scrollBar != nullptr && scrollBar == mHorizontalBar) position.h = value * unit.h;
    if (scrollBar != nullptr && scrollBar == mVerticalBar) position.v = value * unit.v;
    ScrollTrackedTo(view, position.h, position.v);
  });
}

void CMultiScrollerView::VertScroll(ControlPartCode part) {
  LScrollerView::VertScroll(part);
  StepLinkedViews(part, true);
}

void CMultiScrollerView::HorizScroll(ControlPartCode part) {
  LScrollerView::HorizScroll(part);
  StepLinkedViews(part, false);
}

// The linked views follow an arrow or page step, each by its own frame on that axis.
void CMultiScrollerView::StepLinkedViews(ControlPartCode part, bool vertical) {
  if (mScrollingView == nullptr) {
    return;
  }
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  // The unit comes from the scrolling view, not from the linked one, so a single arrow step asks
  // for the same distance in each linked view.
  const SInt32 axisUnit = vertical ? unit.v : unit.h;
  ForEachLinkedView([&](LView& view) {
    SDimension16 frame;
    view.GetFrameSize(frame);
    const SInt32 step = LinkedStep(part, vertical ? frame.height : frame.width, axisUnit);
    if (step == 0) return;
    if (vertical) {
      ScrollTracked(view, 0, step * axisUnit);
    } else {
      ScrollTracked(view, step * axisUnit, 0);
    }
  });
}

void CMultiScrollerView::VertScrollBy(SInt32 delta) { ScrollAllBy(delta, true); }

void CMultiScrollerView::HorizScrollBy(SInt32 delta) { ScrollAllBy(delta, false); }

// The bar, the scrolling view and every linked view move by the same number of units on one axis.
void CMultiScrollerView::ScrollAllBy(SInt32 delta, bool vertical) {
  if (mScrollingView == nullptr) {
    return;
  }
  SPoint32 unit;
  mScrollingView->GetScrollUnit(unit);
  // The bar is set directly, because the tracked scrolls below hold back the scroller's own
  // adjustment. A delta of -3 with a unit of 16 moves the views by -48.
  IncrementBar(vertical ? mVerticalBar : mHorizontalBar, delta);
  const SInt32 distance = delta * (vertical ? unit.v : unit.h);
  const SInt32 leftDelta = vertical ? 0 : distance;
  const SInt32 topDelta = vertical ? distance : 0;
  ScrollTracked(*mScrollingView, leftDelta, topDelta);
  ForEachLinkedView([&](LView& view) { ScrollTracked(view, leftDelta, topDelta); });
}

// The sign is reversed: a wheel delta of 2 scrolls by -2 units, towards the start. An inactive
// scroller or an unknown axis returns false, leaving the event unhandled.
Boolean CMultiScrollerView::MouseWheelMovedSelf(EventRef /*event*/, EventMouseWheelAxis axis, SInt32 delta) {
  if (!IsActive()) {
    return false;
  }
  switch (axis) {
    case kEventMouseWheelAxisX: HorizScrollBy(-delta); return true;
    case kEventMouseWheelAxisY: VertScrollBy(-delta); return true;
    default: return false;
  }
}
