// A row header or a column header: a one-column (one-row) table linked by pane ID to another table, whose
// row heights (column widths) and row (column) count it mirrors. Its cells are bevelled buttons with push or
// radio behaviour and a value message; their edges can be dragged to resize a row or column, and the size
// reaches the linked table.
#pragma once

#include "LibMac/PP/Supports/TableViewEx.h"
#include "Platform/PowerPlant/LBroadcaster.h"

class CHeaderView : public CTableViewEx, public LBroadcaster {
 public:
  enum EButtonMode : UInt16 { buttonMode_None = 0, buttonMode_Push = 1, buttonMode_Radio = 2 };

  // The cursors over a draggable edge: a row header's (vertical), a column header's (horizontal).
  static constexpr ResIDT kRowResizeCursorID = 10008;
  static constexpr ResIDT kColumnResizeCursorID = 10009;
  // A drag never makes a row lower or a column narrower than this.
  static constexpr SInt16 kMinDragRowHeight = 16;
  static constexpr SInt16 kMinDragColWidth = 40;

  // The data of CTableViewEx, then the linked pane ID (4; -1 none), the value message (4), the row-header
  // flag (1), the default cell size (2), the minimum cell size (2), the resizable flag (1) and the button
  // mode (2).
  explicit CHeaderView(LStream* stream);
  ~CHeaderView() override;

  // ---- Value ----

  // The cell index of the selected radio cell, 0 none.
  SInt32 GetValue() const override;
  // Radio mode only: limited to GetMinValue .. GetMaxValue; a change is broadcast.
  void SetValue(SInt32 value) override;
  // 1 with at least one cell, else 0; the number of cells.
  SInt32 GetMinValue() const;
  SInt32 GetMaxValue() const;
  MessageT GetValueMessage() const { return mValueMessage; }
  void SetValueMessage(MessageT message) { mValueMessage = message; }

  Boolean IsRowHeader() const { return mIsRowHeader; }
  Boolean IsResizable() const { return mIsResizable; }
  UInt16 GetButtonMode() const { return mButtonMode; }
  UInt16 GetDefaultCellSize() const { return mDefaultCellSize; }
  UInt16 GetMinimumCellSize() const { return mMinimumCellSize; }
  LTableView* GetLinkedTable() const { return mLinkedTable; }

  // ---- Cells ----

  // With the default size (a column header's columns, a row header's rows), else the frame shared by the
  // new cells; then the six-argument form.
  void InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data = nullptr, UInt32 dataSize = 0,
                  Boolean refresh = false) override;
  void InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data = nullptr, UInt32 dataSize = 0,
                  Boolean refresh = false) override;
  // afterCol is limited to the columns there are; a column header inserts into its linked table first; the
  // new columns are at least the minimum cell size wide. Rows alike.
  virtual void InsertCols(UInt32 howMany, TableIndexT afterCol, UInt16 width, const void* data, UInt32 dataSize,
                          Boolean refresh);
  virtual void InsertRows(UInt32 howMany, TableIndexT afterRow, UInt16 height, const void* data, UInt32 dataSize,
                          Boolean refresh);
  // A column header (row header) removes the same columns (rows) from its linked table first.
  void RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) override;
  void RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh) override;
  // A row header (column header) gives its linked table the same heights (widths).
  void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) override;
  void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) override;

  // Installs a geometry of the default cell size across and the frame along.
  virtual void MakeTableGeometry();
  // Broadcasts the value message with a pointer to the value; nothing for message 0.
  virtual void BroadcastValueMessage(SInt32 value);
  // Whether a local point lies on a draggable edge; outCell is the cell whose size the drag changes.
  virtual Boolean PointInResizableSpot(Point localPoint, STableCell& outCell);
  virtual void TrackButtonClick(const STableCell& cell, const SMouseDownEvent& mouseDown);
  // True when a size changed.
  virtual Boolean TrackResizing(const STableCell& cell, const SMouseDownEvent& mouseDown);

  // ---- Drawing ----

  // 1 when pressed or the selected radio cell, else 0.
  virtual SInt16 GetCellFrameState(const STableCell& cell, Boolean pressed);
  virtual Boolean CellIsEnabled(const STableCell& cell);
  virtual Boolean CellHasText(const STableCell& cell);
  virtual void GetCellTextTraits(const STableCell& cell, TextTraitsRecord& ioTraits);
  // Into outText (room for 256 bytes); empty here.
  virtual void GetCellText(const STableCell& cell, Str255 outText);
  // The cell less 5 pixels on the left, 3 on the right.
  virtual void CalcCellTextBounds(const STableCell& cell, const Rect& cellRect, Rect& outRect);
  // Draws the cell at once, outside an update.
  virtual void DirectDrawCell(const STableCell& cell, const Rect& localRect, Boolean pressed);
  virtual void DrawCellFrame(const Rect& localRect, SInt16 state, Boolean pressed, Boolean active);
  virtual void DrawCellContents(const STableCell& cell, const Rect& localRect, Boolean pressed, Boolean active);

  // A row header draws the area below its last row, a column header the area right of its last column, as
  // an inactive empty cell.
  void DrawEmptyCol(TableIndexT col, const Rect& localRect) override;
  void DrawEmptyRow(TableIndexT row, const Rect& localRect) override;

 protected:
  void FinishCreateSelf() override;
  void ActivateSelf() override;
  void DeactivateSelf() override;
  void EnableSelf() override;
  void DisableSelf() override;
  void AdjustMouseSelf(Point portPt, const EventRecord& macEvent, RgnHandle outMouseRgn) override;
  void ClickCell(const STableCell& cell, const SMouseDownEvent& mouseDown) override;
  void DrawCell(const STableCell& cell, const Rect& localRect) override;

  LTableView* mLinkedTable = nullptr;
  MessageT mValueMessage = msg_Nothing;
  SInt32 mValue = 0;
  Boolean mIsRowHeader = false;
  Boolean mIsResizable = false;
  UInt16 mDefaultCellSize = 0;
  UInt16 mMinimumCellSize = 0;
  UInt16 mButtonMode = buttonMode_None;

 private:
  // Resolves the pane ID of the stream; throws err_AssertFailed for a pane that is not a table.
  void LinkTable();
  // The cells that mirror the linked table's rows (columns), appended after the stream's.
  void MirrorLinkedTable();
  Boolean DrawsActive(const STableCell& cell);

 protected:
  // Radio mode only: the value limited to the cells becomes the value; broadcast when it changed (or always).
  void ChangeValue(SInt32 value, bool broadcastUnchanged);
  // The cells of a former and a new value are drawn again (the selected radio cell shows down).
  void RefreshValueCells(SInt32 formerValue, SInt32 newValue);

 private:
  PaneIDT mLinkedPaneID = -1;
};
