// A scroller that moves further views by the same amounts as its own scrolling view (a header beside a
// table, say), and scrolls with the mouse wheel. The linked views are named by pane ID in the view
// resource and must lie inside the scroller; they are not owned.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LScrollerView.h"
#include "Platform/PowerPlant/TArray.h"

class CMultiScrollerView : public LScrollerView {
 public:
  static constexpr ClassIDT class_ID = FourCC("Mscl");

  // The data of LScrollerView, then the number of linked views (2, unsigned) and their pane IDs (4 each).
  explicit CMultiScrollerView(LStream* stream);
  // The scroller's parameters and the linked views themselves.
  CMultiScrollerView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, SInt16 horizBarLeftIndent,
                     SInt16 horizBarRightIndent, SInt16 vertBarTopIndent, SInt16 vertBarBottomIndent,
                     LView* scrollingView, Boolean liveScrolling, const std::vector<LView*>& linkedViews);
  ~CMultiScrollerView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // Scroll everything by delta scroll units of the scrolling view, the bar included.
  virtual void VertScrollBy(SInt32 delta);
  virtual void HorizScrollBy(SInt32 delta);

  // Brings the linked views to the scrolling view's position first. Throws err_AssertFailed when ready
  // without a scrolling view.
  void AdjustScrollBars() override;
  // The scroll-bar messages: the linked views move with the scrolling view, step by step.
  void ListenToMessage(MessageT message, void* ioParam) override;
  void VertScroll(ControlPartCode part) override;
  void HorizScroll(ControlPartCode part) override;
  void ThumbScroll(HIViewRef scrollBar, SInt32 value) override;

  // The linked views in their order (null for an ID that names no pane); empty before FinishCreate.
  const TArray<LView*>& GetLinkedViews() const { return mLinkedViews; }
  const TArray<PaneIDT>& GetLinkedViewIDs() const { return mLinkedViewIDs; }
  Boolean IsReady() const { return mReady; }

 protected:
  // Resolves the pane IDs among the scroller's sub-panes; throws err_AssertFailed for a pane that is not a
  // view.
  void FinishCreateSelf() override;
  // Only while active: axis 0 scrolls horizontally, axis 1 vertically, by -delta units.
  Boolean MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta) override;

 private:
  template <typename Visit>
  void ForEachLinkedView(Visit visit);
  // Scrolls a view with the tracking flag set, so that the scroller's own bar adjustment waits.
  void StepLinkedViews(ControlPartCode part, bool vertical);
  void ScrollAllBy(SInt32 delta, bool vertical);
  void ScrollTracked(LView& view, SInt32 leftDelta, SInt32 topDelta);
  void ScrollTrackedTo(LView& view, SInt32 left, SInt32 top);
  // The step of a linked view for a bar part, in units: arrows one unit, pages its frame less one unit.
  static SInt32 LinkedStep(ControlPartCode part, SInt32 frameExtent, SInt32 unit);

  TArray<PaneIDT> mLinkedViewIDs;
  TArray<LView*> mLinkedViews;
  Boolean mReady = false;
};
