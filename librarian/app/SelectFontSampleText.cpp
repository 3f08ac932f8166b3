#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/UTextDrawing.h"
#include "Platform/Toolbox/Fonts.h"
#include "librarian/app/SelectFontDialog.h"

CSelectFontDialog::CSampleText::CSampleText() : mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

CSelectFontDialog::CSampleText::CSampleText(const SPaneInfo& paneInfo)
    : LPane(paneInfo), mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

CSelectFontDialog::CSampleText::CSampleText(LStream* stream)
    : LPane(stream), mFontNum(GetAppFont()), mFontSize(GetDefFontSize()) {}

void CSelectFontDialog::CSampleText::SetSampleText(ConstStringPtr text) {
  mSampleText[0] = text != nullptr ? text[0] : 0;
  std::memcpy(mSampleText + 1, text != nullptr ? text + 1 : mSampleText + 1, mSampleText[0]);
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
