// The header's value, its link to the table it titles, and the cells it mirrors from it.
#include "LibMac/PP/Supports/HeaderView.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/LTableMultiGeometry.h"

// The locals fix the width of each field in the stream, and their order is the stored layout, so
// neither may change without the resource data. The linked table is not looked up yet;
// FinishCreateSelf does that.
CHeaderView::CHeaderView(LStream* stream) : CTableViewEx(stream) {
  SInt32 linkedPaneID = -1;
  SInt32 valueMessage = 0;
  UInt8 rowHeader = 0;
  UInt16 defaultSize = 0;
  UInt16 minimumSize = 0;
  UInt8 resizable = 0;
  UInt16 buttonMode = buttonMode_None;
  *stream >> linkedPaneID >> valueMessage >> rowHeader >> defaultSize >> minimumSize >> resizable >> buttonMode;
  mLinkedPaneID = linkedPaneID;
  mValueMessage = MessageT(valueMessage);
  mIsRowHeader = rowHeader != 0;
  mDefaultCellSize = defaultSize;
  mMinimumCellSize = minimumSize;
  mIsResizable = resizable != 0;
  mButtonMode = buttonMode;
}

CHeaderView::~CHeaderView() = default;

// ---- Value ----------------------------------------------------------------------------------------------

SInt32 CHeaderView::GetValue() const { return mValue; }

void CHeaderView::SetValue(SInt32 value) { ChangeValue(value, false); }

// Values count cells from 1 and are limited to the existing ones: in a header of three cells, 7
// becomes 3. The value is stored before the broadcast, so a listener that calls GetValue sees the
// new one. With broadcastUnchanged the message goes out even if the value stays the same.
void CHeaderView::ChangeValue(SInt32 value, bool broadcastUnchanged) {
  if (mButtonMode != buttonMode_Radio) {
    return;
  }
  const SInt32 limited = std::clamp(value, GetMinValue(), GetMaxValue());
  const bool changed = limited != mValue;
  if (changed) {
    RefreshValueCells(mValue, limited);
    mValue = limited;
  }
  if (changed || broadcastUnchanged) {
    BroadcastValueMessage(limited);
  }
}

// Redraws the cell that loses the value and the one that gains it. Negative values are raised to 0
// because the index is unsigned, and values that name no valid cell are skipped.
void CHeaderView::RefreshValueCells(SInt32 formerValue, SInt32 newValue) {
  for (const SInt32 value : {formerValue, newValue}) {
    STableCell cell;
    IndexToCell(TableIndexT(std::max<SInt32>(value, 0)), cell);
    if (IsValidCell(cell)) {
      RefreshCell(cell);
    }
  }
}

// An empty header has the minimum 0, meaning no cell; otherwise counting starts at 1.
SInt32 CHeaderView::GetMinValue() const { return mRows > 0 && mCols > 0 ? 1 : 0; }

SInt32 CHeaderView::GetMaxValue() const {
  TableIndexT last = 0;
  CellToIndex(STableCell(mRows, mCols), last);
  return SInt32(last);
}

void CHeaderView::BroadcastValueMessage(SInt32 value) {
  if (mValueMessage != msg_Nothing) {
    // Listeners get the address of a local variable, so they must copy the value during the call.
    BroadcastMessage(mValueMessage, &value);
  }
}

// ---- Cells ----------------------------------------------------------------------------------------------

void CHeaderView::InsertCols(UInt32 howMany, TableIndexT afterCol, const void* data, UInt32 dataSize, Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  // Along the header's own direction a new column gets the default size. In a row header the
  // columns share the frame instead: 2 columns in a width of 200 get 100 each. The check for 0
  // above also guards this division.
  const UInt16 width = !mIsRowHeader ? mDefaultCellSize : UInt16(mFrameSize.width / SInt32(howMany));
  InsertCols(howMany, afterCol, width, data, dataSize, refresh);
}

void CHeaderView::InsertRows(UInt32 howMany, TableIndexT afterRow, const void* data, UInt32 dataSize, Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  const UInt16 height = mIsRowHeader ? mDefaultCellSize : UInt16(mFrameSize.height / SInt32(howMany));
  InsertRows(howMany, afterRow, height, data, dataSize, refresh);
}

void CHeaderView::InsertCols(UInt32 howMany, TableIndexT afterCol, UInt16 width, const void* data, UInt32 dataSize,
                             Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  // Limited before either table is changed, so that both insert at the same place.
  afterCol = std::min(afterCol, mCols);
  if (!mIsRowHeader && mLinkedTable != nullptr) {
    // The linked table must have its columns before SetColWidth below, which passes the widths on
    // to it. Only the linked table gets the cell data; the header inserts empty cells.
    mLinkedTable->InsertCols(howMany, afterCol, data, dataSize, refresh);
  }
  LTableView::InsertCols(howMany, afterCol, nullptr, 0, refresh);
  // Sizes the new columns only: 3 columns after column 2 are columns 3 to 5. The minimum size is
  // applied here, not in SetColWidth itself.
  SetColWidth(std::max(width, mMinimumCellSize), afterCol + 1, afterCol + howMany);
}

