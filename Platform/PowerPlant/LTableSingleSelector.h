// At most one selected cell: a click selects the cell clicked.
#pragma once

#include "Platform/PowerPlant/LTableSelector.h"

class LTableSingleSelector : public LTableSelector {
 public:
  explicit LTableSingleSelector(LTableView* tableView);

  Boolean CellIsSelected(const STableCell& cell) const override;
  STableCell GetFirstSelectedCell() const override;

  void SelectCell(const STableCell& cell) override;
  // Selects the first cell (a table of one selection has no "all").
  void SelectAllCells() override;
  void UnselectCell(const STableCell& cell) override;
  void UnselectAllCells() override;

  void ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) override;

  void InsertRows(UInt32 howMany, TableIndexT afterRow) override;
  void InsertCols(UInt32 howMany, TableIndexT afterCol) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol) override;

 protected:
  STableCell mSelectedCell;
};
