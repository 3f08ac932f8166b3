// A height of its own for each row and a width of its own for each column; inserted rows and columns start
// with the default sizes.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LTableGeometry.h"

class LTableMultiGeometry : public LTableGeometry {
 public:
  // Takes the table's current rows and columns with the default sizes.
  LTableMultiGeometry(LTableView* tableView, UInt16 colWidth, UInt16 rowHeight);

  UInt16 GetRowHeight(TableIndexT row) const override;
  void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) override;
  UInt16 GetColWidth(TableIndexT col) const override;
  void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) override;

  UInt16 GetDefaultRowHeight() const { return mDefaultRowHeight; }
  UInt16 GetDefaultColWidth() const { return mDefaultColWidth; }
  void SetDefaultRowHeight(UInt16 height) { mDefaultRowHeight = height; }
  void SetDefaultColWidth(UInt16 width) { mDefaultColWidth = width; }

  void InsertRows(UInt32 howMany, TableIndexT afterRow) override;
  void InsertCols(UInt32 howMany, TableIndexT afterCol) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol) override;

 protected:
  SInt32 GetRowTop(TableIndexT row) const override;
  SInt32 GetColLeft(TableIndexT col) const override;

  std::vector<UInt16> mRowHeights;
  std::vector<UInt16> mColWidths;
  UInt16 mDefaultColWidth;
  UInt16 mDefaultRowHeight;
};
