// The patch-list windows' order of activation and their arrangements: clicks anywhere in a window make it the
// most recent; Cascade and both Tile commands place the windows on a main screen of a size the test chooses,
// and leave the most recent window in front.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/Toolbox/QuickDraw.h"
#include "librarian/app/LibrarianDoc.h"
#include "tests/LibMac/PP/Supports/TableTestSupport.h"
#include "tests/librarian/app/WindowsTestSupport.h"

namespace WindowsTest {
namespace {

constexpr CommandT kCascade = FourCC("Cscd");
constexpr CommandT kTileHorizontally = FourCC("Tilh");
constexpr CommandT kTileVertically = FourCC("Tilv");
constexpr SInt16 kMenuBar = 25;

class WindowsArrange : public WindowsFixture {
 protected:
  // The main window and `libraries` library windows, made in this order (so the last made is the most recent).
  std::vector<CBaseWindow*> OpenWindows(int libraries) {
    std::vector<CBaseWindow*> windows{&Main()};
    for (int i = 0; i < libraries; ++i) windows.push_back(&NewLibrary({"P" + std::to_string(i)}));
    EXPECT_EQ(ActivationOrder(), windows);
    return windows;
  }
  static CBaseWindow* FrontPatchListWindow() { return dynamic_cast<CBaseWindow*>(UDesktop::FetchTopRegular()); }
};

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

TEST_F(WindowsArrange, OneWindowCascadesToTheTopLeftInTheLargestStackThatLeavesItRoom) {
  struct SCase {
    SInt16 width, height;  // below the menu bar
    int k;                 // 26-pixel steps taken off the inset screen
  };
  // 1016 x 692 inset: ten steps leave 756 x 432. 592 x 392: ten leave only 132 high, nine 158. 292 x 192:
  // two leave 140 high, so one step is left.
  for (const SCase c : {SCase{1024, 700, 10}, SCase{600, 400, 9}, SCase{300, 200, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const StTestScreen screen(c.width, c.height, kMenuBar);
    ASSERT_TRUE(Choose(kCascade));
    const SInt16 w = SInt16(c.width - 8 - 26 * c.k);
    const SInt16 h = SInt16(c.height - 8 - 26 * c.k);
    const Rect expected{SInt16(kMenuBar + 4), 4, SInt16(kMenuBar + 4 + h), SInt16(4 + w)};
    EXPECT_EQ(Describe(StructureOf(Main())), Describe(expected));
  }
}

TEST_F(WindowsArrange, ACascadeOfElevenStartsTheEleventhAgainAtTheTopLeftWithTheMostRecentInFront) {
  const StTestScreen screen(1024, 700, kMenuBar);
  std::vector<CBaseWindow*> windows = OpenWindows(10);
  // The main window becomes the most recent: it is stacked last, and in front.
  ClickRow(Main(), 3);
  ASSERT_EQ(ActivationOrder().back(), &Main());
  ASSERT_TRUE(Choose(kCascade));
  const std::vector<CBaseWindow*> order = ActivationOrder();
  ASSERT_EQ(order.size(), 11u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SInt16 offset = SInt16((i % 10) * 26);
    const Rect expected{SInt16(kMenuBar + 4 + offset), SInt16(4 + offset), SInt16(kMenuBar + 4 + offset + 432),
                        SInt16(4 + offset + 756)};
    EXPECT_EQ(Describe(StructureOf(*order[i])), Describe(expected)) << "window " << i + 1;
  }
  EXPECT_EQ(order.back(), &Main());
  EXPECT_EQ(FrontPatchListWindow(), &Main());
  EXPECT_TRUE(Main().IsActive());
}

// A tile as (row, column), counted from 0.
struct STile {
  int row, col;
};

struct STileCase {
  const char* what;
  CommandT command;
  SInt16 width, height;  // below the menu bar
  SInt16 rowHeight, colWidth;
  STile mostRecent, next, oldest;
};

class WindowsTile : public WindowsArrange, public ::testing::WithParamInterface<STileCase> {};

TEST_P(WindowsTile, ThreeWindowsTakeTheirTilesFromTheMostRecentOn) {
  const STileCase& c = GetParam();
  const StTestScreen screen(c.width, c.height, kMenuBar);
  const std::vector<CBaseWindow*> windows = OpenWindows(2);  // oldest: the main window
  ASSERT_TRUE(Choose(c.command));
  const std::vector<std::pair<CBaseWindow*, STile>> expected = {
      {windows[2], c.mostRecent}, {windows[1], c.next}, {windows[0], c.oldest}};
  for (const auto& [window, tile] : expected) {
    const SInt16 top = SInt16(kMenuBar + 4 + tile.row * c.rowHeight);
    const SInt16 left = SInt16(4 + tile.col * c.colWidth);
    // The tile less the 4-pixel gap at its bottom and right.
    const Rect structure{top, left, SInt16(top + c.rowHeight - 4), SInt16(left + c.colWidth - 4)};
    EXPECT_EQ(Describe(StructureOf(*window)), Describe(structure)) << Title(*window);
  }
  // The arrangement changes nothing in the order, and the most recent window is in front.
  EXPECT_EQ(ActivationOrder(), windows);
  EXPECT_EQ(FrontPatchListWindow(), windows[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, WindowsTile,
    ::testing::Values(
        // 696 / 3 = 232 a row, one column.
        STileCase{"horizontally 700 high", kTileHorizontally, 1000, 700, 232, 996, {0, 0}, {1, 0}, {2, 0}},
        // 446 / 3 = 148 is too low: two rows of 223, so two columns.
        STileCase{"horizontally 450 high", kTileHorizontally, 1000, 450, 223, 498, {0, 0}, {1, 0}, {0, 1}},
        // Two columns would be 198 wide: one, and the oldest window on the first tile again.
        STileCase{"horizontally 450 high and narrow", kTileHorizontally, 400, 450, 223, 396, {0, 0}, {1, 0}, {0, 0}},
        STileCase{"vertically 700 wide", kTileVertically, 700, 1000, 996, 232, {0, 0}, {0, 1}, {0, 2}},
        STileCase{"vertically 450 wide", kTileVertically, 450, 700, 348, 223, {0, 0}, {0, 1}, {1, 0}},
        STileCase{"vertically 450 wide and low", kTileVertically, 450, 300, 296, 223, {0, 0}, {0, 1}, {0, 0}}),
    [](const ::testing::TestParamInfo<STileCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// ---- The order of activation ----------------------------------------------------------------------------

enum class EWhere { Content, TitleBar, GrowBox, ProxyIcon, MenuBarBand };

// A global point of the window's part.
Point PointIn(CBaseWindow& window, EWhere where) {
  Rect region{};
  WindowRef mac = window.GetMacWindow();
  switch (where) {
    case EWhere::Content: {
      CParamTableView& table = CProgram::Table(window);
      return TableTest::CellPoint(table, STableCell(1, 3));
    }
    case EWhere::TitleBar:
      GetWindowBounds(mac, kWindowTitleBarRgn, &region);
      return Point{SInt16((region.top + region.bottom) / 2), SInt16(region.right - 40)};
    case EWhere::GrowBox: GetWindowBounds(mac, kWindowGrowRgn, &region); break;
    case EWhere::ProxyIcon: GetWindowBounds(mac, kWindowTitleProxyIconRgn, &region); break;
    case EWhere::MenuBarBand: {
      Rect content{};
      GetWindowBounds(mac, kWindowContentRgn, &content);
      return Point{SInt16(content.top - 3), SInt16(content.right - 10)};
    }
  }
  EXPECT_FALSE(EmptyRect(&region));
  return Point{SInt16((region.top + region.bottom) / 2), SInt16((region.left + region.right) / 2)};
}

TEST_F(WindowsArrange, AClickAnywhereInAWindowMakesItTheMostRecent) {
  const StTestScreen screen(1000, 700, kMenuBar);
  OpenWindows(2);
  ASSERT_TRUE(Choose(kTileHorizontally));  // three rows, apart
  struct SCase {
    const char* what;
    EWhere where;
    UInt32 modifiers;
  };
  const std::vector<SCase> cases = {
      {"a row", EWhere::Content, 0},
      {"the title bar", EWhere::TitleBar, 0},
      {"the grow box", EWhere::GrowBox, 0},
      {"the proxy icon", EWhere::ProxyIcon, 0},
      {"the menu bar band", EWhere::MenuBarBand, 0},
      {"a command click in a row", EWhere::Content, cmdKey},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The least recent window that has the part (only library windows have a proxy icon).
    CBaseWindow* window = nullptr;
    for (CBaseWindow* const candidate : ActivationOrder()) {
      if (c.where != EWhere::ProxyIcon || dynamic_cast<CLibraryWindow*>(candidate) != nullptr) {
        window = candidate;
        break;
      }
    }
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ActivationOrder().back(), window);
    TableTest::ClickAt(PointIn(*window, c.where), c.modifiers);
    EXPECT_EQ(ActivationOrder().back(), window);
    EXPECT_EQ(ActivationOrder().size(), 3u);
  }
}

TEST_F(WindowsArrange, TheWindowsHearTheFrameClicksAndTheClickActivationAndLetTheStandardHandlingGoOn) {
  const std::vector<CBaseWindow*> windows = OpenWindows(2);
  for (const EventKind kind : {kEventWindowGetClickActivation, kEventWindowClickDragRgn, kEventWindowClickResizeRgn,
                               kEventWindowClickProxyIconRgn, kEventWindowClickStructureRgn}) {
    SCOPED_TRACE(kind);
    CBaseWindow& window = *ActivationOrder().front();
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kind, 0, kEventAttributeNone, &event);
    WindowRef mac = window.GetMacWindow();
    SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof mac, &mac);
    EXPECT_EQ(SendEventToEventTarget(event, GetWindowEventTarget(mac)), eventNotHandledErr);
    ReleaseEvent(event);
    EXPECT_EQ(ActivationOrder().back(), &window);
  }
  // Other window events leave the order alone.
  CBaseWindow& first = *ActivationOrder().front();
  EventRef close = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kEventWindowClickCloseRgn, 0, kEventAttributeNone, &close);
  WindowRef mac = first.GetMacWindow();
  SetEventParameter(close, kEventParamDirectObject, typeWindowRef, sizeof mac, &mac);
  SendEventToEventTarget(close, GetWindowEventTarget(mac));
  ReleaseEvent(close);
  EXPECT_EQ(ActivationOrder().front(), &first);
}

TEST_F(WindowsArrange, AnExpandedWindowIsDrawnAgainWhole) {
  CLibraryWindow& library = NewLibrary({"A", "B"});
  library.UpdatePort();
  RgnHandle update = NewRgn();
  GetWindowRegion(library.GetMacWindow(), kWindowUpdateRgn, update);
  ASSERT_TRUE(EmptyRgn(update));
  ASSERT_EQ(CollapseWindow(library.GetMacWindow(), true), noErr);
  ASSERT_EQ(CollapseWindow(library.GetMacWindow(), false), noErr);
  GetWindowRegion(library.GetMacWindow(), kWindowUpdateRgn, update);
  Rect bounds{};
  GetRegionBounds(update, &bounds);
  Rect content{};
  library.GetGlobalBounds(content);
  EXPECT_EQ(Describe(bounds), Describe(content));
  DisposeRgn(update);
}

TEST_F(WindowsArrange, WindowsEnterTheOrderWhenMadeAndLeaveItWhenClosed) {
  CLibraryWindow& first = NewLibrary();
  CLibraryWindow& second = NewLibrary();
  EXPECT_EQ(ActivationOrder(), (std::vector<CBaseWindow*>{&Main(), &first, &second}));
  ClickRow(first, 1);
  EXPECT_EQ(ActivationOrder(), (std::vector<CBaseWindow*>{&Main(), &second, &first}));
  DocumentOf(first).Close();
  DispatchPendingEvents();
  EXPECT_EQ(ActivationOrder(), (std::vector<CBaseWindow*>{&Main(), &second}));
  // The arrangements with what is left.
  ASSERT_TRUE(Choose(kCascade));
  EXPECT_EQ(FrontPatchListWindow(), &second);
}

}  // namespace
}  // namespace WindowsTest
