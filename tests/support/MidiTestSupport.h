// Recording stand-ins for the progress bar and the error output of the transfers, shared by the tests that
// drive a reader or writer and look at what the user would have been shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubProgressBar.h"
#include "Zub/FrameWork/ZubTextOut.h"

namespace KZTest {

// Records every call as a line: "Start 2 '' 1", "Step 1", "Text User Patch U01-4", "End".
class CRecordingProgressBar : public CZubProgressBar {
 public:
  void Start(long stepCount, const std::string& text, bool cancelable) override {
    mCurrentStep = 0;
    mStepCount = SInt32(stepCount);
    mCalls.push_back("Start " + std::to_string(stepCount) + " '" + text + "' " + std::to_string(int(cancelable)));
  }
  void End() override { mCalls.push_back("End"); }
  void SetStep(long step) override {
    CZubProgressBar::SetStep(step);
    mCalls.push_back("Step " + std::to_string(step));
  }
  void SetText(const std::string& text) override {
    CZubProgressBar::SetText(text);
    ++mTexts;
    mCalls.push_back("Text " + text);
    if (mOnText) mOnText(mTexts);
  }
  // True from the n-th text on (counted from 1); never when 0.
  bool IsCanceled() const override { return mCancelAtText > 0 && mTexts >= mCancelAtText; }

  std::vector<std::string> mCalls;
  int mCancelAtText = 0;
  // Called with the number of each text (from 1), as a transfer shows it: things that happen meanwhile.
  std::function<void(int)> mOnText;

 private:
  int mTexts = 0;
};

// Keeps the text of every alert.
class CRecordingErrorOut : public CZubTextOut {
 public:
  SInt32 Dialog(EDialogType, const std::string& text, EDialogIcon) override {
    mTexts.push_back(text);
    return DialogResultOk;
  }
  // The message codes of the alerts, found by their English texts; -1 for a text of no code.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const std::string& text : mTexts) {
      int found = -1;
      for (int code = 0; code <= 20 && found < 0; ++code) {
        if (!text.empty() && TextCodeTable().ToText(KZ::CTextCodeTable::PageEnglish, code) == text) found = code;
      }
      codes.push_back(found);
    }
    return codes;
  }

  std::vector<std::string> mTexts;
};

}  // namespace KZTest
