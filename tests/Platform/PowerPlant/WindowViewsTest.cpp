// A window made from a view resource with nested views: its panes, their frames in the port, hit testing,
// clicks and keys through the event queue, drawing into the window's port and rendering to PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Platform/PowerPlant/LScrollerView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UReanimator.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Screen.h"
#include "tests/Platform/PowerPlant/ViewTestSupport.h"

namespace {

using PPTest::CCountingAttachment;
using PPTest::CRecordingCommander;
using PPTest::CTestBox;
using PPTest::Log;

// Makes the window's port current, reads one pixel and puts the earlier port back. The origin is
// set to (0, 0) first because drawing a pane can leave the port with that pane's local origin, and
// h and v would then count from the pane's corner instead of the content's. The window's port
// keeps the (0, 0) origin afterwards.
RGBColor PixelAt(LWindow& window, SInt16 h, SInt16 v) {
  CGrafPtr saved = nullptr;
  QDSwapPort(GetWindowPort(window.GetMacWindow()), &saved);
  SetOrigin(0, 0);
  RGBColor colour;
  GetCPixel(h, v, &colour);
  QDSwapPort(saved, nullptr);
  return colour;
}

// RGBColor components run from 0 to 0xFFFF. The four tests leave wide margins, so a small shift in
// colour conversion does not fail a drawing test.
bool IsRed(const RGBColor& c) { return c.red > 0xC000 && c.green < 0x4000 && c.blue < 0x4000; }
bool IsBlue(const RGBColor& c) { return c.blue > 0xC000 && c.red < 0x4000 && c.green < 0x4000; }
// The green bound is lower than the red and blue ones, so a dark green of about half strength
// passes; the other two components must be nearly zero in return.
bool IsGreen(const RGBColor& c) { return c.green > 0x7000 && c.red < 0x2000 && c.blue < 0x2000; }
bool IsWhite(const RGBColor& c) { return c.red > 0xF000 && c.green > 0xF000 && c.blue > 0xF000; }

// Returns the frame by value so it can stand inside an EXPECT_EQ. Rect lists top, left, bottom,
// right, so {10, 10, 130, 290} is 280 wide and 120 high.
Rect PortFrame(LPane& pane) {
  Rect frame;
  pane.CalcPortFrameRect(frame);
  return frame;
}

// Member order matters here: the bundle is in place before SetUp reads resource 3000, and TearDown
// deletes the window while its super commander mTop and the bundle still exist.
class WindowViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The target is static state that outlives a test, so it is cleared on both sides; otherwise a
    // test could start with a target that belonged to an earlier one.
    LCommander::ResetTarget();
    mWindow = LWindow::CreateWindow(3000, &mTop);
  }
  void TearDown() override {
    // Deleting null does nothing, which lets a test delete the window itself as long as it sets
    // mWindow to null.
    delete mWindow;
    LCommander::ResetTarget();
  }

  template <class T>
  T& Pane(PaneIDT id) {
    // The cast gives null both for a missing pane and for a pane of another class. Either case
    // throws, so callers can use the reference without a check, and the exception fails the
    // running test.
    T* pane = dynamic_cast<T*>(mWindow->FindPaneByID(id));
    if (!pane) throw std::runtime_error("no pane " + std::to_string(id));
    return *pane;
  }

  // Posts a click at a port point of the window and lets the queue run.
  void ClickAt(SInt16 h, SInt16 v) {
    // Point takes v before h, the reverse of this method's parameters. The conversion then happens
    // in place: with the window at top 140, left 120, the port point h 30, v 30 becomes global h
    // 150, v 170.
    Point where{v, h};
    mWindow->PortToGlobalPoint(where);
    PostMouseEvent(kEventMouseDown, where, 0);
    // The release is queued before anything is dispatched, so a mouse-down handler that waits for
    // the button to come up finds it in the queue.
    PostMouseEvent(kEventMouseUp, where, 0);
    DispatchPendingEvents();
  }

  // Leaves the window shown, active and fully drawn. Dispatching first delivers the events that
  // showing and selecting caused; Refresh then marks the content for update and UpdatePort draws
  // it at once, so a test can read pixels straight away.
  void ShowAndDraw() {
    mWindow->Show();
    mWindow->Select();
    DispatchPendingEvents();
    mWindow->Refresh();
    mWindow->UpdatePort();
  }

  PPTest::StTestBundle mBundle;
  CRecordingCommander mTop;
  LWindow* mWindow = nullptr;
};

