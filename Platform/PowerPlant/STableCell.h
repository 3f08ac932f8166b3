// A cell of a table: row and column, each counted from 1; 0 stands for none.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using TableIndexT = UInt32;

struct STableCell {
  TableIndexT row = 0;
  TableIndexT col = 0;

  STableCell() = default;
  STableCell(TableIndexT inRow, TableIndexT inCol) : row(inRow), col(inCol) {}
  void SetCell(TableIndexT inRow, TableIndexT inCol) {
    row = inRow;
    col = inCol;
  }
  bool IsNullCell() const { return row == 0 && col == 0; }
  void ToNullCell() { row = col = 0; }
  friend bool operator==(const STableCell&, const STableCell&) = default;
};
