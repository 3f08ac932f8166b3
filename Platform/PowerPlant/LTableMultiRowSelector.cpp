/*
 * Widens a request for one cell to columns 1 through mCols of its row, and a block request
 * likewise, then leaves flags and notification to the multi selector, whose click and drag
 * handling reaches these overrides through virtual calls.
 */
#include "Platform/PowerPlant/LTableMultiRowSelector.h"

#include <algorithm>

LTableMultiRowSelector::LTableMultiRowSelector(LTableView* tableView) : LTableMultiSelector(tableView) {}

void LTableMultiRowSelector::SelectCell(const STableCell& cell) {
  bool changed = false;
  for (TableIndexT col = 1; col <= mCols; ++col) {
    // The call stands left of ||, because with changed first the loop would stop marking cells
    // after the first change.
    changed = SetCellSelected(STableCell(cell.row, col), true) || changed;
  }
  if (changed) {
    Changed();
  }
}

void LTableMultiRowSelector::UnselectCell(const STableCell& cell) {
  bool changed = false;
  for (TableIndexT col = 1; col <= mCols; ++col) {
    changed = SetCellSelected(STableCell(cell.row, col), false) || changed;
  }
  if (changed) {
    Changed();
  }
}

void LTableMultiRowSelector::SelectCellBlock(const STableCell& cell1, const STableCell& cell2) {
  LTableMultiSelector::SelectCellBlock(STableCell(std::min(cell1.row, cell2.row), 1),
                                       STableCell(std::max(cell1.row, cell2.row), mCols));
}

Boolean LTableMultiRowSelector::RowIsSelected(TableIndexT row) const { return CellIsSelected(STableCell(row, 1)); }
