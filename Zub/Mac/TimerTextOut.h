// The timed message window: notices that need no answer. Until there are windows it keeps every text written,
// so that what the user would have seen can be read back.
#pragma once

#include <string>
#include <vector>

#include "Library/KZ/Com/TextOutAbstract.h"

class CTimerTextOut : public KZ::ATextOut {
 public:
  const std::vector<std::string>& GetTexts() const { return mTexts; }
  void Clear() { mTexts.clear(); }

 protected:
  void DoWrite(const std::string& text) override;

 private:
  std::vector<std::string> mTexts;
};

// The process-wide timed message window.
KZ::ITextOut* ZubTimerTextOut();
