// The table's set-up, its rows in sort order, and what its headers and editor tell it.
#include "librarian/app/ParamTableView.h"

#include <algorithm>
#include <numeric>

#include "Platform/PowerPlant/LDocument.h"
#include "Platform/PowerPlant/LTableMultiGeometry.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/app/ParamTableSelector.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/Parameter.h"
#include "librarian/model/ParameterArray.h"

namespace {

constexpr UInt16 kDefaultColWidth = 80;
constexpr UInt16 kDefaultRowHeight = 18;

}  // namespace

CParamTableView::CParamTableView(LStream* stream)
    : CTableViewEx(stream), LCommander(GetDefaultCommander()), mParamIndexes(this, false, false) {
  SetUseDragSelect(true);
}

CParamTableView::~CParamTableView() = default;

void CParamTableView::FinishCreateSelf() {
  CTableViewEx::FinishCreateSelf();
  SetUseDragSelect(true);
  // ClickSelect requires exactly this selector type and the edit operations its base class; both
  // throw err_AssertFailed with another one.
  SetTableSelector(new CParamTableSelector(this));
  SetTableGeometry(new LTableMultiGeometry(this, kDefaultColWidth, kDefaultRowHeight));
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void CParamTableView::SetDirty(bool dirty) {
  // The search starts above the table and ends at the first LDocument, so documents further up are
  // not marked. Without one the call has no effect.
  for (LCommander* commander = GetSuperCommander(); commander != nullptr; commander = commander->GetSuperCommander()) {
    if (auto* document = dynamic_cast<LDocument*>(commander)) {
      document->SetModified(dirty);
      return;
    }
  }
}

void CParamTableView::SetZubDocument(CImageDocument* document) {
  mDocument = document;
  // SetHeaders does not pass a document on, so the headers have to be set before this call for the
  // button header to receive it.
  if (mButtonHeader != nullptr) {
    mButtonHeader->SetZubDocument(document);
  }
}

void CParamTableView::SetFont(short font, short size, bool refresh) {
  mTextTraits.fontNumber = font;
  mTextTraits.size = size;
  mTextTraits.fontName[0] = 0;  // the number decides
  // Measures with the traits just stored, so it has to follow them and come before the uses of
  // mRowHeight below.
  CalcRowHeight();
  // The row range 1 to mRows exists only when there are rows; later rows get mRowHeight when
  // UpdateTableContents inserts them.
  if (mRows > 0 && mButtonHeader != nullptr) {
    mButtonHeader->SetRowHeight(mRowHeight, 1, mRows);
  }
  SPoint32 unit;
  GetScrollUnit(unit);
  // At least 1, because mRowHeight is 0 until a font has been measured and a scroll unit of 0
  // would not move the image.
  unit.v = std::max<SInt32>(mRowHeight, 1);
  SetScrollUnit(unit);
  if (refresh) {
    if (mButtonHeader != nullptr) mButtonHeader->Refresh();
    Refresh();
  }
}

void CParamTableView::SetGrid(signed char state, bool refresh) {
  mGridState = state;
  if (refresh) {
    Refresh();
  }
}

void CParamTableView::SetHasEndOfLine(bool hasEndOfLine) { mHasEndOfLine = hasEndOfLine; }

void CParamTableView::SetHeaders(CColumnHeaderView* columnHeader, CButtonHeaderView* buttonHeader) {
  if (columnHeader == nullptr || buttonHeader == nullptr) {
    throw err_AssertFailed;
  }
  mColumnHeader = columnHeader;
  mButtonHeader = buttonHeader;
  mColumnHeader->SetValueMessage(msg_Sort);
  // Set before AddListener, so that a broadcast of this value cannot reach SortByColumn and turn
  // the sort order round during set-up.
  mColumnHeader->SetValue(1);
  mColumnHeader->AddListener(this);
  mButtonHeader->SetValueMessage(msg_ButtonPressed);
  mButtonHeader->AddListener(this);
}

void CParamTableView::CalcRowHeight() {
  // GetFontInfo measures the font of the current port, so the focus, the font and the size all
  // have to be set first. An ascent of 12, a descent of 3 and a leading of 1 give a height of 16.
  FocusDraw();
  TextFont(UTextTraits::FontNumberOf(mTextTraits));
  TextSize(mTextTraits.size);
  FontInfo info;
  GetFontInfo(&info);
  mRowHeight = UInt16(info.ascent + info.descent + info.leading);
}

// ---- Rows -----------------------------------------------------------------------------------------------

void CParamTableView::UpdateTableContents(bool refresh) {
  CParameterArray* patches = GetParamArray();
  if (patches == nullptr) {
    throw err_NilPointer;
  }
  // Taken before the rows go, since an emptied table has nothing to be scrolled over; it is
  // restored once the new rows are in.
  SPoint32 position;
  GetScrollPosition(position);
  // The rows are replaced through the button header; without one only the scrolling and the redraw
  // below take place.
  if (mButtonHeader != nullptr) {
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mButtonHeader->GetTableSize(rows, cols);
    mButtonHeader->RemoveRows(rows, 1, false);
    // One row per patch and one more for the End-Of-Line row: 5 patches give 6 rows with it, 5
    // without.
    const auto count = UInt32(patches->size() + (mHasEndOfLine ? 1 : 0));
    mButtonHeader->InsertRows(count, 0, mRowHeight, nullptr, 0, false);
  }
  ScrollPinnedImageTo(position.h, position.v, false);
  if (refresh) {
    if (mButtonHeader != nullptr) mButtonHeader->Refresh();
    Refresh();
  }
}

void CParamTableView::InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize,
                                 Boolean refresh) {
  // The index list is rebuilt from the patch array and not from howMany, so the array has to hold
  // its new contents before rows are inserted or removed. Without an array the call throws after
  // the rows have already changed.
  CTableViewEx::InsertRows(howMany, afterRow, data, dataSize, refresh);
  UpdateParamIndexes();
}

