// Tables: cell indexes, geometries, storage and selectors as rows and columns come and go, selection by
// clicks and drags through the event queue, scrolling a cell into view and the drawn highlight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LTableArrayStorage.h"
#include "Platform/PowerPlant/LTableMonoGeometry.h"
#include "Platform/PowerPlant/LTableMultiGeometry.h"
#include "Platform/PowerPlant/LTableMultiRowSelector.h"
#include "Platform/PowerPlant/LTableSingleSelector.h"
#include "Platform/PowerPlant/LTableView.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"

namespace {

// A table that draws each cell's row and column and counts the clicks that reach ClickCell.
class CTestTable : public LTableView {
 public:
  CTestTable(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LTableView(paneInfo, viewInfo) {}
  // Lets a test tell a click that reached a cell from one that only changed the selection.
  int clickCells = 0;
  STableCell lastClicked;

 protected:
  void DrawCell(const STableCell& cell, const Rect& localRect) override {
    const std::string text = std::to_string(cell.row) + "," + std::to_string(cell.col);
    // The text stays at the left and bottom of its cell. The highlight test reads a pixel near the
    // top of a cell and relies on that spot being free of text.
    MoveTo(SInt16(localRect.left + 4), SInt16(localRect.bottom - 5));
    DrawString(KZTest::P(text));
  }
  void ClickCell(const STableCell& cell, const SMouseDownEvent&) override {
    ++clickCells;
    lastClicked = cell;
  }
};

// Sets up a shown window with a table of 5 rows and 3 columns. Its cells of 60 by 20 cover 180 by
// 100 of the 300 by 160 frame, so there is room below the last row for a click that hits no cell.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KZTest::UseTestBundle();
    const Rect bounds{80, 80, 380, 480};
    mWindow = new LWindow(LWindow::kind_Document, bounds, windAttr_Targetable, KZTest::P("Tables"), &mApp);
    SPaneInfo info;
    info.paneID = 1;
    info.width = 300;
    info.height = 160;
    info.left = 10;
    info.top = 10;
    info.superView = mWindow;
    SViewInfo view;
    mTable = new CTestTable(info, view);
    // The geometry and the selector go in before the columns and rows, so both are in place when
    // the cells arrive.
    mTable->SetTableGeometry(new LTableMonoGeometry(mTable, 60, 20));
    mTable->SetTableSelector(new LTableMultiRowSelector(mTable));
    mTable->InsertCols(3, 0);
    mTable->InsertRows(5, 0);
    mWindow->FinishCreate();
    mWindow->Show();
    mWindow->Select();
  }
  void TearDown() override {
    // The table is a pane of the window and goes with it, so it is not deleted on its own. Events
    // still queued are then dropped, so that they cannot reach the window of the next test.
    delete mWindow;
    FlushEventQueue(GetMainEventQueue());
  }

