// Which cells of a table are selected, and how clicks change that. The table tells its selector when rows
// or columns are inserted or removed, so that the selection stays on the same cells.
#pragma once

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/STableCell.h"

class LTableView;

class LTableSelector {
 public:
  explicit LTableSelector(LTableView* tableView) : mTableView(tableView) {}
  virtual ~LTableSelector() = default;
  LTableSelector(const LTableSelector&) = delete;
  LTableSelector& operator=(const LTableSelector&) = delete;

  LTableView* GetTableView() const { return mTableView; }

  virtual Boolean CellIsSelected(const STableCell& cell) const = 0;
  // The first selected cell, row by row; the null cell when none.
  virtual STableCell GetFirstSelectedCell() const;
  virtual TableIndexT GetFirstSelectedRow() const { return GetFirstSelectedCell().row; }
  // The next selected cell after ioCell, row by row; false when none (ioCell then the null cell).
  virtual Boolean GetNextSelectedCell(STableCell& ioCell) const;

  // Each change refreshes the cells whose state changed and tells the table (SelectionChanged).
  virtual void SelectCell(const STableCell& cell) = 0;
  virtual void SelectAllCells() = 0;
  virtual void UnselectCell(const STableCell& cell) = 0;
  virtual void UnselectAllCells() = 0;

  // A click on the cell (the modifiers of the event decide).
  virtual void ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) = 0;
  // A click that may drag over cells while the button is down; true when the click should count as a click
  // on the cell (the table then calls ClickCell). Here: ClickSelect, true.
  virtual Boolean DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown);

  virtual void InsertRows(UInt32 howMany, TableIndexT afterRow) = 0;
  virtual void InsertCols(UInt32 howMany, TableIndexT afterCol) = 0;
  virtual void RemoveRows(UInt32 howMany, TableIndexT fromRow) = 0;
  virtual void RemoveCols(UInt32 howMany, TableIndexT fromCol) = 0;

 protected:
  // Where a row or column index goes when lines are inserted after `after`.
  static void ShiftForInsert(TableIndexT& index, UInt32 howMany, TableIndexT after);
  // Where it goes when lines from `from` on are removed; false when it was one of them.
  static bool ShiftForRemove(TableIndexT& index, UInt32 howMany, TableIndexT from);

  LTableView* mTableView;
};
