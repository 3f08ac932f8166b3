// A view of cells in rows and columns. Its geometry gives the sizes of rows and columns, its selector the
// selected cells and its storage the cells' data; the table owns all three (each may be missing: no
// selection, no data). The image is as large as all cells together.
//
// Drawing: DrawSelf draws every cell that meets the update region (DrawCell, which subclasses give), then
// the selection's highlight. A click on a cell goes to ClickSelect (the selector's ClickSelect, or its
// DragSelect when drag selection is on) and, when that says so, to ClickCell; a click outside every cell
// unselects all.
#pragma once

#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/STableCell.h"

class LTableGeometry;
class LTableSelector;
class LTableStorage;

class LTableView : public LView {
 public:
  static constexpr ClassIDT class_ID = FourCC("tabv");

  enum ESelection : SInt16 { selection_None = 0, selection_Single = 1, selection_Multi = 2, selection_MultiRow = 3 };

  // No rows or columns, no geometry, selector or storage.
  LTableView();
  LTableView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // The data of LView, then rows and columns (4 + 4), row height and column width (2 + 2: a geometry of one
  // size for all), cell data size (4: an array storage, 0 none) and selection (2: ESelection).
  explicit LTableView(LStream* stream);
  ~LTableView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // ---- Helpers ----

  // The table takes each (deleting the one it held).
  void SetTableGeometry(LTableGeometry* geometry);
  void SetTableSelector(LTableSelector* selector);
  void SetTableStorage(LTableStorage* storage);
  LTableGeometry* GetTableGeometry() const { return mTableGeometry; }
  LTableSelector* GetTableSelector() const { return mTableSelector; }
  LTableStorage* GetTableStorage() const { return mTableStorage; }
  void SetUseDragSelect(Boolean useDragSelect) { mUseDragSelect = useDragSelect; }
  Boolean GetUseDragSelect() const { return mUseDragSelect; }

  // ---- Rows and columns ----

  void GetTableSize(TableIndexT& outRows, TableIndexT& outCols) const;
  // afterRow beyond the last row appends. The new cells get the data (storage) and the geometry's sizes.
  virtual void InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data = nullptr, UInt32 dataSize = 0,
                          Boolean refresh = false);
  virtual void InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data = nullptr, UInt32 dataSize = 0,
                          Boolean refresh = false);
  // Rows from fromRow on (as many as there are).
  virtual void RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh);
  virtual void RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh);
  virtual void RemoveAllRows(Boolean refresh);
  virtual void RemoveAllCols(Boolean refresh);

  virtual UInt16 GetRowHeight(TableIndexT row) const;
  virtual void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow);
  virtual UInt16 GetColWidth(TableIndexT col) const;
  virtual void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol);
  // The image takes the size of all cells.
  virtual void AdjustImageSize(Boolean refresh);

  // ---- Cells ----

  Boolean IsValidCell(const STableCell& cell) const;
  Boolean IsValidRow(TableIndexT row) const { return row >= 1 && row <= mRows; }
  Boolean IsValidCol(TableIndexT col) const { return col >= 1 && col <= mCols; }
  // (row - 1) * columns + column; 0 without columns or for row or column 0.
  void CellToIndex(const STableCell& cell, TableIndexT& outIndex) const;
  // The cell of an index (from 1); the null cell for 0 or without columns.
  void IndexToCell(TableIndexT index, STableCell& outCell) const;
  // The cell after ioCell row by row (the null cell starts at the first); false past the last.
  Boolean GetNextCell(STableCell& ioCell) const;

  void GetImageCellBounds(const STableCell& cell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                          SInt32& outBottom) const;
  // The cell in local coordinates; false when it is not valid or does not fit into them.
  Boolean GetLocalCellRect(const STableCell& cell, Rect& outRect) const;
  Boolean GetCellHitBy(const SPoint32& imagePoint, STableCell& outCell) const;
  // The first and last cells (top left, bottom right) that meet a local rectangle, each limited to the table.
  void FetchIntersectingCells(const Rect& localRect, STableCell& outTopLeft, STableCell& outBottomRight) const;

  // ---- Data ----

  virtual void SetCellData(const STableCell& cell, const void* data, UInt32 dataSize);
  virtual void GetCellData(const STableCell& cell, void* outData, UInt32& ioDataSize) const;
  virtual Boolean FindCellData(STableCell& outCell, const void* data, UInt32 dataSize) const;

  // ---- Selection ----

  virtual Boolean CellIsSelected(const STableCell& cell) const;
  STableCell GetFirstSelectedCell() const;
  Boolean GetNextSelectedCell(STableCell& ioCell) const;
  virtual void SelectCell(const STableCell& cell);
  virtual void UnselectCell(const STableCell& cell);
  virtual void SelectAllCells();
  virtual void UnselectAllCells();
  // The selector changed the selection.
  virtual void SelectionChanged();

  // ---- Drawing and scrolling ----

  // Scrolls as little as possible for the cell to be in the frame.
  virtual void ScrollCellIntoFrame(const STableCell& cell);
  virtual void RefreshCell(const STableCell& cell);
  virtual void RefreshCellRange(const STableCell& topLeft, const STableCell& bottomRight);
  // Draws (hilite true) the highlight of every selected cell that shows; active picks the full highlight
  // rather than the outline of an inactive table.
  virtual void HiliteSelection(Boolean active, Boolean hilite);
  virtual void HiliteCell(const STableCell& cell, Boolean active);

 protected:
  void DrawSelf() override;
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  void ActivateSelf() override;
  void DeactivateSelf() override;

  // Erases the frame with the background colour.
  virtual void DrawBackground();
  // The part of the frame that the drawing going on may reach (the update region's bounds during an
  // update), local; false when none.
  Boolean CalcLocalUpdateRect(Rect& outRect) const;
  // Draws one cell into its local rectangle; nothing here.
  virtual void DrawCell(const STableCell& cell, const Rect& localRect);
  // True when the click should count as a click on the cell.
  virtual Boolean ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown);
  virtual void ClickCell(const STableCell& cell, const SMouseDownEvent& mouseDown);

  TableIndexT mRows = 0;
  TableIndexT mCols = 0;
  LTableGeometry* mTableGeometry = nullptr;
  LTableSelector* mTableSelector = nullptr;
  LTableStorage* mTableStorage = nullptr;
  Boolean mUseDragSelect = false;

 private:
  void InitTable(TableIndexT rows, TableIndexT cols, UInt16 rowHeight, UInt16 colWidth, UInt32 dataSize,
                 SInt16 selection);
};
