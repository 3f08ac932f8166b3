// A pane kind whose look is a window control (LControlImp): it derives from this template over its own base
// (LPane, LView or one of theirs), which keeps the control following the pane's visibility, activity,
// enabling and frame. The pane kind makes the control in Make, and disposes of it in its own destructor,
// while the members that the control's callbacks reach are still there.
#pragma once

#include "Platform/PowerPlant/LControlImp.h"

template <class Base>
class TControlImpPane : public Base {
 public:
  using Base::Base;

  // The control behind the pane (made when the pane lies in a window); null while it lies in none.
  HIViewRef GetControlRef() { return mImp.GetControl(); }

 protected:
  // Makes the pane kind's control in the window at the bounds (content pixels); null when it cannot.
  virtual HIViewRef Make(WindowRef window, const Rect& bounds) = 0;

  void FinishCreateSelf() override {
    Base::FinishCreateSelf();
    mImp.GetControl();
  }
  void ShowSelf() override {
    if (mImp.GetControl() != nullptr) {
      mImp.Sync();
    }
  }
  // The control draws itself; making it here covers panes that were put into a window after their creation.
  void DrawSelf() override { mImp.GetControl(); }
  void HideSelf() override { mImp.Sync(); }
  void ActivateSelf() override { mImp.Sync(); }
  void DeactivateSelf() override { mImp.Sync(); }
  void EnableSelf() override { mImp.Sync(); }
  void DisableSelf() override { mImp.Sync(); }
  void FrameChanged() override { mImp.Sync(); }

  LControlImp mImp{*this, [this](WindowRef window, const Rect& bounds) { return Make(window, bounds); }};
};
