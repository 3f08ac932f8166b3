// The table of one patch list: a row per patch (and, in a library window, the row "End Of Line" after the
// last one) with the number, the name and the four memos. It keeps its rows in the order of the column the
// user sorts by, carries its selection across every rebuild by patch index, edits names and memos in place,
// offers the selection-based operations of the edit commands, and passes the row buttons on to the unit's
// temporary area. Where the patches, the clipboard and the parameter type come from, and how rows go to and
// from the unit, is the concrete table's (CMultiParamTableView).
#pragma once

#include <vector>

#include "LibMac/PP/Supports/TableViewEx.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LComparator.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/TArray.h"
#include "Platform/PowerPlant/UKeyFilters.h"

class CButtonHeaderView;
class CColumnHeaderView;
class CImageDocument;
class CInPlaceEditor;
class CParameter;
class CParameterArray;

class CParamTableView : public CTableViewEx, public LCommander, public LComparator, public LListener {
 public:
  // What the headers and the editor broadcast.
  static constexpr MessageT msg_Sort = FourCC("sort");
  static constexpr MessageT msg_ButtonPressed = FourCC("bprs");
  // The window's delete, sent up the chain by the Delete key.
  static constexpr CommandT cmd_EditDelete = FourCC("Edel");
  // The bytes an in-place edit takes: a patch keeps 16 of its name, a memo is shown up to 255.
  static constexpr SInt16 kNameEditLength = 16;
  static constexpr SInt16 kMemoEditLength = 255;

  // The data of CTableViewEx.
  explicit CParamTableView(LStream* stream);
  ~CParamTableView() override;

  // ---- Set-up (the window and the documents) ----

  // Walks up the commanders to the first document and marks it (a library window's); nothing else.
  virtual void SetDirty(bool dirty);
  // The patch data shown (not owned); the row-button header gets it too.
  virtual void SetZubDocument(CImageDocument* document);
  CImageDocument* GetZubDocument() const { return mDocument; }
  // The font and size of the cells; the rows take the font's height.
  virtual void SetFont(short font, short size, bool refresh);
  // 1: grid lines; any other value: none.
  virtual void SetGrid(signed char state, bool refresh);
  // A last row "End Of Line" for the position after the last patch (library windows).
  virtual void SetHasEndOfLine(bool hasEndOfLine);
  // Both must be given (err_AssertFailed); the column header sorts ("sort", column 1 shown selected), the
  // row-button header presses ("bprs"), the table listens to both.
  virtual void SetHeaders(CColumnHeaderView* columnHeader, CButtonHeaderView* buttonHeader);
  // The rows again from the patch array, the scroll position kept; the selection is not (callers select
  // again by patch index). Without a patch array: err_NilPointer.
  virtual void UpdateTableContents(bool refresh);

  // ---- Order (LComparator, on patch indexes) ----

