// Cell data kept in cell-index order (row by row): each cell either of one fixed size, or, with a data size
// of 0, of the size it was given.
#pragma once

#include <string>
#include <vector>

#include "Platform/PowerPlant/LTableStorage.h"

class LTableArrayStorage : public LTableStorage {
 public:
  // dataSize 0: cells of any size. Takes the table's current cells, without data.
  LTableArrayStorage(LTableView* tableView, UInt32 dataSize);

  UInt32 GetDataSize() const { return mDataSize; }

  // A fixed size stores the first dataSize bytes (zeros after shorter data).
  void SetCellData(const STableCell& cell, const void* data, UInt32 dataSize) override;
  void GetCellData(const STableCell& cell, void* outData, UInt32& ioDataSize) const override;
  Boolean FindCellData(STableCell& outCell, const void* data, UInt32 dataSize) const override;

  void InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize) override;
  void InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data, UInt32 dataSize) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol) override;

  void GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) const override;

 private:
  std::string MakeItem(const void* data, UInt32 dataSize) const;
  std::size_t IndexOf(const STableCell& cell) const;

  UInt32 mDataSize;
  TableIndexT mRows = 0;
  TableIndexT mCols = 0;
  std::vector<std::string> mItems;  // cell-index order
};