void CParamTableView::RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) {
  CTableViewEx::RemoveRows(howMany, fromRow, refresh);
  UpdateParamIndexes();
}

void CParamTableView::UpdateParamIndexes() {
  const CParameterArray* patches = GetParamArray();
  if (patches == nullptr) {
    throw err_NilPointer;
  }
  const auto count = ArrayIndexT(patches->size());
  // The list is emptied and refilled to the array's size. The zeros are placeholders that
  // SortParamIndexes overwrites, so the two steps belong together.
  mParamIndexes.RemoveItemsAt(UInt32(mParamIndexes.GetCount()), LArray::index_First);
  if (count > 0) {
    mParamIndexes.InsertItemsAt(UInt32(count), LArray::index_First, 0);
  }
  SortParamIndexes();
}

// The order of Compare, with each patch's sort text taken once instead of for every pair compared.
void CParamTableView::SortParamIndexes() {
  const CParameterArray* patches = GetParamArray();
  if (patches == nullptr) {
    throw err_NilPointer;
  }
  // Array and list can differ in size between an edit and the rebuild; the smaller count keeps
  // both within bounds. With 8 patches and 6 entries only patches 0 to 5 are sorted.
  const std::size_t count = std::min<std::size_t>(patches->size(), std::size_t(mParamIndexes.GetCount()));
  std::vector<CParameter::SSortKey> keys;
  keys.reserve(count);
  // Key i belongs to patch i, so the numbers sorted below serve both as patch indexes and as
  // places in keys.
  for (std::size_t i = 0; i < count; ++i) keys.push_back((*patches)[i]->GetSortKey(mSortItem));
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  // std::sort needs a strict order, so a difference of 0 gives false in both directions.
  // Descending order reverses the test instead of the finished list.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int difference = CParameter::CompareSortKeys(mSortItem, keys[std::size_t(a)], keys[std::size_t(b)],
                                                       unsigned(a), unsigned(b), false);
    return mDescending ? difference > 0 : difference < 0;
  });
  // An empty list has no first item to point at. The result is written straight into the list's
  // storage, and the pointer is not kept, since a later insertion may move that storage.
  if (count > 0) {
    auto* entries = static_cast<int*>(mParamIndexes.GetItemPtr(LArray::index_First));
    std::copy(order.begin(), order.end(), entries);
  }
}

int CParamTableView::GetParamIndex(unsigned long row) {
  // Rows count from 1, patch indexes from 0. Row 0 and rows past the list give the number of
  // patches: with 5 patches, row 6 gives 5.
  if (row >= 1 && row <= static_cast<unsigned long>(mParamIndexes.GetCount())) {
    return mParamIndexes[ArrayIndexT(row)];
  }
  return int(PatchCount());
}

