// The table extension and its headers in a window made from the tests' resources: a column header above a
// table and a row header beside it, linked to it, in a multi-pane scroller, driven through the event queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LibMac/PP/Supports/HeaderView.h"
#include "LibMac/PP/Supports/MultiScrollerView.h"
#include "LibMac/PP/Supports/TableViewEx.h"
#include "LibMac/PP/Supports/TextHeaderView.h"
#include "LibMac/PP/Supports/TextTableView.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LTableMultiGeometry.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/Cursor.h"
#include "Platform/Toolbox/Resources.h"
#include "tests/LibMac/PP/Supports/SupportsTestSupport.h"
#include "tests/LibMac/PP/Supports/TableTestSupport.h"

namespace {

using SupportsTest::P;
using SupportsTest::Text;
using TableTest::CellPoint;
using TableTest::ClickAt;
using TableTest::DragThrough;
using TableTest::GlobalPoint;
using TableTest::Hex;
using TableTest::Offset;
using TableTest::PortPixel;

constexpr MessageT kSort = FourCC("sort");
constexpr MessageT kPress = FourCC("bprs");

// 'Ttbl': a table that writes "row,column" into its cells and keeps the empty areas it was asked to draw.
class CTestTable : public CTableViewEx {
 public:
  static constexpr ClassIDT class_ID = FourCC("Ttbl");
  explicit CTestTable(LStream* stream) : CTableViewEx(stream) {}

  std::vector<std::pair<TableIndexT, Rect>> emptyCols;
  std::vector<std::pair<TableIndexT, Rect>> emptyRows;

  void DrawEmptyCol(TableIndexT col, const Rect& localRect) override { emptyCols.emplace_back(col, localRect); }
  void DrawEmptyRow(TableIndexT row, const Rect& localRect) override { emptyRows.emplace_back(row, localRect); }

 protected:
  void FinishCreateSelf() override { SetTableGeometry(new LTableMultiGeometry(this, 80, 20)); }
  void DrawCell(const STableCell& cell, const Rect& localRect) override {
    UTextTraits::SetPortTextTraits(&mTextTraits);
    const std::string text = std::to_string(cell.row) + "," + std::to_string(cell.col);
    MoveTo(SInt16(localRect.left + 4), SInt16(localRect.bottom - 5));
    DrawString(P(text));
  }
};

// Every broadcast with the value it carried.
class CRecorder : public LListener {
 public:
  void ListenToMessage(MessageT message, void* ioParam) override {
    heard.emplace_back(message, ioParam != nullptr ? *static_cast<SInt32*>(ioParam) : -1);
  }
  std::vector<std::pair<MessageT, SInt32>> heard;
};

void RegisterClasses() {
  URegistrar::RegisterStandardClasses();
  URegistrar::RegisterClass<CMultiScrollerView>();
  URegistrar::RegisterClass<CTextHeaderView>();
  URegistrar::RegisterClass<CHeaderView>(FourCC("Hdrv"));
  URegistrar::RegisterClass<CTestTable>();
  URegistrar::RegisterClass<LTableView>();
}

// Window 3100: column header 2 (four columns of 80), row header 3 (one column, eight rows of 20), table 4
// and the title header 5, set up as a window sets up its headers.
class HeaderTest : public SupportsTest::ScriptedTest {
 protected:
  void SetUp() override {
    SupportsTest::ScriptedTest::SetUp();
    SetMainBundlePath(KZ_SUPPORTS_TEST_BUNDLE);
    SetBundleLocalization("English");
    RegisterClasses();
    mWindow.reset(LWindow::CreateWindow(3100, &mTop));
    mColumns = dynamic_cast<CHeaderView*>(mWindow->FindPaneByID(2));
    mRows = dynamic_cast<CHeaderView*>(mWindow->FindPaneByID(3));
    mTable = dynamic_cast<CTestTable*>(mWindow->FindPaneByID(4));
    mTitle = dynamic_cast<CTextHeaderView*>(mWindow->FindPaneByID(5));
    ASSERT_TRUE(mColumns && mRows && mTable && mTitle);
    mColumns->InsertRows(1, 0);
    mColumns->InsertCols(4, 0);
    mRows->InsertCols(1, 0);
    mRows->InsertRows(8, 0);
    mTitle->InsertCols(1, 0, 72, nullptr, 0, false);
    mTitle->InsertRows(1, 0);
    mTitle->SetText(STableCell(1, 1), P("Temporary\rRead/Write"));
    mColumns->AddListener(&mHeard);
    mRows->AddListener(&mHeard);
    mWindow->Show();
    mWindow->Select();
    DispatchPendingEvents();
  }
  void TearDown() override {
    mWindow.reset();
    DispatchPendingEvents();
    SetMainBundlePath("");
    SetBundleLocalization("");
    SupportsTest::ScriptedTest::TearDown();
  }

