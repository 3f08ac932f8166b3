#include "Platform/PowerPlant/LTableMultiGeometry.h"

#include <algorithm>

#include "Platform/PowerPlant/LTableView.h"

namespace {

// Within 1 .. count, or an empty range.
void Clip(TableIndexT& from, TableIndexT& to, std::size_t count) {
  from = std::max<TableIndexT>(from, 1);
  to = std::min<TableIndexT>(to, TableIndexT(count));
}

void Insert(std::vector<UInt16>& sizes, UInt32 howMany, TableIndexT after, UInt16 size) {
  const std::size_t at = std::min<std::size_t>(after, sizes.size());
  sizes.insert(sizes.begin() + std::ptrdiff_t(at), howMany, size);
}

void Remove(std::vector<UInt16>& sizes, UInt32 howMany, TableIndexT from) {
  if (from < 1 || from > sizes.size()) {
    return;
  }
  const std::size_t first = from - 1;
  const std::size_t count = std::min<std::size_t>(howMany, sizes.size() - first);
  sizes.erase(sizes.begin() + std::ptrdiff_t(first), sizes.begin() + std::ptrdiff_t(first + count));
}

}  // namespace

LTableMultiGeometry::LTableMultiGeometry(LTableView* tableView, UInt16 colWidth, UInt16 rowHeight)
    : LTableGeometry(tableView), mDefaultColWidth(colWidth), mDefaultRowHeight(rowHeight) {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  tableView->GetTableSize(rows, cols);
  mRowHeights.assign(rows, rowHeight);
  mColWidths.assign(cols, colWidth);
}

UInt16 LTableMultiGeometry::GetRowHeight(TableIndexT row) const {
  return row >= 1 && row <= mRowHeights.size() ? mRowHeights[row - 1] : 0;
}

void LTableMultiGeometry::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) {
  Clip(fromRow, toRow, mRowHeights.size());
  for (TableIndexT row = fromRow; row <= toRow; ++row) {
    mRowHeights[row - 1] = height;
  }
}

UInt16 LTableMultiGeometry::GetColWidth(TableIndexT col) const {
  return col >= 1 && col <= mColWidths.size() ? mColWidths[col - 1] : 0;
}

void LTableMultiGeometry::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) {
  Clip(fromCol, toCol, mColWidths.size());
  for (TableIndexT col = fromCol; col <= toCol; ++col) {
    mColWidths[col - 1] = width;
  }
}

void LTableMultiGeometry::InsertRows(UInt32 howMany, TableIndexT afterRow) {
  Insert(mRowHeights, howMany, afterRow, mDefaultRowHeight);
}

void LTableMultiGeometry::InsertCols(UInt32 howMany, TableIndexT afterCol) {
  Insert(mColWidths, howMany, afterCol, mDefaultColWidth);
}

void LTableMultiGeometry::RemoveRows(UInt32 howMany, TableIndexT fromRow) { Remove(mRowHeights, howMany, fromRow); }

void LTableMultiGeometry::RemoveCols(UInt32 howMany, TableIndexT fromCol) { Remove(mColWidths, howMany, fromCol); }

SInt32 LTableMultiGeometry::GetRowTop(TableIndexT row) const {
  SInt32 top = 0;
  const std::size_t end = std::min<std::size_t>(row > 0 ? row - 1 : 0, mRowHeights.size());
  for (std::size_t r = 0; r < end; ++r) {
    top += mRowHeights[r];
  }
  return top;
}

SInt32 LTableMultiGeometry::GetColLeft(TableIndexT col) const {
  SInt32 left = 0;
  const std::size_t end = std::min<std::size_t>(col > 0 ? col - 1 : 0, mColWidths.size());
  for (std::size_t c = 0; c < end; ++c) {
    left += mColWidths[c];
  }
  return left;
}
