// A table with its own text traits, hooks that draw the areas right of the last column and below the last
// row, and scrolling that brings a row or a column into view by the smallest amount.
#pragma once

#include "Platform/PowerPlant/LTableView.h"
#include "Platform/PowerPlant/UTextTraits.h"

class CTableViewEx : public LTableView {
 public:
  // Text traits ID 0.
  CTableViewEx();
  // The data of LTableView, then the text traits ID (2, a 'Txtr' resource).
  explicit CTableViewEx(LStream* stream);
  ~CTableViewEx() override;

  // The table's operation, then RefreshEmptyArea.
  void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) override;
  void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) override;

  // Scroll as little as possible so that the row (column) shows whole; nothing when a cell of it already
  // does, or without columns (rows).
  virtual void ScrollRowIntoFrame(TableIndexT row);
  virtual void ScrollColIntoFrame(TableIndexT col);
  // The area below the last row under a column, and right of the last column beside a row; nothing here.
  virtual void DrawEmptyCol(TableIndexT col, const Rect& localRect);
  virtual void DrawEmptyRow(TableIndexT row, const Rect& localRect);
  // Marks the parts of the frame beyond the image for redrawing.
  virtual void RefreshEmptyArea();

  const TextTraitsRecord& GetTextTraits() const { return mTextTraits; }

 protected:
  void DrawSelf() override;

  TextTraitsRecord mTextTraits;

 private:
  // The areas beyond the cells when the update meets no cell (a table without rows or columns).
  void DrawEmptyTable(const Rect& update, const Rect& frame);
  void ScrollLineIntoFrame(TableIndexT line, bool isRow);
};
