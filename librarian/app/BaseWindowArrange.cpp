// Cascading and tiling the patch-list windows on the main screen below the menu bar.
#include <algorithm>

#include "LibMac/Utility/DrawUtils.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "librarian/app/BaseWindow.h"

namespace {

constexpr SInt16 kInset = 4;
constexpr SInt16 kCascadeMinWidth = 200;
constexpr SInt16 kCascadeMinHeight = 150;
constexpr SInt16 kTileMinWidth = 204;
constexpr SInt16 kTileMinHeight = 154;
constexpr SInt16 kTileGap = 4;

// The window takes the structure rectangle (its frame included), less the gap at its bottom and right.
void PlaceWindow(CBaseWindow& window, Rect structure, SInt16 gap) {
  UDrawUtils::CalcWindowStructureToContentRect(window.GetMacWindow(), structure);
  structure.bottom = SInt16(structure.bottom - gap);
  structure.right = SInt16(structure.right - gap);
  window.DoSetBounds(structure);
  UDesktop::SelectDeskWindow(&window);
}

// How many tiles of at least minSize fit into length, starting from count and going down to 1.
SInt16 FitTiles(SInt16 count, SInt32 length, SInt16 minSize, SInt32& outSize) {
  outSize = length / count;
  while (outSize < minSize && count > 1) {
    --count;
    outSize = length / count;
  }
  return count;
}

SInt16 CeilDiv(std::size_t n, SInt16 d) { return SInt16((SInt32(n) + d - 1) / d); }

}  // namespace

void CBaseWindow::CascadeWindows(SInt16 step, SInt16 maxPerStack) {
  const std::vector<CBaseWindow*> windows = CheckedWindows();
  if (windows.empty()) return;
  Rect screen;
  UDrawUtils::GetScreenBounds(screen);
  InsetRect(&screen, kInset, kInset);
  const SInt32 width = screen.right - screen.left;
  const SInt32 height = screen.bottom - screen.top;

  SInt32 k = std::max<SInt32>(maxPerStack, 1);
  SInt32 w = width - step * k;
  SInt32 h = height - step * k;
  while (k > 1 && (w < kCascadeMinWidth || h < kCascadeMinHeight)) {
    --k;
    w = width - step * k;
    h = height - step * k;
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const SInt32 offset = SInt32(i % std::size_t(k)) * step;
    const Rect structure{SInt16(screen.top + offset), SInt16(screen.left + offset), SInt16(screen.top + offset + h),
                         SInt16(screen.left + offset + w)};
    PlaceWindow(*windows[i], structure, 0);
  }
}

// Horizontally the rows come first: the windows fill the first column top to bottom, then the next; vertically
// the columns come first. Windows beyond rows x columns reuse the tiles from the first on.
void CBaseWindow::TileWindows(SInt16 maxFirst, bool rowsFirst) {
  const std::vector<CBaseWindow*> windows = CheckedWindows();
  if (windows.empty()) return;
  const std::size_t n = windows.size();
  Rect screen;
  UDrawUtils::GetScreenBounds(screen);
  const SInt16 top = SInt16(screen.top + kInset);
  const SInt16 left = SInt16(screen.left + kInset);
  const SInt32 height = screen.bottom - top;
  const SInt32 width = screen.right - left;
  const SInt16 first = SInt16(std::min<std::size_t>(std::max<SInt16>(maxFirst, 1), n));

  SInt32 rowHeight = 0;
  SInt32 columnWidth = 0;
  SInt16 rows = 0;
  SInt16 columns = 0;
  if (rowsFirst) {
    rows = FitTiles(first, height, kTileMinHeight, rowHeight);
    columns = FitTiles(CeilDiv(n, rows), width, kTileMinWidth, columnWidth);
  } else {
    columns = FitTiles(first, width, kTileMinWidth, columnWidth);
    rows = FitTiles(CeilDiv(n, columns), height, kTileMinHeight, rowHeight);
  }
  const std::size_t lead = std::size_t(rowsFirst ? rows : columns);
  const std::size_t other = std::size_t(rowsFirst ? columns : rows);
  for (std::size_t i = 0; i < n; ++i) {
    const SInt32 a = SInt32(i % lead);
    const SInt32 b = SInt32((i / lead) % other);
    const SInt32 row = rowsFirst ? a : b;
    const SInt32 column = rowsFirst ? b : a;
    const SInt16 tileTop = SInt16(top + row * rowHeight);
    const SInt16 tileLeft = SInt16(left + column * columnWidth);
    // The most recently activated window takes the first tile.
    PlaceWindow(*windows[n - 1 - i],
                Rect{tileTop, tileLeft, SInt16(tileTop + rowHeight), SInt16(tileLeft + columnWidth)}, kTileGap);
  }
  UDesktop::SelectDeskWindow(windows.back());
}

void CBaseWindow::TileWindowsHorizontally(SInt16 maxRows) { TileWindows(maxRows, true); }

void CBaseWindow::TileWindowsVertically(SInt16 maxCols) { TileWindows(maxCols, false); }
