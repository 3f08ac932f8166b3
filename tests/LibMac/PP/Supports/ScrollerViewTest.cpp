// The multi-pane scroller: linked views named in its view data follow every scroll of its scrolling view,
// step by step with their own frames, and the wheel scrolls them all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LibMac/PP/Supports/MultiScrollerView.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/ModalScript.h"

namespace {

constexpr PaneIDT kScrollerID = 1;
constexpr PaneIDT kScrollingID = 10;
constexpr PaneIDT kShortLinkedID = 20;  // 40 pixels high: a page is one unit
constexpr PaneIDT kTallLinkedID = 21;   // 100 pixels high: a page is five units
constexpr PaneIDT kPlainPaneID = 30;    // not a view
constexpr PaneIDT kMissingID = 99;      // no such pane
constexpr SInt32 kUnitH = 10;
constexpr SInt32 kUnitV = 16;

// The stream data of a scroller as its view resource holds it, big-endian.
std::vector<UInt8> ScrollerData(const std::vector<PaneIDT>& linked) {
  LDataStream out;
  // LPane: ID, size, visible, enabled, bindings, left, top, user constant, super view (the default view).
  out << SInt32(kScrollerID) << SInt16(236) << SInt16(216) << true << true << false << false << false << false
      << SInt32(10) << SInt32(10) << SInt32(0) << SInt32(-1);
  // LView: image size, scroll position, scroll unit, reconcile overhang.
  out << SInt32(236) << SInt32(216) << SInt32(0) << SInt32(0) << SInt32(1) << SInt32(1) << false;
  // LScrollerView: bar indents (left, right, top, bottom), scrolling view, live scrolling.
  out << SInt16(40) << SInt16(16) << SInt16(0) << SInt16(16) << SInt32(kScrollingID) << true;
  // The linked views.
  out << UInt16(linked.size());
  for (PaneIDT id : linked) out << SInt32(id);
  const UInt8* bytes = out.GetBuffer();
  return std::vector<UInt8>(bytes, bytes + out.GetLength());
}

LView* MakeView(LView* super, PaneIDT id, SInt16 left, SInt16 top, SInt16 width, SInt16 height, SInt32 imageWidth,
                SInt32 imageHeight, SPoint32 unit) {
  SPaneInfo pane;
  pane.paneID = id;
  pane.width = width;
  pane.height = height;
  pane.left = left;
  pane.top = top;
  pane.superView = super;
  SViewInfo view;
  view.imageSize = SDimension32{imageWidth, imageHeight};
  view.scrollUnit = unit;
  return new LView(pane, view);
}

// A shown, active window with a scroller made from its stream data: a scrolling view of 200 by 160 pixels
// (units 10 by 16) with an image of 800 by 1600, and the linked views beside it.
class ScrollerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalScript();
    mWindow = std::make_unique<LWindow>(LWindow::kind_Document, Rect{100, 100, 400, 500},
                                        windAttr_CloseBox | windAttr_Targetable, nullptr, nullptr);
    mWindow->Show();
    mWindow->Select();
    DispatchPendingEvents();
  }
  void TearDown() override {
    mWindow.reset();
    DispatchPendingEvents();
  }

  CMultiScrollerView& MakeScroller(const std::vector<PaneIDT>& linked) {
    LView* const savedDefault = LPane::GetDefaultView();
    LPane::SetDefaultView(mWindow.get());
    LDataStream stream(ScrollerData(linked));
    mScroller = new CMultiScrollerView(&stream);
    LPane::SetDefaultView(savedDefault);
    EXPECT_TRUE(stream.AtEnd());
    mScrolling = MakeView(mScroller, kScrollingID, 40, 0, 200, 160, 800, 1600, SPoint32{kUnitH, kUnitV});
    mShort = MakeView(mScroller, kShortLinkedID, 0, 0, 20, 40, 20, 1600, SPoint32{1, 1});
    mTall = MakeView(mScroller, kTallLinkedID, 20, 0, 20, 100, 20, 1600, SPoint32{1, 1});
    SPaneInfo plain;
    plain.paneID = kPlainPaneID;
    plain.width = 10;
    plain.height = 10;
    plain.superView = mScroller;
    new LPane(plain);
    mScroller->FinishCreate();
    return *mScroller;
  }

  static SInt32 V(const LView* view) {
    SPoint32 position;
    view->GetScrollPosition(position);
    return position.v;
  }
  static SInt32 H(const LView* view) {
    SPoint32 position;
    view->GetScrollPosition(position);
    return position.h;
  }
  void SendBar(ControlPartCode part) {
    LScrollerView::SScrollBarMessage message{mScroller->GetVertScrollBar(), part, 0};
    mScroller->ListenToMessage(LScrollerView::msg_ScrollAction, &message);
  }

  std::unique_ptr<LWindow> mWindow;
  CMultiScrollerView* mScroller = nullptr;
  LView* mScrolling = nullptr;
  LView* mShort = nullptr;
  LView* mTall = nullptr;
};

