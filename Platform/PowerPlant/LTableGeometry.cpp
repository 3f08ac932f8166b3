/*
 * Works out cell positions from nothing but the row heights and column widths that a derived class
 * supplies. Starts are sums of the sizes before a line, so each lookup walks the rows or columns;
 * a derived class can override these methods with something quicker. The table itself supplies the
 * counts and decides which cells are valid.
 */
#include "Platform/PowerPlant/LTableGeometry.h"

#include "Platform/PowerPlant/LTableView.h"

void LTableGeometry::GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                        SInt32& outBottom) const {
  if (!mTableView->IsValidCell(cell)) {
    outLeft = outTop = outRight = outBottom = 0;
    return;
  }
  outLeft = GetColLeft(cell.col);
  outTop = GetRowTop(cell.row);
  outRight = outLeft + GetColWidth(cell.col);
  outBottom = outTop + GetRowHeight(cell.row);
}

Boolean LTableGeometry::GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  mTableView->GetTableSize(rows, cols);
  outCell.ToNullCell();
  if (imagePoint.v >= 0) {
    SInt32 top = 0;
    // Rows of no height are never hit: with heights 10, 0 and 20, a point at 10 passes rows 1 and
    // 2 and lands in row 3.
    for (TableIndexT row = 1; row <= rows; ++row) {
      top += GetRowHeight(row);
      if (imagePoint.v < top) {
        outCell.row = row;
        break;
      }
    }
  }
  if (imagePoint.h >= 0) {
    SInt32 left = 0;
    for (TableIndexT col = 1; col <= cols; ++col) {
      left += GetColWidth(col);
      if (imagePoint.h < left) {
        outCell.col = col;
        break;
      }
    }
  }
  // Row and column are found separately, so on a miss one of them may still be set.
  return outCell.row != 0 && outCell.col != 0;
}

void LTableGeometry::GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  mTableView->GetTableSize(rows, cols);
  // The start of the line after the last equals the sum of all sizes, and 0 for an empty table.
  outWidth = UInt32(GetColLeft(cols + 1));
  outHeight = UInt32(GetRowTop(rows + 1));
}

SInt32 LTableGeometry::GetRowTop(TableIndexT row) const {
  SInt32 top = 0;
  for (TableIndexT r = 1; r < row; ++r) {
    top += GetRowHeight(r);
  }
  return top;
}

SInt32 LTableGeometry::GetColLeft(TableIndexT col) const {
  SInt32 left = 0;
  for (TableIndexT c = 1; c < col; ++c) {
    left += GetColWidth(c);
  }
  return left;
}
