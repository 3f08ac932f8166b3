/*
 * Keeps a value inside its range and turns mouse tracking into a result. The setters of value and
 * limits all end in SetValue, which clamps, stores, calls ValueChanged and then broadcasts, so
 * subclasses and listeners find the new value in place. A click runs from ClickSelf through
 * FindHotSpot and TrackHotSpot to HotSpotResult; SimulateHotSpotClick ends in the same
 * HotSpotResult without the mouse.
 */
#include "Platform/PowerPlant/LControl.h"

#include <algorithm>

#include "Platform/PowerPlant/LStream.h"

LControl::LControl() = default;

LControl::LControl(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, SInt32 minValue, SInt32 maxValue)
    : LPane(paneInfo),
      mValueMessage(valueMessage),
      mValue(value),
      mMinValue(minValue),
      mMaxValue(std::max(minValue, maxValue)) {
  mValue = std::clamp(mValue, mMinValue, mMaxValue);
}

LControl::LControl(LStream* stream) : LPane(stream) {
  *stream >> mValueMessage >> mValue >> mMinValue >> mMaxValue;
  // The stream may hold a maximum below the minimum; raising it first gives std::clamp the ordered
  // limits it requires.
  mMaxValue = std::max(mMinValue, mMaxValue);
  mValue = std::clamp(mValue, mMinValue, mMaxValue);
}

LControl::~LControl() = default;

void LControl::SetValue(SInt32 value) {
  value = std::clamp(value, mMinValue, mMaxValue);
  if (value != mValue) {
    mValue = value;
    ValueChanged();
    BroadcastValueMessage();
  }
}

void LControl::IncrementValue(SInt32 increment) { SetValue(mValue + increment); }

void LControl::SetMinValue(SInt32 minValue) {
  mMinValue = minValue;
  // The other limit is pushed along: with range 0 to 10 and value 5, a minimum of 20 makes the
  // maximum 20, and SetValue then lifts the value to 20 and broadcasts it.
  mMaxValue = std::max(mMaxValue, minValue);
  RangeChanged();
  SetValue(mValue);
}

void LControl::SetMaxValue(SInt32 maxValue) {
  mMaxValue = maxValue;
  mMinValue = std::min(mMinValue, maxValue);
  RangeChanged();
  SetValue(mValue);
}

void LControl::BroadcastValueMessage() {
  if (mValueMessage != msg_Nothing) {
    // Listeners get a pointer to a copy that lives only during the broadcast; writing through it
    // leaves mValue alone.
    SInt32 value = mValue;
    BroadcastMessage(mValueMessage, &value);
  }
}

void LControl::SimulateHotSpotClick(SInt16 hotSpot) {
  if (hotSpot != 0 && IsEnabled()) {
    HotSpotAction(hotSpot, true, false);
    HotSpotAction(hotSpot, false, true);
    HotSpotResult(hotSpot);
  }
}

SInt16 LControl::FindHotSpot(Point /*point*/) const { return 1; }

Boolean LControl::PointInHotSpot(Point point, SInt16 /*hotSpot*/) const {
  Rect frame;
  return CalcLocalFrameRect(frame) && PtInRect(point, &frame);
}

Boolean LControl::TrackHotSpot(SInt16 hotSpot, Point point, SInt16 /*modifiers*/) {
  // The mouse is followed in the local coordinates that the click was given in.
  FocusDraw();
  bool inside = PointInHotSpot(point, hotSpot);
  HotSpotAction(hotSpot, inside, false);
  MouseTrackingResult result = kMouseTrackingMouseDown;
  while (result != kMouseTrackingMouseUp) {
    Point where;
    if (TrackMouseLocation(GetMacPort(), &where, &result) != noErr) {
      break;
    }
    const bool nowInside = PointInHotSpot(where, hotSpot);
    if (nowInside != inside) {
      HotSpotAction(hotSpot, nowInside, inside);
      inside = nowInside;
    }
  }
  // The last action reported is thus one with the mouse outside, so a subclass that highlights on
  // entry ends unhighlighted.
  if (inside) {
    HotSpotAction(hotSpot, false, true);
  }
  return inside;
}

void LControl::HotSpotAction(SInt16 /*hotSpot*/, Boolean /*currInside*/, Boolean /*prevInside*/) {}

void LControl::HotSpotResult(SInt16 /*hotSpot*/) { BroadcastValueMessage(); }

void LControl::ClickSelf(const SMouseDownEvent& mouseDown) {
  const SInt16 hotSpot = FindHotSpot(mouseDown.whereLocal);
  if (hotSpot != 0 && TrackHotSpot(hotSpot, mouseDown.whereLocal, SInt16(mouseDown.macEvent.modifiers))) {
    HotSpotResult(hotSpot);
  }
}
