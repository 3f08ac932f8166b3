// One height for every row and one width for every column.
#pragma once

#include "Platform/PowerPlant/LTableGeometry.h"

// Holds nothing per row or column, so the base class's empty insert and remove hooks serve as they
// are.
class LTableMonoGeometry : public LTableGeometry {
 public:
  // The column width comes before the row height.
  LTableMonoGeometry(LTableView* tableView, UInt16 colWidth, UInt16 rowHeight);

  void GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                          SInt32& outBottom) const override;
  Boolean GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const override;
  void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const override;

  UInt16 GetRowHeight(TableIndexT row) const override;
  // Any row's height becomes every row's.
  void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) override;
  UInt16 GetColWidth(TableIndexT col) const override;
  // The range is ignored, as for rows.
  void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) override;

 protected:
  SInt32 GetRowTop(TableIndexT row) const override;
  SInt32 GetColLeft(TableIndexT col) const override;

  // A width of 0 is allowed: the hit test then finds no column, and likewise no row for a height
  // of 0.
  UInt16 mColWidth;
  UInt16 mRowHeight;
};
