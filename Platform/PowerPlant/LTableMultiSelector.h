// Any set of selected cells. A plain click selects the cell alone and makes it the anchor; a Command click
// adds or removes the cell; a Shift click selects the block from the anchor to the cell. Dragging extends
// the block as the mouse moves over the cells. Walks over the selection look only at the rows between the
// first and the last row that may hold a selected cell, so that a small selection in a long table is cheap.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LTableSelector.h"

class LTableMultiSelector : public LTableSelector {
 public:
  explicit LTableMultiSelector(LTableView* tableView);

  Boolean CellIsSelected(const STableCell& cell) const override;
  Boolean GetNextSelectedCell(STableCell& ioCell) const override;

  void SelectCell(const STableCell& cell) override;
  void SelectAllCells() override;
  void UnselectCell(const STableCell& cell) override;
  void UnselectAllCells() override;
  // Selects the block between two cells (the others stay as they are).
  virtual void SelectCellBlock(const STableCell& cell1, const STableCell& cell2);

  void ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) override;
  Boolean DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) override;

  void InsertRows(UInt32 howMany, TableIndexT afterRow) override;
  void InsertCols(UInt32 howMany, TableIndexT afterCol) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol) override;

  const STableCell& GetAnchorCell() const { return mAnchorCell; }
  void SetAnchorCell(const STableCell& cell) { mAnchorCell = cell; }

 protected:
  // Changes one cell's state (true: it changed), refreshing it; the callers tell the table once.
  Boolean SetCellSelected(const STableCell& cell, Boolean selected);
  void Changed();
  // Finds the rows that hold selected cells again (after rows came or went).
  void RecalcSelectedRows();

  // Per row a flag per column, as many as the table has.
  std::vector<std::vector<UInt8>> mSelected;
  // Every selected cell lies in these rows (1-based; none when first > last); the range may be wider.
  TableIndexT mFirstSelectedRow = 1;
  TableIndexT mLastSelectedRow = 0;
  TableIndexT mCols = 0;
  STableCell mAnchorCell;
};
