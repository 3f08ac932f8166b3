// A control drawn by a window control of the Control Manager (Controls.h): the widget lies at the pane's
// frame, follows its visibility, activity and enabling, shows its value and range, and its title is the
// pane's descriptor. Clicks are tracked by the Control Manager; the part released in is the hot spot.
#pragma once

#include <string>

#include "Platform/PowerPlant/LControl.h"
#include "Platform/PowerPlant/TControlImpPane.h"

class LControlPane : public TControlImpPane<LControl> {
 public:
  LControlPane();
  LControlPane(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, SInt32 minValue, SInt32 maxValue,
               ConstStringPtr title = nullptr, ResIDT textTraitsID = 0);
  // The data of LControl.
  explicit LControlPane(LStream* stream);
  ~LControlPane() override;

  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  void SetDescriptor(ConstStringPtr descriptor) override;
  ResIDT GetTextTraitsID() const { return mTextTraitsID; }
  virtual void SetTextTraitsID(ResIDT textTraitsID);

  SInt16 FindHotSpot(Point point) const override;
  Boolean PointInHotSpot(Point point, SInt16 hotSpot) const override;
  Boolean TrackHotSpot(SInt16 hotSpot, Point point, SInt16 modifiers) override;

 protected:
  // Makes the kind's control with the pane's state; each standard control gives its own.
  virtual HIViewRef MakeControl(WindowRef window, const Rect& bounds) = 0;
  // Called once a control was made (and after text traits change): applies title, value, range, font.
  virtual void ControlMade(HIViewRef control);
  // The user changed the value through the control (a popup's menu): the pane takes it.
  virtual void ControlValueChanged(HIViewRef control, ControlPartCode part);

  void ValueChanged() override;
  void RangeChanged() override;

  Str255 mTitle = {};
  ResIDT mTextTraitsID = 0;

 private:
  static void ValueChangedProc(HIViewRef control, ControlPartCode part, void* userData);
  HIViewRef Make(WindowRef window, const Rect& bounds) override;
};
