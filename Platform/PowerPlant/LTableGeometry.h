// The sizes of a table's rows and columns and where its cells lie in the table's image.
#pragma once

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/STableCell.h"

class LTableView;

class LTableGeometry {
 public:
  explicit LTableGeometry(LTableView* tableView) : mTableView(tableView) {}
  virtual ~LTableGeometry() = default;
  LTableGeometry(const LTableGeometry&) = delete;
  LTableGeometry& operator=(const LTableGeometry&) = delete;

  LTableView* GetTableView() const { return mTableView; }

  // The cell's bounds in image coordinates (right and bottom exclusive); zero for an invalid cell.
  virtual void GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                  SInt32& outBottom) const;
  // The cell holding the image point; false (and the nearest cell's row or column as 0) when none does.
  virtual Boolean GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const;
  // The width and height of all cells together.
  virtual void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const;

  virtual UInt16 GetRowHeight(TableIndexT row) const = 0;
  virtual void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) = 0;
  virtual UInt16 GetColWidth(TableIndexT col) const = 0;
  virtual void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) = 0;

  // Rows or columns were inserted or removed in the table (the table's counts are already the new ones).
  virtual void InsertRows(UInt32 /*howMany*/, TableIndexT /*afterRow*/) {}
  virtual void InsertCols(UInt32 /*howMany*/, TableIndexT /*afterCol*/) {}
  virtual void RemoveRows(UInt32 /*howMany*/, TableIndexT /*fromRow*/) {}
  virtual void RemoveCols(UInt32 /*howMany*/, TableIndexT /*fromCol*/) {}

 protected:
  // Image coordinate of a row's top / a column's left (row or column count + 1 gives the end).
  virtual SInt32 GetRowTop(TableIndexT row) const;
  virtual SInt32 GetColLeft(TableIndexT col) const;

  LTableView* mTableView;
};