TEST_F(WindowViewsTest, MakesTheNestedPanesWithTheirFramesInPortCoordinates) {
  ASSERT_NE(mWindow, nullptr);
  EXPECT_EQ(mWindow->GetSuperCommander(), &mTop);
  EXPECT_FALSE(mWindow->IsVisible());  // the resource leaves showing to its user
  Rect bounds;
  ASSERT_TRUE(mWindow->GetGlobalBounds(bounds));
  // In top, left, bottom, right order this is a content area 300 wide and 200 high, the size from
  // which the resizing test starts.
  EXPECT_EQ(bounds, (Rect{140, 120, 340, 420}));
  Str255 title;
  mWindow->GetDescriptor(title);
  // The title is a Pascal string: byte 0 holds the length and the text starts at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Nested Views");
  // The window's own data after the view's.
  EXPECT_EQ(mWindow->GetKind(), LWindow::kind_Document);
  EXPECT_TRUE(mWindow->HasAttribute(windAttr_CloseBox));
  EXPECT_TRUE(mWindow->HasAttribute(windAttr_Resizable));
  EXPECT_TRUE(mWindow->HasAttribute(windAttr_Targetable));
  EXPECT_FALSE(mWindow->HasAttribute(windAttr_Zoomable));
  Rect minMax;
  mWindow->GetMinMaxSize(minMax);
  // Top and left hold the smallest height, 80, and the smallest width, 100. The resizing test runs
  // into these two numbers.
  EXPECT_EQ(minMax, (Rect{80, 100, -1, -1}));
  SPoint32 origin;
  mWindow->GetFrameLocation(origin);
  EXPECT_EQ(origin, (SPoint32{0, 0}));  // the content starts at the port's origin

  struct SCase {
    PaneIDT id;
    PaneIDT super;
    Rect portFrame;
    bool exposed;
  };
  // Port frames add up through the views. View 12 has its port corner at (150, 20), so box 13 at
  // image (10, 50), scrolled by 40, lands at h 150 + 10 = 160 and v 20 + 50 - 40 = 30. Box 14
  // lands at v 180, past the bottom of view 12 at 120, so nothing of it is exposed.
  const SCase cases[] = {
      {10, 3000, {10, 10, 130, 290}, true},  {11, 10, {20, 20, 70, 140}, true},   {12, 10, {20, 150, 120, 280}, true},
      {13, 12, {30, 160, 60, 270}, true},     // image (10, 50) less the scroll position (0, 40)
      {14, 12, {180, 160, 210, 270}, false},  // below the frame of its view
      {20, 3000, {135, 10, 195, 290}, true}, {21, 20, {135, 10, 195, 274}, true}, {22, 21, {140, 15, 160, 115}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    LPane& pane = Pane<LPane>(c.id);
    ASSERT_NE(pane.GetSuperView(), nullptr);
    EXPECT_EQ(pane.GetSuperView()->GetPaneID(), c.super);
    EXPECT_EQ(PortFrame(pane), c.portFrame);
    // The window comes from its resource hidden, so it is shown before its panes are asked for
    // their exposed parts.
    mWindow->Show();
    Rect exposed;
    EXPECT_EQ(bool(pane.CalcPortExposedRect(exposed)), c.exposed);
  }
  EXPECT_EQ(Pane<CTestBox>(11).GetLabel(), "Red box");
  EXPECT_EQ(Pane<CTestBox>(11).GetUserCon(), 7);
  EXPECT_EQ(Pane<LScrollerView>(20).GetScrollingView(), &Pane<LView>(21));
}

TEST_F(WindowViewsTest, FinishesEveryPaneAfterTheWholeStreamInStreamOrder) {
  // Views 10, 12, 20 and 21 are missing because only the test panes write to the log. The exact
  // comparison also needs a log with nothing left in it from an earlier test.
  EXPECT_EQ(Log().finished, (std::vector<PaneIDT>{11, 13, 14, 22}));
}

TEST_F(WindowViewsTest, AttachesAnAttachmentToItsContainer) {
  CTestBox& box = Pane<CTestBox>(11);
  ShowAndDraw();
  ClickAt(30, 30);
  ClickAt(30, 30);
  EXPECT_EQ(Log().clicked, (std::vector<PaneIDT>{11, 11}));
  // The counting attachment made inside box 11 is the box's and ran for both clicks.
  const std::vector<LAttachment*> attachments = box.GetAttachments();
  // An ASSERT, since front() on an empty vector is undefined.
  ASSERT_EQ(attachments.size(), 1u);
  auto* counter = dynamic_cast<CCountingAttachment*>(attachments.front());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->GetCount(), 2);
  EXPECT_EQ(counter->GetOwnerHost(), static_cast<LAttachable*>(&box));
  EXPECT_EQ(box.GetLastClickLocal(), (Point{20, 20}));  // local to view 10: its image starts at port (10, 10)
}