std::size_t CParamTableView::PatchCount() const {
  const CParameterArray* patches = GetParamArray();
  // Unlike the edit operations this does not throw without an array; RowHoldsPatch is then false
  // for every row.
  return patches != nullptr ? patches->size() : 0;
}

// Relies on the patches filling rows 1 to n in any sort order, with the End-Of-Line row behind
// them at n + 1.
bool CParamTableView::RowHoldsPatch(TableIndexT row) const { return row >= 1 && row <= PatchCount(); }

SInt32 CParamTableView::Compare(const void* item1, const void* item2, UInt32 /*size1*/, UInt32 /*size2*/) const {
  const CParameterArray* patches = GetParamArray();
  if (patches == nullptr) {
    throw err_NilPointer;
  }
  const int a = *static_cast<const int*>(item1);
  const int b = *static_cast<const int*>(item2);
  const auto count = int(patches->size());
  // An index past the patches, such as the End-Of-Line row's, is placed last. This is decided
  // before mDescending is looked at, so it stays last in both directions.
  if (a >= count) {
    return 1;
  }
  if (b >= count) {
    return -1;
  }
  const int difference =
      (*patches)[std::size_t(a)]->GetDiff(mSortItem, (*patches)[std::size_t(b)], unsigned(a), unsigned(b), false);
  if (!mDescending) {
    return difference;
  }
  // Returns 1, -1 or 0 instead of the negated difference, because negating the smallest int would
  // overflow.
  return difference < 0 ? 1 : difference > 0 ? -1 : 0;
}

// ---- Messages -------------------------------------------------------------------------------------------

void CParamTableView::ListenToMessage(MessageT message, void* ioParam) {
  switch (message) {
    case msg_Sort:
      // The broadcast carries a pointer to the header's value, here the column clicked; a null
      // pointer is ignored.
      if (ioParam != nullptr) SortByColumn(TableIndexT(*static_cast<SInt32*>(ioParam)));
      break;
    case msg_ButtonPressed:
      if (ioParam != nullptr && mButtonHeader != nullptr) {
        STableCell cell;
        // The button's value is a running cell index; the header turns it back into the row and
        // column that ClickButton needs.
        mButtonHeader->IndexToCell(TableIndexT(*static_cast<SInt32*>(ioParam)), cell);
        ClickButton(cell);
      }
      break;
    case CInPlaceEditor::msg_EditKept: StopInPlaceEdit(false); break;
    case CInPlaceEditor::msg_EditCanceled: StopInPlaceEdit(true); break;
    default: break;
  }
}

void CParamTableView::SortByColumn(TableIndexT col) {
  // The comparison is by the column's item and not by its number. Without a header the item is 0.
  const SInt32 item = mColumnHeader != nullptr ? mColumnHeader->GetColItem(col) : 0;
  if (item == mSortItem) {
    mDescending = !mDescending;
  } else {
    mSortItem = item;
    mDescending = false;
  }
  std::vector<int> selected;
  // Must run before the sort, because the rows are translated to patches through mParamIndexes. A
  // patch selected in row 2 that moves to row 5 is then selected in row 5. True carries the
  // End-Of-Line row along.
  GetSelectedParamIndexes(selected, true);
  SortParamIndexes();
  Reselect(selected);
  Refresh();
}

void CParamTableView::Reselect(std::vector<int>& indexes) {
  // SelectParamIndexes only adds rows, so the old ones, which now show other patches, have to be
  // cleared first.
  UnselectAllCells();
  SelectParamIndexes(indexes);
}

// ---- States ---------------------------------------------------------------------------------------------

void CParamTableView::ActivateSelf() {
  if (mActive == triState_On) {
    Refresh();
  }
}

void CParamTableView::DeactivateSelf() {
  if (mActive == triState_Off || mActive == triState_Latent) {
    Refresh();
  }
}

void CParamTableView::EnableSelf() { Refresh(); }

void CParamTableView::DisableSelf() { Refresh(); }

Boolean CParamTableView::MouseWheelMovedSelf(EventRef /*event*/, EventMouseWheelAxis /*axis*/, SInt32 /*delta*/) {
  // True while an in-place edit is open; the table itself does no scrolling here.
  return mEditing;
}