  // The global point inside a cell.
  Point CellPoint(const STableCell& cell) const {
    Rect frame;
    mTable->CalcPortFrameRect(frame);
    SInt32 left = 0, top = 0, right = 0, bottom = 0;
    mTable->GetImageCellBounds(cell, left, top, right, bottom);
    SPoint32 scroll;
    mTable->GetScrollPosition(scroll);
    // Image coordinates less the scroll position, moved to the frame's corner and 5 pixels into
    // the cell. The sum is made in 32 bits and narrowed last: row 9998 starts at 199940, and with
    // a scroll of 199840 it lies 100 below the frame's top. The cell has to be scrolled into view
    // for the point to hit it.
    Point point{SInt16(frame.top + top - scroll.v + 5), SInt16(frame.left + left - scroll.h + 5)};
    mTable->PortToGlobalPoint(point);
    return point;
  }
  std::vector<TableIndexT> SelectedRows() const {
    std::vector<TableIndexT> rows;
    TableIndexT count = 0, cols = 0;
    mTable->GetTableSize(count, cols);
    for (TableIndexT row = 1; row <= count; ++row) {
      // Looking at column 1 is enough only while the selector takes whole rows; a single selected
      // cell in another column would be missed.
      if (mTable->CellIsSelected(STableCell(row, 1))) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  // The window's super commander. It outlives the window, which TearDown deletes before the
  // members go.
  KZTest::CTestCommander mApp;
  LWindow* mWindow = nullptr;
  CTestTable* mTable = nullptr;
};

using Rows = std::vector<TableIndexT>;

TEST_F(TableTest, CellsAndIndexesConvertBothWays) {
  struct SCase {
    STableCell cell;
    TableIndexT index;
  };
  // Indexes run along the rows from 1, as (row - 1) * columns + column: cell (5, 3) gives 4 * 3 +
  // 3 = 15.
  for (const SCase& test : std::vector<SCase>{{{1, 1}, 1}, {{1, 3}, 3}, {{2, 1}, 4}, {{5, 3}, 15}}) {
    TableIndexT index = 0;
    mTable->CellToIndex(test.cell, index);
    EXPECT_EQ(index, test.index);
    STableCell cell;
    mTable->IndexToCell(test.index, cell);
    EXPECT_EQ(cell, test.cell);
  }
  // Starts at 99 so that the 0 for a cell outside the table is seen to be written.
  TableIndexT index = 99;
  mTable->CellToIndex(STableCell(0, 2), index);
  EXPECT_EQ(index, 0u);
  mTable->CellToIndex(STableCell(2, 0), index);
  EXPECT_EQ(index, 0u);
  STableCell cell(9, 9);
  mTable->IndexToCell(0, cell);
  EXPECT_TRUE(cell.IsNullCell());
  // Without columns every cell index is 0.
  mTable->RemoveAllCols(false);
  mTable->CellToIndex(STableCell(2, 1), index);
  EXPECT_EQ(index, 0u);
}

TEST_F(TableTest, ATableFromItsResourceHasItsCellsHelpersAndSizes) {
  LWindow* window = LWindow::CreateWindow(6010, &mApp);
  auto* table = dynamic_cast<LTableView*>(window->FindPaneByID(1));
  ASSERT_NE(table, nullptr);
  TableIndexT rows = 0, cols = 0;
  table->GetTableSize(rows, cols);
  EXPECT_EQ(rows, 4u);
  EXPECT_EQ(cols, 3u);
  EXPECT_EQ(table->GetRowHeight(2), 20);
  EXPECT_EQ(table->GetColWidth(3), 80);
  SDimension32 image;
  table->GetImageSize(image);
  // Three columns of 80 and four rows of 20.
  EXPECT_EQ(image, (SDimension32{240, 80}));
  EXPECT_NE(dynamic_cast<LTableMultiRowSelector*>(table->GetTableSelector()), nullptr);
  auto* storage = dynamic_cast<LTableArrayStorage*>(table->GetTableStorage());
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->GetDataSize(), 4u);
  // This window is the test's own, and TearDown deletes only the one from SetUp.
  delete window;
}

TEST_F(TableTest, AMultiGeometryKeepsEachRowsHeightAsRowsComeAndGo) {
  // The table already has its cells, so the new geometry has to take over 5 rows and 3 columns at
  // its default sizes.
  mTable->SetTableGeometry(new LTableMultiGeometry(mTable, 50, 16));
  // The height comes first, then the first and last row it is for.
  mTable->SetRowHeight(30, 2, 2);
  mTable->InsertRows(2, 1);  // two rows of the default height before the tall one
  EXPECT_EQ(mTable->GetRowHeight(2), 16);
  EXPECT_EQ(mTable->GetRowHeight(4), 30);
  mTable->SetColWidth(90, 3, 10);  // beyond the last column: only column 3
  EXPECT_EQ(mTable->GetColWidth(3), 90);
  SDimension32 image;
  mTable->GetImageSize(image);
  // Seven rows, six of 16 and the one of 30.
  EXPECT_EQ(image, (SDimension32{50 + 50 + 90, 16 * 6 + 30}));
  struct SCase {
    SPoint32 point;
    STableCell expected;
    bool hit;
  };
  // The tall row 4 covers 48 to 77, as three rows of 16 lie above it, so 78 is already row 5. Left
  // and top edges belong to a cell, right and bottom ones to the next. On a miss, the coordinate
  // that lies outside becomes 0 and the other is still given.
  const std::vector<SCase> cases = {
      {{0, 0}, {1, 1}, true},     {{49, 15}, {1, 1}, true},   {{50, 16}, {2, 2}, true},
      {{189, 48}, {4, 3}, true},  {{10, 77}, {4, 1}, true},   {{10, 78}, {5, 1}, true},
      {{190, 10}, {1, 0}, false}, {{10, 500}, {0, 1}, false}, {{-1, 10}, {1, 0}, false},
  };
  for (const SCase& test : cases) {
    STableCell cell;
    EXPECT_EQ(mTable->GetCellHitBy(test.point, cell), test.hit) << test.point.h << "," << test.point.v;
    EXPECT_EQ(cell, test.expected) << test.point.h << "," << test.point.v;
  }
  // Three rows are removed starting at row 3, which leaves four of the default height.
  mTable->RemoveRows(3, 3, false);  // rows 3 to 5, the tall one among them
  EXPECT_EQ(mTable->GetRowHeight(3), 16);
  mTable->GetImageSize(image);
  EXPECT_EQ(image.height, 16 * 4);
}

TEST_F(TableTest, InsertionsPastTheEndAppendAndTheDataFollowsItsCells) {
  mTable->SetTableStorage(new LTableArrayStorage(mTable, sizeof(UInt32)));
  STableCell cell;
  // Starting from the null cell, this visits every cell. Each is given its own index as data, so a
  // value later tells where its cell came from: 6 was at (2, 3).
  while (mTable->GetNextCell(cell)) {
    TableIndexT index = 0;
    mTable->CellToIndex(cell, index);
    mTable->SetCellData(cell, &index, sizeof index);
  }
  const auto data = [&](TableIndexT row, TableIndexT col) {
    UInt32 value = 0;
    UInt32 size = sizeof value;
    mTable->GetCellData(STableCell(row, col), &value, size);
    // The size comes back as the number of bytes found. Anything but a full value turns into a
    // number that no cell holds.
    return size == sizeof value ? value : 0xFFFFFFFFu;
  };
  const UInt32 fresh = 77;
  // Position 10 is cut to the last column, 3, so the new columns are 4 and 5, and each new cell
  // gets the value passed.
  mTable->InsertCols(2, 10, &fresh, sizeof fresh);  // after the last column
  TableIndexT rows = 0, cols = 0;
  mTable->GetTableSize(rows, cols);
  EXPECT_EQ(cols, 5u);
  EXPECT_EQ(data(2, 3), 6u);
  EXPECT_EQ(data(2, 4), 77u);
  mTable->InsertRows(1, 1, &fresh, sizeof fresh);
  EXPECT_EQ(data(2, 1), 77u);
  // The old row 2 is now row 3, and its first cell still holds 4.
  EXPECT_EQ(data(3, 1), 4u);
  mTable->RemoveCols(1, 1, false);
  // With the first column gone, the 5 that was in column 2 has moved to column 1.
  EXPECT_EQ(data(3, 1), 5u);
  // Takes out the row inserted above, so the old row 2 is row 2 again.
  mTable->RemoveRows(1, 2, false);
  EXPECT_EQ(data(2, 1), 5u);
  const UInt32 wanted = 11;
  ASSERT_TRUE(mTable->FindCellData(cell, &wanted, sizeof wanted));
  // 11 was stored at (4, 2); the removed first column leaves it at (4, 1).
  EXPECT_EQ(cell, STableCell(4, 1));
  UInt32 size = 4;
  UInt32 value = 0;
  mTable->GetCellData(STableCell(9, 9), &value, size);
  // A cell outside the table is reported by a size of 0.
  EXPECT_EQ(size, 0u);
}

TEST_F(TableTest, ClicksSelectWholeRowsAsTheModifiersSay) {
  struct SCase {
    const char* what;
    STableCell cell;
    UInt32 modifiers;
    Rows expected;
  };
  // The order matters, as each case starts from the selection the one before it left. The shift
  // click reaches from row 2, where the first click set the anchor, to row 4.
  const std::vector<SCase> cases = {
      {"a click selects the row alone", {2, 2}, 0, {2}},
      {"a shift click selects from the anchor", {4, 1}, shiftKey, {2, 3, 4}},
      {"a command click takes a row out", {3, 3}, cmdKey, {2, 4}},
      {"a command click adds a row", {5, 1}, cmdKey, {2, 4, 5}},
      {"a plain click starts again", {1, 3}, 0, {1}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.what);
    KZTest::ClickAt(CellPoint(test.cell), test.modifiers);
    EXPECT_EQ(SelectedRows(), test.expected);
    // Column 3 is selected too, though most of the clicks were in other columns.
    EXPECT_TRUE(mTable->CellIsSelected(STableCell(test.expected.front(), 3)));
  }
  EXPECT_EQ(mTable->GetFirstSelectedCell(), STableCell(1, 1));
  // A click below the last row, inside the frame, unselects everything.
  Point below = CellPoint(STableCell(5, 1));
  // The point starts 85 below the table's top. At 125 it is past the last row, which ends at 100,
  // and still inside the frame of 160.
  below.v = SInt16(below.v + 40);
  KZTest::ClickAt(below);
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_TRUE(mTable->GetFirstSelectedCell().IsNullCell());
  // Only the five clicks on cells count; the one below the rows reached none.
  EXPECT_EQ(mTable->clickCells, 5);
}

TEST_F(TableTest, TheSelectionStaysOnItsRowsAsRowsComeAndGo) {
  mTable->SelectCell(STableCell(2, 1));
  // Selecting a cell directly adds its row and keeps the rows already selected.
  mTable->SelectCell(STableCell(4, 1));
  mTable->InsertRows(2, 1);
  // Two rows inserted after row 1 push both selected rows down by two.
  EXPECT_EQ(SelectedRows(), (Rows{4, 6}));
  mTable->RemoveRows(2, 3, false);  // rows 3 and 4
  // Row 4 was selected and is removed with its selection; row 6 moves up to 4.
  EXPECT_EQ(SelectedRows(), (Rows{4}));
  STableCell next(4, 1);
  // The search begins after the cell passed in and replaces it with the one found.
  EXPECT_TRUE(mTable->GetNextSelectedCell(next));
  EXPECT_EQ(next, STableCell(4, 2));
}

TEST_F(TableTest, DraggingSelectsTheRowsPassedOver) {
  mTable->SetUseDragSelect(true);
  // The whole gesture is queued before any of it is dispatched, so the moves and the release are
  // ready once the press is handled.
  PostMouseEvent(kEventMouseDown, CellPoint(STableCell(1, 1)), 0);
  PostMouseEvent(kEventMouseDragged, CellPoint(STableCell(2, 1)), 0);
  PostMouseEvent(kEventMouseDragged, CellPoint(STableCell(4, 2)), 0);
  // Coming back from row 4 to row 3 gives row 4 up again: the selection runs from the row pressed
  // to the row under the mouse. Row 3 was skipped on the way down and is still included.
  PostMouseEvent(kEventMouseDragged, CellPoint(STableCell(3, 2)), 0);
  PostMouseEvent(kEventMouseUp, CellPoint(STableCell(3, 2)), 0);
  DispatchPendingEvents();
  EXPECT_EQ(SelectedRows(), (Rows{1, 2, 3}));
  EXPECT_EQ(mTable->clickCells, 0);  // released away from the cell clicked
  KZTest::ClickAt(CellPoint(STableCell(5, 3)));
  EXPECT_EQ(SelectedRows(), (Rows{5}));
  EXPECT_EQ(mTable->clickCells, 1);
  EXPECT_EQ(mTable->lastClicked, STableCell(5, 3));
}

TEST_F(TableTest, ALongTableScrolledFarStillHasLocalCellsAndItsSelectionIsWalkedInOrder) {
  mTable->InsertRows(9995, 5);  // 10,000 rows of 20: 200,000 pixels, far beyond 16-bit coordinates
  mTable->ScrollCellIntoFrame(STableCell(10000, 1));
  SPoint32 position;
  mTable->GetScrollPosition(position);
  // The furthest scroll, which puts the last row at the bottom of the 160 pixels.
  EXPECT_EQ(position.v, 200000 - 160);
  Rect last;
  ASSERT_TRUE(mTable->GetLocalCellRect(STableCell(10000, 3), last));
  Rect frame;
  mTable->CalcLocalFrameRect(frame);
  EXPECT_EQ(last.bottom, frame.bottom);
  KZTest::ClickAt(CellPoint(STableCell(9998, 2)));
  EXPECT_EQ(SelectedRows(), (Rows{9998}));
  mTable->SelectCell(STableCell(3, 1));
  STableCell cell;
  std::vector<STableCell> walked;
  while (mTable->GetNextSelectedCell(cell)) walked.push_back(cell);
  // The walk goes by position and not by the order of selecting, so row 3 comes first though it
  // was selected last. Every column of a selected row is visited.
  EXPECT_EQ(walked, (std::vector<STableCell>{{3, 1}, {3, 2}, {3, 3}, {9998, 1}, {9998, 2}, {9998, 3}}));
  mTable->UnselectAllCells();
  EXPECT_TRUE(mTable->GetFirstSelectedCell().IsNullCell());
  // Rows removed before a selected one carry it along.
  mTable->SelectCell(STableCell(500, 1));
  mTable->RemoveRows(100, 1, false);
  EXPECT_EQ(mTable->GetFirstSelectedCell(), STableCell(400, 1));
}

TEST_F(TableTest, ASingleSelectorKeepsOneCell) {
  mTable->SetTableSelector(new LTableSingleSelector(mTable));
  KZTest::ClickAt(CellPoint(STableCell(2, 3)));
  // Shift does not extend anything here; the new cell replaces the old one.
  KZTest::ClickAt(CellPoint(STableCell(3, 2)), shiftKey);
  EXPECT_FALSE(mTable->CellIsSelected(STableCell(2, 3)));
  EXPECT_EQ(mTable->GetFirstSelectedCell(), STableCell(3, 2));
  // Removes rows 1 to 3 and the selected cell with them, so nothing is left selected.
  mTable->RemoveRows(1, 3, false);
  EXPECT_TRUE(mTable->GetFirstSelectedCell().IsNullCell());
}

TEST_F(TableTest, ScrollingACellIntoTheFrameMovesAsLittleAsItCan) {
  mTable->ResizeFrameTo(300, 40, false);  // two rows show
  // Ten rows make 200 pixels, enough for the frame of 40 to scroll.
  mTable->InsertRows(5, 5);
  SPoint32 position;
  mTable->ScrollCellIntoFrame(STableCell(5, 1));
  mTable->GetScrollPosition(position);
  EXPECT_EQ(position.v, 60);  // row 5 (80 .. 100) at the bottom of the 40 pixels
  mTable->ScrollCellIntoFrame(STableCell(4, 1));
  mTable->GetScrollPosition(position);
  EXPECT_EQ(position.v, 60);  // already in view
  mTable->ScrollCellIntoFrame(STableCell(1, 1));
  mTable->GetScrollPosition(position);
  EXPECT_EQ(position.v, 0);
  // The cells that meet a local rectangle, limited to the table.
  Rect frame;
  mTable->FocusDraw();
  mTable->CalcLocalFrameRect(frame);
  STableCell first, last;
  mTable->FetchIntersectingCells(frame, first, last);
  EXPECT_EQ(first, STableCell(1, 1));
  // Only two rows of 20 fit in the 40 pixels, and row 3, which starts right at the edge, does not
  // count. The frame is wider than the three columns, so the last column is the limit.
  EXPECT_EQ(last, STableCell(2, 3));
}

TEST_F(TableTest, SelectedRowsAreDrawnHighlighted) {
  mTable->SelectCell(STableCell(2, 1));
  const std::string path = KZTest::OutputPath("TableSelection.png");
  ASSERT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), path), noErr);
  // The port is about to be set by hand, so the library must forget which view it last focused.
  // The origin of 0, 0 makes the frame's port coordinates fit the pixels read below.
  LView::OutOfFocus(nullptr);
  SetPort(mWindow->GetMacPort());
  SetOrigin(0, 0);
  Rect frame;
  mTable->CalcPortFrameRect(frame);
  RGBColor selected, plain;
  // 150 from the left lies in column 3, which covers 120 to 180. Two pixels below a row's top is
  // above its text.
  GetCPixel(SInt16(frame.left + 150), SInt16(frame.top + 20 + 2), &selected);  // row 2, clear of its text
  GetCPixel(SInt16(frame.left + 150), SInt16(frame.top + 40 + 2), &plain);     // row 3
  EXPECT_EQ(plain, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(selected, (RGBColor{0, 0, 0}));
}

}  // namespace
