/*
 * Makes the window control on demand through the maker and copies the pane's frame and states onto
 * it; GetControl creates or replaces it, while Sync only adjusts one that exists.
 */
#include "Platform/PowerPlant/LControlImp.h"

#include <utility>

#include "Platform/PowerPlant/LPane.h"

LControlImp::LControlImp(LPane& pane, Maker maker) : mPane(pane), mMaker(std::move(maker)) {}

LControlImp::~LControlImp() { Dispose(); }

HIViewRef LControlImp::GetControl() {
  WindowRef window = mPane.GetMacWindow();
  // A pane that left its window has a null window here, which differs from the control's owner, so
  // the old control goes and null is returned.
  if (mControl != nullptr && (!IsValidControlHandle(mControl) || GetControlOwner(mControl) != window)) {
    Dispose();
  }
  if (mControl == nullptr && window != nullptr) {
    Rect bounds;
    mPane.CalcPortFrameRect(bounds);
    mControl = mMaker(window, bounds);
    Sync();
  }
  return mControl;
}

void LControlImp::Sync() {
  if (mControl == nullptr || !IsValidControlHandle(mControl)) {
    return;
  }
  Rect bounds;
  mPane.CalcPortFrameRect(bounds);
  Rect current;
  GetControlBounds(mControl, &current);
  // Each state is compared before it is set, so a repeated Sync leaves a matching control
  // untouched.
  if (!(current == bounds)) {
    SetControlBounds(mControl, &bounds);
  }
  // A pane scrolled out of its super views' sight shows nothing, as a drawn pane would be clipped.
  Rect exposed;
  const bool visible = mPane.IsVisible() && mPane.CalcPortExposedRect(exposed);
  if (IsControlVisible(mControl) != visible) {
    SetControlVisibility(mControl, visible, true);
  }
  if (IsControlActive(mControl) != mPane.IsActive()) {
    mPane.IsActive() ? ActivateControl(mControl) : DeactivateControl(mControl);
  }
  if (IsControlEnabled(mControl) != mPane.IsEnabled()) {
    mPane.IsEnabled() ? EnableControl(mControl) : DisableControl(mControl);
  }
}

void LControlImp::Dispose() {
  if (mControl != nullptr) {
    DisposeControl(mControl);
    mControl = nullptr;
  }
}
