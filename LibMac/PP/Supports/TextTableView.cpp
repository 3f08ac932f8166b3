/*
 * Keeps each cell's text in the table storage as a length byte and its characters. SetCellText
 * writes that form, and GetCellText reads it back for DrawCell, so an override of GetCellText also
 * changes what is drawn.
 */
#include "LibMac/PP/Supports/TextTableView.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/LTableArrayStorage.h"
#include "Platform/PowerPlant/UTextDrawing.h"

CTextTableView::CTextTableView() { SetTableStorage(new LTableArrayStorage(this, 0)); }

CTextTableView::CTextTableView(LStream* stream) : CTableViewEx(stream) {
  *stream >> mMaxTextLength;
  SetTableStorage(new LTableArrayStorage(this, UInt32(mMaxTextLength) + 1));
}

CTextTableView::~CTextTableView() = default;

void CTextTableView::GetCellText(const STableCell& cell, Str255 outText) const {
  UInt32 size = mMaxTextLength == 0 ? 0 : UInt32(mMaxTextLength) + 1;
  Str255 data = {};
  GetCellData(cell, data, size);
  outText[0] = 0;
  if (size == 0) {
    return;
  }
  // The length byte is held to the bytes that came back, less the length byte itself: 5 bytes
  // allow at most 4 characters.
  const UInt8 length = std::min<UInt32>(data[0], size - 1);
  outText[0] = length;
  std::memcpy(outText + 1, data + 1, length);
}

void CTextTableView::SetCellText(const STableCell& cell, ConstStringPtr text) {
  Str255 data = {};
  UInt8 length = text != nullptr ? text[0] : 0;
  if (mMaxTextLength != 0) {
    length = std::min(length, mMaxTextLength);
  }
  data[0] = length;
  if (length > 0) {
    std::memcpy(data + 1, text + 1, length);
  }
  // Only the used part is stored: a text of 3 characters takes 4 bytes, a null or empty one a
  // single zero byte.
  SetCellData(cell, data, UInt32(length) + 1);
}

void CTextTableView::DrawCell(const STableCell& cell, const Rect& localRect) {
  Str255 text;
  GetCellText(cell, text);
  if (text[0] == 0) {
    return;
  }
  // A copy, because dimming changes the colour in it and the table's own traits must keep the
  // original.
  TextTraitsRecord traits = mTextTraits;
  const SInt16 justification = UTextTraits::SetPortTextTraits(&traits);
  if (!(IsActive() && IsEnabled())) {
    UTextDrawing::DimTextColor(traits.color);
    RGBForeColor(&traits.color);
  }
  FontInfo info;
  GetFontInfo(&info);
  const SInt16 lineHeight = SInt16(info.ascent + info.descent);
  Rect textRect = localRect;
  textRect.left = SInt16(textRect.left + 3);
  textRect.right = SInt16(textRect.right - 3);
  const SInt16 height = SInt16(localRect.bottom - localRect.top);
  // Centres the line: a cell 20 high with a line of 12 starts the text 4 down. A cell no taller
  // than the line keeps its full height.
  if (height > lineHeight) {
    textRect.top = SInt16(textRect.top + (height - lineHeight) / 2);
    textRect.bottom = SInt16(textRect.top + lineHeight);
  }
  UTextDrawing::DrawTruncatedWithJust(text, textRect, justification);
}
