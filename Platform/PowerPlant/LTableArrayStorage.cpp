/*
 * Keeps the data of a table's cells in one vector, row after row, with its own row and column
 * counts. The vector holds mRows * mCols items, and the insert and remove methods change the items
 * first and the counts after, since positions are worked out from the old column count. Data to be
 * stored or searched for passes through MakeItem, so both have the same form and can be compared
 * as whole strings.
 */
#include "Platform/PowerPlant/LTableArrayStorage.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/LTableView.h"

LTableArrayStorage::LTableArrayStorage(LTableView* tableView, UInt32 dataSize)
    : LTableStorage(tableView), mDataSize(dataSize) {
  tableView->GetTableSize(mRows, mCols);
  // MakeItem reads mDataSize, which the initializer list has already set.
  mItems.assign(std::size_t(mRows) * mCols, MakeItem(nullptr, 0));
}

// With a fixed size of 4, 2 bytes of data become those 2 bytes and two zeros, and 6 bytes lose the
// last 2. Null data gives all zeros, or an empty item when sizes vary.
std::string LTableArrayStorage::MakeItem(const void* data, UInt32 dataSize) const {
  if (mDataSize == 0) {
    return data != nullptr ? std::string(static_cast<const char*>(data), dataSize) : std::string();
  }
  std::string item(mDataSize, '\0');
  if (data != nullptr) {
    std::memcpy(item.data(), data, std::min(dataSize, mDataSize));
  }
  return item;
}

// Does no range check, so callers check the cell first. With 3 columns, row 2, column 3 is index 1
// * 3 + 2 = 5.
std::size_t LTableArrayStorage::IndexOf(const STableCell& cell) const {
  return std::size_t(cell.row - 1) * mCols + (cell.col - 1);
}

// A cell outside the table is ignored; null data resets the cell to its state without data.
void LTableArrayStorage::SetCellData(const STableCell& cell, const void* data, UInt32 dataSize) {
  if (cell.row >= 1 && cell.row <= mRows && cell.col >= 1 && cell.col <= mCols) {
    mItems[IndexOf(cell)] = MakeItem(data, dataSize);
  }
}

// ioDataSize is the buffer's capacity on entry and the number of bytes copied on return. A null
// buffer asks for the item's full size, so a caller can allocate before a second call.
void LTableArrayStorage::GetCellData(const STableCell& cell, void* outData, UInt32& ioDataSize) const {
  if (cell.row < 1 || cell.row > mRows || cell.col < 1 || cell.col > mCols) {
    ioDataSize = 0;
    return;
  }
  const std::string& item = mItems[IndexOf(cell)];
  if (outData == nullptr) {
    ioDataSize = UInt32(item.size());
    return;
  }
  ioDataSize = std::min(ioDataSize, UInt32(item.size()));
  std::memcpy(outData, item.data(), ioDataSize);
}

// Searches row by row and leaves outCell alone when nothing matches. With a fixed size, shorter
// data also matches items that are zero from there on.
Boolean LTableArrayStorage::FindCellData(STableCell& outCell, const void* data, UInt32 dataSize) const {
  const std::string wanted = MakeItem(data, dataSize);
  for (std::size_t index = 0; index < mItems.size(); ++index) {
    if (mItems[index] == wanted) {
      // The inverse of IndexOf: with 3 columns, index 5 gives row 5 / 3 + 1 = 2 and column 5 % 3 +
      // 1 = 3.
      outCell.SetCell(TableIndexT(index / mCols + 1), TableIndexT(index % mCols + 1));
      return true;
    }
  }
  return false;
}

void LTableArrayStorage::InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize) {
  // 0 inserts before the first row; anything past the last row appends. Whole rows are contiguous,
  // so one insertion is enough.
  afterRow = std::min(afterRow, mRows);
  mItems.insert(mItems.begin() + std::ptrdiff_t(std::size_t(afterRow) * mCols), std::size_t(howMany) * mCols,
                MakeItem(data, dataSize));
  mRows += howMany;
}

void LTableArrayStorage::InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data, UInt32 dataSize) {
  afterCol = std::min(afterCol, mCols);
  const std::string item = MakeItem(data, dataSize);
  // From the last row up, so that the positions of the rows above stay valid.
  for (TableIndexT row = mRows; row >= 1; --row) {
    // Uses the old column count: in 2 rows of 3, a column after column 1 goes in at index 4, then
    // at index 1.
    const std::size_t at = std::size_t(row - 1) * mCols + afterCol;
    mItems.insert(mItems.begin() + std::ptrdiff_t(at), howMany, item);
  }
  mCols += howMany;
}

void LTableArrayStorage::RemoveRows(UInt32 howMany, TableIndexT fromRow) {
  if (fromRow < 1 || fromRow > mRows) {
    return;
  }
  // Removing 9 rows from row 4 of 5 removes 2.
  const TableIndexT count = std::min<TableIndexT>(howMany, mRows - fromRow + 1);
  const auto first = mItems.begin() + std::ptrdiff_t(std::size_t(fromRow - 1) * mCols);
  mItems.erase(first, first + std::ptrdiff_t(std::size_t(count) * mCols));
  mRows -= count;
}

void LTableArrayStorage::RemoveCols(UInt32 howMany, TableIndexT fromCol) {
  if (fromCol < 1 || fromCol > mCols) {
    return;
  }
  const TableIndexT count = std::min<TableIndexT>(howMany, mCols - fromCol + 1);
  // Works upward for the same reason as InsertCols: erasing in a lower row does not shift the rows
  // above.
  for (TableIndexT row = mRows; row >= 1; --row) {
    const auto first = mItems.begin() + std::ptrdiff_t(std::size_t(row - 1) * mCols + (fromCol - 1));
    mItems.erase(first, first + count);
  }
  mCols -= count;
}

void LTableArrayStorage::GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) const {
  outRows = mRows;
  outCols = mCols;
}
