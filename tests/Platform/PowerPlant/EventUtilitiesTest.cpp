// Event handlers of the class library with their nesting count, mouse tracking, the key-scroll attachment
// and the clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/PowerPlant/LKeyScrollAttachment.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/UMouseTracking.h"
#include "Platform/PowerPlant/UScrap.h"
#include "tests/Platform/PowerPlant/ViewTestSupport.h"

namespace {

// A class used only by these tests, so their events are not mistaken for toolbox events.
constexpr EventClass kTestClass = FourCC("Ttst");

// The caller owns the returned event and must release it, also after sending it.
EventRef MakeEvent(EventKind kind) {
  EventRef event = nullptr;
  CreateEvent(nullptr, kTestClass, kind, 0, kEventAttributeNone, &event);
  return event;
}

// Handles three kinds of event: 1 just records the depth, 2 sends a kind 1 event from inside the
// handler, and 3 throws.
class CHandlerOwner {
 public:
  explicit CHandlerOwner(EventTargetRef target) : mTarget(target) {
    const EventTypeSpec types[] = {{kTestClass, 1}, {kTestClass, 2}, {kTestClass, 3}};
    // The handler keeps a pointer to this object, so the owner must stay at one address while
    // installed. The handler is a member and therefore goes with it.
    mHandler.Install(target, std::size(types), types, this, &CHandlerOwner::Handle);
  }
  std::vector<SInt32> depths;

 private:
  OSStatus Handle(EventHandlerCallRef, EventRef event) {
    depths.push_back(LEventHandler::GetCallDepth());
    if (GetEventKind(event) == 2) {
      // A nested event, as a modal loop inside a handler sends them.
      EventRef inner = MakeEvent(1);
      // The same target receives the inner event, so Handle is entered again before the outer call
      // has returned.
      SendEventToEventTarget(inner, mTarget);
      ReleaseEvent(inner);
    }
    if (GetEventKind(event) == 3) throw ExceptionCode(paramErr);
    return noErr;
  }
  EventTargetRef mTarget;
  TEventHandler<CHandlerOwner> mHandler;
};

TEST(EventHandlerTest, CountsNestedHandlersAndCallsThePostEventFunctionAfterEach) {
  EventTargetRef target = CreateEventTarget(nullptr);
  std::vector<SInt32> posted;
  // The function is global and is passed as a plain pointer, so the lambda captures nothing and
  // gets the vector through its user data.
  LEventHandler::SetPostEventFunc([](EventHandlerCallRef, EventRef, SInt32 depth,
                                     void* userData) { static_cast<std::vector<SInt32>*>(userData)->push_back(depth); },
                                  &posted);
  {
    CHandlerOwner owner(target);
    EventRef outer = MakeEvent(2);
    EXPECT_EQ(SendEventToEventTarget(outer, target), noErr);
    ReleaseEvent(outer);
    // Depths are recorded on entry, so the outer event gives 1 and the nested one 2. The
    // post-event function runs on the way out, which reverses the order.
    EXPECT_EQ(owner.depths, (std::vector<SInt32>{1, 2}));
    EXPECT_EQ(posted, (std::vector<SInt32>{2, 1}));  // the inner one first; depth 1 is the outermost
    EXPECT_EQ(LEventHandler::GetCallDepth(), 0);
    // An exception leaves the handler as its code.
    EventRef failing = MakeEvent(3);
    EXPECT_EQ(SendEventToEventTarget(failing, target), paramErr);
    ReleaseEvent(failing);
    // The count has to drop back even when a handler throws, or later events would seem nested.
    EXPECT_EQ(LEventHandler::GetCallDepth(), 0);
  }
  // Removed with its owner: nothing handles the event any more.
  EventRef after = MakeEvent(1);
  EXPECT_EQ(SendEventToEventTarget(after, target), eventNotHandledErr);
  ReleaseEvent(after);
  // Cleared because the function's user data points at a local vector that ends with this test.
  LEventHandler::SetPostEventFunc(nullptr, nullptr);
  DisposeEventTarget(target);
}

TEST(MouseTrackingTest, ReportsEachCrossingOfTheRectangleUntilTheRelease) {
  PPTest::StTestBundle bundle;
  PPTest::CRecordingCommander top;
  std::unique_ptr<LWindow> window(LWindow::CreateWindow(3000, &top));
  window->Show();
  LPane* box = window->FindPaneByID(11);
  ASSERT_NE(box, nullptr);
  Rect local;
  box->CalcLocalFrameRect(local);
  // Takes window coordinates, h first, and converts them to the global ones that posted mouse
  // events carry.
  const auto post = [&](EventKind kind, SInt16 h, SInt16 v) {
    Point where{v, h};
    window->PortToGlobalPoint(where);
    PostMouseEvent(kind, where, 0);
  };
  post(kEventMouseDragged, 200, 100);  // out
  post(kEventMouseDragged, 210, 110);  // still out
  post(kEventMouseDragged, 30, 30);    // in
  post(kEventMouseUp, 30, 30);
  std::vector<std::pair<bool, bool>> crossings;
  // The events are already queued, and tracking reads them until the release. It starts as inside,
  // so the first drag reports (false, true), the second stays out and reports nothing, and the
  // third reports (true, false).
  const Boolean inside = UMouseTracking::TrackMouseDownWithAction(
      box, local, [&](Boolean now, Boolean before) { crossings.emplace_back(now, before); });
  EXPECT_TRUE(inside);
  EXPECT_EQ(crossings, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));