TEST_F(WindowViewsTest, FindsTheSubPaneHitAndClicksTheDeepestPane) {
  struct SCase {
    SInt16 h, v;
    PaneIDT shallow;  // the window's sub-pane hit
    PaneIDT deepest;  // the pane that takes the click
  };
  // The third point lies inside the frame computed for box 14, {180, 160, 210, 270}, but view 12
  // ends at v 120, so the search does not enter view 12. View 21 covers the point, and its box 22
  // ends at h 115, so view 21 itself is the deepest pane.
  const SCase cases[] = {
      {25, 25, 10, 11},    // the red box
      {165, 35, 10, 13},   // the scrolled box
      {165, 185, 20, 21},  // where box 14 would be without the scroll: the scroller's view lies there
      {20, 150, 20, 22},   // in the scroller's view
      {5, 5, 0, 0},        // the window's margin: no sub-pane
  };
  mWindow->Show();
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    LPane* shallow = mWindow->FindSubPaneHitBy(c.h, c.v);
    // A null result counts as 0, which stands for "no pane" in the table.
    EXPECT_EQ(shallow ? shallow->GetPaneID() : 0, c.shallow);
    LPane* deepest = mWindow->FindDeepSubPaneContaining(c.h, c.v);
    EXPECT_EQ(deepest ? deepest->GetPaneID() : 0, c.deepest);
  }
  ShowAndDraw();
  // Emptied so that the comparison below covers just the two clicks that follow.
  Log().clicked.clear();
  ClickAt(165, 35);
  ClickAt(20, 150);
  EXPECT_EQ(Log().clicked, (std::vector<PaneIDT>{13, 22}));
}

TEST_F(WindowViewsTest, ADisabledPaneTakesNoClick) {
  ShowAndDraw();
  // Disabling view 10 leaves box 11's own switch on, so the box becomes latent rather than
  // disabled. That is why enabling view 10 alone is enough to make the box take clicks again.
  Pane<LPane>(10).Disable();
  EXPECT_FALSE(Pane<LPane>(11).IsEnabled());
  EXPECT_EQ(Pane<LPane>(11).GetEnabledState(), triState_Latent);
  ClickAt(30, 30);
  EXPECT_TRUE(Log().clicked.empty());
  Pane<LPane>(10).Enable();
  ClickAt(30, 30);
  EXPECT_EQ(Log().clicked, (std::vector<PaneIDT>{11}));
}

