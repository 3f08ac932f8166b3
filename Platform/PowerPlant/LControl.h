// A pane with a value between a minimum and a maximum that the user changes by clicking: it broadcasts its
// value message with a pointer to the new value (SInt32) whenever the value changes, and nothing when the
// value message is 0.
//
// Clicks: ClickSelf finds the hot spot under the mouse (FindHotSpot), tracks the mouse until it is released
// (TrackHotSpot, calling HotSpotAction while the mouse goes in and out) and, when it was released inside,
// calls HotSpotResult, where each kind of control does its work.
#pragma once

#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LPane.h"

class LControl : public LPane, public LBroadcaster {
 public:
  LControl();
  LControl(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, SInt32 minValue, SInt32 maxValue);
  // The pane's data, then value message (4), value, minimum, maximum (4 each).
  explicit LControl(LStream* stream);
  ~LControl() override;

  SInt32 GetValue() const override { return mValue; }
  // The value pulled into minimum .. maximum; when it changes, the value message is broadcast.
  void SetValue(SInt32 value) override;
  virtual void IncrementValue(SInt32 increment);
  SInt32 GetMinValue() const { return mMinValue; }
  SInt32 GetMaxValue() const { return mMaxValue; }
  // The value (and the other limit) follows into the new range; a changed value is broadcast.
  virtual void SetMinValue(SInt32 minValue);
  virtual void SetMaxValue(SInt32 maxValue);

  MessageT GetValueMessage() const { return mValueMessage; }
  virtual void SetValueMessage(MessageT message) { mValueMessage = message; }
  // Broadcasts the value message with a pointer to the value; nothing when the message is 0.
  virtual void BroadcastValueMessage();

  // Does what a click on the hot spot does, without the mouse.
  virtual void SimulateHotSpotClick(SInt16 hotSpot);

  // ---- Hot spots ----

  // The hot spot under a local point; 0 none. The whole frame is hot spot 1 here.
  virtual SInt16 FindHotSpot(Point point) const;
  virtual Boolean PointInHotSpot(Point point, SInt16 hotSpot) const;
  // Follows the mouse; true when it was released in the hot spot.
  virtual Boolean TrackHotSpot(SInt16 hotSpot, Point point, SInt16 modifiers);
  virtual void HotSpotAction(SInt16 hotSpot, Boolean currInside, Boolean prevInside);
  virtual void HotSpotResult(SInt16 hotSpot);

 protected:
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  // The value changed (after it was stored, before it is broadcast): widget-backed controls show it.
  virtual void ValueChanged() {}
  // The range changed.
  virtual void RangeChanged() {}

  MessageT mValueMessage = msg_Nothing;
  SInt32 mValue = 0;
  SInt32 mMinValue = 0;
  SInt32 mMaxValue = 0;
};
