/*
 * Supplies selectors with a default walk that tests table cells one after another through
 * CellIsSelected, and with the index arithmetic for inserted and removed lines.
 */
#include "Platform/PowerPlant/LTableSelector.h"

#include "Platform/PowerPlant/LTableView.h"

STableCell LTableSelector::GetFirstSelectedCell() const {
  STableCell cell;
  return GetNextSelectedCell(cell) ? cell : STableCell();
}

Boolean LTableSelector::GetNextSelectedCell(STableCell& ioCell) const {
  while (mTableView->GetNextCell(ioCell)) {
    if (CellIsSelected(ioCell)) {
      return true;
    }
  }
  ioCell.ToNullCell();
  return false;
}

Boolean LTableSelector::DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  ClickSelect(cell, mouseDown);
  return true;
}

void LTableSelector::ShiftForInsert(TableIndexT& index, UInt32 howMany, TableIndexT after) {
  if (index > after) {
    index += howMany;
  }
}

bool LTableSelector::ShiftForRemove(TableIndexT& index, UInt32 howMany, TableIndexT from) {
  if (index < from) {
    return true;
  }
  // Removing two lines from 3 leaves index 2 alone, reports 3 and 4 as gone and turns 5 into 3.
  if (index - from < howMany) {
    return false;
  }
  index -= howMany;
  return true;
}