  SInt32 Compare(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const override;
  void ListenToMessage(MessageT message, void* ioParam) override;

  // ---- Selection ----

  // Whether a patch is selected; with includeEndOfLine also when only the End-Of-Line row is.
  virtual bool HasSelection(bool includeEndOfLine);
  virtual bool HasClipboardData();

  // ---- Edit operations (patch indexes in display order; the End-Of-Line row never among them) ----

  virtual void EditDelete();
  virtual void EditCopy();
  virtual void EditExchange();
  // The clipboard's copies go before the first selected row's patch (at the end for the End-Of-Line row);
  // outIndexes receives the indexes they got.
  virtual void EditInsert(std::vector<int>& outIndexes);
  // The selected patches become copies of the clipboard's, taken in turn; outIndexes receives them.
  virtual void EditReplace(std::vector<int>& outIndexes);
  virtual bool IsUndoReady();
  virtual void CopyToUndoBuffer();
  virtual int GetSelectedParamCount();
  // The patch index of every selected row, top to bottom; the End-Of-Line row (the number of patches) only
  // with includeEndOfLine.
  virtual void GetSelectedParamIndexes(std::vector<int>& outIndexes, bool includeEndOfLine);
  // 0 .. n - 1, in the patch array's order.
  virtual void GetAllParamIndexes(std::vector<int>& outIndexes);
  // Selects the rows that show the patches, in addition to the selection; an index no row shows selects the
  // last row.
  virtual void SelectParamIndexes(std::vector<int>& indexes);
  // Every row that holds a patch.
  virtual void SelectAllParams(bool refresh);

  // ---- The concrete table's ----

  virtual bool ReadUserParams(bool selected) = 0;
  virtual bool WriteUserParams(bool selected) = 0;
  virtual bool ReadTemporaryParam(unsigned long row) = 0;
  virtual bool WriteTemporaryParam(unsigned long row) = 0;
  virtual CParameterArray* GetParamArray() const = 0;
  virtual CParameterArray* GetClipboardArray() const = 0;
  virtual int GetParamType() const = 0;

  // ---- Rows ----

  // The patch index a row shows; the number of patches for a row without one (the End-Of-Line row).
  virtual int GetParamIndex(unsigned long row);
  // One entry per patch, 0 .. n - 1, sorted; err_NilPointer without a patch array.
  virtual void UpdateParamIndexes();
  // The entries there are, in the order of the sort item and direction.
  void SortParamIndexes();
  // ascent + descent + leading of the table's font.
  virtual void CalcRowHeight();

  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  virtual void UpArrow(bool extend);
  virtual void DownArrow(bool extend);
  virtual void LeftArrow();
  virtual void RightArrow();
  // A row button: column 1 reads the unit's temporary patch into the row, column 2 writes the row to it.
  virtual void ClickButton(const STableCell& buttonCell);
  virtual void StartInPlaceEdit(const STableCell& cell);
  virtual void StopInPlaceEdit(bool cancel);
  // The edit column's cells of the selected rows.
  virtual void RefreshInPlaceEditingCells();
  // Into outText (room for 256 bytes).
  virtual void GetCellText(const STableCell& cell, unsigned char* outText);
  // The text of a column item of a patch; a null patch stands for the End-Of-Line row.
  virtual void GetParamText(int index, CParameter* patch, int colItem, unsigned char* outText);
  // Leaves the traits as they are.
  virtual void GetCellTextTraits(const STableCell& cell, TextTraitsRecord& ioTraits);

  // PowerPlant's rows, then the row index list follows the patch array.
  void InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data = nullptr, UInt32 dataSize = 0,
                  Boolean refresh = false) override;
  void RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) override;

  // Admits letters, digits and blanks (not used by the editor, which takes every printing character).
  static EKeyStatus ParamNameKeyFilter(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode, EventModifiers modifiers);

  // ---- State, for the window and the tests ----

  bool HasEndOfLine() const { return mHasEndOfLine; }
  signed char GetGridState() const { return mGridState; }
  UInt16 GetParamRowHeight() const { return mRowHeight; }
  SInt32 GetSortItem() const { return mSortItem; }
  bool IsDescending() const { return mDescending; }
  TableIndexT GetEditCol() const { return mEditCol; }
  bool IsEditing() const { return mEditing; }
  CInPlaceEditor* GetInPlaceEditor() const { return mEditor; }
  CColumnHeaderView* GetColumnHeader() const { return mColumnHeader; }
  CButtonHeaderView* GetButtonHeader() const { return mButtonHeader; }

 protected:
  void FinishCreateSelf() override;
  Boolean ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) override;
  void ClickCell(const STableCell& cell, const SMouseDownEvent& mouseDown) override;
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  void DrawCell(const STableCell& cell, const Rect& localRect) override;
  void DrawEmptyCol(TableIndexT col, const Rect& localRect) override;
  void DrawEmptyRow(TableIndexT row, const Rect& localRect) override;
  void ActivateSelf() override;
  void DeactivateSelf() override;
  void EnableSelf() override;
  void DisableSelf() override;
  Boolean MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta) override;

  // The table's patch count (0 without a patch array) and the rows that hold a patch.
  std::size_t PatchCount() const;
  bool RowHoldsPatch(TableIndexT row) const;
  // The selected rows, top to bottom.
  template <class Visit>
  void ForEachSelectedRow(Visit visit) const;
  TableIndexT LastSelectedRow() const;
  // Sorts by a column of the header (a second click on the same column turns the order round).
  void SortByColumn(TableIndexT col);
  // The selection again on the same patches after the rows changed order.
  void Reselect(std::vector<int>& indexes);

  bool mHasEndOfLine = false;
  signed char mGridState = 0;
  UInt16 mRowHeight = 0;
  CImageDocument* mDocument = nullptr;
  TArray<int> mParamIndexes;
  CColumnHeaderView* mColumnHeader = nullptr;
  CButtonHeaderView* mButtonHeader = nullptr;
  SInt32 mSortItem = 0;
  bool mDescending = false;
  TableIndexT mEditCol = 0;
  CInPlaceEditor* mEditor = nullptr;
  bool mEditing = false;
};

template <class Visit>
void CParamTableView::ForEachSelectedRow(Visit visit) const {
  STableCell cell;
  while (GetNextSelectedCell(cell)) {
    visit(cell.row);
    cell.col = mCols;  // on to the next row
  }
}