TEST_F(WindowViewsTest, DrawsItsPanesIntoThePortAndRendersToPNG) {
  ShowAndDraw();
  // Box 11 covers columns 20 to 139 and rows 20 to 69, so this point is two pixels in from its
  // left and bottom edges, clear of the black frame. The point for box 13 is chosen in the same
  // way.
  EXPECT_TRUE(IsRed(PixelAt(*mWindow, 22, 67)));      // inside box 11, below its label
  EXPECT_TRUE(IsBlue(PixelAt(*mWindow, 162, 57)));    // box 13
  EXPECT_TRUE(IsWhite(PixelAt(*mWindow, 200, 110)));  // view 12 below box 13: box 14 is scrolled away
  EXPECT_TRUE(IsWhite(PixelAt(*mWindow, 5, 5)));      // the window's own background
  // Looks for the pane anywhere in the log instead of comparing the whole log, because showing and
  // refreshing may draw a pane more than once.
  for (PaneIDT id : {11, 13, 22}) {
    EXPECT_NE(std::find(Log().drawn.begin(), Log().drawn.end(), id), Log().drawn.end()) << id;
  }
  // Box 14 has no exposed part at the first scroll position, so its DrawSelf must not run.
  EXPECT_EQ(std::find(Log().drawn.begin(), Log().drawn.end(), 14), Log().drawn.end());

  const std::string path = PPTest::OutputPath("NestedViewsWindow.png");
  // Clears a picture left by an earlier run, so the size check below can only pass on a file
  // written now. Removing a file that does not exist is no error.
  std::filesystem::remove(path);
  EXPECT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), path), noErr);
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(WindowViewsTest, ScrollingAViewMovesItsPanesAndIsPinnedToItsImage) {
  LView& view = Pane<LView>(12);
  ShowAndDraw();
  // The view starts at 40 and is asked to go 1000 further. The end is the image height less the
  // frame height, 300 - 100 = 200, and the scroll stops there. The result tells whether the view
  // moved at all.
  EXPECT_TRUE(view.ScrollPinnedImageBy(0, 1000, true));
  SPoint32 position;
  view.GetScrollPosition(position);
  EXPECT_EQ(position, (SPoint32{0, 200}));  // image 300 high, frame 100
  // Box 14 sits 200 down in the image and the view's port top is 20, so at position 200 its top is
  // 20 + 200 - 200 = 20.
  EXPECT_EQ(PortFrame(Pane<LPane>(14)), (Rect{20, 160, 50, 270}));
  EXPECT_FALSE(view.ScrollPinnedImageBy(0, 5, true));  // already at the end
  // Pinning turns -50 into 0. That still counts as a move, because the view stood at 200.
  EXPECT_TRUE(view.ScrollPinnedImageTo(0, -50, true));
  view.GetScrollPosition(position);
  EXPECT_EQ(position, (SPoint32{0, 0}));
  view.ScrollPinnedImageTo(0, 200, true);
  // Draws now what the scroll left to update, so the pixel below shows box 14 at its new place.
  mWindow->UpdatePort();
  const RGBColor green = PixelAt(*mWindow, 162, 47);
  EXPECT_TRUE(IsGreen(green)) << green.red << " " << green.green << " " << green.blue;
  // Local coordinates of the view are its image coordinates.
  SPoint32 image;
  // Point is v first and SPoint32 is h first, so the same place reads {230, 20} on one side and
  // {20, 230} on the other.
  view.LocalToImagePoint(Point{230, 20}, image);
  EXPECT_EQ(image, (SPoint32{20, 230}));
  // At position 200 the frame shows image rows 200 to 299: row 230 is inside and row 100 is above
  // it.
  EXPECT_TRUE(view.ImagePointIsInFrame(20, 230));
  EXPECT_FALSE(view.ImagePointIsInFrame(20, 100));
}

TEST_F(WindowViewsTest, ScrollerPagesByItsFrameLessOneUnitAndKeepsItsBarInStep) {
  auto& scroller = Pane<LScrollerView>(20);
  LView& view = Pane<LView>(21);
  ShowAndDraw();
  ASSERT_NE(scroller.GetVertScrollBar(), nullptr);
  EXPECT_EQ(scroller.GetHorizScrollBar(), nullptr);
  HIViewRef bar = scroller.GetVertScrollBar();
  // One step of the bar is one scroll unit of 16. The image is 200 high and the frame 60, so there
  // are 140 / 16 = 8.75 units to scroll, and rounding up keeps the last partial unit within reach.
  EXPECT_EQ(GetControl32BitMaximum(bar), 9);  // (200 - 60) / 16, rounded up
  struct SStep {
    ControlPartCode part;
    SInt32 position;
  };
  // The steps build on each other: 0 + 32 = 32, then 48 after one unit down, 16 after a page up,
  // and 0 after one unit up. Their order therefore cannot change without new numbers.
  const SStep steps[] = {
      {kControlPageDownPart, 32},  // 60 / 16 - 1 = 2 units
      {kControlDownButtonPart, 48}, {kControlPageUpPart, 16},
      {kControlUpButtonPart, 0},    {kControlUpButtonPart, 0},  // pinned at the top
  };
  for (const SStep& step : steps) {
    // The message is handed over directly, as if the bar had sent it, so no mouse tracking is
    // needed to test the scrolling.
    LScrollerView::SScrollBarMessage message{bar, step.part, 0};
    scroller.ListenToMessage(LScrollerView::msg_ScrollAction, &message);
    SPoint32 position;
    view.GetScrollPosition(position);
    EXPECT_EQ(position.v, step.position);
    EXPECT_EQ(GetControl32BitValue(bar), step.position / 16);
  }
  // A dragged thumb sends the bar's value in units, so 5 scrolls the view to 5 * 16 = 80.
  LScrollerView::SScrollBarMessage thumb{bar, kControlIndicatorPart, 5};
  scroller.ListenToMessage(LScrollerView::msg_ThumbDragged, &thumb);
  SPoint32 position;
  view.GetScrollPosition(position);
  EXPECT_EQ(position.v, 80);
  // A scroll of the view by others moves the bar too.
  view.ScrollPinnedImageTo(0, 140, false);
  // Position 140 is not a multiple of 16, so the bar shows the 8 whole units in it although its
  // maximum is 9.
  EXPECT_EQ(GetControl32BitValue(bar), 140 / 16);
}