  static TableIndexT Rows(const LTableView& table) {
    TableIndexT rows = 0, cols = 0;
    table.GetTableSize(rows, cols);
    return rows;
  }
  static TableIndexT Cols(const LTableView& table) {
    TableIndexT rows = 0, cols = 0;
    table.GetTableSize(rows, cols);
    return cols;
  }
  // A global point at an offset from the top left of a header cell.
  static Point At(const CHeaderView& header, const STableCell& cell, SInt16 dh, SInt16 dv) {
    return CellPoint(header, cell, dh, dv);
  }
  static SMouseDownEvent MouseDownAt(const LPane& pane, Point global) {
    SMouseDownEvent mouseDown;
    mouseDown.wherePort = global;
    pane.GlobalToPortPoint(mouseDown.wherePort);
    mouseDown.whereLocal = mouseDown.wherePort;
    pane.PortToLocalPoint(mouseDown.whereLocal);
    return mouseDown;
  }
  void Update() {
    mTable->emptyCols.clear();
    mTable->emptyRows.clear();
    mWindow->UpdatePort();
  }

  TableTest::CTopCommander mTop;
  std::unique_ptr<LWindow> mWindow;
  CHeaderView* mColumns = nullptr;
  CHeaderView* mRows = nullptr;
  CTestTable* mTable = nullptr;
  CTextHeaderView* mTitle = nullptr;
  CRecorder mHeard;
};

TEST_F(HeaderTest, HeadersMirrorTheirTablesColumnsAndRowsWhateverWayTheyCome) {
  EXPECT_EQ(Cols(*mTable), 4u);
  EXPECT_EQ(Rows(*mTable), 8u);
  EXPECT_EQ(mTable->GetColWidth(3), 80);
  EXPECT_EQ(mTable->GetRowHeight(8), 20);
  EXPECT_EQ(mColumns->GetRowHeight(1), 30);  // the frame's height, one row
  EXPECT_EQ(mRows->GetColWidth(1), 72);      // the frame's width, one column

  // Three columns after column 10 of four go after column 4, at least the minimum size (30) wide, in the
  // header and in its table.
  mColumns->InsertCols(3, 10, 20, nullptr, 0, false);
  ASSERT_EQ(Cols(*mColumns), 7u);
  ASSERT_EQ(Cols(*mTable), 7u);
  for (TableIndexT col = 5; col <= 7; ++col) {
    EXPECT_EQ(mColumns->GetColWidth(col), 30) << col;
    EXPECT_EQ(mTable->GetColWidth(col), 30) << col;
  }
  EXPECT_EQ(mTable->GetColWidth(4), 80);
  // A row header's rows the same way, with its default height.
  mRows->InsertRows(2, 99);
  EXPECT_EQ(Rows(*mTable), 10u);
  EXPECT_EQ(mTable->GetRowHeight(10), 20);
  // Sizes set on a header reach the table; a row header's rows are not the column header's business.
  mRows->SetRowHeight(33, 2, 3);
  EXPECT_EQ(mTable->GetRowHeight(3), 33);
  mColumns->InsertRows(1, 1);
  EXPECT_EQ(Rows(*mTable), 10u);
  // Removals go through to the table first.
  mColumns->RemoveCols(3, 5, false);
  mRows->RemoveRows(4, 7, false);
  EXPECT_EQ(Cols(*mTable), 4u);
  EXPECT_EQ(Rows(*mTable), 6u);
  // An insertion of nothing does nothing.
  mColumns->InsertCols(0, 1);
  EXPECT_EQ(Cols(*mTable), 4u);
}

TEST_F(HeaderTest, AHeaderMadeAfterItsTableTakesTheTablesCellsAndAMissingLinkLeavesItAlone) {
  std::unique_ptr<LWindow> window(LWindow::CreateWindow(3101, &mTop));
  auto* table = dynamic_cast<LTableView*>(window->FindPaneByID(4));
  auto* rows = dynamic_cast<CHeaderView*>(window->FindPaneByID(3));
  auto* columns = dynamic_cast<CHeaderView*>(window->FindPaneByID(2));
  ASSERT_TRUE(table && rows && columns);
  EXPECT_EQ(rows->GetLinkedTable(), table);
  // The stream's column, then one row per table row with its height.
  EXPECT_EQ(Cols(*rows), 1u);
  ASSERT_EQ(Rows(*rows), 3u);
  EXPECT_EQ(rows->GetRowHeight(2), 25);
  // Linked to no pane: works unlinked.
  EXPECT_EQ(columns->GetLinkedTable(), nullptr);
  columns->InsertCols(2, 0);
  EXPECT_EQ(Cols(*columns), 2u);
  EXPECT_EQ(Cols(*table), 2u);

  try {
    delete LWindow::CreateWindow(3102, &mTop);
    ADD_FAILURE() << "a link to a pane that is not a table was taken";
  } catch (ExceptionCode code) {
    EXPECT_EQ(code, err_AssertFailed);
  }
}

TEST_F(HeaderTest, EdgesCanBeGrabbedThreePixelsInsideAndTheNearEdgeBelongsToTheCellBefore) {
  struct SCase {
    const char* what;
    CHeaderView* header;
    Point local;
    bool spot;
    STableCell cell;
  };
  // Rows are 20 high, columns 80 wide; local coordinates are the headers' images.
  const std::vector<SCase> cases = {
      {"2 above row 1's bottom", mRows, {18, 36}, true, {1, 1}},
      {"3 above row 1's bottom", mRows, {17, 36}, false, {}},
      {"on row 1's last pixel", mRows, {19, 36}, true, {1, 1}},
      {"2 below row 1's top", mRows, {2, 36}, false, {}},
      {"2 below row 5's top", mRows, {82, 36}, true, {4, 1}},
      {"the middle of row 5", mRows, {90, 36}, false, {}},
      {"below the last row", mRows, {170, 36}, false, {}},
      {"2 left of column 1's right", mColumns, {15, 78}, true, {1, 1}},
      {"2 right of column 2's left", mColumns, {15, 82}, true, {1, 1}},
      {"2 right of column 1's left", mColumns, {15, 2}, false, {}},
      {"the middle of column 3", mColumns, {15, 200}, false, {}},
      {"2 left of column 4's right", mColumns, {15, 318}, true, {1, 4}},
  };
  for (const SCase& test : cases) {
    STableCell cell;
    EXPECT_EQ(test.header->PointInResizableSpot(test.local, cell), test.spot) << test.what;
    if (test.spot) {
      EXPECT_EQ(cell, test.cell) << test.what;
    }
  }

  // The mouse over a spot shows the resize cursor of the header's direction.
  const auto cursorAt = [](Point global) {
    PostMouseEvent(kEventMouseMoved, global, 0);
    DispatchPendingEvents();
    const CursorState state = GetCursorState();
    return state.source == CursorState::ESource::Resource ? state.id : -state.id - 1;
  };
  EXPECT_EQ(cursorAt(GlobalPoint(*mRows, Point{18, 30})), 10008);
  EXPECT_EQ(cursorAt(GlobalPoint(*mColumns, Point{15, 78})), 10009);
  EXPECT_EQ(cursorAt(GlobalPoint(*mColumns, Point{15, 40})), -SInt32(kThemeArrowCursor) - 1);
}

TEST_F(HeaderTest, ADraggedEdgeNeverMakesAColumnNarrowerThanFortyOrARowLowerThanSixteen) {
  // Column 2 (140 .. 220 in the port): its right edge dragged far to the left, then back and to the right.
  const Point edge = At(*mColumns, STableCell(1, 2), 78, 15);
  DragThrough({edge, Offset(edge, -150, 0), Offset(edge, -200, 0)});
  EXPECT_EQ(mColumns->GetColWidth(2), 40);
  EXPECT_EQ(mTable->GetColWidth(2), 40);
  // Back inside the range the line follows again: 40 + 28 pixels.
  const Point again = At(*mColumns, STableCell(1, 2), 38, 15);
  DragThrough({again, Offset(again, -100, 0), Offset(again, 30, 0)});
  EXPECT_EQ(mColumns->GetColWidth(2), 68);
  // Beyond the frames' right edge the line stops at their last pixel.
  const Point wide = At(*mColumns, STableCell(1, 1), 78, 15);
  DragThrough({wide, Offset(wide, 1000, 0)});
  EXPECT_EQ(mTable->GetColWidth(1), 432 - 1);

  // Row 3 (40 .. 60 in the header): its bottom edge dragged above its top.
  const Point bottom = At(*mRows, STableCell(3, 1), 30, 18);
  DragThrough({bottom, Offset(bottom, 0, -30), Offset(bottom, 0, -60)});
  EXPECT_EQ(mRows->GetRowHeight(3), 16);
  EXPECT_EQ(mTable->GetRowHeight(3), 16);
  // Its top edge resizes row 2.
  const Point top = At(*mRows, STableCell(3, 1), 30, 1);
  DragThrough({top, Offset(top, 0, 15)});
  EXPECT_EQ(mTable->GetRowHeight(2), 36);
}

TEST_F(HeaderTest, TheNewSizeIsTheDistanceToTheLineSoAReleaseWithoutAMoveCanStillResize) {
  // Through the queue: a click 2 pixels inside column 1's right edge makes it 2 pixels narrower.
  ClickAt(At(*mColumns, STableCell(1, 1), 78, 15));
  EXPECT_EQ(mTable->GetColWidth(1), 78);

  struct SCase {
    const char* what;
    CHeaderView* header;
    STableCell grabbed;  // the cell whose size changes
    STableCell at;       // the cell clicked and its offset
    SInt16 dh, dv;
    bool changed;
    UInt16 size;
  };
  const std::vector<SCase> cases = {
      {"one pixel inside column 3's right", mColumns, {1, 3}, {1, 3}, 79, 15, true, 79},
      {"on column 4's left edge: column 3's own width", mColumns, {1, 3}, {1, 4}, 0, 15, false, 79},
      {"one pixel inside row 6's bottom", mRows, {6, 1}, {6, 1}, 30, 19, true, 19},
      {"on row 7's top edge", mRows, {6, 1}, {7, 1}, 30, 0, false, 19},
  };
  for (const SCase& test : cases) {
    const Point point = At(*test.header, test.at, test.dh, test.dv);
    PostMouseEvent(kEventMouseUp, point, 0);
    EXPECT_EQ(test.header->TrackResizing(test.grabbed, MouseDownAt(*test.header, point)), test.changed) << test.what;
    const UInt16 size =
        test.header->IsRowHeader() ? mTable->GetRowHeight(test.grabbed.row) : mTable->GetColWidth(test.grabbed.col);
    EXPECT_EQ(size, test.size) << test.what;
  }
}

TEST_F(HeaderTest, ARadioValueStaysWithinTheCellsAndOnlyAChangeIsBroadcast) {
  struct SCase {
    SInt32 value;
    SInt32 result;
    bool broadcast;
  };
  const std::vector<SCase> cases = {
      {0, 1, true}, {3, 3, true}, {3, 3, false}, {99, 4, true}, {-5, 1, true}, {1, 1, false},
  };
  for (const SCase& test : cases) {
    mHeard.heard.clear();
    mColumns->SetValue(test.value);
    EXPECT_EQ(mColumns->GetValue(), test.result) << test.value;
    if (test.broadcast) {
      EXPECT_EQ(mHeard.heard, (std::vector<std::pair<MessageT, SInt32>>{{kSort, test.result}})) << test.value;
    } else {
      EXPECT_TRUE(mHeard.heard.empty()) << test.value;
    }
  }
  // Clicks: another column broadcasts its cell index, the selected one nothing.
  mHeard.heard.clear();
  ClickAt(At(*mColumns, STableCell(1, 3), 40, 15));
  ClickAt(At(*mColumns, STableCell(1, 3), 40, 15));
  EXPECT_EQ(mHeard.heard, (std::vector<std::pair<MessageT, SInt32>>{{kSort, 3}}));
  EXPECT_EQ(mColumns->GetValue(), 3);
  // A push header keeps no value.
  mRows->SetValue(2);
  EXPECT_EQ(mRows->GetValue(), 0);
  // Without cells every value becomes 0.
  mColumns->RemoveCols(4, 1, false);
  EXPECT_EQ(mColumns->GetMaxValue(), 0);
  mColumns->SetValue(2);
  EXPECT_EQ(mColumns->GetValue(), 0);
}

TEST_F(HeaderTest, APushButtonBroadcastsItsCellIndexWhenReleasedOnItAndNothingWithMessageZero) {
  ClickAt(At(*mRows, STableCell(3, 1), 30, 10));
  EXPECT_EQ(mHeard.heard, (std::vector<std::pair<MessageT, SInt32>>{{kPress, 3}}));
  // Released outside the cell: nothing.
  mHeard.heard.clear();
  const Point start = At(*mRows, STableCell(5, 1), 30, 10);
  DragThrough({start, Offset(start, 0, 40)});
  EXPECT_TRUE(mHeard.heard.empty());
  // Out and back in again counts.
  DragThrough({start, Offset(start, 0, 40), start});
  EXPECT_EQ(mHeard.heard, (std::vector<std::pair<MessageT, SInt32>>{{kPress, 5}}));
  // Message 0 broadcasts nothing.
  mHeard.heard.clear();
  mRows->SetValueMessage(0);
  ClickAt(At(*mRows, STableCell(3, 1), 30, 10));
  EXPECT_TRUE(mHeard.heard.empty());
}

TEST_F(HeaderTest, TheAreasBeyondTheCellsAreDrawnAsFramedInactiveCells) {
  mRows->RemoveRows(4, 5, false);  // four rows (80 pixels) in a frame of 274
  mWindow->Refresh();
  Update();
  // The test table was asked for the area right of its four columns beside each row, and below its rows.
  ASSERT_EQ(mTable->emptyRows.size(), 4u);
  Rect frame;
  mTable->CalcLocalFrameRect(frame);
  EXPECT_EQ(mTable->emptyRows[2].first, 3u);
  EXPECT_EQ(mTable->emptyRows[2].second, (Rect{40, 320, 60, frame.right}));
  ASSERT_EQ(mTable->emptyCols.size(), 4u);
  EXPECT_EQ(mTable->emptyCols[1].second, (Rect{80, 80, frame.bottom, 160}));

  // The row header below its last row and the column header right of its last column: a frame of gray 6
  // around gray 3. A cell is bevelled: white inside its top-left edge.
  const std::string frameGray = Hex(RGBColor{0x9999, 0x9999, 0x9999});
  const std::string inside = Hex(RGBColor{0xCCCC, 0xCCCC, 0xCCCC});
  EXPECT_EQ(Hex(PortPixel(*mRows, 0, 30 + 80)), frameGray);
  EXPECT_EQ(Hex(PortPixel(*mRows, 30, 30 + 150)), inside);
  EXPECT_EQ(Hex(PortPixel(*mRows, 71, 30 + 150)), frameGray);
  EXPECT_EQ(Hex(PortPixel(*mColumns, 72 + 320, 10)), frameGray);
  EXPECT_EQ(Hex(PortPixel(*mColumns, 72 + 400, 10)), inside);
  EXPECT_EQ(Hex(PortPixel(*mColumns, 72 + 81, 10)), Hex(RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));

  // With no rows at all the whole frame of the row header is that empty cell.
  mRows->RemoveRows(4, 1, false);
  mWindow->Refresh();
  Update();
  EXPECT_EQ(Hex(PortPixel(*mRows, 0, 30)), frameGray);
  EXPECT_EQ(Hex(PortPixel(*mRows, 30, 40)), inside);
  EXPECT_EQ(mTable->emptyCols.size(), 4u);
  EXPECT_EQ(mTable->emptyCols[0].second, (Rect{frame.top, 0, frame.bottom, 80}));
}

TEST_F(HeaderTest, ASelectedOrPressedCellIsDrawnDown) {
  mColumns->SetValue(2);
  Update();
  const auto background = [&](TableIndexT col) {
    return Hex(PortPixel(*mColumns, SInt16(72 + 80 * (col - 1) + 40), 4));
  };
  EXPECT_EQ(background(1), Hex(RGBColor{0xCCCC, 0xCCCC, 0xCCCC}));
  EXPECT_EQ(background(2), Hex(RGBColor{0x8888, 0x8888, 0x8888}));
  // Pressed while the button is held; the screenshot shows it.
  mRows->FocusDraw();
  Rect cell;
  ASSERT_TRUE(mRows->GetLocalCellRect(STableCell(2, 1), cell));
  mRows->DirectDrawCell(STableCell(2, 1), cell, true);
  EXPECT_EQ(Hex(PortPixel(*mRows, 50, 30 + 20 + 10)), Hex(RGBColor{0x8888, 0x8888, 0x8888}));
  ASSERT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), SupportsTest::ScreenshotPath("Headers.png")), noErr);
  // An inactive window draws its cells flat: framed in gray 6.
  mWindow->Deactivate();
  Update();
  EXPECT_EQ(Hex(PortPixel(*mColumns, 72 + 80, 1)), Hex(RGBColor{0x9999, 0x9999, 0x9999}));
  ASSERT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), SupportsTest::ScreenshotPath("HeadersInactive.png")), noErr);
}

