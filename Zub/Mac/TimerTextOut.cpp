#include "Zub/Mac/TimerTextOut.h"

void CTimerTextOut::DoWrite(const std::string& text) { mTexts.push_back(text); }

KZ::ITextOut* ZubTimerTextOut() {
  static CTimerTextOut out;
  return &out;
}
