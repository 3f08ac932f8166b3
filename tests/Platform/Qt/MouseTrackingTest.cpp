/*
 * Tests loops that follow the mouse from inside a mouse-down handler until the button comes up.
 * Events are posted in global coordinates, and dispatching the mouse down runs the handler, whose
 * loop then takes the drags and the mouse up from the same queue. STracker records what the loop
 * saw, in coordinates local to the window's port. The remaining tests call the tracking functions
 * directly, to pin down which events they consume and which drawing state they preserve.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

using QtTest::StWindow;

// A mouse-down handler that follows the mouse while the button stays down, as a control's tracking does.
struct STracker {
  enum class EStyle { StillDown, TrackMouseLocation };

  EStyle style = EStyle::StillDown;
  std::vector<Point> locations;  // local to the window's port
  std::vector<MouseTrackingResult> results;
  bool buttonAfter = true;

  // Runs a whole tracking loop before it returns, so one dispatched mouse down can use up the
  // events posted after it. The tracker comes in as user data and must outlive the dispatch.
  static OSStatus MouseDown(EventHandlerCallRef, EventRef event, void* userData) {
    auto* tracker = static_cast<STracker*>(userData);
    WindowRef window = nullptr;
    GetEventParameter(event, kEventParamWindowRef, typeWindowRef, nullptr, sizeof(window), nullptr, &window);
    // The mouse is reported relative to the current port, so the clicked window's port has to be
    // set before the first position is read.
    SetPort(GetWindowPort(window));
    if (tracker->style == EStyle::StillDown) {
      Point start;
      GetMouse(&start);
      tracker->locations.push_back(start);
      while (StillDown()) {
        Point where;
        GetMouse(&where);
        // The loop may turn several times with the mouse at rest; recording changes alone keeps
        // the list independent of how often it polls.
        if (tracker->locations.empty() || !(tracker->locations.back() == where)) {
          tracker->locations.push_back(where);
        }
      }
    } else {
      // Any value but the mouse up would do here: it lets the loop start, and the first call
      // overwrites it.
      MouseTrackingResult result = kMouseTrackingMouseDown;
      while (result != kMouseTrackingMouseUp) {
        Point where;
        TrackMouseLocation(nullptr, &where, &result);
        tracker->locations.push_back(where);
        tracker->results.push_back(result);
      }
    }
    tracker->buttonAfter = Button();
    return noErr;
  }
};

// Stands in for a user who lets go later: the mouse up enters the queue only while the handler is
// already waiting.
void PostUpLater(EventLoopTimerRef, void*) { PostMouseEvent(kEventMouseUp, Point{150, 150}, 0); }

class MouseTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override { QtTest::ResetLayer(); }

  void Install(STracker* tracker) {
    const EventTypeSpec down{kEventClassMouse, kEventMouseDown};
    InstallEventHandler(GetWindowEventTarget(mWindow), STracker::MouseDown, 1, &down, tracker, &mHandler);
  }
  // The destructor body runs before the members are destroyed, so the handler is taken off while
  // the window still exists.
  ~MouseTrackingTest() override { RemoveEventHandler(mHandler); }

  StWindow mWindow{kDocumentWindowClass, Rect{100, 100, 200, 300}};
  EventHandlerRef mHandler = nullptr;
};

}  // namespace

TEST_F(MouseTrackingTest, StillDownLoopFollowsTheDragsAndEndsAtTheInjectedMouseUp) {
  STracker tracker;
  Install(&tracker);
  PostMouseEvent(kEventMouseDown, Point{110, 110}, 0);
  PostMouseEvent(kEventMouseDragged, Point{120, 130}, 0);
  PostMouseEvent(kEventMouseDragged, Point{140, 170}, 0);
  PostMouseEvent(kEventMouseUp, Point{140, 170}, 0);
  DispatchPendingEvents();
  // The window's content starts at (100, 100), so 110, 110 becomes 10, 10 and 140, 170 becomes 40,
  // 70. The mouse up at that last place ends the loop and adds no position.
  const std::vector<Point> expected = {{10, 10}, {20, 30}, {40, 70}};
  EXPECT_EQ(tracker.locations, expected);
  EXPECT_FALSE(tracker.buttonAfter);
  EXPECT_EQ(GetCurrentEventButtonState(), 0u);
}

TEST_F(MouseTrackingTest, TrackMouseLocationReportsEachStepInOrder) {
  STracker tracker;
  tracker.style = STracker::EStyle::TrackMouseLocation;
  Install(&tracker);
  PostMouseEvent(kEventMouseDown, Point{110, 110}, 0);
  PostMouseEvent(kEventMouseDragged, Point{115, 111}, 0);
  PostMouseEvent(kEventMouseUp, Point{190, 290}, 0);
  DispatchPendingEvents();
  // The mouse down gives no step of its own, since the handler is already running because of it.
  // The mouse up does, with its position: 190, 290 becomes 90, 190.
  const std::vector<MouseTrackingResult> results = {kMouseTrackingMouseDragged, kMouseTrackingMouseUp};
  EXPECT_EQ(tracker.results, results);
  const std::vector<Point> locations = {{15, 11}, {90, 190}};
  EXPECT_EQ(tracker.locations, locations);
}

TEST_F(MouseTrackingTest, MouseUpPostedByATimerEndsTheLoop) {
  STracker tracker;
  Install(&tracker);
  EventLoopTimerRef timer = nullptr;
  // An interval of 0 makes the timer fire once, after 0.02 seconds. Until then the queue holds no
  // mouse up, so the loop ends only if waiting for the mouse also runs timers.
  InstallEventLoopTimer(GetMainEventLoop(), 0.02, 0, PostUpLater, nullptr, &timer);
  PostMouseEvent(kEventMouseDown, Point{110, 110}, 0);
  DispatchPendingEvents();
  RemoveEventLoopTimer(timer);
  EXPECT_FALSE(tracker.buttonAfter);
  ASSERT_FALSE(tracker.locations.empty());
  EXPECT_EQ(tracker.locations.front(), (Point{10, 10}));
}

TEST_F(MouseTrackingTest, WithTheButtonUpTrackingEndsAtOnce) {
  Point where;
  MouseTrackingResult result = 0;
  // The wait has no time limit, so a call that failed to notice the raised button would hang here.
  ASSERT_EQ(TrackMouseLocationWithOptions(GetWindowPort(mWindow), 0, kEventDurationForever, &where, nullptr, &result),
            noErr);
  EXPECT_EQ(result, kMouseTrackingMouseUp);
  EXPECT_FALSE(StillDown());
}

TEST_F(MouseTrackingTest, WaitMouseUpTakesTheMouseUpAndStillDownLeavesIt) {
  PostMouseEvent(kEventMouseDown, Point{110, 110}, 0);
  // Only the mouse down: the handler-less dispatch leaves the button down.
  EventRef down = nullptr;
  // No event types are listed, so the first event of any kind is taken, here the mouse down.
  ASSERT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &down), noErr);
  SendEventToEventTarget(down, GetEventDispatcherTarget());
  ReleaseEvent(down);
  EXPECT_TRUE(StillDown());
  PostMouseEvent(kEventMouseUp, Point{110, 110}, 0);
  EXPECT_FALSE(StillDown());
  // StillDown noticed the mouse up but left it queued; WaitMouseUp then removes it, which brings
  // the count to 0.
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 1u);
  EXPECT_FALSE(WaitMouseUp());
  EXPECT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 0u);
}

TEST_F(MouseTrackingTest, DrawingThatRunsDuringTheWaitLeavesTheCallersFocusAsItWas) {
  // What a window update or a timer does while the loop waits: it focuses the port its own way.
  struct SFocus {
    // Sets no port of its own, so its origin, colour and clip land in whichever port is current
    // when the timer fires.
    static void Elsewhere(EventLoopTimerRef, void*) {
      SetOrigin(0, 0);
      ForeColor(redColor);
      Rect all{-32767, -32767, 32767, 32767};
      ClipRect(&all);
    }
  };
  SetPort(GetWindowPort(mWindow));
  SetOrigin(-20, -30);
  Rect clip{30, 20, 60, 80};
  ClipRect(&clip);
  ForeColor(blueColor);
  EventLoopTimerRef timer = nullptr;
  // With a delay of 0 the timer is due at once, so it can fire during the tracking call below.
  InstallEventLoopTimer(GetMainEventLoop(), 0, 0, &SFocus::Elsewhere, nullptr, &timer);
  PostMouseEvent(kEventMouseUp, Point{150, 150}, 0);
  Point where;
  MouseTrackingResult result = kMouseTrackingMouseDown;
  ASSERT_EQ(TrackMouseLocation(nullptr, &where, &result), noErr);
  RemoveEventLoopTimer(timer);
  EXPECT_EQ(result, kMouseTrackingMouseUp);
  // The event lies 50 below and 50 right of the content's corner, which has the coordinates -30
  // and -20, giving 20 and 30. With the timer's origin of 0, 0 it would be 50, 50.
  EXPECT_EQ(where, (Point{50 - 30, 50 - 20}));  // local to the origin set before the call
  GrafPtr port = nullptr;
  GetPort(&port);
  EXPECT_EQ(port, GetWindowPort(mWindow));
  Rect bounds;
  GetPortBounds(port, &bounds);
  EXPECT_EQ(bounds.left, -20);
  RGBColor fore;
  GetForeColor(&fore);
  // This is the blue part of blueColor, which the timer had replaced with redColor.
  EXPECT_EQ(fore.blue, 0xD400);
  StQDRegion kept;
  GetClip(kept);
  Rect kept_bounds;
  GetRegionBounds(kept, &kept_bounds);
  // Both the clip and the origin must be back for this to hold, because the region is read in
  // local coordinates.
  EXPECT_EQ(kept_bounds, clip);
}
