/*
 * Turns clicks and drags on a table into a selection of whole rows. DragSelect is the entry: it
 * lets ClickSelectEx apply the click with its Command or Shift key, then tracks the pointer and
 * has FollowDrag adjust the rows whenever the pointer reaches another one. The fixed end of a
 * range is mAnchorCell, which a plain click sets and which taking a row away with Command clears.
 * The value DragSelect returns tells the caller whether the press still counts as a click on the
 * cell.
 */
#include "librarian/app/ParamTableSelector.h"

#include <algorithm>

#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/LTableView.h"

namespace {

// How often the table scrolls on while the pointer rests outside it with the button down.
constexpr EventTimeout kAutoScrollInterval = 50 * kEventDurationMillisecond;

bool ClickCountAboveOne() { return LPane::GetClickCount() > 1; }

}  // namespace

CParamTableSelector::CParamTableSelector(LTableView* tableView) : LTableMultiRowSelector(tableView) {}

Boolean CParamTableSelector::ClickSelectEx(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  const UInt16 modifiers = mouseDown.macEvent.modifiers;
  const bool selected = CellIsSelected(cell);
  if ((modifiers & cmdKey) != 0) {
    // Without this test the second click of a Command double click would take away the row that
    // the first one had just added.
    if (selected && ClickCountAboveOne()) {
      return true;
    }
    if (selected) {
      UnselectCell(cell);
      mAnchorCell.ToNullCell();
    } else {
      SelectCell(cell);
    }
    return false;
  }
  if ((modifiers & shiftKey) != 0) {
    // The anchor itself is not moved, so successive Shift clicks turn about the same row: with
    // anchor 3, a Shift click on 7 selects 3 to 7, and a next one on 2 selects 2 to 3.
    if (!mAnchorCell.IsNullCell()) {
      UnselectAllCells();
      SelectCellBlock(mAnchorCell, cell);
    } else if (!selected) {
      UnselectAllCells();
      SelectCell(cell);
    }
    return false;
  }
  mAnchorCell = cell;
  UnselectAllCells();
  SelectCell(cell);
  return false;
}

Boolean CParamTableSelector::DragSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  const Boolean unchanged = ClickSelectEx(cell, mouseDown);
  // A Command click toggles one row and does not start a drag.
  if ((mouseDown.macEvent.modifiers & cmdKey) != 0) {
    return !unchanged;
  }
  bool onCell = true;
  TableIndexT lastRow = cell.row;
  // Without an anchor (a Shift click that found none) the drag starts from the clicked row.
  const TableIndexT anchorRow = mAnchorCell.IsNullCell() ? cell.row : mAnchorCell.row;
  MouseTrackingResult result = kMouseTrackingMouseDown;
  while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
    mTableView->FocusDraw();
    Point where;
    // The timeout brings the loop round even while the pointer rests, so a table held beyond its
    // edge keeps scrolling.
    if (TrackMouseLocationWithOptions(mTableView->GetMacPort(), 0, kAutoScrollInterval, &where, nullptr, &result) !=
        noErr) {
      break;
    }
    if (mTableView->AutoScrollImage(where)) {
      // Scrolling moves the image under the frame, so the focus is set again before coordinates
      // are converted. The point is then pulled inside the frame, whose right and bottom edges are
      // exclusive, so that it hits a visible row.
      mTableView->FocusDraw();
      Rect frame;
      mTableView->CalcLocalFrameRect(frame);
      where.h = std::clamp<SInt16>(where.h, frame.left, SInt16(frame.right - 1));
      where.v = std::clamp<SInt16>(where.v, frame.top, SInt16(frame.bottom - 1));
    }
    SPoint32 imagePoint;
    mTableView->LocalToImagePoint(where, imagePoint);
    STableCell hit;
    const bool valid = mTableView->GetCellHitBy(imagePoint, hit);
    if (hit.row == lastRow) {
      continue;
    }
    // Reached only when the row changes, so moving sideways within the clicked row still counts as
    // a click. Coming back from another row has to hit the same column as well.
    onCell = valid && hit == cell;
    if (!valid) {
      continue;
    }
    FollowDrag(anchorRow, lastRow, hit.row);
    lastRow = hit.row;
  }
  return onCell && !unchanged;
}

void CParamTableSelector::FollowDrag(TableIndexT anchorRow, TableIndexT lastRow, TableIndexT newRow) {
  // The span covers the rows of the previous step and of the new one. With anchor 3, last row 7
  // and new row 5 it runs from 3 to 7: rows 3 to 5 are kept, 6 and 7 are dropped. If the drag
  // crosses the anchor from 5 to 2, rows 2 and 3 are kept, 4 and 5 dropped.
  const TableIndexT low = std::min({anchorRow, lastRow, newRow});
  const TableIndexT high = std::max({anchorRow, lastRow, newRow});
  const TableIndexT keepFrom = std::min(anchorRow, newRow);
  const TableIndexT keepTo = std::max(anchorRow, newRow);
  for (TableIndexT row = low; row <= high; ++row) {
    const STableCell rowCell(row, 1);
    const bool keep = row >= keepFrom && row <= keepTo;
    if (keep && !CellIsSelected(rowCell)) {
      SelectCell(rowCell);
    } else if (!keep && CellIsSelected(rowCell)) {
      UnselectCell(rowCell);
    }
  }
}
