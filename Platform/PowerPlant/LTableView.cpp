/*
 * Presents a grid of cells as a scrollable view and leaves measurements, selection and cell data
 * to three helper objects that it owns. Changes to rows and columns start here: the counts are
 * updated first, then each helper present is told, then the image is resized to what the geometry
 * reports. Drawing erases the frame, draws the cells that meet the update area and lays the
 * highlight over them. Clicks are turned into cells by the geometry and passed to the selector,
 * which reports back through SelectionChanged. Subclasses fill in the empty DrawCell, ClickCell
 * and SelectionChanged.
 */
#include "Platform/PowerPlant/LTableView.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/LTableArrayStorage.h"
#include "Platform/PowerPlant/LTableMonoGeometry.h"
#include "Platform/PowerPlant/LTableMultiRowSelector.h"
#include "Platform/PowerPlant/LTableSingleSelector.h"
#include "Platform/PowerPlant/PortRects.h"

LTableView::LTableView() = default;

LTableView::LTableView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}

LTableView::LTableView(LStream* stream) : LView(stream) {
  // The stream must hold these values in exactly this order and width: 32-bit rows and columns,
  // 16-bit row height and column width, 32-bit data size and 16-bit selection kind.
  SInt32 rows = 0;
  SInt32 cols = 0;
  SInt16 rowHeight = 0;
  SInt16 colWidth = 0;
  SInt32 dataSize = 0;
  SInt16 selection = selection_None;
  *stream >> rows >> cols >> rowHeight >> colWidth >> dataSize >> selection;
  // Negative numbers become 0 before the unsigned conversion, which would otherwise turn a height
  // of -1 into 65535.
  InitTable(TableIndexT(std::max<SInt32>(rows, 0)), TableIndexT(std::max<SInt32>(cols, 0)),
            UInt16(std::max<SInt16>(rowHeight, 0)), UInt16(std::max<SInt16>(colWidth, 0)),
            UInt32(std::max<SInt32>(dataSize, 0)), selection);
}

LTableView::~LTableView() {
  delete mTableGeometry;
  delete mTableSelector;
  delete mTableStorage;
}

void LTableView::InitTable(TableIndexT rows, TableIndexT cols, UInt16 rowHeight, UInt16 colWidth, UInt32 dataSize,
                           SInt16 selection) {
  // The helpers are installed before any row or column exists, so that the two inserts at the end
  // reach them all and they grow together with the table.
  SetTableGeometry(new LTableMonoGeometry(this, colWidth, rowHeight));
  switch (selection) {
    case selection_Single: SetTableSelector(new LTableSingleSelector(this)); break;
    case selection_Multi: SetTableSelector(new LTableMultiSelector(this)); break;
    case selection_MultiRow: SetTableSelector(new LTableMultiRowSelector(this)); break;
    // Any other value leaves the table without a selector; the selection methods then do nothing
    // or report an empty selection.
    default: break;
  }
  // With a data size of 0 there is no storage, and a subclass can supply the cell contents in
  // DrawCell from elsewhere.
  if (dataSize > 0) {
    SetTableStorage(new LTableArrayStorage(this, dataSize));
  }
  // With the columns in place first, each row that the multi selector adds gets its full number of
  // flags at once.
  InsertCols(cols, 0);
  InsertRows(rows, 0);
}

// ---- Helpers ---------------------------------------------------------------------------------------------

void LTableView::SetTableGeometry(LTableGeometry* geometry) {
  // The table takes ownership and deletes the helper it replaces. The comparison keeps a helper
  // that is set again from being deleted while still in use.
  if (geometry != mTableGeometry) {
    delete mTableGeometry;
    mTableGeometry = geometry;
  }
  AdjustImageSize(false);
}

void LTableView::SetTableSelector(LTableSelector* selector) {
  // The old selection goes with the old selector and is not carried over. SelectionChanged is not
  // called here.
  if (selector != mTableSelector) {
    delete mTableSelector;
    mTableSelector = selector;
  }
}

void LTableView::SetTableStorage(LTableStorage* storage) {
  if (storage != mTableStorage) {
    delete mTableStorage;
    mTableStorage = storage;
  }
}

// ---- Rows and columns ------------------------------------------------------------------------------------

void LTableView::GetTableSize(TableIndexT& outRows, TableIndexT& outCols) const {
  outRows = mRows;
  outCols = mCols;
}

