// The table's selection by patch index, and the edit operations on the selected patches.
#include <algorithm>

#include "Platform/PowerPlant/LTableMultiRowSelector.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/ParameterMid.h"

namespace {

// The operations below rely on whole rows being selected.
void RequireRowSelector(const LTableView& table) {
  // The cast also yields null when the table has no selector at all, so that case throws too.
  if (dynamic_cast<LTableMultiRowSelector*>(table.GetTableSelector()) == nullptr) {
    throw err_AssertFailed;
  }
}

// Turns a missing patch array into err_NilPointer, so that callers can use the reference without a
// test of their own.
CParameterArray& Patches(const CParamTableView& table) {
  CParameterArray* patches = table.GetParamArray();
  if (patches == nullptr) {
    throw err_NilPointer;
  }
  return *patches;
}

}  // namespace

TableIndexT CParamTableView::LastSelectedRow() const {
  // Rows are visited top to bottom, so the last one stored is the lowest selected row. Rows count
  // from 1, which leaves 0 to mean that nothing is selected.
  TableIndexT last = 0;
  ForEachSelectedRow([&last](TableIndexT row) { last = row; });
  return last;
}

bool CParamTableView::HasSelection(bool includeEndOfLine) {
  RequireRowSelector(*this);
  if (mRows == 0) {
    return false;
  }
  const TableIndexT first = GetFirstSelectedCell().row;
  if (first == 0) {
    return false;
  }
  if (includeEndOfLine || !mHasEndOfLine) {
    return true;
  }
  // The End-Of-Line row is the last row, so it can be the topmost selected row only when it is
  // selected alone. With 5 patches mRows is 6: first 6 gives false, while rows 5 and 6 together
  // give first 5 and true.
  return first != mRows;
}

bool CParamTableView::HasClipboardData() {
  const CParameterArray* clipboard = GetClipboardArray();
  return clipboard != nullptr && !clipboard->empty();
}

int CParamTableView::GetSelectedParamCount() {
  RequireRowSelector(*this);
  int count = 0;
  ForEachSelectedRow([&](TableIndexT row) {
    if (RowHoldsPatch(row)) ++count;
  });
  return count;
}

void CParamTableView::GetSelectedParamIndexes(std::vector<int>& outIndexes, bool includeEndOfLine) {
  RequireRowSelector(*this);
  // Indexes are appended, so a caller that reuses a vector has to clear it first. They come in
  // display order, which need not be ascending: rows showing patches 4 and 1 give 4, 1.
  ForEachSelectedRow([&](TableIndexT row) {
    if (RowHoldsPatch(row) || includeEndOfLine) outIndexes.push_back(GetParamIndex(row));
  });
}

void CParamTableView::GetAllParamIndexes(std::vector<int>& outIndexes) {
  const std::size_t count = Patches(*this).size();
  for (std::size_t index = 0; index < count; ++index) outIndexes.push_back(int(index));
}

void CParamTableView::SelectParamIndexes(std::vector<int>& indexes) {
  RequireRowSelector(*this);
  if (mRows == 0 || indexes.empty()) {
    return;
  }
  // Where each patch is shown.
  std::vector<TableIndexT> rowOf(std::size_t(mParamIndexes.GetCount()), 0);
  // Inverts mParamIndexes: if rows 1 to 3 show patches 2, 0 and 1, rowOf becomes 2, 3, 1. A 0 left
  // in it marks a patch that no row shows.
  for (ArrayIndexT row = 1; row <= mParamIndexes.GetCount(); ++row) {
    const int index = mParamIndexes[row];
    if (index >= 0 && std::size_t(index) < rowOf.size()) rowOf[std::size_t(index)] = TableIndexT(row);
  }
  for (const int index : indexes) {
    const bool shown = index >= 0 && std::size_t(index) < rowOf.size() && rowOf[std::size_t(index)] != 0;
    // The End-Of-Line row's index equals the number of patches and is therefore not in rowOf; the
    // fallback to mRows finds it again. With 3 patches and that row, index 3 selects row 4.
    const TableIndexT row = shown ? rowOf[std::size_t(index)] : mRows;
    if (row >= 1 && row <= mRows) SelectCell(STableCell(row, 1));
  }
}

void CParamTableView::SelectAllParams(bool refresh) {
  RequireRowSelector(*this);
  // The smaller count keeps the End-Of-Line row out: 5 patches in 6 rows give 5. It also stays
  // within the rows there are when the patch array has grown but the rows have not been rebuilt.
  const auto last = TableIndexT(std::min<std::size_t>(PatchCount(), mRows));
  if (last == 0 || mCols == 0) {
    return;
  }
  // The unchecked cast relies on RequireRowSelector having tested the type above.
  static_cast<LTableMultiRowSelector*>(GetTableSelector())->SelectCellBlock(STableCell(1, 1), STableCell(last, mCols));
  if (refresh) {
    Refresh();
  }
}

// ---- Document, undo, clipboard --------------------------------------------------------------------------

bool CParamTableView::IsUndoReady() { return mDocument != nullptr && mDocument->GetUndoReady(GetParamType()); }

void CParamTableView::CopyToUndoBuffer() {
  if (mDocument != nullptr) {
    mDocument->CopyToUndoBuffer(GetParamType());
  }
}

// ---- Edit operations ------------------------------------------------------------------------------------

void CParamTableView::EditCopy() {
  std::vector<int> selected;
  // Passing false matters here: the End-Of-Line row's index is one past the last patch and stands
  // for no element of the array.
  GetSelectedParamIndexes(selected, false);
  CParameterArray* clipboard = GetClipboardArray();
  if (clipboard == nullptr) {
    throw err_NilPointer;
  }
  CParameterMid().EditCopy(Patches(*this), *clipboard, selected);
}

void CParamTableView::EditDelete() {
  std::vector<int> selected;
  GetSelectedParamIndexes(selected, false);
  // Nothing here rebuilds the rows, so mParamIndexes still describes the old list until
  // UpdateTableContents or UpdateParamIndexes runs.
  CParameterMid().EditDelete(Patches(*this), selected);
}

void CParamTableView::EditExchange() {
  std::vector<int> selected;
  GetSelectedParamIndexes(selected, false);
  if (!selected.empty()) {
    CParameterMid().EditExchange(Patches(*this), selected);
  }
}

void CParamTableView::EditInsert(std::vector<int>& outIndexes) {
  RequireRowSelector(*this);
  outIndexes.clear();
  CParameterArray* clipboard = GetClipboardArray();
  if (clipboard == nullptr) {
    throw err_NilPointer;
  }
  const TableIndexT first = GetFirstSelectedCell().row;
  // The position is a patch index, not a row: if the table is sorted so that row 1 shows patch 7,
  // the copies go before patch 7. With no selection, or on the End-Of-Line row, it is the number
  // of patches, which appends.
  const int position = first != 0 ? GetParamIndex(first) : int(Patches(*this).size());
  const int inserted = CParameterMid().EditInsert(Patches(*this), *clipboard, position);
  // The copies lie side by side in the array: position 3 with 2 inserted gives 3 and 4.
  for (int i = 0; i < inserted; ++i) outIndexes.push_back(position + i);
}

void CParamTableView::EditReplace(std::vector<int>& outIndexes) {
  // Needed because GetSelectedParamIndexes appends to what the vector holds.
  outIndexes.clear();
  GetSelectedParamIndexes(outIndexes, false);
  CParameterArray* clipboard = GetClipboardArray();
  if (clipboard == nullptr) {
    throw err_NilPointer;
  }
  CParameterMid().EditReplace(Patches(*this), *clipboard, outIndexes);
}
