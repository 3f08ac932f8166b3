// The abstract progress display that device transfers drive: a step count, the current step, a line of text
// and a cancel request. Start and End may nest.
#pragma once

#include <string>

#include "Platform/Toolbox/MacTypes.h"

class CZubProgressBar {
 public:
  CZubProgressBar() = default;
  virtual ~CZubProgressBar() = default;
  CZubProgressBar(const CZubProgressBar&) = delete;
  CZubProgressBar& operator=(const CZubProgressBar&) = delete;

  // Opens the display for a task of `stepCount` steps; `cancelable` offers the user a way to cancel it.
  virtual void Start(long stepCount, const std::string& text, bool cancelable) = 0;
  virtual void End() = 0;
  virtual void SetStep(long step);
  virtual void SetText(const std::string& text);
  virtual bool IsCanceled() const;
  // Does nothing here.
  virtual void SetStepCount(long count);

  long GetStepCount() const { return mStepCount; }
  long GetStep() const { return mCurrentStep; }
  const std::string& GetText() const { return mText; }

  // A scope over the framework's progress bar: starts it with a step count and the text of a message code,
  // advances it one step at a time and ends it.
  class CJanitor {
   public:
    CJanitor(long stepCount, int textCode);
    ~CJanitor();
    CJanitor(const CJanitor&) = delete;
    CJanitor& operator=(const CJanitor&) = delete;

    // One step on; the text becomes the kept format with the new step and the step count.
    void IncreaseStep();

   private:
    SInt32 mStepCount;
    std::string mFormat;
  };

 protected:
  SInt32 mStepCount = 100;
  SInt32 mCurrentStep = 0;
  std::string mText;
};
