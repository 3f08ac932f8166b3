// The header's clicks: pressing a button cell and dragging a cell edge.
#include <algorithm>

#include "LibMac/PP/Supports/HeaderView.h"
#include "LibMac/Utility/DrawUtils.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UCursor.h"
#include "Platform/PowerPlant/UMouseTracking.h"

namespace {

// The distance from a cell edge within which the edge can be grabbed.
constexpr SInt16 kEdgeSlop = 3;

// Converts the two corners separately. Point takes v before h and Rect takes top, left, bottom,
// right, so the order of the initializers matters.
Rect LocalToPortRect(const LPane& pane, const Rect& local) {
  Point topLeft{local.top, local.left};
  Point bottomRight{local.bottom, local.right};
  pane.LocalToPortPoint(topLeft);
  pane.LocalToPortPoint(bottomRight);
  return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

}  // namespace

// An edge takes precedence over the button beneath it. The cell to resize can be the one before
// the clicked cell, so spotCell is passed on instead of cell.
void CHeaderView::ClickCell(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  STableCell spotCell;
  if (mIsResizable && PointInResizableSpot(mouseDown.whereLocal, spotCell)) {
    TrackResizing(spotCell, mouseDown);
    return;
  }
  if (mButtonMode != buttonMode_None && CellIsEnabled(cell)) {
    TrackButtonClick(cell, mouseDown);
  }
}

// Uses the same test as ClickCell, so the resize cursor shows where a press would start a drag.
void CHeaderView::AdjustMouseSelf(Point portPt, const EventRecord& /*macEvent*/, RgnHandle /*outMouseRgn*/) {
  Point local = portPt;
  PortToLocalPoint(local);
  STableCell spotCell;
  if (mIsResizable && PointInResizableSpot(local, spotCell)) {
    UCursor::SetCursorID(mIsRowHeader ? kRowResizeCursorID : kColumnResizeCursorID);
  } else {
    UCursor::SetArrow();
  }
}

// Only points inside a cell qualify; past the last cell GetCellHitBy finds nothing and the result
// is false.
Boolean CHeaderView::PointInResizableSpot(Point localPoint, STableCell& outCell) {
  if (!FocusExposed(false)) {
    return false;
  }
  SPoint32 imagePoint;
  LocalToImagePoint(localPoint, imagePoint);
  STableCell hit;
  Rect cellRect;
  if (!GetCellHitBy(imagePoint, hit) || !GetLocalCellRect(hit, cellRect)) {
    return false;
  }
  const SInt16 at = mIsRowHeader ? localPoint.v : localPoint.h;
  const SInt16 nearEdge = mIsRowHeader ? cellRect.top : cellRect.left;
  const SInt16 farEdge = mIsRowHeader ? cellRect.bottom : cellRect.right;
  // A reference into hit, so that decrementing line below changes the cell that is handed back.
  TableIndexT& line = mIsRowHeader ? hit.row : hit.col;
  // In a column from 100 to 140, 138 and 139 grab its own right edge, and 100 to 102 grab the edge
  // of the column before. In a very narrow cell the far edge wins, as it is tested first.
  if (at > farEdge - kEdgeSlop) {
    outCell = hit;
    return true;
  }
  // The near edge belongs to the cell before.
  if (line >= 2 && at < nearEdge + kEdgeSlop) {
    --line;
    outCell = hit;
    return true;
  }
  return false;
}

// The cell is drawn down at once and then follows the mouse in and out. The message or value
// change comes only after a release inside.
void CHeaderView::TrackButtonClick(const STableCell& cell, const SMouseDownEvent& /*mouseDown*/) {
  Rect cellRect;
  if (!GetLocalCellRect(cell, cellRect)) {
    return;
  }
  DirectDrawCell(cell, cellRect, true);
  const Boolean releasedInside = UMouseTracking::TrackMouseDownWithAction(
      this, cellRect, [&](Boolean inside, Boolean /*wasInside*/) { DirectDrawCell(cell, cellRect, inside); });
  if (releasedInside) {
    TableIndexT index = 0;
    CellToIndex(cell, index);
    // A radio value refreshes the former cell as it changes.
    if (mButtonMode == buttonMode_Push) {
      BroadcastValueMessage(SInt32(index));
    } else if (mButtonMode == buttonMode_Radio) {
      SetValue(SInt32(index));
    }
  }
  // The cell may have moved while the listeners acted (a scroll): draw it where it is now.
  if (GetLocalCellRect(cell, cellRect)) {
    DirectDrawCell(cell, cellRect, false);
  }
}

// Drags a line in port coordinates, because it spans the header and its linked table. Nothing is
// resized until the mouse is released, and then only if the size differs.
Boolean CHeaderView::TrackResizing(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  Rect cellLocal;
  if (!GetLocalCellRect(cell, cellLocal)) {
    return false;
  }
  LWindow* window = LWindow::FetchWindowObject(GetMacWindow());
  if (window == nullptr) {
    throw err_NilPointer;
  }
  if (!window->FocusExposed(false)) {
    return false;
  }
  const Rect cellPort = LocalToPortRect(*this, cellLocal);
  Rect limit;
  CalcPortFrameRect(limit);
  if (mLinkedTable != nullptr) {
    Rect linked;
    mLinkedTable->CalcPortFrameRect(linked);
    UnionRect(&limit, &linked, &limit);
  }
  if (mIsRowHeader) {
    // The lowest position keeps the minimum size: a row whose top is at 50 cannot have its line
    // dragged above 66.
    limit.top = SInt16(cellPort.top + kMinDragRowHeight);
  } else {
    limit.left = SInt16(cellPort.left + kMinDragColWidth);
  }

  // The coordinate that matters: vertical for a row header, horizontal for a column header.
  const auto along = [this](Point point) { return mIsRowHeader ? point.v : point.h; };
  const SInt16 low = mIsRowHeader ? limit.top : limit.left;
  const SInt16 high = mIsRowHeader ? limit.bottom : limit.right;  // exclusive
  const auto inRange = [low, high](SInt16 at) { return low <= at && at < high; };
  // The window's focus is set again for each line, since the line reaches outside this view.
  // Drawing a line a second time at the same place is what takes it away.
  const auto drawLine = [&](SInt16 at) {
    window->FocusDraw();
    if (mIsRowHeader) {
      UDrawUtils::DrawHorizSplitLine(at, limit.left, SInt16(limit.right - 1), 1);
    } else {
      UDrawUtils::DrawVertSplitLine(at, limit.top, SInt16(limit.bottom - 1), 1);
    }
  };

  SInt16 line = along(mouseDown.wherePort);
  SInt16 previous = line;
  drawLine(line);
  UMouseTracking::TrackMouseDown(this, [&](Point localPoint) {
    Point portPoint = localPoint;
    LocalToPortPoint(portPoint);
    const SInt16 now = along(portPoint);
    if (now == previous) {
      return;
    }
    // Leaving the range pins the line to the end it crossed, once. With a range of 66 to 299, a
    // move from 80 to 40 puts it at 66, and further moves outside leave it there.
    SInt16 target = line;
    if (inRange(now)) {
      target = now;
    } else if (inRange(previous)) {
      target = now < low ? low : SInt16(high - 1);
    }
    if (target != line) {
      drawLine(line);
      drawLine(target);
      line = target;
    }
    previous = now;
  });
  drawLine(line);

  // The line starts at the press point, which may lie outside the range, so it is limited here
  // too. The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  const SInt16 final = std::clamp<SInt16>(line, low, SInt16(std::max<SInt16>(low, SInt16(high - 1))));
  // The size is the line's distance from the cell's near edge, not the distance dragged: a line at
  // 120 and a top at 50 give 70.
  const SInt32 newSize = final - (mIsRowHeader ? cellPort.top : cellPort.left);
  const UInt16 oldSize = mIsRowHeader ? GetRowHeight(cell.row) : GetColWidth(cell.col);
  if (newSize == oldSize) {
    return false;
  }
  if (mIsRowHeader) {
    SetRowHeight(UInt16(newSize), cell.row, cell.row);
  } else {
    SetColWidth(UInt16(newSize), cell.col, cell.col);
  }
  return true;
}
