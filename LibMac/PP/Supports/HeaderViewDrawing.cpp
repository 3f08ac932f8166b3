// The header's cells drawn as bevelled buttons with their texts.
#include "LibMac/PP/Supports/HeaderView.h"
#include "Platform/PowerPlant/UGAColorRamp.h"
#include "Platform/PowerPlant/UNewTextDrawing.h"
#include "Platform/PowerPlant/UTextDrawing.h"

namespace {

// Gray ramp indexes of a cell's parts, up and down.
struct SBevel {
  // The outer pair colours the lines on the cell's own edge, the inner pair the lines one pixel
  // further in.
  SInt16 outerTopLeft;
  SInt16 outerBottomRight;
  SInt16 innerTopLeft;
  SInt16 innerBottomRight;
};
// Light from the top left makes an up cell look raised: its inner top and left lines are white,
// its inner bottom and right lines darker.
constexpr SBevel kUp{colorRamp_Gray9, colorRamp_Gray11, colorRamp_White, colorRamp_Gray6};
constexpr SBevel kDown{colorRamp_Gray12, colorRamp_Gray10, colorRamp_Gray10, colorRamp_Gray5};

void ForeRamp(SInt16 index) {
  const RGBColor color = UGAColorRamp::GetColor(index);
  RGBForeColor(&color);
}

}  // namespace

// A cell held down and a selected radio cell both give state 1. Outside radio mode mValue is
// ignored, so a push header shows a cell down only while it is pressed.
SInt16 CHeaderView::GetCellFrameState(const STableCell& cell, Boolean pressed) {
  TableIndexT index = 0;
  CellToIndex(cell, index);
  const bool selected = mButtonMode == buttonMode_Radio && mValue == SInt32(index);
  return pressed || selected ? 1 : 0;
}

Boolean CHeaderView::CellIsEnabled(const STableCell& /*cell*/) { return true; }

Boolean CHeaderView::CellHasText(const STableCell& /*cell*/) { return false; }

// Leaves the traits as DrawCellContents passed them, which are the view's own.
void CHeaderView::GetCellTextTraits(const STableCell& /*cell*/, TextTraitsRecord& /*ioTraits*/) {}

void CHeaderView::GetCellText(const STableCell& /*cell*/, Str255 outText) { outText[0] = 0; }

// A cell from 10 to 110 across gives its text 15 to 107; the height stays whole because
// DrawCellContents centres the text itself.
void CHeaderView::CalcCellTextBounds(const STableCell& /*cell*/, const Rect& cellRect, Rect& outRect) {
  outRect = cellRect;
  outRect.left = SInt16(outRect.left + 5);
  outRect.right = SInt16(outRect.right - 3);
}

// This decides the look only. ClickCell asks CellIsEnabled on its own before it tracks a press.
Boolean CHeaderView::DrawsActive(const STableCell& cell) { return IsActive() && IsEnabled() && CellIsEnabled(cell); }

void CHeaderView::DrawCell(const STableCell& cell, const Rect& localRect) {
  const Boolean active = DrawsActive(cell);
  DrawCellFrame(localRect, GetCellFrameState(cell, false), false, active);
  DrawCellContents(cell, localRect, false, active);
}

// Button tracking calls this between updates, so the view has to take the drawing focus itself;
// without it nothing is drawn.
void CHeaderView::DirectDrawCell(const STableCell& cell, const Rect& localRect, Boolean pressed) {
  if (!FocusDraw()) {
    return;
  }
  const Boolean active = DrawsActive(cell);
  DrawCellFrame(localRect, GetCellFrameState(cell, pressed), pressed, active);
  DrawCellContents(cell, localRect, pressed, active);
}

void CHeaderView::DrawCellFrame(const Rect& localRect, SInt16 state, Boolean pressed, Boolean active) {
  const bool down = pressed || state == 1;
  // An inactive down cell keeps a darker fill than an up one, so the selected radio cell can still
  // be told apart when the header is inactive.
  const RGBColor background = UGAColorRamp::GetColor(!down    ? colorRamp_Gray3
                                                     : active ? colorRamp_Gray7
                                                              : colorRamp_Gray5);
  RGBBackColor(&background);
  EraseRect(&localRect);
  PenNormal();
  if (!active) {
    ForeRamp(colorRamp_Gray6);
    FrameRect(&localRect);
    return;
  }
  const SBevel& bevel = down ? kDown : kUp;
  const SInt16 left = localRect.left;
  const SInt16 top = localRect.top;
  // A Rect excludes its right and bottom edges: for a cell 100 wide starting at 0 the last pixel
  // column is 99.
  const auto right = SInt16(localRect.right - 1);
  const auto bottom = SInt16(localRect.bottom - 1);
  ForeRamp(bevel.outerTopLeft);
  MoveTo(left, bottom);
  LineTo(left, top);
  LineTo(right, top);
  // The pen continues from the top right corner, so that pixel is redrawn in the second colour.
  // Stopping at left + 1 leaves the bottom left pixel in the first colour.
  ForeRamp(bevel.outerBottomRight);
  LineTo(right, bottom);
  LineTo(SInt16(left + 1), bottom);
  ForeRamp(bevel.innerTopLeft);
  MoveTo(SInt16(left + 1), SInt16(bottom - 1));
  LineTo(SInt16(left + 1), SInt16(top + 1));
  LineTo(SInt16(right - 1), SInt16(top + 1));
  ForeRamp(bevel.innerBottomRight);
  LineTo(SInt16(right - 1), SInt16(bottom - 1));
  LineTo(SInt16(left + 2), SInt16(bottom - 1));
}

void CHeaderView::DrawCellContents(const STableCell& cell, const Rect& localRect, Boolean pressed, Boolean active) {
  Str255 text;
  GetCellText(cell, text);
  Rect textRect;
  CalcCellTextBounds(cell, localRect, textRect);
  // A copy, so that GetCellTextTraits and the colour changes below affect this cell alone.
  TextTraitsRecord traits = mTextTraits;
  GetCellTextTraits(cell, traits);
  // Pressed comes first: a pressed cell has white text even when it is drawn inactive.
  if (pressed) {
    traits.color = UGAColorRamp::GetWhiteColor();
  } else if (!active) {
    UTextDrawing::DimTextColor(traits.color);
  }
  const SInt16 justification = UTextTraits::SetPortTextTraits(&traits);
  Rect measured;
  UNewTextDrawing::MeasureWithJustification(text + 1, text[0], textRect, justification, measured);
  // Centres the text vertically: 20 pixels of height and 12 of text leave 8 spare, so the top
  // moves down 4. Text taller than the cell stays at the top.
  const SInt16 spare = SInt16((textRect.bottom - textRect.top) - (measured.bottom - measured.top));
  if (spare > 0) {
    textRect.top = SInt16(textRect.top + spare / 2);
  }
  UTextDrawing::DrawWithJustification(text + 1, text[0], textRect, justification);
}

void CHeaderView::DrawEmptyCol(TableIndexT /*col*/, const Rect& localRect) {
  if (mIsRowHeader) {
    DrawCellFrame(localRect, 0, false, false);
  }
}

void CHeaderView::DrawEmptyRow(TableIndexT /*row*/, const Rect& localRect) {
  if (!mIsRowHeader) {
    DrawCellFrame(localRect, 0, false, false);
  }
}
