/*
 * Draws a table together with the parts of its frame that no cell covers, and scrolls a row or
 * column into view. DrawSelf paints the background, then the cells that meet the update area, then
 * hands the uncovered areas to the DrawEmptyRow and DrawEmptyCol hooks, and last shows the
 * selection. A change of row height or column width moves the edge of those areas, so both setters
 * end by marking them for redrawing. Row and column scrolling share one routine that swaps the
 * axes.
 */
#include "LibMac/PP/Supports/TableViewEx.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"

CTableViewEx::CTableViewEx() { UTextTraits::LoadTextTraits(0, mTextTraits); }

CTableViewEx::CTableViewEx(LStream* stream) : LTableView(stream) {
  SInt16 textTraitsID = 0;
  *stream >> textTraitsID;
  UTextTraits::LoadTextTraits(textTraitsID, mTextTraits);
}

CTableViewEx::~CTableViewEx() = default;

void CTableViewEx::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) {
  LTableView::SetRowHeight(height, fromRow, toRow);
  RefreshEmptyArea();
}

void CTableViewEx::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) {
  LTableView::SetColWidth(width, fromCol, toCol);
  RefreshEmptyArea();
}

// Both hooks paint nothing, which leaves the background from DrawSelf showing; a subclass
// overrides them to fill the areas.
void CTableViewEx::DrawEmptyCol(TableIndexT /*col*/, const Rect& /*localRect*/) {}

void CTableViewEx::DrawEmptyRow(TableIndexT /*row*/, const Rect& /*localRect*/) {}

// Finds the image's last pixel in local coordinates and marks the strip to its right and the strip
// below it, each across the whole frame. An unscrolled image 100 pixels wide in a frame from 0 to
// 150 has its last pixel at 99, so 99 to 150 is marked. An image that reaches past the frame on an
// axis marks nothing there.
void CTableViewEx::RefreshEmptyArea() {
  Point last;
  ImageToLocalPoint(SPoint32{mImageSize.width - 1, mImageSize.height - 1}, last);
  Rect frame;
  if (!CalcLocalFrameRect(frame)) {
    return;
  }
  const auto refreshLocal = [this](const Rect& local) {
    Point topLeft{local.top, local.left};
    Point bottomRight{local.bottom, local.right};
    LocalToPortPoint(topLeft);
    LocalToPortPoint(bottomRight);
    RefreshRect(Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h});
  };
  if (last.h < frame.right) {
    refreshLocal(Rect{frame.top, last.h, frame.bottom, frame.right});
  }
  if (last.v < frame.bottom) {
    refreshLocal(Rect{last.v, frame.left, frame.bottom, frame.right});
  }
}

void CTableViewEx::ScrollRowIntoFrame(TableIndexT row) { ScrollLineIntoFrame(row, true); }

void CTableViewEx::ScrollColIntoFrame(TableIndexT col) { ScrollLineIntoFrame(col, false); }

void CTableViewEx::ScrollLineIntoFrame(TableIndexT line, bool isRow) {
  const TableIndexT across = isRow ? mCols : mRows;
  if (!(isRow ? IsValidRow(line) : IsValidCol(line)) || across == 0) {
    return;
  }
  SInt32 left = 0;
  SInt32 top = 0;
  SInt32 right = 0;
  SInt32 bottom = 0;
  // A cell's right and bottom edges lie one pixel outside it, hence the - 1 in the test. After the
  // loop the bounds are those of the last cell; that is enough, since a row's cells share top and
  // bottom and a column's share left and right.
  for (TableIndexT other = 1; other <= across; ++other) {
    GetImageCellBounds(isRow ? STableCell(line, other) : STableCell(other, line), left, top, right, bottom);
    if (ImagePointIsInFrame(left, top) && ImagePointIsInFrame(right - 1, bottom - 1)) {
      return;
    }
  }
  Rect frame;
  CalcLocalFrameRect(frame);
  SPoint32 frameStart;
  SPoint32 frameEnd;
  LocalToImagePoint(Point{frame.top, frame.left}, frameStart);
  LocalToImagePoint(Point{frame.bottom, frame.right}, frameEnd);
  const SInt32 cellNear = isRow ? top : left;
  const SInt32 cellFar = isRow ? bottom : right;
  const SInt32 frameNear = isRow ? frameStart.v : frameStart.h;
  const SInt32 frameFar = isRow ? frameEnd.v : frameEnd.h;
  // The far edge comes into view unless that would hide the near one.
  SInt32 delta = 0;
  // With a frame of 100 to 200, a row at 190 to 210 gives 10 and ends flush with the bottom. A row
  // at 190 to 310 would need 110, putting its top at 80, so 90 is used and the top lands on 100. A
  // row at 80 to 95 takes the other branch and gives -20.
  if (frameFar < cellFar) {
    delta = cellFar - frameFar;
    if (cellNear - delta < frameNear) {
      delta = cellNear - frameNear;
    }
  } else if (cellNear < frameNear) {
    delta = cellNear - frameNear;
  }
  ScrollPinnedImageBy(isRow ? 0 : delta, isRow ? delta : 0, true);
}

