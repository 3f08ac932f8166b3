// The patch table's selection of whole rows: a click selects a row alone and anchors there, a Command click
// adds or takes away one row, a Shift click selects from the anchor, and a drag selects the rows between the
// anchor and the pointer as it moves.
#pragma once

#include "Platform/PowerPlant/LTableMultiRowSelector.h"

class CParamTableSelector : public LTableMultiRowSelector {
 public:
  explicit CParamTableSelector(LTableView* tableView);

  // The selection a click makes; true when it left the selection unchanged and is no click on the cell (a
  // Command double click on a selected row).
  virtual Boolean ClickSelectEx(const STableCell& cell, const SMouseDownEvent& mouseDown);
  // The click, then (without Command) the rows passed over while the button stays down. True when the click
  // counts as a click on the cell: released without leaving its row, or back on it.
  Boolean DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) override;

 private:
  // Keeps the rows between the anchor row and the new row selected, within the rows the drag touched.
  void FollowDrag(TableIndexT anchorRow, TableIndexT lastRow, TableIndexT newRow);
};