void LTableView::InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize, Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  // The position is limited against the old count, before it grows, so an overly large value
  // appends and 0 inserts in front. All helpers get this same limited position and so agree on
  // where the new rows are.
  afterRow = std::min(afterRow, mRows);
  mRows += howMany;
  if (mTableGeometry) mTableGeometry->InsertRows(howMany, afterRow);
  if (mTableSelector) mTableSelector->InsertRows(howMany, afterRow);
  if (mTableStorage) mTableStorage->InsertRows(howMany, afterRow, data, dataSize);
  // This must follow the geometry's update, because the new image size is read from it.
  AdjustImageSize(false);
  if (refresh) {
    Refresh();
  }
}

void LTableView::InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data, UInt32 dataSize, Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  afterCol = std::min(afterCol, mCols);
  // The steps match InsertRows: count, geometry, selector, storage, image size. Keep both methods
  // in the same order.
  mCols += howMany;
  if (mTableGeometry) mTableGeometry->InsertCols(howMany, afterCol);
  if (mTableSelector) mTableSelector->InsertCols(howMany, afterCol);
  if (mTableStorage) mTableStorage->InsertCols(howMany, afterCol, data, dataSize);
  AdjustImageSize(false);
  if (refresh) {
    Refresh();
  }
}

void LTableView::RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) {
  if (howMany == 0 || !IsValidRow(fromRow)) {
    return;
  }
  // From row 8 of 10 at most 10 - 8 + 1 = 3 rows can go, even when five are asked for.
  const UInt32 count = std::min<UInt32>(howMany, mRows - fromRow + 1);
  mRows -= count;
  if (mTableGeometry) mTableGeometry->RemoveRows(count, fromRow);
  // The selector may call SelectionChanged from here. At that moment the count and the geometry
  // are already reduced, but the storage and the image still have their old size, so an override
  // should not read cell data by the new row numbers.
  if (mTableSelector) mTableSelector->RemoveRows(count, fromRow);
  if (mTableStorage) mTableStorage->RemoveRows(count, fromRow);
  AdjustImageSize(false);
  if (refresh) {
    Refresh();
  }
}

void LTableView::RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh) {
  if (howMany == 0 || !IsValidCol(fromCol)) {
    return;
  }
  const UInt32 count = std::min<UInt32>(howMany, mCols - fromCol + 1);
  mCols -= count;
  if (mTableGeometry) mTableGeometry->RemoveCols(count, fromCol);
  // As with rows, SelectionChanged can run here before the storage has dropped its columns.
  if (mTableSelector) mTableSelector->RemoveCols(count, fromCol);
  if (mTableStorage) mTableStorage->RemoveCols(count, fromCol);
  AdjustImageSize(false);
  if (refresh) {
    Refresh();
  }
}

// In an empty table the count is 0, so RemoveRows returns before it looks at row 1.
void LTableView::RemoveAllRows(Boolean refresh) { RemoveRows(mRows, 1, refresh); }

void LTableView::RemoveAllCols(Boolean refresh) { RemoveCols(mCols, 1, refresh); }

UInt16 LTableView::GetRowHeight(TableIndexT row) const {
  return mTableGeometry != nullptr ? mTableGeometry->GetRowHeight(row) : 0;
}

void LTableView::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) {
  if (mTableGeometry != nullptr) {
    mTableGeometry->SetRowHeight(height, fromRow, toRow);
    AdjustImageSize(false);
    Refresh();
  }
}

UInt16 LTableView::GetColWidth(TableIndexT col) const {
  return mTableGeometry != nullptr ? mTableGeometry->GetColWidth(col) : 0;
}

void LTableView::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) {
  if (mTableGeometry != nullptr) {
    mTableGeometry->SetColWidth(width, fromCol, toCol);
    AdjustImageSize(false);
    Refresh();
  }
}

void LTableView::AdjustImageSize(Boolean refresh) {
  // Without a geometry both stay 0 and the image shrinks to nothing.
  UInt32 width = 0;
  UInt32 height = 0;
  if (mTableGeometry != nullptr) {
    mTableGeometry->GetTableDimensions(width, height);
  }
  ResizeImageTo(SInt32(width), SInt32(height), refresh);
}

// ---- Cells -----------------------------------------------------------------------------------------------

Boolean LTableView::IsValidCell(const STableCell& cell) const { return IsValidRow(cell.row) && IsValidCol(cell.col); }

