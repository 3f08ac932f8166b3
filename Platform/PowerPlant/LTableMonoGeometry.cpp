/*
 * Computes cell bounds, hits and table dimensions by plain multiplication and division, since all
 * rows share one height and all columns one width. The table's counts are read again on each hit
 * test or dimension request, so inserted and removed lines need no handling here.
 */
#include "Platform/PowerPlant/LTableMonoGeometry.h"

#include "Platform/PowerPlant/LTableView.h"

LTableMonoGeometry::LTableMonoGeometry(LTableView* tableView, UInt16 colWidth, UInt16 rowHeight)
    : LTableGeometry(tableView), mColWidth(colWidth), mRowHeight(rowHeight) {}

// Gives the same results as the base method without summing the sizes before the cell.
void LTableMonoGeometry::GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                            SInt32& outBottom) const {
  if (!mTableView->IsValidCell(cell)) {
    outLeft = outTop = outRight = outBottom = 0;
    return;
  }
  outLeft = SInt32(cell.col - 1) * mColWidth;
  outTop = SInt32(cell.row - 1) * mRowHeight;
  outRight = outLeft + mColWidth;
  outBottom = outTop + mRowHeight;
}

Boolean LTableMonoGeometry::GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  mTableView->GetTableSize(rows, cols);
  outCell.ToNullCell();
  // Negative points must be kept out because division rounds toward zero: -5 / 20 is 0 and would
  // hit row 1. The height test prevents division by zero.
  if (imagePoint.v >= 0 && mRowHeight > 0) {
    // With a height of 20, a point at 45 gives 45 / 20 + 1 = row 3; past the last row the result
    // becomes 0.
    const auto row = TableIndexT(imagePoint.v / mRowHeight) + 1;
    outCell.row = row <= rows ? row : 0;
  }
  if (imagePoint.h >= 0 && mColWidth > 0) {
    const auto col = TableIndexT(imagePoint.h / mColWidth) + 1;
    outCell.col = col <= cols ? col : 0;
  }
  return outCell.row != 0 && outCell.col != 0;
}

void LTableMonoGeometry::GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  mTableView->GetTableSize(rows, cols);
  outWidth = cols * mColWidth;
  outHeight = rows * mRowHeight;
}

UInt16 LTableMonoGeometry::GetRowHeight(TableIndexT /*row*/) const { return mRowHeight; }

void LTableMonoGeometry::SetRowHeight(UInt16 height, TableIndexT /*fromRow*/, TableIndexT /*toRow*/) {
  mRowHeight = height;
}

UInt16 LTableMonoGeometry::GetColWidth(TableIndexT /*col*/) const { return mColWidth; }

void LTableMonoGeometry::SetColWidth(UInt16 width, TableIndexT /*fromCol*/, TableIndexT /*toCol*/) {
  mColWidth = width;
}

// Row count + 1 gives the bottom edge of the table.
SInt32 LTableMonoGeometry::GetRowTop(TableIndexT row) const { return SInt32(row - 1) * mRowHeight; }

SInt32 LTableMonoGeometry::GetColLeft(TableIndexT col) const { return SInt32(col - 1) * mColWidth; }