TEST_F(ScrollerFixture, ReadsTheLinkedPaneIDsAndResolvesThemAmongItsSubPanes) {
  CMultiScrollerView& scroller = MakeScroller({kShortLinkedID, kMissingID, kTallLinkedID});
  EXPECT_EQ(scroller.GetClassID(), FourCC("Mscl"));
  EXPECT_EQ(scroller.GetScrollingView(), mScrolling);
  ASSERT_EQ(scroller.GetLinkedViewIDs().GetCount(), 3);
  EXPECT_EQ(scroller.GetLinkedViewIDs()[2], kMissingID);
  ASSERT_EQ(scroller.GetLinkedViews().GetCount(), 3);
  EXPECT_EQ(scroller.GetLinkedViews()[1], mShort);
  EXPECT_EQ(scroller.GetLinkedViews()[2], nullptr);
  EXPECT_EQ(scroller.GetLinkedViews()[3], mTall);
  EXPECT_TRUE(scroller.IsReady());
}

TEST_F(ScrollerFixture, ALinkedPaneThatIsNotAViewFailsTheCreation) {
  EXPECT_THROW(MakeScroller({kShortLinkedID, kPlainPaneID}), ExceptionCode);
}

TEST_F(ScrollerFixture, ArrowsAndPagesMoveEachLinkedViewByItsOwnFrame) {
  MakeScroller({kShortLinkedID, kMissingID, kTallLinkedID});
  struct Step {
    ControlPartCode part;
    SInt32 scrolling, shortLinked, tallLinked;  // vertical positions afterwards
  };
  // A page of the scrolling view is 160 / 16 - 1 = 9 units; of the 40-pixel view 1 unit; of the 100-pixel
  // view 5 units.
  const Step steps[] = {
      {kControlPageDownPart, 144, 16, 80},   {kControlPageDownPart, 288, 32, 160}, {kControlPageUpPart, 144, 16, 80},
      {kControlDownButtonPart, 160, 32, 96}, {kControlUpButtonPart, 144, 16, 80},  {kControlIndicatorPart, 144, 16, 80},
  };
  for (const Step& step : steps) {
    SendBar(step.part);
    EXPECT_EQ(V(mScrolling), step.scrolling) << "part " << step.part;
    EXPECT_EQ(V(mShort), step.shortLinked) << "part " << step.part;
    EXPECT_EQ(V(mTall), step.tallLinked) << "part " << step.part;
  }
  // The bar follows the scrolling view.
  EXPECT_EQ(GetControl32BitValue(mScroller->GetVertScrollBar()), 144 / kUnitV);
}

TEST_F(ScrollerFixture, AdjustingTheBarsBringsTheLinkedViewsToTheScrollingViewsPosition) {
  MakeScroller({kShortLinkedID, kTallLinkedID});
  SendBar(kControlPageDownPart);
  ASSERT_EQ(V(mShort), 16);
  mScroller->AdjustScrollBars();
  EXPECT_EQ(V(mShort), 144);
  EXPECT_EQ(V(mTall), 144);
}