void LTableView::CellToIndex(const STableCell& cell, TableIndexT& outIndex) const {
  // Indexes count row by row from 1, and 0 stands for no cell. With three columns, cell (2,1)
  // gives (2 - 1) * 3 + 1 = 4. The row is not checked against the table's size.
  outIndex = (mCols == 0 || cell.row == 0 || cell.col == 0) ? 0 : (cell.row - 1) * mCols + cell.col;
}

void LTableView::IndexToCell(TableIndexT index, STableCell& outCell) const {
  if (index == 0 || mCols == 0) {
    outCell.ToNullCell();
    return;
  }
  // The reverse of CellToIndex: with three columns, index 6 gives row 5 / 3 + 1 = 2 and column 5 %
  // 3 + 1 = 3. Subtracting 1 first keeps the last column from spilling into the next row.
  outCell.SetCell((index - 1) / mCols + 1, (index - 1) % mCols + 1);
}

Boolean LTableView::GetNextCell(STableCell& ioCell) const {
  // A null cell starts the walk at (1,1), and with three columns (1,3) is followed by (2,1). After
  // the last cell the result is false and ioCell lies outside the table, so callers must go by the
  // result.
  if (ioCell.row == 0) {
    ioCell.SetCell(1, 1);
  } else if (++ioCell.col > mCols) {
    ioCell.SetCell(ioCell.row + 1, 1);
  }
  return IsValidCell(ioCell);
}

void LTableView::GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                    SInt32& outBottom) const {
  if (mTableGeometry == nullptr) {
    outLeft = outTop = outRight = outBottom = 0;
    return;
  }
  mTableGeometry->GetImageCellBounds(cell, outLeft, outTop, outRight, outBottom);
}

Boolean LTableView::GetLocalCellRect(const STableCell& cell, Rect& outRect) const {
  if (!IsValidCell(cell)) {
    return false;
  }
  SInt32 left = 0;
  SInt32 top = 0;
  SInt32 right = 0;
  SInt32 bottom = 0;
  GetImageCellBounds(cell, left, top, right, bottom);
  // Cell bounds are 32-bit image coordinates. Adding the image's location and the port origin
  // turns them into local ones, which must then fit the 16-bit fields of a Rect; MakeRect's result
  // is passed on, so callers have to test it before using outRect.
  const SInt32 dh = mImageLocation.h + mPortOrigin.h;
  const SInt32 dv = mImageLocation.v + mPortOrigin.v;
  return PP_PortRects::MakeRect(left + dh, top + dv, right + dh, bottom + dv, outRect);
}

Boolean LTableView::GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const {
  if (mTableGeometry == nullptr) {
    outCell.ToNullCell();
    return false;
  }
  return mTableGeometry->GetCellHitBy(imagePoint, outCell);
}

void LTableView::FetchIntersectingCells(const Rect& localRect, STableCell& outTopLeft,
                                        STableCell& outBottomRight) const {
  // Both cells stay null when there is nothing to intersect, which DrawSelf relies on to skip its
  // loops.
  outTopLeft.ToNullCell();
  outBottomRight.ToNullCell();
  if (mRows == 0 || mCols == 0 || mTableGeometry == nullptr) {
    return;
  }
  SPoint32 topLeft;
  SPoint32 bottomRight;
  LocalToImagePoint(Point{localRect.top, localRect.left}, topLeft);
  // The right and bottom edges of a Rect lie just outside it. With a bottom of 40 the last pixel
  // is 39, so a row that begins at 40 is not counted.
  LocalToImagePoint(Point{SInt16(localRect.bottom - 1), SInt16(localRect.right - 1)}, bottomRight);
  // A point before the first cell stands for the first, one past the last for the last.
  const auto rowAt = [this](SInt32 v) {
    // Rows are probed at horizontal position 0 and columns at vertical position 0, so a point that
    // is past the last column can still find its row. A row of 0 after the probe is read as past
    // the end.
    STableCell cell;
    mTableGeometry->GetCellHitBy(SPoint32{0, std::max<SInt32>(v, 0)}, cell);
    return cell.row != 0 ? cell.row : mRows;
  };
  const auto colAt = [this](SInt32 h) {
    STableCell cell;
    mTableGeometry->GetCellHitBy(SPoint32{std::max<SInt32>(h, 0), 0}, cell);
    return cell.col != 0 ? cell.col : mCols;
  };
  outTopLeft.SetCell(rowAt(topLeft.v), colAt(topLeft.h));
  outBottomRight.SetCell(rowAt(bottomRight.v), colAt(bottomRight.h));
}

// ---- Data ------------------------------------------------------------------------------------------------

