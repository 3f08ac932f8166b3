// A push button: a click broadcasts its value message (with a pointer to its value). The dialog box's
// default button is drawn as such.
#pragma once

#include "Platform/PowerPlant/LControlPane.h"

class LPushButton : public LControlPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("push");

  LPushButton(const SPaneInfo& paneInfo, MessageT valueMessage, ConstStringPtr title, ResIDT textTraitsID = 0);
  // The data of LControl, then text traits (2) and title (length-prefixed).
  explicit LPushButton(LStream* stream);

  ClassIDT GetClassID() const override { return class_ID; }

  virtual void SetDefaultButton(Boolean isDefault);
  Boolean IsDefaultButton() const { return mIsDefault; }

  void HotSpotResult(SInt16 hotSpot) override;

 protected:
  HIViewRef MakeControl(WindowRef window, const Rect& bounds) override;
  void ControlMade(HIViewRef control) override;

  Boolean mIsDefault = false;
};