TEST_F(HeaderTest, TextsStayWithTheirCellsAsColumnsAndRowsComeAndGo) {
  EXPECT_EQ(Text(P("")), "");
  const auto text = [&](TableIndexT row, TableIndexT col) {
    Str255 out;
    mTitle->GetCellText(STableCell(row, col), out);
    return Text(out);
  };
  EXPECT_EQ(text(1, 1), "Temporary\rRead/Write");
  // Two rows of three columns: A B C / D E F.
  mTitle->InsertCols(2, 1, 20, nullptr, 0, false);
  mTitle->InsertRows(1, 1);
  const char* const names[2][3] = {{"A", "B", "C"}, {"D", "E", "F"}};
  for (TableIndexT row = 1; row <= 2; ++row) {
    for (TableIndexT col = 1; col <= 3; ++col) mTitle->SetText(STableCell(row, col), P(names[row - 1][col - 1]));
  }
  // A column after the last one in every row, the texts staying where they were.
  mTitle->InsertCols(1, 9, 20, nullptr, 0, false);
  EXPECT_EQ(text(1, 3) + text(1, 4) + text(2, 1) + text(2, 3) + text(2, 4), "CDF");
  // Column 1 goes from both rows.
  mTitle->RemoveCols(1, 1, false);
  EXPECT_EQ(text(1, 1) + text(1, 2) + text(2, 1) + text(2, 2) + text(2, 3), "BCEF");
  mTitle->RemoveRows(1, 1, false);
  EXPECT_EQ(text(1, 1) + text(1, 2), "EF");
  // A text longer than the maximum is cut; a cell that is not there has none.
  mTitle->SetText(STableCell(1, 1), P(std::string(60, 'x')));
  EXPECT_EQ(text(1, 1), std::string(40, 'x'));
  EXPECT_EQ(text(5, 5), "");
  EXPECT_TRUE(mTitle->CellHasText(STableCell(1, 1)));
  EXPECT_EQ(mTitle->GetClassID(), FourCC("Thdr"));
}

