// The data of a table's cells. The table tells its storage when rows or columns are inserted or removed.
#pragma once

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/STableCell.h"

class LTableView;

class LTableStorage {
 public:
  explicit LTableStorage(LTableView* tableView) : mTableView(tableView) {}
  virtual ~LTableStorage() = default;
  LTableStorage(const LTableStorage&) = delete;
  LTableStorage& operator=(const LTableStorage&) = delete;

  virtual void SetCellData(const STableCell& cell, const void* data, UInt32 dataSize) = 0;
  // Copies at most ioDataSize bytes into outData (may be null: only the size); ioDataSize receives the
  // bytes copied (the cell's size with a null outData), 0 for a cell without data.
  virtual void GetCellData(const STableCell& cell, void* outData, UInt32& ioDataSize) const = 0;
  // The first cell (row by row) whose data equals the bytes; false when none.
  virtual Boolean FindCellData(STableCell& outCell, const void* data, UInt32 dataSize) const = 0;

  // New cells get the data (or none when data is null).
  virtual void InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize) = 0;
  virtual void InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data, UInt32 dataSize) = 0;
  virtual void RemoveRows(UInt32 howMany, TableIndexT fromRow) = 0;
  virtual void RemoveCols(UInt32 howMany, TableIndexT fromCol) = 0;

  virtual void GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) const = 0;

 protected:
  LTableView* mTableView;
};