void CHeaderView::InsertRows(UInt32 howMany, TableIndexT afterRow, UInt16 height, const void* data, UInt32 dataSize,
                             Boolean refresh) {
  if (howMany == 0) {
    return;
  }
  afterRow = std::min(afterRow, mRows);
  // The counterpart for rows: only a row header passes rows on, so each kind of header drives the
  // linked table in one direction.
  if (mIsRowHeader && mLinkedTable != nullptr) {
    mLinkedTable->InsertRows(howMany, afterRow, data, dataSize, refresh);
  }
  LTableView::InsertRows(howMany, afterRow, nullptr, 0, refresh);
  SetRowHeight(std::max(height, mMinimumCellSize), afterRow + 1, afterRow + howMany);
}

void CHeaderView::RemoveRows(UInt32 howMany, TableIndexT fromRow, Boolean refresh) {
  if (mIsRowHeader && mLinkedTable != nullptr) {
    mLinkedTable->RemoveRows(howMany, fromRow, refresh);
  }
  CTableViewEx::RemoveRows(howMany, fromRow, refresh);
}

void CHeaderView::RemoveCols(UInt32 howMany, TableIndexT fromCol, Boolean refresh) {
  if (!mIsRowHeader && mLinkedTable != nullptr) {
    mLinkedTable->RemoveCols(howMany, fromCol, refresh);
  }
  CTableViewEx::RemoveCols(howMany, fromCol, refresh);
}

// The header changes its own rows first and then sends the same range to the linked table, which
// keeps the two aligned. A column header keeps its row height to itself.
void CHeaderView::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) {
  CTableViewEx::SetRowHeight(height, fromRow, toRow);
  if (mIsRowHeader && mLinkedTable != nullptr) {
    mLinkedTable->SetRowHeight(height, fromRow, toRow);
  }
}

void CHeaderView::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) {
  CTableViewEx::SetColWidth(width, fromCol, toCol);
  if (!mIsRowHeader && mLinkedTable != nullptr) {
    mLinkedTable->SetColWidth(width, fromCol, toCol);
  }
}

// ---- Linking --------------------------------------------------------------------------------------------

void CHeaderView::MakeTableGeometry() {
  // Across its direction the header fills the frame, and along it cells start at the default size.
  // A row header 80 wide thus gets columns of 80.
  if (mIsRowHeader) {
    SetTableGeometry(new LTableMultiGeometry(this, UInt16(mFrameSize.width), mDefaultCellSize));
  } else {
    SetTableGeometry(new LTableMultiGeometry(this, mDefaultCellSize, UInt16(mFrameSize.height)));
  }
}

// The order matters: the geometry must exist before sizes are set, and the link before the table
// can be mirrored.
void CHeaderView::FinishCreateSelf() {
  CTableViewEx::FinishCreateSelf();
  MakeTableGeometry();
  LinkTable();
  MirrorLinkedTable();
}

void CHeaderView::LinkTable() {
  mLinkedTable = nullptr;
  if (mLinkedPaneID == -1 || mSuperView == nullptr) {
    return;
  }
  LPane* pane = mSuperView->FindPaneByID(mLinkedPaneID);
  // A missing pane leaves the header working unlinked, while a pane that is no table is treated as
  // a mistake in the layout and throws.
  if (pane == nullptr) {
    return;
  }
  mLinkedTable = dynamic_cast<LTableView*>(pane);
  if (mLinkedTable == nullptr) {
    throw err_AssertFailed;
  }
}

void CHeaderView::MirrorLinkedTable() {
  // Row heights and column widths come from the table's geometry, so without one there is nothing
  // to copy.
  if (mLinkedTable == nullptr || mLinkedTable->GetTableGeometry() == nullptr) {
    return;
  }
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  mLinkedTable->GetTableSize(rows, cols);
  if (mIsRowHeader) {
    for (TableIndexT row = 1; row <= rows; ++row) {
      // The base class methods are named explicitly because this class's own overrides would pass
      // the insertion back to the linked table and double its rows.
      LTableView::InsertRows(1, mRows, nullptr, 0, false);
      CTableViewEx::SetRowHeight(mLinkedTable->GetRowHeight(row), mRows, mRows);
    }
  } else {
    for (TableIndexT col = 1; col <= cols; ++col) {
      LTableView::InsertCols(1, mCols, nullptr, 0, false);
      // After the insertion mCols already counts the new column, so the range mCols to mCols is
      // that column alone. Linked widths of 40 and 60 are thus copied to columns 1 and 2 in turn.
      CTableViewEx::SetColWidth(mLinkedTable->GetColWidth(col), mCols, mCols);
    }
  }
}

// ---- States ---------------------------------------------------------------------------------------------

void CHeaderView::ActivateSelf() {
  if (mActive == triState_On) {
    Refresh();
  }
}

void CHeaderView::DeactivateSelf() {
  // Latent counts as inactive too, so the header is redrawn when it is only waiting for its
  // superview to become active.
  if (mActive == triState_Off || mActive == triState_Latent) {
    Refresh();
  }
}

void CHeaderView::EnableSelf() { Refresh(); }

void CHeaderView::DisableSelf() { Refresh(); }