TEST_F(WindowViewsTest, ResizingTheWindowMovesAndResizesPanesByTheirBindings) {
  mWindow->Show();
  Rect bounds;
  mWindow->GetGlobalBounds(bounds);
  // Adding to an SInt16 gives an int, so the sum is cast back. The window grows by 40 across and
  // 30 down, the amounts the frames below shift or stretch by.
  bounds.right = static_cast<SInt16>(bounds.right + 40);
  bounds.bottom = static_cast<SInt16>(bounds.bottom + 30);
  mWindow->DoSetBounds(bounds);
  EXPECT_EQ(PortFrame(Pane<LPane>(10)), (Rect{10, 10, 160, 330}));   // bound on all sides
  EXPECT_EQ(PortFrame(Pane<LPane>(11)), (Rect{20, 20, 70, 140}));    // bound nowhere
  EXPECT_EQ(PortFrame(Pane<LPane>(20)), (Rect{165, 10, 225, 330}));  // left, right and bottom: moves down
  EXPECT_EQ(PortFrame(Pane<LPane>(21)), (Rect{165, 10, 225, 314}));
  Rect barBounds;
  // The view ends at 314 and the bar fills the remaining 16 up to the scroller's right edge at
  // 330, so both followed the new width together.
  GetControlBounds(Pane<LScrollerView>(20).GetVertScrollBar(), &barBounds);
  EXPECT_EQ(barBounds, (Rect{165, 314, 225, 330}));
  // The minimum size holds.
  mWindow->DoSetBounds(
      Rect{bounds.top, bounds.left, static_cast<SInt16>(bounds.top + 10), static_cast<SInt16>(bounds.left + 10)});
  // The request was for 10 by 10. SDimension16 is width first, so {100, 80} is the minimum of 100
  // wide and 80 high.
  SDimension16 size;
  mWindow->GetFrameSize(size);
  EXPECT_EQ(size, (SDimension16{100, 80}));
}

TEST_F(WindowViewsTest, KeysReachTheTargetAndTravelUpTheChain) {
  ShowAndDraw();
  EXPECT_EQ(LCommander::GetTarget(), mWindow);  // targetable: it takes the keyboard when activated
  EXPECT_TRUE(mWindow->IsActive());
  EXPECT_TRUE(Pane<LPane>(11).IsActive());
  PostKeyboardEvent(kEventRawKeyDown, 'k', kVK_ANSI_K, 0);
  DispatchPendingEvents();
  // The window is the target but does not use the key, so it passes to the window's super
  // commander, where it is recorded.
  EXPECT_EQ(mTop.keys, (std::vector<UInt8>{'k'}));
}

TEST_F(WindowViewsTest, AWheelTurnGoesToTheDeepestPaneUnderTheMouse) {
  ShowAndDraw();
  // v 150 and h 20 lie in pane 22, whose frame is {140, 15, 160, 115}. The point becomes global
  // because mouse events carry global positions.
  Point where{150, 20};
  mWindow->PortToGlobalPoint(where);
  EventRef wheel = CreateMouseWheelEvent(where, 0, kEventMouseWheelAxisY, 1);
  PostEventToQueue(GetMainEventQueue(), wheel, kEventPriorityStandard);
  // The queue keeps its own reference to a posted event, so the test gives up the one it got on
  // creation.
  ReleaseEvent(wheel);
  DispatchPendingEvents();
  EXPECT_EQ(Log().wheeled, (std::vector<PaneIDT>{22}));
}

TEST_F(WindowViewsTest, DeletingTheWindowGivesTheTargetBackToItsSuperCommander) {
  ShowAndDraw();
  ASSERT_EQ(LCommander::GetTarget(), mWindow);
  delete mWindow;
  // TearDown deletes mWindow as well, so the pointer is cleared to prevent a second delete.
  mWindow = nullptr;
  // Without this handover the static target would keep pointing at the deleted window.
  EXPECT_EQ(LCommander::GetTarget(), &mTop);
}