void LTableView::SetCellData(const STableCell& cell, const void* data, UInt32 dataSize) {
  // Without storage, written data is dropped, reads report size 0 and searches find nothing.
  if (mTableStorage != nullptr) {
    mTableStorage->SetCellData(cell, data, dataSize);
  }
}

void LTableView::GetCellData(const STableCell& cell, void* outData, UInt32& ioDataSize) const {
  if (mTableStorage == nullptr) {
    ioDataSize = 0;
    return;
  }
  mTableStorage->GetCellData(cell, outData, ioDataSize);
}

Boolean LTableView::FindCellData(STableCell& outCell, const void* data, UInt32 dataSize) const {
  return mTableStorage != nullptr && mTableStorage->FindCellData(outCell, data, dataSize);
}

// ---- Selection -------------------------------------------------------------------------------------------

Boolean LTableView::CellIsSelected(const STableCell& cell) const {
  // Callers need not know whether there is a selector: without one no cell is selected and
  // selection requests have no effect.
  return mTableSelector != nullptr && mTableSelector->CellIsSelected(cell);
}

STableCell LTableView::GetFirstSelectedCell() const {
  return mTableSelector != nullptr ? mTableSelector->GetFirstSelectedCell() : STableCell();
}

Boolean LTableView::GetNextSelectedCell(STableCell& ioCell) const {
  if (mTableSelector == nullptr) {
    ioCell.ToNullCell();
    return false;
  }
  return mTableSelector->GetNextSelectedCell(ioCell);
}

void LTableView::SelectCell(const STableCell& cell) {
  if (mTableSelector != nullptr) mTableSelector->SelectCell(cell);
}

void LTableView::UnselectCell(const STableCell& cell) {
  if (mTableSelector != nullptr) mTableSelector->UnselectCell(cell);
}

void LTableView::SelectAllCells() {
  if (mTableSelector != nullptr) mTableSelector->SelectAllCells();
}

void LTableView::UnselectAllCells() {
  if (mTableSelector != nullptr) mTableSelector->UnselectAllCells();
}

// Selectors call this after they have updated their state, so an override can query the new
// selection.
void LTableView::SelectionChanged() {}

// ---- Drawing and scrolling -------------------------------------------------------------------------------

void LTableView::ScrollCellIntoFrame(const STableCell& cell) {
  if (!IsValidCell(cell)) {
    return;
  }
  SInt32 left = 0;
  SInt32 top = 0;
  SInt32 right = 0;
  SInt32 bottom = 0;
  GetImageCellBounds(cell, left, top, right, bottom);
  SPoint32 position;
  GetScrollPosition(position);
  const SInt32 frameRight = position.h + mFrameSize.width;
  const SInt32 frameBottom = position.v + mFrameSize.height;
  // The far edge comes into view unless that would hide the near one.
  SInt32 dh = 0;
  // With the frame showing 100 to 150, a cell from 140 to 170 scrolls by 20.
  if (right > frameRight) {
    dh = right - frameRight;
  }
  // With that frame, a cell from 140 to 200 would need 50 to show its end, but 140 - 50 = 90 lies
  // before 100, so the scroll becomes 40 and its start meets the frame's edge. A cell starting at
  // 80 gives -20 by the same test.
  if (left - dh < position.h) {
    dh = left - position.h;
  }
  SInt32 dv = 0;
  if (bottom > frameBottom) {
    dv = bottom - frameBottom;
  }
  if (top - dv < position.v) {
    dv = top - position.v;
  }
  if (dh != 0 || dv != 0) {
    ScrollPinnedImageBy(dh, dv, true);
  }
}

void LTableView::RefreshCell(const STableCell& cell) { RefreshCellRange(cell, cell); }

void LTableView::RefreshCellRange(const STableCell& topLeft, const STableCell& bottomRight) {
  Rect first;
  Rect last;
  // If either corner has no local rectangle, nothing is refreshed, not even the part of the range
  // that has one.
  if (!GetLocalCellRect(topLeft, first) || !GetLocalCellRect(bottomRight, last)) {
    return;
  }
  Point portTopLeft{first.top, first.left};
  Point portBottomRight{last.bottom, last.right};
  // RefreshRect is given port coordinates, so the corners are converted first. Point lists v
  // before h, and Rect runs top, left, bottom, right.
  LocalToPortPoint(portTopLeft);
  LocalToPortPoint(portBottomRight);
  RefreshRect(Rect{portTopLeft.v, portTopLeft.h, portBottomRight.v, portBottomRight.h});
}

