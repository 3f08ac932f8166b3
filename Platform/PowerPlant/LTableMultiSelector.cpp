/*
 * Keeps a grid of flags that mirrors the table, the range of rows that may hold set flags, and an
 * anchor for Shift clicks and drags. Selecting and unselecting go through SetCellSelected, which
 * flips one flag, widens the range and refreshes the cell, while its callers gather the results
 * and call Changed after their loops. Inserting and removing rows or columns reshapes the grid
 * directly, so these calls must follow the table's own changes, or flags and cells drift apart.
 */
#include "Platform/PowerPlant/LTableMultiSelector.h"

#include <algorithm>

#include "Platform/PowerPlant/LTableView.h"

LTableMultiSelector::LTableMultiSelector(LTableView* tableView) : LTableSelector(tableView) {
  // Taking the current size from the table lets a selector be attached to a table that already has
  // rows.
  TableIndexT rows = 0;
  tableView->GetTableSize(rows, mCols);
  mSelected.assign(rows, std::vector<UInt8>(mCols, 0));
}

void LTableMultiSelector::RecalcSelectedRows() {
  // 1 and 0 form the empty range. With flags in rows 3 and 6, row 3 finds last < first and sets
  // both to 3, then row 6 moves only the last, giving 3 to 6.
  mFirstSelectedRow = 1;
  mLastSelectedRow = 0;
  for (TableIndexT row = 1; row <= mSelected.size(); ++row) {
    const std::vector<UInt8>& flags = mSelected[row - 1];
    if (std::find(flags.begin(), flags.end(), 1) == flags.end()) continue;
    if (mLastSelectedRow < mFirstSelectedRow) mFirstSelectedRow = row;
    mLastSelectedRow = row;
  }
}

Boolean LTableMultiSelector::GetNextSelectedCell(STableCell& ioCell) const {
  STableCell cell = ioCell;
  // The column starts at 0 because the loop advances before it tests. With three columns and a
  // range starting at row 2, a null cell becomes (2,0) and (2,1) is tested first; from (2,3) the
  // step gives column 4, so the walk goes on from (3,0). The cell passed in is itself not tested.
  if (cell.row == 0 || cell.row < mFirstSelectedRow) {
    // Start at the first row that may hold one.
    cell.SetCell(mFirstSelectedRow, 0);
  }
  while (cell.row <= mLastSelectedRow && cell.row <= mSelected.size()) {
    if (++cell.col > mCols) {
      cell.SetCell(cell.row + 1, 0);
      continue;
    }
    if (mSelected[cell.row - 1][cell.col - 1] != 0) {
      ioCell = cell;
      return true;
    }
  }
  ioCell.ToNullCell();
  return false;
}

Boolean LTableMultiSelector::CellIsSelected(const STableCell& cell) const {
  return cell.row >= 1 && cell.row <= mSelected.size() && cell.col >= 1 && cell.col <= mCols &&
         mSelected[cell.row - 1][cell.col - 1] != 0;
}

Boolean LTableMultiSelector::SetCellSelected(const STableCell& cell, Boolean selected) {
  // Cells outside the grid count as unchanged, so callers may pass them without a check of their
  // own.
  if (cell.row < 1 || cell.row > mSelected.size() || cell.col < 1 || cell.col > mCols) {
    return false;
  }
  UInt8& flag = mSelected[cell.row - 1][cell.col - 1];
  if ((flag != 0) == (selected != 0)) {
    return false;
  }
  // The flag is stored as exactly 1, since the row scans look for that value with std::find.
  // Clearing a flag leaves the row range alone, which may therefore be wider than the selection
  // but not narrower.
  flag = selected ? 1 : 0;
  if (selected) {
    if (mLastSelectedRow < mFirstSelectedRow) {
      mFirstSelectedRow = mLastSelectedRow = cell.row;
    } else {
      mFirstSelectedRow = std::min(mFirstSelectedRow, cell.row);
      mLastSelectedRow = std::max(mLastSelectedRow, cell.row);
    }
  }
  mTableView->RefreshCell(cell);
  return true;
}

void LTableMultiSelector::Changed() { mTableView->SelectionChanged(); }

