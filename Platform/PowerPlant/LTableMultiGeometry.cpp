/*
 * Keeps the sizes of rows and columns in two CAxis objects and answers position and hit queries
 * from them. Each axis updates its total with every change but only marks its running sums as
 * stale; the next Start or LineAt rebuilds them, so a series of changes costs one rebuild. The
 * axes take their counts from the table once, at construction, so afterwards they match it only if
 * each insertion or removal is passed on to them. The base class's cell bounds reach the sums
 * through GetRowTop and GetColLeft.
 */
#include "Platform/PowerPlant/LTableMultiGeometry.h"

#include <algorithm>

#include "Platform/PowerPlant/LTableView.h"

namespace {

TableIndexT RowCount(const LTableView* table) {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  table->GetTableSize(rows, cols);
  return rows;
}

TableIndexT ColCount(const LTableView* table) {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  table->GetTableSize(rows, cols);
  return cols;
}

}  // namespace

// ---- One axis -------------------------------------------------------------------------------------------

UInt16 LTableMultiGeometry::CAxis::Size(TableIndexT line) const {
  // A line outside the axis has size 0 rather than being an error.
  return line >= 1 && line <= mSizes.size() ? mSizes[line - 1] : 0;
}

void LTableMultiGeometry::CAxis::SetSizes(UInt16 size, TableIndexT from, TableIndexT to) {
  // The range is cut to existing lines; one that ends up empty changes nothing and leaves the sums
  // valid.
  from = std::max<TableIndexT>(from, 1);
  to = std::min<TableIndexT>(to, TableIndexT(mSizes.size()));
  for (TableIndexT line = from; line <= to; ++line) {
    // Adds the signed difference, so going from 30 to 20 takes 10 off the total.
    mTotal += SInt32(size) - mSizes[line - 1];
    mSizes[line - 1] = size;
  }
  if (from <= to) mEdgesValid = false;
}

void LTableMultiGeometry::CAxis::Insert(UInt32 howMany, TableIndexT after, UInt16 size) {
  // 0 inserts before the first line, and a position past the end appends.
  const std::size_t at = std::min<std::size_t>(after, mSizes.size());
  mSizes.insert(mSizes.begin() + std::ptrdiff_t(at), howMany, size);
  mTotal += SInt32(howMany) * size;
  if (howMany > 0) mEdgesValid = false;
}

void LTableMultiGeometry::CAxis::Remove(UInt32 howMany, TableIndexT from) {
  if (from < 1 || from > mSizes.size()) return;
  const std::size_t first = from - 1;
  const std::size_t count = std::min<std::size_t>(howMany, mSizes.size() - first);
  // The sizes must leave the total before they are erased.
  for (std::size_t i = first; i < first + count; ++i) mTotal -= mSizes[i];
  mSizes.erase(mSizes.begin() + std::ptrdiff_t(first), mSizes.begin() + std::ptrdiff_t(first + count));
  if (count > 0) mEdgesValid = false;
}

// Callable from const lookups because the sums are a mutable cache. Sizes 10, 0, 20 give edges 0,
// 10, 10, 30: one more than there are lines, the last being the end.
void LTableMultiGeometry::CAxis::BuildEdges() const {
  if (mEdgesValid) return;
  mEdges.resize(mSizes.size() + 1);
  SInt32 edge = 0;
  for (std::size_t i = 0; i < mSizes.size(); ++i) {
    mEdges[i] = edge;
    edge += mSizes[i];
  }
  mEdges[mSizes.size()] = edge;
  mEdgesValid = true;
}

SInt32 LTableMultiGeometry::CAxis::Start(TableIndexT line) const {
  if (line == 0) return 0;
  BuildEdges();
  return mEdges[std::min<std::size_t>(line - 1, mSizes.size())];
}

TableIndexT LTableMultiGeometry::CAxis::LineAt(SInt32 coordinate) const {
  // Being below the total guarantees that a later edge exists, so the search below cannot run off
  // the end.
  if (coordinate < 0 || coordinate >= mTotal) return 0;
  BuildEdges();
  // The last edge at or before the coordinate starts its line; empty lines before it are passed over.
  const auto next = std::upper_bound(mEdges.begin(), mEdges.end(), coordinate);
  return TableIndexT(next - mEdges.begin());
}

// ---- The geometry ---------------------------------------------------------------------------------------

LTableMultiGeometry::LTableMultiGeometry(LTableView* tableView, UInt16 colWidth, UInt16 rowHeight)
    : LTableGeometry(tableView),
      mRows(RowCount(tableView), rowHeight),
      mCols(ColCount(tableView), colWidth),
      mDefaultColWidth(colWidth),
      mDefaultRowHeight(rowHeight) {}

UInt16 LTableMultiGeometry::GetRowHeight(TableIndexT row) const { return mRows.Size(row); }

void LTableMultiGeometry::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) {
  mRows.SetSizes(height, fromRow, toRow);
}

UInt16 LTableMultiGeometry::GetColWidth(TableIndexT col) const { return mCols.Size(col); }

void LTableMultiGeometry::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) {
  mCols.SetSizes(width, fromCol, toCol);
}

// Both parts are set even on a miss, with 0 for the axis that was missed.
Boolean LTableMultiGeometry::GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const {
  outCell.row = mRows.LineAt(imagePoint.v);
  outCell.col = mCols.LineAt(imagePoint.h);
  return outCell.row != 0 && outCell.col != 0;
}

void LTableMultiGeometry::GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const {
  // The totals are always current, so this forces no rebuild.
  outWidth = UInt32(mCols.Total());
  outHeight = UInt32(mRows.Total());
}

void LTableMultiGeometry::InsertRows(UInt32 howMany, TableIndexT afterRow) {
  // Uses the default height at the time of insertion; changing the default later leaves existing
  // rows as they are.
  mRows.Insert(howMany, afterRow, mDefaultRowHeight);
}

void LTableMultiGeometry::InsertCols(UInt32 howMany, TableIndexT afterCol) {
  mCols.Insert(howMany, afterCol, mDefaultColWidth);
}

void LTableMultiGeometry::RemoveRows(UInt32 howMany, TableIndexT fromRow) { mRows.Remove(howMany, fromRow); }

void LTableMultiGeometry::RemoveCols(UInt32 howMany, TableIndexT fromCol) { mCols.Remove(howMany, fromCol); }

// Row count + 1 gives the bottom edge, and row 0 gives 0.
SInt32 LTableMultiGeometry::GetRowTop(TableIndexT row) const { return mRows.Start(row); }

SInt32 LTableMultiGeometry::GetColLeft(TableIndexT col) const { return mCols.Start(col); }
