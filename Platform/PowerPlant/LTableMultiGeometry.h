// A height of its own for each row and a width of its own for each column; inserted rows and columns start
// with the default sizes. Positions and hit tests use running sums of the sizes, rebuilt once after a change,
// so that a table of many rows costs no more per lookup than a short one.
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

  Boolean GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const override;
  void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const override;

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

  // The sizes of one axis with their running sums: edge i is where line i + 1 starts.
  class CAxis {
   public:
    CAxis(std::size_t count, UInt16 size) : mSizes(count, size), mTotal(SInt32(count) * size) {}
    std::size_t Count() const { return mSizes.size(); }
    UInt16 Size(TableIndexT line) const;
    void SetSizes(UInt16 size, TableIndexT from, TableIndexT to);
    void Insert(UInt32 howMany, TableIndexT after, UInt16 size);
    void Remove(UInt32 howMany, TableIndexT from);
    // Where a line starts (1-based; line count + 1 gives the end); 0 for line 0.
    SInt32 Start(TableIndexT line) const;
    SInt32 Total() const { return mTotal; }
    // The line holding the coordinate; 0 when none does.
    TableIndexT LineAt(SInt32 coordinate) const;

   private:
    void BuildEdges() const;

    std::vector<UInt16> mSizes;
    SInt32 mTotal = 0;
    mutable std::vector<SInt32> mEdges;
    mutable bool mEdgesValid = false;
  };

  CAxis mRows;
  CAxis mCols;
  UInt16 mDefaultColWidth;
  UInt16 mDefaultRowHeight;
};