void LTableView::HiliteSelection(Boolean active, Boolean /*hilite*/) {
  // Highlighting draws at once instead of waiting for an update, so the port must be focused
  // first.
  if (mTableSelector == nullptr || !FocusDraw()) {
    return;
  }
  Rect frame;
  CalcLocalFrameRect(frame);
  STableCell cell;
  while (GetNextSelectedCell(cell)) {
    Rect cellRect;
    Rect shown;
    // The walk covers the whole selection, but cells scrolled out of the frame are skipped without
    // drawing.
    if (GetLocalCellRect(cell, cellRect) && SectRect(&cellRect, &frame, &shown)) {
      HiliteCell(cell, active);
    }
  }
}

void LTableView::HiliteCell(const STableCell& cell, Boolean active) {
  Rect cellRect;
  if (!GetLocalCellRect(cell, cellRect)) {
    return;
  }
  // Inverting draws the highlight and, done again, takes it away; an inactive table shows an outline.
  if (active) {
    InvertRect(&cellRect);
    return;
  }
  // The exclusive-or outline also vanishes when drawn again. The caller's pen state is put back,
  // so the mode does not leak into later drawing.
  PenState saved;
  GetPenState(&saved);
  PenNormal();
  PenMode(patXor);
  FrameRect(&cellRect);
  SetPenState(&saved);
}

void LTableView::DrawBackground() {
  Rect frame;
  if (CalcLocalFrameRect(frame)) {
    // EraseRect paints with the port's background, so the colors have to be set first.
    ApplyForeAndBackColors();
    EraseRect(&frame);
  }
}

Boolean LTableView::CalcLocalUpdateRect(Rect& outRect) const {
  Rect frame;
  if (!CalcLocalFrameRect(frame)) {
    return false;
  }
  StQDRegion visible;
  GetPortVisibleRegion(GetMacPort(), visible);
  GetRegionBounds(visible, &outRect);
  // The bounding box of the port's visible region is cut down to the frame. False means that they
  // do not overlap and there is nothing to draw.
  return SectRect(&outRect, &frame, &outRect);
}

void LTableView::DrawSelf() {
  // This comes before the early returns, so a table without cells still gets its background
  // erased.
  DrawBackground();
  Rect update;
  if (!CalcLocalUpdateRect(update)) {
    return;
  }
  STableCell topLeft;
  STableCell bottomRight;
  FetchIntersectingCells(update, topLeft, bottomRight);
  if (topLeft.IsNullCell()) {
    return;
  }
  for (TableIndexT row = topLeft.row; row <= bottomRight.row; ++row) {
    for (TableIndexT col = topLeft.col; col <= bottomRight.col; ++col) {
      const STableCell cell(row, col);
      Rect cellRect;
      // A cell whose rectangle cannot be made is left out, and the loop goes on.
      if (GetLocalCellRect(cell, cellRect)) {
        DrawCell(cell, cellRect);
      }
    }
  }
  // The highlight inverts pixels already on screen, so it must come after the cells and exactly
  // once per erase; a second pass would remove it.
  HiliteSelection(IsActive(), true);
}

void LTableView::DrawCell(const STableCell& /*cell*/, const Rect& /*localRect*/) {}

void LTableView::ClickSelf(const SMouseDownEvent& mouseDown) {
  SPoint32 imagePoint;
  LocalToImagePoint(mouseDown.whereLocal, imagePoint);
  STableCell cell;
  if (GetCellHitBy(imagePoint, cell)) {
    // A drag that ends on another cell returns false, so ClickCell is not called for it.
    if (ClickSelect(cell, mouseDown)) {
      ClickCell(cell, mouseDown);
    }
  } else {
    // A click beside the cells clears the selection.
    UnselectAllCells();
  }
}

Boolean LTableView::ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  if (mTableSelector == nullptr) {
    // Without a selector the click still counts, so ClickCell works in tables that have no
    // selection.
    return true;
  }
  if (mUseDragSelect) {
    return mTableSelector->DragSelect(cell, mouseDown);
  }
  mTableSelector->ClickSelect(cell, mouseDown);
  return true;
}

void LTableView::ClickCell(const STableCell& /*cell*/, const SMouseDownEvent& /*mouseDown*/) {}

void LTableView::ActivateSelf() {
  LView::ActivateSelf();
  // Active and inactive tables mark the selection differently, so both changes of state need a
  // redraw.
  Refresh();
}

void LTableView::DeactivateSelf() {
  LView::DeactivateSelf();
  Refresh();
}
