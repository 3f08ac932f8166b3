#include "Zub/FrameWork/ZubProgressBar.h"

#include "LibMac/Utility/Strings/StringFunctions.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"

void CZubProgressBar::SetStep(long step) { mCurrentStep = SInt32(step); }

void CZubProgressBar::SetText(const std::string& text) { mText = text; }

bool CZubProgressBar::IsCanceled() const { return false; }

void CZubProgressBar::SetStepCount(long) {}

// The janitor looks the framework's progress bar up at every call rather than keeping it, so that it never
// holds on to a bar the framework has deleted meanwhile.
CZubProgressBar::CJanitor::CJanitor(long stepCount, int textCode)
    : mStepCount(SInt32(stepCount)), mFormat(TextCodeTable().ToText(textCode)) {
  if (CZubProgressBar* bar = ZubL().mProgressBar) {
    bar->Start(mStepCount, mFormat, false);
  }
}

CZubProgressBar::CJanitor::~CJanitor() {
  if (CZubProgressBar* bar = ZubL().mProgressBar) {
    bar->End();
  }
}

void CZubProgressBar::CJanitor::IncreaseStep() {
  CZubProgressBar* bar = ZubL().mProgressBar;
  if (bar == nullptr) {
    return;
  }
  const long step = bar->GetStep() + 1;
  bar->SetStep(step);
  bar->SetText(FormatString(mFormat.c_str(), int(step), int(mStepCount)));
}