TEST_F(ScrollerFixture, TheThumbSetsTheLinkedViewsOnItsOwnAxisOnly) {
  MakeScroller({kShortLinkedID, kTallLinkedID});
  mScroller->ThumbScroll(mScroller->GetVertScrollBar(), 5);
  EXPECT_EQ(V(mScrolling), 5 * kUnitV);
  EXPECT_EQ(V(mShort), 5 * kUnitV);
  EXPECT_EQ(V(mTall), 5 * kUnitV);
  mScroller->ThumbScroll(mScroller->GetHorizScrollBar(), 3);
  EXPECT_EQ(H(mScrolling), 3 * kUnitH);
  EXPECT_EQ(V(mShort), 5 * kUnitV);
  // The linked views' images are no wider than their frames: pinned at 0.
  EXPECT_EQ(H(mShort), 0);
}

TEST_F(ScrollerFixture, AWheelTurnOfThreeScrollsEverythingUpByThreeUnits) {
  MakeScroller({kShortLinkedID, kTallLinkedID});
  mScroller->VertScrollBy(10);
  ASSERT_EQ(V(mScrolling), 160);
  ASSERT_EQ(V(mShort), 160);
  ASSERT_EQ(GetControl32BitValue(mScroller->GetVertScrollBar()), 10);

  // A real wheel event over the scrolling view, through the queue.
  Rect content;
  ASSERT_TRUE(mWindow->GetGlobalBounds(content));
  const Point where{SInt16(content.top + 10 + 50), SInt16(content.left + 10 + 40 + 50)};
  EventRef wheel = CreateMouseWheelEvent(where, 0, kEventMouseWheelAxisY, 3);
  ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), wheel, kEventPriorityStandard), noErr);
  ReleaseEvent(wheel);
  DispatchPendingEvents();

  EXPECT_EQ(V(mScrolling), 160 - 3 * kUnitV);
  EXPECT_EQ(V(mShort), 160 - 3 * kUnitV);
  EXPECT_EQ(V(mTall), 160 - 3 * kUnitV);
  EXPECT_EQ(GetControl32BitValue(mScroller->GetVertScrollBar()), 7);
}

TEST_F(ScrollerFixture, TheWheelWorksOnBothAxesOnlyWhileTheScrollerIsActive) {
  MakeScroller({kShortLinkedID});
  EXPECT_TRUE(mScroller->MouseWheelMoved(nullptr, kEventMouseWheelAxisX, -2));
  EXPECT_EQ(H(mScrolling), 2 * kUnitH);
  EXPECT_FALSE(mScroller->MouseWheelMoved(nullptr, EventMouseWheelAxis(2), 1));

  mWindow->Deactivate();
  ASSERT_FALSE(mScroller->IsActive());
  EXPECT_FALSE(mScroller->MouseWheelMoved(nullptr, kEventMouseWheelAxisY, -1));
  EXPECT_EQ(V(mScrolling), 0);
}

TEST_F(ScrollerFixture, AReadyScrollerWithoutAScrollingViewCannotAdjustItsBars) {
  SPaneInfo pane;
  pane.paneID = 2;
  pane.width = 100;
  pane.height = 100;
  pane.superView = mWindow.get();
  LView* linked = MakeView(mWindow.get(), 3, 120, 0, 20, 40, 20, 400, SPoint32{1, 1});
  auto* scroller = new CMultiScrollerView(pane, SViewInfo{}, 0, 16, 0, 16, nullptr, false, {linked});
  EXPECT_TRUE(scroller->IsReady());
  EXPECT_THROW(scroller->AdjustScrollBars(), ExceptionCode);
  // Without a scrolling view the scroll calls do nothing.
  scroller->VertScrollBy(2);
  EXPECT_EQ(V(linked), 0);
}

}  // namespace
