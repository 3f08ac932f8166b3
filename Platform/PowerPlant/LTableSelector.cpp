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