void LTableMultiSelector::SelectCell(const STableCell& cell) {
  if (SetCellSelected(cell, true)) {
    Changed();
  }
}

void LTableMultiSelector::SelectAllCells() {
  bool changed = false;
  for (TableIndexT row = 1; row <= mSelected.size(); ++row) {
    for (TableIndexT col = 1; col <= mCols; ++col) {
      changed = SetCellSelected(STableCell(row, col), true) || changed;
    }
  }
  if (changed) {
    Changed();
  }
}

void LTableMultiSelector::UnselectCell(const STableCell& cell) {
  if (SetCellSelected(cell, false)) {
    Changed();
  }
}

void LTableMultiSelector::UnselectAllCells() {
  bool changed = false;
  // No flag is set outside the row range, so the other rows need no visit.
  const TableIndexT last = std::min<TableIndexT>(mLastSelectedRow, TableIndexT(mSelected.size()));
  for (TableIndexT row = mFirstSelectedRow; row <= last; ++row) {
    for (TableIndexT col = 1; col <= mCols; ++col) {
      changed = SetCellSelected(STableCell(row, col), false) || changed;
    }
  }
  // Without this reset, the next selected cell would widen the old range instead of starting a new
  // one.
  mFirstSelectedRow = 1;
  mLastSelectedRow = 0;
  if (changed) {
    Changed();
  }
}

void LTableMultiSelector::SelectCellBlock(const STableCell& cell1, const STableCell& cell2) {
  const TableIndexT top = std::min(cell1.row, cell2.row);
  const TableIndexT bottom = std::max(cell1.row, cell2.row);
  const TableIndexT left = std::min(cell1.col, cell2.col);
  const TableIndexT right = std::max(cell1.col, cell2.col);
  bool changed = false;
  for (TableIndexT row = top; row <= bottom; ++row) {
    for (TableIndexT col = left; col <= right; ++col) {
      changed = SetCellSelected(STableCell(row, col), true) || changed;
    }
  }
  if (changed) {
    Changed();
  }
}

void LTableMultiSelector::ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  const UInt16 modifiers = mouseDown.macEvent.modifiers;
  if ((modifiers & cmdKey) != 0) {
    if (CellIsSelected(cell)) {
      UnselectCell(cell);
      // With no anchor left, a following Shift click is handled as a plain click.
      mAnchorCell.ToNullCell();
    } else {
      SelectCell(cell);
      mAnchorCell = cell;
    }
  } else if ((modifiers & shiftKey) != 0 && !mAnchorCell.IsNullCell()) {
    // The anchor stays put, so repeated Shift clicks pivot on the same cell. Clearing and
    // selecting each report their changes, so one click can call SelectionChanged twice, first
    // with nothing selected.
    UnselectAllCells();
    SelectCellBlock(mAnchorCell, cell);
  } else {
    UnselectAllCells();
    SelectCell(cell);
    mAnchorCell = cell;
  }
}

Boolean LTableMultiSelector::DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  ClickSelect(cell, mouseDown);
  // A Command click toggles one cell and starts no drag.
  if ((mouseDown.macEvent.modifiers & cmdKey) != 0 || mAnchorCell.IsNullCell()) {
    return true;
  }
  // The block grows and shrinks with the mouse; the cells selected before the drag stay.
  const std::vector<std::vector<UInt8>> before = mSelected;
  // The copy above is taken after ClickSelect, so it already holds the clicked cell or block.
  const STableCell anchor = mAnchorCell;
  STableCell last = cell;
  MouseTrackingResult result = kMouseTrackingMouseDown;
  while (result != kMouseTrackingMouseUp) {
    mTableView->FocusDraw();
    Point where;
    if (TrackMouseLocation(mTableView->GetMacPort(), &where, &result) != noErr) {
      break;
    }
    if (mTableView->AutoScrollImage(where)) {
      mTableView->FocusDraw();
    }
    SPoint32 imagePoint;
    mTableView->LocalToImagePoint(where, imagePoint);
    STableCell hit;
    // Movement within one cell costs no rebuild. Outside the cells, last keeps the latest cell
    // hit.
    if (!mTableView->GetCellHitBy(imagePoint, hit) || hit == last) {
      continue;
    }
    last = hit;
    for (TableIndexT row = 1; row <= mSelected.size(); ++row) {
      for (TableIndexT col = 1; col <= mCols; ++col) {
        // Going back to the copy first is what lets the block shrink: cells it covered a moment
        // ago lose their flags unless they were set before.
        SetCellSelected(STableCell(row, col), before[row - 1][col - 1] != 0);
      }
    }
    SelectCellBlock(anchor, hit);
    // Dragging from row 2 to row 4 and back leaves SelectCellBlock nothing to set, so this call
    // reports the cleared rows.
    Changed();
  }
  return last == cell;
}

