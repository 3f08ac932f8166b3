/*
 * Shows the pane's value and range in a system progress bar control. MakeControl builds the
 * control entirely from the fields, so a change of display kind needs only a new flag and a new
 * control.
 */
#include "Platform/PowerPlant/LProgressBar.h"

#include "Platform/PowerPlant/LStream.h"

LProgressBar::LProgressBar(const SPaneInfo& paneInfo, SInt32 value, SInt32 minValue, SInt32 maxValue,
                           Boolean indeterminate)
    : LControlPane(paneInfo, msg_Nothing, value, minValue, maxValue), mIndeterminate(indeterminate) {}

LProgressBar::LProgressBar(LStream* stream) : LControlPane(stream) {
  bool indeterminate = false;
  *stream >> indeterminate;
  mIndeterminate = indeterminate;
}

void LProgressBar::SetIndeterminateFlag(Boolean indeterminate) {
  if (indeterminate == mIndeterminate) {
    return;
  }
  // Stored before the control is made again, because MakeControl reads it.
  mIndeterminate = indeterminate;
  // The control's kind of display is fixed when it is made: make it again.
  mImp.Dispose();
  mImp.GetControl();
}

HIViewRef LProgressBar::MakeControl(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  CreateProgressBarControl(window, &bounds, mValue, mMinValue, mMaxValue, mIndeterminate, &control);
  return control;
}
