// A view that scrolls one of its sub-views (the scrolling view) with scroll bars along its edges. The bars
// are window controls of the Control Manager; their clicks reach the scroller, which scrolls the view by its
// scroll unit (arrows), by its frame less one unit (pages) or to the thumb, and keeps the bars in step with
// the view's image, frame and scroll position.
#pragma once

#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/WindowLayer/Controls.h"

class LScrollerView : public LView, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("sclv");

  // What the bars send the scroller (ListenToMessage), with an SScrollBarMessage.
  static constexpr MessageT msg_ScrollAction = FourCC("sact");  // an arrow or page part held
  static constexpr MessageT msg_ThumbDragged = FourCC("thmb");  // the thumb moved
  struct SScrollBarMessage {
    HIViewRef scrollBar = nullptr;
    ControlPartCode part = kControlNoPart;
    SInt32 value = 0;
  };

  static constexpr SInt16 kBarWidth = 16;

  // Indents: space left free at the bar's ends; a negative left (top) indent means no horizontal
  // (vertical) bar.
  LScrollerView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, SInt16 horizBarLeftIndent,
                SInt16 horizBarRightIndent, SInt16 vertBarTopIndent, SInt16 vertBarBottomIndent, LView* scrollingView,
                Boolean liveScrolling);
  // The view's data, then the horizontal bar's left and right indents, the vertical bar's top and bottom
  // indents (2 each), the scrolling view's pane ID (4) and live scrolling (1).
  explicit LScrollerView(LStream* stream);
  ~LScrollerView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  LView* GetScrollingView() const { return mScrollingView; }
  // The view scrolled from now on (a sub-pane of the scroller); the bars follow it.
  virtual void InstallView(LView* scrollingView);
  HIViewRef GetVertScrollBar() const { return mVerticalBar; }
  HIViewRef GetHorizScrollBar() const { return mHorizontalBar; }
  Boolean IsTrackingScroll() const { return mIsTrackingScroll; }

  // The bars' ranges, thumbs and values from the scrolling view; nothing while a scroll is being tracked.
  virtual void AdjustScrollBars();
  // Scroll-bar messages: msg_ScrollAction by VertScroll or HorizScroll, msg_ThumbDragged by ThumbScroll;
  // then AdjustScrollBars.
  void ListenToMessage(MessageT message, void* ioParam) override;
  // Arrows scroll by one unit, pages by the frame less one unit.
  virtual void VertScroll(ControlPartCode part);
  virtual void HorizScroll(ControlPartCode part);
  // The thumb of a bar is at value (in scroll units).
  virtual void ThumbScroll(HIViewRef scrollBar, SInt32 value);

  void SubImageChanged(LView* subView) override;
  void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;

 protected:
  void FinishCreateSelf() override;
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  void DrawSelf() override;
  void ShowSelf() override;
  void HideSelf() override;
  void ActivateSelf() override;
  void DeactivateSelf() override;
  void EnableSelf() override;
  void DisableSelf() override;
  void FrameChanged() override;

  // Where each bar lies (port coordinates); false when the scroller has no such bar.
  Boolean CalcVertBarRect(Rect& outRect) const;
  Boolean CalcHorizBarRect(Rect& outRect) const;
  void MakeScrollBars();
  void PlaceScrollBars();
  void ShowScrollBars(Boolean show);

  LView* mScrollingView = nullptr;
  PaneIDT mScrollingViewID = PaneIDT_Undefined;
  HIViewRef mVerticalBar = nullptr;
  HIViewRef mHorizontalBar = nullptr;
  SInt16 mHorizBarLeftIndent = 0;
  SInt16 mHorizBarRightIndent = 0;
  SInt16 mVertBarTopIndent = 0;
  SInt16 mVertBarBottomIndent = 0;
  Boolean mLiveScrolling = false;
  // Set while the scroller itself scrolls the view, so that the view's news of its image do not move the
  // bars meanwhile.
  Boolean mIsTrackingScroll = false;

 private:
  static void ActionProc(HIViewRef control, ControlPartCode part);
  static void ValueChangedProc(HIViewRef control, ControlPartCode part, void* userData);
  // The scroll step of a part in pixels for a frame extent and unit.
  static SInt32 StepFor(ControlPartCode part, SInt32 frameExtent, SInt32 unit);
};
