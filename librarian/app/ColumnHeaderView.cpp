/*
 * Maps the table's column positions to the data items they show, and draws titles and stores
 * widths through that mapping. GetColItem is the link: the titles and the preference entries are
 * both indexed by its result, so a change to it changes which stored width belongs to which
 * column.
 */
#include "librarian/app/ColumnHeaderView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "LibMac/Utility/Preference.h"
#include "librarian/app/GeneralSettings.h"
#include "librarian/model/Domain.h"

namespace {

// The title of each column item.
constexpr std::array<std::string_view, 6> kTitles = {"Number", "Memo 1", "Memo 2", "Memo 3", "Memo 4", "Patch Name"};

}  // namespace

CColumnHeaderView::CColumnHeaderView(LStream* stream) : CHeaderView(stream) {}

CColumnHeaderView::~CColumnHeaderView() = default;

int CColumnHeaderView::GetParamType() const { return Domain().mEditMode; }

SInt32 CColumnHeaderView::GetColItem(TableIndexT col) const {
  switch (col) {
    case 2: return colItem_Name;
    case 3:
    case 4:
    case 5:
    case 6: return SInt32(col - 2);
    default: return colItem_Number;
  }
}

void CColumnHeaderView::SetEditableCol(TableIndexT col) {
  if (col == mEditableCol) {
    return;
  }
  if (col > mCols) {
    col = 0;
  }
  // Both the old and the new marked cell are redrawn, so the star leaves one title and appears on
  // the other. A value of 0 means no column and has no cell to refresh.
  if (col != 0) {
    RefreshCell(STableCell(1, col));
  }
  if (mEditableCol != 0) {
    RefreshCell(STableCell(1, mEditableCol));
  }
  mEditableCol = col;
}

void CColumnHeaderView::SetValue(SInt32 value) { ChangeValue(value, true); }

Boolean CColumnHeaderView::TrackResizing(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  const Boolean changed = CHeaderView::TrackResizing(cell, mouseDown);
  if (changed) {
    UPreference::SeekTag(GeneralSettings::kTag, true);
    // Dragging column 3 stores columns 1, 2 and 3 under the items 0, 5 and 1; columns to the right
    // keep their stored widths.
    for (TableIndexT col = 1; col <= cell.col && col <= mCols; ++col) {
      UPreference::SetParamValue(GeneralSettings::kColumnWidthKey, GetColWidth(col),
                                 static_cast<unsigned short>(GetColItem(col)));
    }
  }
  return changed;
}

void CColumnHeaderView::GetCellText(const STableCell& cell, Str255 outText) {
  const bool titled = cell.col >= 1 && cell.col <= 6;
  const std::string_view title = titled ? kTitles[std::size_t(GetColItem(cell.col))] : std::string_view();
  std::size_t length = 0;
  if (cell.col == mEditableCol && mEditableCol != 0) {
    outText[++length] = '*';
  }
  // Byte 0 of a Str255 is its length, so the text starts at 1, or at 2 behind the star. Column 2
  // as the edit column gives "*Patch Name" with a length of 1 + 10 = 11.
  std::memcpy(outText + 1 + length, title.data(), title.size());
  outText[0] = static_cast<unsigned char>(length + title.size());
}
