/*
 * Implements the preview pane, which holds a font, a size and its own copy of the text and draws
 * from these. The setters only store their values, so the caller has to refresh the pane for a
 * change to show.
 */
#include <cstring>

#include "Platform/PowerPlant/UTextDrawing.h"
#include "Platform/WindowLayer/Fonts.h"
#include "librarian/app/SelectFontDialog.h"

CSelectFontDialog::CSampleText::CSampleText() : mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

CSelectFontDialog::CSampleText::CSampleText(const SPaneInfo& paneInfo)
    : LPane(paneInfo), mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

CSelectFontDialog::CSampleText::CSampleText(LStream* stream)
    : LPane(stream), mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

void CSelectFontDialog::CSampleText::SetSampleText(ConstStringPtr text) {
  if (text == nullptr) {
    mSampleText[0] = 0;
    return;
  }
  // The added one is the length byte itself: 5 characters copy 6 bytes, and the longest text, 255,
  // copies 256, which just fills the Str255.
  std::memcpy(mSampleText, text, std::size_t(text[0]) + 1);
}

void CSelectFontDialog::CSampleText::DrawSelf() {
  Rect frame;
  if (!CalcLocalFrameRect(frame)) {
    return;
  }
  ApplyForeAndBackColors();
  TextFont(mFontNum);
  TextSize(mFontSize);
  TextFace(normal);
  TextMode(srcOr);
  UTextDrawing::DrawWithJustification(mSampleText + 1, mSampleText[0], frame, teFlushDefault, true);
}
