/*
 * Checks the window layer through its public calls: the order and activation of windows, their
 * bounds and frames, titles and proxies, hit testing, updates, collapsing and disposal. Each test
 * starts from a reset layer, makes its windows with StWindow or CreateNewWindow, changes them and
 * reads the state back. Where the events matter, a CEventRecorder or a handler on the window's
 * target counts them, and the tests pump the event loop before they check what arrives late.
 * Rectangles are written top, left, bottom, right and points vertical first. The last test also
 * switches an environment variable that decides whether selecting a window reaches the native one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Qt/QtWindows.h"
#include "Platform/WindowLayer/Screen.h"
#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

using QtTest::CEventRecorder;
using QtTest::StWindow;

// The layer keeps its windows and its state between calls, so it is reset on both sides of a test:
// a failed test leaves nothing to the next one.
class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override { QtTest::ResetLayer(); }
};

// The subtraction is done in int, hence the cast back. Rect{100, 100, 200, 300} is 200 wide and
// 100 high.
SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }

}  // namespace

// The palette is made first, so by age alone it would be at the back; its class keeps it in front
// of both documents.
TEST_F(WindowManagerTest, FloatingWindowsStayInFrontAndTheFrontDocumentIsActive) {
  StWindow palette(kFloatingWindowClass, Rect{50, 50, 90, 150});
  StWindow first(kDocumentWindowClass, Rect{100, 100, 200, 300});
  StWindow second(kDocumentWindowClass, Rect{120, 120, 220, 320});
  EXPECT_EQ(FrontWindow(), palette.Get());
  EXPECT_EQ(FrontNonFloatingWindow(), second.Get());
  EXPECT_EQ(ActiveNonFloatingWindow(), second.Get());
  EXPECT_TRUE(IsWindowActive(palette));

  const std::vector<EventTypeSpec> activation = {{kEventClassWindow, kEventWindowActivated},
                                                 {kEventClassWindow, kEventWindowDeactivated}};
  // The recorders start after all three windows exist, so the activations of their creation are
  // not counted and each sees just the one change that SelectWindow causes.
  CEventRecorder firstEvents(GetWindowEventTarget(first), activation);
  CEventRecorder secondEvents(GetWindowEventTarget(second), activation);
  SelectWindow(first);
  EXPECT_EQ(FrontWindow(), palette.Get());
  // The selected document comes to the front of the documents only, which puts it directly behind
  // the palette.
  EXPECT_EQ(GetNextWindow(palette), first.Get());
  EXPECT_TRUE(IsWindowActive(first));
  EXPECT_FALSE(IsWindowActive(second));
  ASSERT_EQ(firstEvents.Seen().size(), 1u);
  EXPECT_EQ(firstEvents.Seen()[0].kind, kEventWindowActivated);
  ASSERT_EQ(secondEvents.Seen().size(), 1u);
  EXPECT_EQ(secondEvents.Seen()[0].kind, kEventWindowDeactivated);

  // Hiding the active window activates the next; a floating window never becomes the active document.
  HideWindow(first);
  EXPECT_EQ(ActiveNonFloatingWindow(), second.Get());
  HideWindow(second);
  EXPECT_EQ(ActiveNonFloatingWindow(), nullptr);
  EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
  // With false the search takes hidden windows too. Hiding left the order alone: first is still
  // ahead of second, from its selection above.
  EXPECT_EQ(GetFrontWindowOfClass(kDocumentWindowClass, false), first.Get());
  EXPECT_EQ(GetNextWindowOfClass(first, kDocumentWindowClass, false), second.Get());
}

TEST_F(WindowManagerTest, StructureAddsTheFrameOfTheWindowsClass) {
  struct Case {
    const char* title;
    WindowClass windowClass;
    // Height of the title strip that the class adds above the content; the other three sides add
    // nothing.
    SInt16 top;
  };
  const std::vector<Case> cases = {
      {"document", kDocumentWindowClass, 22},
      {"floating", kFloatingWindowClass, 16},
      {"movable modal", kMovableModalWindowClass, 22},
      {"plain", kPlainWindowClass, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    StWindow window(c.windowClass, Rect{100, 100, 200, 300});
    Rect content;
    Rect structure;
    Rect widths;
    GetWindowBounds(window, kWindowContentRgn, &content);
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    GetWindowStructureWidths(window, &widths);
    EXPECT_EQ(content, (Rect{100, 100, 200, 300}));
    // For a document the content top 100 less 22 gives a structure top of 78. A plain window has
    // the same rectangle for both.
    EXPECT_EQ(structure, (Rect{SInt16(100 - c.top), 100, 200, 300}));
    EXPECT_EQ(widths, (Rect{c.top, 0, 0, 0}));
  }
}

TEST_F(WindowManagerTest, SettingBoundsMovesResizesAndReports) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  CEventRecorder changes(GetWindowEventTarget(window), {{kEventClassWindow, kEventWindowBoundsChanged}});
  // The structure is 122 high. Less the title strip of 22 this leaves a content from 72 to 172,
  // 100 high and 300 wide.
  const Rect structure{50, 60, 172, 360};
  ASSERT_EQ(SetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
  Rect content;
  GetWindowBounds(window, kWindowContentRgn, &content);
  EXPECT_EQ(content, (Rect{72, 60, 172, 360}));
  Rect port;
  GetWindowPortBounds(window, &port);
  // The port has its own coordinates, which begin at 0, 0 wherever the window stands.
  EXPECT_EQ(port, (Rect{0, 0, 100, 300}));
  EXPECT_EQ(changes.Seen().size(), 1u);

  // Both calls take the horizontal value first: left 10 and top 40, then 50 wide and 60 high, so
  // the content ends at right 60 and bottom 100. Each call reports one change, which makes three
  // with the one above.
  MoveWindow(window, 10, 40, false);
  SizeWindow(window, 50, 60, true);
  GetWindowBounds(window, kWindowContentRgn, &content);
  EXPECT_EQ(content, (Rect{40, 10, 100, 60}));
  EXPECT_EQ(changes.Seen().size(), 3u);
  // Setting the size the window already has changes nothing and must report nothing.
  SizeWindow(window, 50, 60, true);
  EXPECT_EQ(changes.Seen().size(), 3u);
  // The grow region can't be set as bounds; the call has to refuse it by its own error code.
  EXPECT_EQ(SetWindowBounds(window, kWindowGrowRgn, &structure), errWindowRegionCodeInvalid);
}

TEST_F(WindowManagerTest, RepositionCentresOnTheParentOrTheScreen) {
  Rect screen;
  GetAvailableWindowPositioningBounds(GetMainDevice(), &screen);
  StWindow parent(kDocumentWindowClass, Rect{100, 100, 300, 400});
  // The content is 44 high and the floating frame adds 16, so the structure that gets centred is
  // 60 high.
  StWindow child(kFloatingWindowClass, Rect{0, 0, 44, 100});
  ASSERT_EQ(RepositionWindow(child, parent, kWindowCenterOnParentWindow), noErr);
  Rect parentStructure;
  Rect childStructure;
  GetWindowBounds(parent, kWindowStructureRgn, &parentStructure);
  GetWindowBounds(child, kWindowStructureRgn, &childStructure);
  EXPECT_EQ(Width(childStructure), 100);
  EXPECT_EQ(Height(childStructure), 60);
  // The structures are centred, not the contents. The parent's runs from 78 to 300 and is 300
  // wide, so the child comes to left 100 + 200 / 2 = 200 and top 78 + 162 / 2 = 159.
  EXPECT_EQ(childStructure.left, parentStructure.left + (Width(parentStructure) - 100) / 2);
  EXPECT_EQ(childStructure.top, parentStructure.top + (Height(parentStructure) - 60) / 2);

  // Without a visible parent the main screen is the frame.
  HideWindow(parent);
  ASSERT_EQ(RepositionWindow(child, parent, kWindowCenterOnParentWindow), noErr);
  GetWindowBounds(child, kWindowStructureRgn, &childStructure);
  EXPECT_EQ(childStructure.left, screen.left + (Width(screen) - 100) / 2);
  EXPECT_EQ(childStructure.top, screen.top + (Height(screen) - 60) / 2);
  ASSERT_EQ(RepositionWindow(child, nullptr, kWindowAlertPositionOnMainScreen), noErr);
  GetWindowBounds(child, kWindowStructureRgn, &childStructure);
  // The alert position leaves one third of the free height above the window, where centring leaves
  // half.
  EXPECT_EQ(childStructure.top, screen.top + (Height(screen) - 60) / 3);
  EXPECT_EQ(RepositionWindow(child, nullptr, 99), paramErr);
}

TEST_F(WindowManagerTest, TitlesModifiedStateAndProxyAreKept) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  // The script is set for the whole layer, not for this window. It decides how the bytes of the
  // title are read, so it must be Japanese before SetWTitle and is put back to Roman afterwards.
  SetQDTextScript(EQDTextScript::Japanese);
  constexpr auto& title = "\x93\xFA\x96\x7B"_pstr;  // 日本 in Shift-JIS
  SetWTitle(window, title);
  EXPECT_EQ(GetWindowTitleUTF8(window), "日本");
  Str255 back;
  GetWTitle(window, back);
  // Five bytes are the length byte and the four bytes of the two characters.
  EXPECT_EQ(std::memcmp(back, title, 5), 0);
  SetQDTextScript(EQDTextScript::Roman);

  EXPECT_FALSE(IsWindowModified(window));
  SetWindowModified(window, true);
  EXPECT_TRUE(IsWindowModified(window));

  FSSpec file;
  // A new window has no proxy, and asking for its file is an error, not an empty answer.
  EXPECT_EQ(GetWindowProxyFSSpec(window, &file), errWindowDoesNotHaveProxy);
  ASSERT_EQ(SetWindowProxyCreatorAndType(window, FourCC("KZ50"), FourCC("MQL "), kOnSystemDisk), noErr);
  OSType creator = 0;
  OSType type = 0;
  ASSERT_EQ(GetWindowProxyCreatorAndType(window, &creator, &type), noErr);
  EXPECT_EQ(creator, FourCC("KZ50"));
  EXPECT_EQ(type, FourCC("MQL "));
  file.parID = 7;
  // The name is a Pascal string: its length stands in byte 0 and the letters start at byte 1.
  file.name[0] = 3;
  std::memcpy(file.name + 1, "abc", 3);
  SetWindowProxyFSSpec(window, &file);
  FSSpec kept;
  ASSERT_EQ(GetWindowProxyFSSpec(window, &kept), noErr);
  EXPECT_EQ(kept, file);
  Rect proxy;
  GetWindowBounds(window, kWindowTitleProxyIconRgn, &proxy);
  WindowRef found = nullptr;
  // The icon's bounds are in the same screen coordinates that FindWindow takes; two pixels in from
  // the corner are inside it.
  EXPECT_EQ(FindWindow(Point{SInt16(proxy.top + 2), SInt16(proxy.left + 2)}, &found), inProxyIcon);
  RemoveWindowProxy(window);
  EXPECT_EQ(GetWindowProxyFSSpec(window, &kept), errWindowDoesNotHaveProxy);

  SetWRefCon(window, 1234);
  EXPECT_EQ(GetWRefCon(window), 1234);
  int object = 0;
  SetWindowObject(window, &object);
  EXPECT_EQ(GetWindowObject(window), &object);
  EXPECT_EQ(GetWindowFromPort(GetWindowPort(window)), window.Get());
}

TEST_F(WindowManagerTest, FindWindowNamesThePartUnderThePoint) {
  struct Case {
    Point where;
    WindowPartCode part;
    bool inWindow;
  };
  // The close box and the grow corner are parts only of a window that has these attributes, so
  // both are asked for here.
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300}, true,
                  kWindowCloseBoxAttribute | kWindowResizableAttribute);
  // The title strip covers 78 to 99: 90 is in it, and so is 88, where the close box lies near the
  // left edge. Bottom and right are exclusive, so 200 is already outside the window.
  const std::vector<Case> cases = {
      {{150, 150}, inContent, true}, {{90, 200}, inDrag, true},     {{88, 110}, inGoAway, true},
      {{195, 295}, inGrow, true},    {{50, 50}, inNoWindow, false}, {{200, 150}, inNoWindow, false},
  };
  for (const Case& c : cases) {
    WindowRef found = nullptr;
    EXPECT_EQ(FindWindow(c.where, &found), c.part) << c.where.v << "," << c.where.h;
    EXPECT_EQ(found, c.inWindow ? window.Get() : nullptr);
  }
}

TEST_F(WindowManagerTest, InvalidatedAreasGetOneUpdateLimitedToThem) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  // The update of showing the window.
  DispatchPendingEvents();
  // Holds what the handler saw. The handler is a static function, as the toolbox takes a plain
  // function pointer, and gets this object through userData.
  struct SDrawing {
    int calls = 0;
    Rect visible;
    static OSStatus Draw(EventHandlerCallRef, EventRef event, void* userData) {
      auto* drawing = static_cast<SDrawing*>(userData);
      ++drawing->calls;
      WindowRef window = nullptr;
      GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof(window), nullptr, &window);
      SetPort(GetWindowPort(window));
      StQDRegion visible;
      // Read during the drawing, since only then is the visible region narrowed to the update
      // area.
      GetPortVisibleRegion(GetWindowPort(window), visible);
      GetRegionBounds(visible, &drawing->visible);
      Rect all;
      GetWindowPortBounds(window, &all);
      // Paints the whole port on purpose: the pixels checked below stay white only if the drawing
      // is clipped.
      PaintRect(&all);
      return noErr;
    }
  } drawing;
  const EventTypeSpec draw{kEventClassWindow, kEventWindowDrawContent};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), SDrawing::Draw, 1, &draw, &drawing, &handler);
  const Rect area{10, 20, 30, 40};
  // The same area is invalidated twice before the loop runs; both have to end in one update.
  InvalWindowRect(window, &area);
  InvalWindowRect(window, &area);
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, false, nullptr);
  // A second pass shows that the first one used up the update and no other follows.
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, false, nullptr);
  // The handler holds the address of a local object, so it goes before that object does.
  RemoveEventHandler(handler);
  EXPECT_EQ(drawing.calls, 1);
  EXPECT_EQ(drawing.visible, area);
  // Only the update area was painted.
  EXPECT_EQ(QtTest::PixelAt(GetWindowPort(window), 25, 15), 0x000000u);
  // PixelAt takes the horizontal value first. 25, 15 lies in the area, which spans 20 to 40 across
  // and 10 to 30 down; 50, 50 does not.
  EXPECT_EQ(QtTest::PixelAt(GetWindowPort(window), 50, 50), 0xFFFFFFu);
  StQDRegion update;
  GetWindowRegion(window, kWindowUpdateRgn, update);
  EXPECT_TRUE(EmptyRgn(update));
}

TEST_F(WindowManagerTest, MenuBarJoinsTheFrameAndTheRenderedWindow) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  auto* bar = new QMenuBar;
  bar->addMenu(QStringLiteral("File"));
  SetQtWindowMenuBar(window, bar);
  EXPECT_EQ(GetQtWindowMenuBar(window), bar);
  Rect widths;
  GetWindowStructureWidths(window, &widths);
  // The bar's height depends on the style and font, so it is asked of the bar and not written as a
  // number.
  EXPECT_EQ(widths.top, 22 + bar->sizeHint().height());
  Rect content;
  GetWindowBounds(window, kWindowContentRgn, &content);
  // The bar makes the frame grow upwards; the content keeps its place and size.
  EXPECT_EQ(content, (Rect{100, 100, 200, 300}));
  WindowRef found = nullptr;
  // Two pixels above the content is the bar, which lies between the title strip and the content.
  EXPECT_EQ(FindWindow(Point{98, 150}, &found), inMenuBar);
  EXPECT_EQ(GetWindowFromQtWidget(bar), window.Get());
  const std::filesystem::path path = QtTest::ScreenshotPath("window_with_menu_bar.png");
  ASSERT_EQ(RenderWindowToPNG(window, path.string()), noErr);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(WindowManagerTest, AnExpandedWindowIsToldSoWhetherTheProgramOrTheDesktopCollapsedIt) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  CEventRecorder expanded(GetWindowEventTarget(window), {{kEventClassWindow, kEventWindowExpanded}});
  // The program's own collapse and expand.
  ASSERT_EQ(CollapseWindow(window, true), noErr);
  EXPECT_TRUE(IsWindowCollapsed(window));
  ASSERT_EQ(CollapseWindow(window, false), noErr);
  DispatchPendingEvents();
  EXPECT_FALSE(IsWindowCollapsed(window));
  EXPECT_EQ(expanded.Seen().size(), 1u);
  // The desktop's: its frame's button minimises the native window, its task bar restores it.
  expanded.Clear();
  QWidget* widget = GetQtWindowWidget(window);
  ASSERT_NE(widget, nullptr);
  // Goes past the layer straight to the Qt widget, as the desktop does; the layer learns of it
  // only from Qt's events.
  widget->showMinimized();
  DispatchPendingEvents();
  EXPECT_TRUE(IsWindowCollapsed(window));
  EXPECT_TRUE(expanded.Seen().empty());
  widget->showNormal();
  DispatchPendingEvents();
  EXPECT_FALSE(IsWindowCollapsed(window));
  ASSERT_EQ(expanded.Seen().size(), 1u);
  EXPECT_EQ(expanded.Seen()[0].window, window.Get());
}

TEST_F(WindowManagerTest, DisposedWindowsAreForgotten) {
  WindowRef window = nullptr;
  const Rect bounds{100, 100, 200, 300};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
  CGrafPtr port = GetWindowPort(window);
  SetPort(port);
  // The window is disposed of while it is the modal one, so disposal must also end that state, or
  // it would point to a dead window.
  BeginAppModalStateForWindow(window);
  DisposeWindow(window);
  EXPECT_FALSE(IsValidWindowPtr(window));
  EXPECT_FALSE(IsValidPort(port));
  EXPECT_EQ(GetAppModalWindow(), nullptr);
  // Drawing goes on into a port of its own, not into the dead window's.
  EXPECT_TRUE(IsValidPort(GetQDGlobalsThePort()));
  EXPECT_EQ(GetWindowFromPort(GetQDGlobalsThePort()), nullptr);
  // The same reference again: a second disposal must have no effect.
  DisposeWindow(window);
  // Bounds are required; without them no window is made.
  EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, 0, nullptr, &window), paramErr);
}

namespace {

// Sets KZ_NATIVE_WINDOW_STACKING for one test and puts back what the test main set.
class StNativeStacking {
 public:
  // Null removes the variable, which is how the program itself runs.
  explicit StNativeStacking(const char* value) {
    if (value != nullptr) {
      ::setenv("KZ_NATIVE_WINDOW_STACKING", value, 1);
    } else {
      ::unsetenv("KZ_NATIVE_WINDOW_STACKING");
    }
  }
  // Writes a fixed "0" and not a remembered value, so it has to agree with what the test main
  // sets.
  ~StNativeStacking() { ::setenv("KZ_NATIVE_WINDOW_STACKING", "0", 1); }
  // A copy would put the variable back when it goes, while the first object still needs its own
  // value.
  StNativeStacking(const StNativeStacking&) = delete;
  StNativeStacking& operator=(const StNativeStacking&) = delete;
};

}  // namespace

// The program activates the native window of the window it selects; the tests, whose platform keeps no
// order of its own, switch that off and leave the native activation as it was.
TEST_F(WindowManagerTest, SelectingActivatesTheNativeWindowUnlessTheTestsSwitchItOff) {
  StWindow first(kDocumentWindowClass, Rect{100, 100, 200, 300});
  StWindow second(kDocumentWindowClass, Rect{120, 120, 220, 320});
  {
    const StNativeStacking program(nullptr);
    SelectWindow(first);
    // The native activation arrives through Qt's events, so they are handled while the variable is
    // still unset.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), GetQtWindowWidget(first));
  }
  SelectWindow(second);
  QCoreApplication::processEvents();
  EXPECT_EQ(ActiveNonFloatingWindow(), second.Get());
  // The two notions of active now differ: the layer has moved on to second, Qt still has first
  // from the block above.
  EXPECT_EQ(QApplication::activeWindow(), GetQtWindowWidget(first));
}
