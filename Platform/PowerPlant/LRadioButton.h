// A radio button: a click on one that is off broadcasts msg_ControlClicked with the button (its radio group
// turns the others off) and turns it on. Its radio ID is its pane ID.
#pragma once

#include "Platform/PowerPlant/LControlPane.h"

class LRadioButton : public LControlPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("rdbt");

  LRadioButton(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, ConstStringPtr title,
               ResIDT textTraitsID = 0);
  // The data of LControl, then text traits (2) and title (length-prefixed).
  explicit LRadioButton(LStream* stream);

  ClassIDT GetClassID() const override { return class_ID; }

  void HotSpotResult(SInt16 hotSpot) override;

 protected:
  HIViewRef MakeControl(WindowRef window, const Rect& bounds) override;
};