TEST_F(HeaderTest, ScrollingARowOrColumnIntoTheFrameMovesAsLittleAsItCanAndTheHeadersFollow) {
  mRows->InsertRows(22, 8);    // 30 rows of 20 in a frame of 274
  mColumns->InsertCols(4, 4);  // 8 columns of 80 in a frame of 432
  const auto scroll = [](const LView& view) {
    SPoint32 position;
    view.GetScrollPosition(position);
    return position;
  };
  struct SCase {
    TableIndexT row;
    SInt32 v;
  };
  // Row 20 is 380 .. 400: its bottom comes to the frame's bottom. Row 19 shows whole already. Row 2 comes
  // to the top.
  for (const SCase& test : std::vector<SCase>{{20, 126}, {19, 126}, {2, 20}, {30, 600 - 274}, {9, 160}}) {
    mTable->ScrollRowIntoFrame(test.row);
    EXPECT_EQ(scroll(*mTable).v, test.v) << test.row;
    EXPECT_EQ(scroll(*mRows).v, test.v) << test.row;
  }
  mTable->ScrollColIntoFrame(7);  // 480 .. 560
  EXPECT_EQ(scroll(*mTable).h, 560 - 432);
  EXPECT_EQ(scroll(*mColumns).h, 560 - 432);
  mTable->ScrollColIntoFrame(1);
  EXPECT_EQ(scroll(*mTable).h, 0);
}

