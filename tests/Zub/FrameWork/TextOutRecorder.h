// A text output that remembers every text its sink received and every dialog it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubTextOut.h"

class CTextOutRecorder : public CZubTextOut {
 public:
  struct SDialog {
    EDialogType type;
    std::string text;
    EDialogIcon icon;
  };

  // deletions, when given, counts how often a recorder is destroyed.
  explicit CTextOutRecorder(int* deletions = nullptr) : mDeletions(deletions) {}
  ~CTextOutRecorder() override {
    if (mDeletions) ++*mDeletions;
  }

  SInt32 Dialog(EDialogType type, const std::string& text, EDialogIcon icon) override {
    mDialogs.push_back({type, text, icon});
    return mAnswer;
  }

  std::string Joined() const {
    std::string all;
    for (const std::string& text : mWrites) all += text;
    return all;
  }

  std::vector<std::string> mWrites;
  std::vector<SDialog> mDialogs;
  SInt32 mAnswer = DialogResultOk;

 protected:
  void DoWrite(const std::string& text) override { mWrites.push_back(text); }

 private:
  int* mDeletions;
};

// A buffered output whose destruction is counted.
class CCountedBuffer : public CZubTextOutBuffer {
 public:
  explicit CCountedBuffer(int* deletions) : mDeletions(deletions) {}
  ~CCountedBuffer() override { ++*mDeletions; }

 private:
  int* mDeletions;
};
