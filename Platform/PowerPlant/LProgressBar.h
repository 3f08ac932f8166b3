// A progress bar showing its value between minimum and maximum, or an animation when indeterminate.
#pragma once

#include "Platform/PowerPlant/LControlPane.h"

class LProgressBar : public LControlPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("pbar");

  LProgressBar(const SPaneInfo& paneInfo, SInt32 value, SInt32 minValue, SInt32 maxValue,
               Boolean indeterminate = false);
  // The data of LControl, then indeterminate (1).
  explicit LProgressBar(LStream* stream);

  ClassIDT GetClassID() const override { return class_ID; }

  Boolean IsIndeterminate() const { return mIndeterminate; }
  virtual void SetIndeterminateFlag(Boolean indeterminate);

 protected:
  HIViewRef MakeControl(WindowRef window, const Rect& bounds) override;

  Boolean mIndeterminate = false;
};