void LTableMultiSelector::InsertRows(UInt32 howMany, TableIndexT afterRow) {
  // Position 0 inserts before the first row. The new rows start unselected and the same cells stay
  // selected, so Changed is not called.
  const std::size_t at = std::min<std::size_t>(afterRow, mSelected.size());
  mSelected.insert(mSelected.begin() + std::ptrdiff_t(at), howMany, std::vector<UInt8>(mCols, 0));
  RecalcSelectedRows();
  if (!mAnchorCell.IsNullCell()) {
    ShiftForInsert(mAnchorCell.row, howMany, afterRow);
  }
}

void LTableMultiSelector::InsertCols(UInt32 howMany, TableIndexT afterCol) {
  const std::size_t at = std::min<std::size_t>(afterCol, mCols);
  for (std::vector<UInt8>& row : mSelected) {
    row.insert(row.begin() + std::ptrdiff_t(at), howMany, 0);
  }
  // New columns leave the selected rows where they are, so the row range needs no recalculation.
  mCols += howMany;
  if (!mAnchorCell.IsNullCell()) {
    ShiftForInsert(mAnchorCell.col, howMany, afterCol);
  }
}

void LTableMultiSelector::RemoveRows(UInt32 howMany, TableIndexT fromRow) {
  if (fromRow < 1 || fromRow > mSelected.size()) {
    return;
  }
  const std::size_t first = fromRow - 1;
  // Of five rows, removing ten from row 4 gives first 3 and count 2.
  const std::size_t count = std::min<std::size_t>(howMany, mSelected.size() - first);
  // This has to be looked up before the erase; only the loss of selected cells is reported, not a
  // mere shift.
  const bool hadSelection =
      std::any_of(mSelected.begin() + std::ptrdiff_t(first), mSelected.begin() + std::ptrdiff_t(first + count),
                  [](const auto& row) { return std::find(row.begin(), row.end(), 1) != row.end(); });
  mSelected.erase(mSelected.begin() + std::ptrdiff_t(first), mSelected.begin() + std::ptrdiff_t(first + count));
  RecalcSelectedRows();
  if (!mAnchorCell.IsNullCell() && !ShiftForRemove(mAnchorCell.row, UInt32(count), fromRow)) {
    mAnchorCell.ToNullCell();
  }
  if (hadSelection) {
    Changed();
  }
}

void LTableMultiSelector::RemoveCols(UInt32 howMany, TableIndexT fromCol) {
  if (fromCol < 1 || fromCol > mCols) {
    return;
  }
  const std::size_t first = fromCol - 1;
  const std::size_t count = std::min<std::size_t>(howMany, mCols - first);
  bool hadSelection = false;
  for (std::vector<UInt8>& row : mSelected) {
    hadSelection = hadSelection ||
                   std::find(row.begin() + std::ptrdiff_t(first), row.begin() + std::ptrdiff_t(first + count), 1) !=
                       row.begin() + std::ptrdiff_t(first + count);
    row.erase(row.begin() + std::ptrdiff_t(first), row.begin() + std::ptrdiff_t(first + count));
  }
  mCols -= TableIndexT(count);
  RecalcSelectedRows();
  if (!mAnchorCell.IsNullCell() && !ShiftForRemove(mAnchorCell.col, UInt32(count), fromCol)) {
    mAnchorCell.ToNullCell();
  }
  if (hadSelection) {
    Changed();
  }
}
