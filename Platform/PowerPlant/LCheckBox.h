// A check box: a click turns it on or off (0 off, 1 on, 2 mixed shows a dash), broadcasting the value
// message with the new value.
#pragma once

#include "Platform/PowerPlant/LControlPane.h"

class LCheckBox : public LControlPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("cbox");

  LCheckBox(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, ConstStringPtr title,
            ResIDT textTraitsID = 0);
  // The data of LControl, then text traits (2) and title (length-prefixed).
  explicit LCheckBox(LStream* stream);

  ClassIDT GetClassID() const override { return class_ID; }

  // On (or mixed) becomes off, off becomes on.
  void HotSpotResult(SInt16 hotSpot) override;

 protected:
  HIViewRef MakeControl(WindowRef window, const Rect& bounds) override;
};