void CTableViewEx::DrawSelf() {
  DrawBackground();
  Rect update;
  Rect frame;
  if (!CalcLocalUpdateRect(update) || !CalcLocalFrameRect(frame)) {
    return;
  }
  STableCell first;
  STableCell last;
  FetchIntersectingCells(update, first, last);
  if (first.IsNullCell()) {
    DrawEmptyTable(update, frame);
    HiliteSelection(IsActive(), true);
    return;
  }
  // Declared outside the loops because its last value is used after them: the right edge tells
  // whether space is left beside the row, the bottom edge whether space is left below the last
  // row.
  Rect cellRect{};
  for (TableIndexT row = first.row; row <= last.row; ++row) {
    for (TableIndexT col = first.col; col <= last.col; ++col) {
      if (GetLocalCellRect(STableCell(row, col), cellRect)) {
        DrawCell(STableCell(row, col), cellRect);
      }
    }
    // The update area only decides whether the hook is called; the rectangle reaches to the
    // frame's edge. With cells ending at 80, an update to 120 and a frame to 200, the hook gets 80
    // to 200. The corner beyond both the last row and the last column goes to neither hook.
    if (cellRect.right < update.right) {
      DrawEmptyRow(row, Rect{cellRect.top, cellRect.right, cellRect.bottom, frame.right});
    }
  }
  if (cellRect.bottom < update.bottom) {
    for (TableIndexT col = first.col; col <= last.col; ++col) {
      Rect below;
      if (GetLocalCellRect(STableCell(last.row, col), below)) {
        DrawEmptyCol(col, Rect{below.bottom, below.left, frame.bottom, below.right});
      }
    }
  }
  // The selection goes on last, so that the cells and empty areas just drawn do not cover it.
  HiliteSelection(IsActive(), true);
}

void CTableViewEx::DrawEmptyTable(const Rect& update, const Rect& frame) {
  // Without rows the whole height under each column is the area below the last row; without columns the
  // whole width beside each row is the area right of the last column; with neither the frame is both.
  if (mRows == 0 && mCols == 0) {
    DrawEmptyRow(0, frame);
    DrawEmptyCol(0, frame);
    return;
  }
  Point origin;
  ImageToLocalPoint(SPoint32{0, 0}, origin);
  if (mRows == 0) {
    // Edges are summed in 32 bits from the scrolled origin and capped at 32767 to fit a Rect. With
    // the origin at -50, columns 40 wide and an update from 0 to 25, column 1 (-50 to -10) is
    // skipped, column 2 (-10 to 30) is drawn, and the loop stops at 30.
    SInt32 left = origin.h;
    for (TableIndexT col = 1; col <= mCols && left < update.right; ++col) {
      const SInt32 right = left + GetColWidth(col);
      if (right > update.left) {
        DrawEmptyCol(col, Rect{frame.top, SInt16(left), frame.bottom, SInt16(std::min<SInt32>(right, 32767))});
      }
      left = right;
    }
    return;
  }
  SInt32 top = origin.v;
  for (TableIndexT row = 1; row <= mRows && top < update.bottom; ++row) {
    const SInt32 bottom = top + GetRowHeight(row);
    if (bottom > update.top) {
      DrawEmptyRow(row, Rect{SInt16(top), frame.left, SInt16(std::min<SInt32>(bottom, 32767)), frame.right});
    }
    top = bottom;
  }
}