TEST_F(HeaderTest, ALongTableScrolledToItsEndStillHitsAndDrawsItsCells) {
  mRows->InsertRows(9992, 8);  // 10,000 rows: 200,000 pixels
  mTable->ScrollRowIntoFrame(10000);
  Rect last;
  ASSERT_TRUE(mTable->GetLocalCellRect(STableCell(10000, 2), last));
  Rect frame;
  mTable->CalcLocalFrameRect(frame);
  EXPECT_EQ(last.bottom, frame.bottom);
  ClickAt(CellPoint(*mTable, STableCell(9999, 2)));
  EXPECT_EQ(mTable->GetFirstSelectedCell(), STableCell(9999, 1));
  mWindow->UpdatePort();
  ASSERT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), SupportsTest::ScreenshotPath("HeadersAtTheEnd.png")), noErr);
  // Row 9999 highlighted, row 9998 not.
  EXPECT_NE(Hex(PortPixel(*mTable, SInt16(72 + 300), SInt16(30 + last.top - frame.top - 20 + 2))),
            Hex(PortPixel(*mTable, SInt16(72 + 300), SInt16(30 + last.top - frame.top - 40 + 2))));
}

// CTextTableView from its stream: cells of at most the maximum length.
TEST(TextTableView, CellsHoldTextsUpToTheMaximumLength) {
  LDataStream stream;
  stream << SInt32(7) << SInt16(200) << SInt16(100) << true << true << false << false << false << false << SInt32(0)
         << SInt32(0) << SInt32(0) << SInt32(0);  // LPane (no super view)
  stream << SInt32(0) << SInt32(0) << SInt32(0) << SInt32(0) << SInt32(1) << SInt32(1) << false;  // LView
  stream << SInt32(2) << SInt32(2) << SInt16(18) << SInt16(80) << SInt32(0) << SInt16(0);         // LTableView
  stream << SInt16(0) << UInt8(5);  // CTableViewEx, CTextTableView
  stream.SetMarker(0, LStream::streamFrom_Start);
  CTextTableView table(&stream);
  EXPECT_TRUE(stream.AtEnd());
  table.SetCellText(STableCell(2, 1), P("abcdefgh"));
  Str255 text;
  table.GetCellText(STableCell(2, 1), text);
  EXPECT_EQ(Text(text), "abcde");
  table.GetCellText(STableCell(1, 1), text);
  EXPECT_EQ(Text(text), "");
  // The default table has no maximum: it reads every cell as empty.
  CTextTableView plain;
  plain.InsertCols(1, 0);
  plain.InsertRows(1, 0);
  plain.SetCellText(STableCell(1, 1), P("abc"));
  plain.GetCellText(STableCell(1, 1), text);
  EXPECT_EQ(Text(text), "");
}

}  // namespace
