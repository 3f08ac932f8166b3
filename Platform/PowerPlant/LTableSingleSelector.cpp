/*
 * Holds the selection as one cell, null when nothing is selected. A click replaces it, and the old
 * and new cells are both refreshed before the table hears of the change. Walking the selection
 * uses the inherited cell-by-cell search, while the first selected cell is returned directly.
 */
#include "Platform/PowerPlant/LTableSingleSelector.h"

#include "Platform/PowerPlant/LTableView.h"

LTableSingleSelector::LTableSingleSelector(LTableView* tableView) : LTableSelector(tableView) {}

Boolean LTableSingleSelector::CellIsSelected(const STableCell& cell) const {
  return !mSelectedCell.IsNullCell() && cell == mSelectedCell;
}

STableCell LTableSingleSelector::GetFirstSelectedCell() const { return mSelectedCell; }

void LTableSingleSelector::SelectCell(const STableCell& cell) {
  // An invalid cell leaves the old selection in place, and selecting the same cell again reports
  // nothing. In an empty table SelectAllCells ends here too.
  if (!mTableView->IsValidCell(cell) || cell == mSelectedCell) {
    return;
  }
  if (!mSelectedCell.IsNullCell()) {
    mTableView->RefreshCell(mSelectedCell);
  }
  mSelectedCell = cell;
  mTableView->RefreshCell(cell);
  mTableView->SelectionChanged();
}

void LTableSingleSelector::SelectAllCells() { SelectCell(STableCell(1, 1)); }

void LTableSingleSelector::UnselectCell(const STableCell& cell) {
  if (!mSelectedCell.IsNullCell() && cell == mSelectedCell) {
    UnselectAllCells();
  }
}

void LTableSingleSelector::UnselectAllCells() {
  if (mSelectedCell.IsNullCell()) {
    return;
  }
  // The refresh needs the cell's position, so it comes before the cell is nulled.
  mTableView->RefreshCell(mSelectedCell);
  mSelectedCell.ToNullCell();
  mTableView->SelectionChanged();
}

void LTableSingleSelector::ClickSelect(const STableCell& cell, const SMouseDownEvent& /*mouseDown*/) {
  SelectCell(cell);
}

void LTableSingleSelector::InsertRows(UInt32 howMany, TableIndexT afterRow) {
  if (!mSelectedCell.IsNullCell()) {
    // The selection moves along with its cell, so it has not changed and nothing is reported.
    ShiftForInsert(mSelectedCell.row, howMany, afterRow);
  }
}

void LTableSingleSelector::InsertCols(UInt32 howMany, TableIndexT afterCol) {
  if (!mSelectedCell.IsNullCell()) {
    ShiftForInsert(mSelectedCell.col, howMany, afterCol);
  }
}

void LTableSingleSelector::RemoveRows(UInt32 howMany, TableIndexT fromRow) {
  if (!mSelectedCell.IsNullCell() && !ShiftForRemove(mSelectedCell.row, howMany, fromRow)) {
    // Clear first, so that SelectionChanged sees the table without a selection.
    mSelectedCell.ToNullCell();
    mTableView->SelectionChanged();
  }
}

void LTableSingleSelector::RemoveCols(UInt32 howMany, TableIndexT fromCol) {
  if (!mSelectedCell.IsNullCell() && !ShiftForRemove(mSelectedCell.col, howMany, fromCol)) {
    mSelectedCell.ToNullCell();
    mTableView->SelectionChanged();
  }
}
