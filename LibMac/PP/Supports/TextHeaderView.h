// A header that keeps one text per cell (the title above a column of row buttons, say).
#pragma once

#include <memory>

#include "LibMac/PP/Supports/HeaderView.h"
#include "Platform/PowerPlant/LArray.h"

class CTextHeaderView : public CHeaderView {
 public:
  static constexpr ClassIDT class_ID = FourCC("Thdr");

  // The data of CHeaderView, then the maximum text length (1).
  explicit CTextHeaderView(LStream* stream);
  ~CTextHeaderView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // A text longer than the maximum is stored cut to it.
  virtual void SetText(const STableCell& cell, ConstStringPtr text);
  // Into outText (room for 256 bytes); empty for a cell without text.
  virtual void GetText(const STableCell& cell, Str255 outText) const;
  UInt8 GetMaxTextLength() const { return mMaxTextLength; }

  using CHeaderView::InsertCols;
  using CHeaderView::InsertRows;
  // Empty texts for the new cells, then CHeaderView's insertion.
  void InsertCols(UInt32 howMany, TableIndexT afterCol, UInt16 width, const void* data, UInt32 dataSize,
                  Boolean refresh) override;
  void InsertRows(UInt32 howMany, TableIndexT afterRow, UInt16 height, const void* data, UInt32 dataSize,
                  Boolean refresh) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh) override;

  Boolean CellHasText(const STableCell& cell) override;
  void GetCellText(const STableCell& cell, Str255 outText) override;

 private:
  // The item of a cell: (row - 1) * columns + column.
  ArrayIndexT ItemOf(TableIndexT row, TableIndexT col, TableIndexT cols) const;

  UInt8 mMaxTextLength = 0;
  std::unique_ptr<LArray> mTexts;
};
