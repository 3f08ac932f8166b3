// A multiple selection of whole rows: selecting or unselecting any cell does so for every cell of its row,
// and blocks span whole rows.
#pragma once

#include "Platform/PowerPlant/LTableMultiSelector.h"

class LTableMultiRowSelector : public LTableMultiSelector {
 public:
  explicit LTableMultiRowSelector(LTableView* tableView);

  void SelectCell(const STableCell& cell) override;
  void UnselectCell(const STableCell& cell) override;
  void SelectCellBlock(const STableCell& cell1, const STableCell& cell2) override;
  // Whether the cell's row is selected (every cell of a row shares its state).
  Boolean RowIsSelected(TableIndexT row) const;
};
