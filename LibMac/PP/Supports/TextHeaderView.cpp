/*
 * Keeps the cell texts in one flat array beside the table, row by row, each item a length byte
 * followed by room for the maximum text. An item's number depends on the column count. The insert
 * and remove methods therefore change the array first, while mRows and mCols still hold the old
 * counts, and only then call CHeaderView. Reversing that order would put texts under the wrong
 * cells.
 */
#include "LibMac/PP/Supports/TextHeaderView.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Platform/PowerPlant/LStream.h"

CTextHeaderView::CTextHeaderView(LStream* stream) : CHeaderView(stream) {
  *stream >> mMaxTextLength;
  mTexts.reset(new (std::nothrow) LArray(UInt32(mMaxTextLength) + 1));
  if (!mTexts) {
    throw err_NilPointer;
  }
  // The cells the table's stream data made have no texts yet.
  if (mRows > 0 && mCols > 0) {
    mTexts->InsertItemsAt(mRows * mCols, LArray::index_Last, nullptr);
  }
}

CTextHeaderView::~CTextHeaderView() = default;

ArrayIndexT CTextHeaderView::ItemOf(TableIndexT row, TableIndexT col, TableIndexT cols) const {
  return ArrayIndexT((row - 1) * cols + col);
}

void CTextHeaderView::SetText(const STableCell& cell, ConstStringPtr text) {
  if (!IsValidCell(cell)) {
    return;
  }
  // The buffer is a whole item, zero filled, because the array copies the full item size however
  // short the text is.
  std::vector<UInt8> item(std::size_t(mMaxTextLength) + 1, 0);
  const UInt8 length = text != nullptr ? std::min(text[0], mMaxTextLength) : 0;
  item[0] = length;
  if (length > 0) {
    std::memcpy(item.data() + 1, text + 1, length);
  }
  mTexts->AssignItemsAt(1, ItemOf(cell.row, cell.col, mCols), item.data());
}

void CTextHeaderView::GetText(const STableCell& cell, Str255 outText) const {
  outText[0] = 0;
  if (!IsValidCell(cell)) {
    return;
  }
  std::vector<UInt8> item(std::size_t(mMaxTextLength) + 1, 0);
  if (mTexts->FetchItemAt(ItemOf(cell.row, cell.col, mCols), item.data())) {
    const UInt8 length = std::min(item[0], mMaxTextLength);
    outText[0] = length;
    std::memcpy(outText + 1, item.data() + 1, length);
  }
}

// The texts of a cell stay with it: the new ones go in row by row from the last row up, so that the items of
// the rows before are not yet shifted.
void CTextHeaderView::InsertCols(UInt32 howMany, TableIndexT afterCol, UInt16 width, const void* data, UInt32 dataSize,
                                 Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  // A position past the end means appending; the base gets the same limited value, so texts and
  // cells agree.
  afterCol = std::min(afterCol, mCols);
  for (TableIndexT row = mRows; row >= 1; --row) {
    // With 2 rows of 3 columns and one column added after column 1, row 2 inserts at item 5, then
    // row 1 at item 2. Row 1 first would have moved row 2's place to 6. Adding after the last
    // column gives the item just past the row's end.
    mTexts->InsertItemsAt(howMany, ItemOf(row, afterCol + 1, mCols), nullptr);
  }
  CHeaderView::InsertCols(howMany, afterCol, width, data, dataSize, refresh);
}

void CTextHeaderView::InsertRows(UInt32 howMany, TableIndexT afterRow, UInt16 height, const void* data, UInt32 dataSize,
                                 Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  afterRow = std::min(afterRow, mRows);
  // Without columns there are no cells, so new rows bring no items.
  if (mCols > 0) {
    mTexts->InsertItemsAt(howMany * mCols, ItemOf(afterRow + 1, 1, mCols), nullptr);
  }
  CHeaderView::InsertRows(howMany, afterRow, height, data, dataSize, refresh);
}

void CTextHeaderView::RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) {
  if (IsValidRow(fromRow) && mCols > 0) {
    // Limited to the rows that exist: asking for 10 from row 4 of 5 removes 2 rows of texts.
    const UInt32 rows = std::min<UInt32>(howMany, mRows - fromRow + 1);
    mTexts->RemoveItemsAt(rows * mCols, ItemOf(fromRow, 1, mCols));
  }
  CHeaderView::RemoveRows(howMany, fromRow, refresh);
}

void CTextHeaderView::RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh) {
  if (mCols == 0) {
    mTexts->RemoveItemsAt(mTexts->GetCount(), LArray::index_First);
  } else if (IsValidCol(fromCol)) {
    const UInt32 cols = std::min<UInt32>(howMany, mCols - fromCol + 1);
    // From the last row up again, so that each removal leaves the item numbers of the rows still
    // to do unchanged.
    for (TableIndexT row = mRows; row >= 1; --row) {
      mTexts->RemoveItemsAt(cols, ItemOf(row, fromCol, mCols));
    }
  }
  CHeaderView::RemoveCols(howMany, fromCol, refresh);
}

// True even where the stored text is empty; GetCellText then gives length 0.
Boolean CTextHeaderView::CellHasText(const STableCell& /*cell*/) { return true; }

void CTextHeaderView::GetCellText(const STableCell& cell, Str255 outText) { GetText(cell, outText); }