TEST(ShownWindowTest, AWindowMarkedVisibleShowsWhenItIsMadeCentredAsItsResourceSays) {
  PPTest::StTestBundle bundle;
  CRecordingCommander top;
  // Declared after the bundle and the commander, so that if a check ends the test early the window
  // is still destroyed before both of them.
  std::unique_ptr<LWindow> window(LWindow::CreateWindow(3003, &top));
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(IsWindowVisible(window->GetMacWindow()));
  EXPECT_EQ(window->GetKind(), LWindow::kind_MovableModal);
  Rect bounds;
  window->GetGlobalBounds(bounds);
  Rect screen;
  // Centres are compared with a tolerance of one pixel, because halving an odd sum drops the half.
  GetAvailableWindowPositioningBounds(GetMainDevice(), &screen);
  // Centred on the main screen: the stored position (60, 50) is not used.
  EXPECT_LE(std::abs((bounds.left + bounds.right) / 2 - (screen.left + screen.right) / 2), 1);
  // The window goes first, since deleting it may make top the target. Resetting afterwards clears
  // that pointer before top leaves scope.
  window.reset();
  LCommander::ResetTarget();
}

TEST(CodeWindowTest, AFloatingWindowMadeWithEmptyBoundsIsSizedAndShownLater) {
  LCommander::ResetTarget();
  CRecordingCommander top;
  // This window is built from arguments and not from a resource, so no test bundle is needed. The
  // test holds no owner for it: AttemptClose below ends its life.
  auto* window = new LWindow(LWindow::kind_Floating, Rect{}, windAttr_CloseBox, "Notice"_pstr, &top);
  EXPECT_EQ(window->GetSuperCommander(), &top);
  window->DoSetBounds(Rect{0, 0, 40, 200});
  SDimension16 size;
  window->GetFrameSize(size);
  EXPECT_EQ(size, (SDimension16{200, 40}));
  window->Show();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(IsWindowVisible(window->GetMacWindow()));
  EXPECT_EQ(LCommander::GetTarget(), nullptr);  // not targetable: keys stay where they were
  // Closed by its close box: the window goes.
  WindowRef macWindow = window->GetMacWindow();
  // After this call window must not be used. The checks that follow work on the window reference
  // taken beforehand.
  window->AttemptClose();
  EXPECT_FALSE(IsValidWindowPtr(macWindow));
  EXPECT_EQ(LWindow::FetchWindowObject(macWindow), nullptr);
}

TEST(ReanimatorTest, RefusesObjectsThatDisagreeWithTheirResource) {
  PPTest::StTestBundle bundle;
  struct SCase {
    ResIDT id;
    ExceptionCode expected;
  };
  const SCase cases[] = {
      {3001, err_AssertFailed},  // an object with data left over
      {3002, err_AssertFailed},  // an unknown class
      {3999, resNotFound},       // no such resource
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    try {
      UReanimator::ReadObjects(FourCC("PPob"), c.id);
      // Reached only if reading the resource did not throw, which is a failure for these three
      // cases.
      ADD_FAILURE() << "no exception";
    } catch (ExceptionCode code) {
      EXPECT_EQ(code, c.expected);
    }
  }
  // The root of 3000 is no LView subclass other than the window: asking for a scroller deletes it.
  EXPECT_THROW(UReanimator::ReanimateObjects<LScrollerView>(FourCC("PPob"), 3000), ExceptionCode);
}

TEST(JapaneseWindowTest, ShowsTheJapaneseTextsOfItsResource) {
  PPTest::StTestBundle bundle("Japanese");
  const EQDTextScript script = GetQDTextScript();
  // The text script is global state. It is switched before the window is made, so that the
  // resource's texts are taken as Japanese, and the earlier script is put back at the end for
  // other tests.
  SetQDTextScript(EQDTextScript::Japanese);
  CRecordingCommander top;
  std::unique_ptr<LWindow> window(LWindow::CreateWindow(3000, &top));
  EXPECT_EQ(GetWindowTitleUTF8(window->GetMacWindow()), "入れ子のビュー");
  auto* box = dynamic_cast<CTestBox*>(window->FindPaneByID(11));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QDTextToUTF8(box->GetLabel()), "赤い箱");
  window->Show();
  window->UpdatePort();
  EXPECT_EQ(RenderWindowToPNG(window->GetMacWindow(), PPTest::OutputPath("NestedViewsWindowJapanese.png")), noErr);
  // Destroyed by hand, while the Japanese script is still set and top still exists.
  window.reset();
  SetQDTextScript(script);
  LCommander::ResetTarget();
}

}  // namespace