  post(kEventMouseDragged, 40, 40);
  post(kEventMouseUp, 45, 44);
  std::vector<Point> points;
  const Point released = UMouseTracking::TrackMouseDown(box, [&](Point p) { points.push_back(p); });
  // The release at port h 45, v 44 less the image origin of 10 gives h 35, v 34, and a Point lists
  // v first. Both the drag and the release reach the action, hence two points.
  EXPECT_EQ(released, (Point{34, 35}));  // local to view 10, whose image starts at port (10, 10)
  EXPECT_EQ(points.size(), 2u);
  LCommander::ResetTarget();
}

TEST(KeyScrollAttachmentTest, ScrollsItsViewWithPageAndEndKeysBeforeTheHostSeesThem) {
  SPaneInfo paneInfo;
  paneInfo.width = 100;
  paneInfo.height = 100;
  SViewInfo viewInfo;
  // An image 500 high in a frame of 100 leaves scroll positions from 0 to 400.
  viewInfo.imageSize = SDimension32{100, 500};
  viewInfo.scrollUnit = SPoint32{1, 10};
  LView view(paneInfo, viewInfo);
  PPTest::CRecordingCommander host(nullptr);
  // The attachment keeps the view's address. The view is declared before the host and so outlives
  // it.
  host.AddAttachment(new LKeyScrollAttachment(&view));
  struct SCase {
    UInt8 key;
    SInt32 position;
    bool hostSees;
  };
  // The rows build on each other. A page is the frame less one scroll unit, 100 - 10 = 90, so the
  // position goes 0, 90, 180, then End to 400, up to 310 and Home to 0. The letter does not scroll
  // and reaches the host.
  for (const SCase& c :
       {SCase{kPageDownCharCode, 90, false}, SCase{kPageDownCharCode, 180, false}, SCase{kEndCharCode, 400, false},
        SCase{kPageUpCharCode, 310, false}, SCase{kHomeCharCode, 0, false}, SCase{'a', 0, true}}) {
    EventRecord event;
    event.what = keyDown;
    event.message = c.key;
    host.keys.clear();
    // The call returns true whether the attachment or the host took the key, so the host's own
    // record tells them apart.
    EXPECT_TRUE(host.ProcessKeyPress(event));
    SPoint32 position;
    view.GetScrollPosition(position);
    EXPECT_EQ(position.v, c.position) << int(c.key);
    EXPECT_EQ(!host.keys.empty(), c.hostSees) << int(c.key);
  }
}

TEST(ScrapTest, KeepsTheBytesOfAFlavour) {
  UScrap::SetData(kScrapFlavorTypeText, std::string("Patch 1"));
  std::string bytes;
  ASSERT_TRUE(UScrap::GetData(kScrapFlavorTypeText, bytes));
  EXPECT_EQ(bytes, "Patch 1");
  // This flavour was not put on the clipboard, so the check shows that flavours are told apart and
  // not just that some data is present.
  EXPECT_FALSE(UScrap::HasData(FourCC("Tnon")));
  // The clipboard is shared state, so clearing it also keeps this text from later tests.
  UScrap::ClearData();
  EXPECT_FALSE(UScrap::GetData(kScrapFlavorTypeText, bytes));
}

}  // namespace
