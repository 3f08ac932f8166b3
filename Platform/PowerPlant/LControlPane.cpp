/*
 * Keeps a pane and its window control in step in both directions. Value, range and title live in
 * the pane and are pushed to the control through PeekControl, which creates nothing; a control
 * made later gets the whole state in ControlMade. User changes come back through ValueChangedProc
 * into SetValue, which clamps and broadcasts them.
 */
#include "Platform/PowerPlant/LControlPane.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/ControlTextHost.h"
#include "Platform/PowerPlant/LStream.h"

namespace {

void CopyPString(ConstStringPtr source, Str255 destination) {
  destination[0] = 0;
  if (source != nullptr) {
    // Byte 0 is the length, so length plus one bytes are copied; a null source leaves an empty
    // string.
    std::memcpy(destination, source, std::size_t(source[0]) + 1);
  }
}

}  // namespace

LControlPane::LControlPane() = default;

LControlPane::LControlPane(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, SInt32 minValue,
                           SInt32 maxValue, ConstStringPtr title, ResIDT textTraitsID)
    : TControlImpPane(paneInfo, valueMessage, value, minValue, maxValue), mTextTraitsID(textTraitsID) {
  CopyPString(title, mTitle);
}

LControlPane::LControlPane(LStream* stream) : TControlImpPane(stream) {}

// mImp is inherited and would outlive this part of the object. Disposing of it here removes the
// control, which holds this pane as callback data, while the title and the overrides still exist.
LControlPane::~LControlPane() { mImp.Dispose(); }

StringPtr LControlPane::GetDescriptor(Str255 outDescriptor) const {
  CopyPString(mTitle, outDescriptor);
  return outDescriptor;
}

void LControlPane::SetDescriptor(ConstStringPtr descriptor) {
  CopyPString(descriptor, mTitle);
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlTitle(control, mTitle);
  }
}

void LControlPane::SetTextTraitsID(ResIDT textTraitsID) {
  mTextTraitsID = textTraitsID;
  PP_TextHost::ApplyTextTraits(mImp, mTextTraitsID);
}

SInt16 LControlPane::FindHotSpot(Point point) const {
  // The part under the point as the control sees it; the point is local to the pane's drawing.
  auto* self = const_cast<LControlPane*>(this);
  HIViewRef control = self->mImp.GetControl();
  if (control == nullptr) {
    return 0;
  }
  LocalToPortPoint(point);
  return TestControl(control, point);
}

Boolean LControlPane::PointInHotSpot(Point point, SInt16 hotSpot) const { return FindHotSpot(point) == hotSpot; }

Boolean LControlPane::TrackHotSpot(SInt16 hotSpot, Point point, SInt16 modifiers) {
  HIViewRef control = mImp.GetControl();
  if (control == nullptr) {
    return false;
  }
  LocalToPortPoint(point);
  // The Control Manager tracks the mouse itself, so HotSpotAction is not called here; only a
  // release in the part where the click began counts.
  return HandleControlClick(control, point, EventModifiers(modifiers), nullptr) == hotSpot;
}

HIViewRef LControlPane::Make(WindowRef window, const Rect& bounds) {
  HIViewRef control = MakeControl(window, bounds);
  if (control != nullptr) {
    SetControlReference(control, this);
    SetControlValueChangedProc(control, &ValueChangedProc, this);
    ControlMade(control);
  }
  return control;
}

void LControlPane::ControlMade(HIViewRef control) {
  PP_TextHost::ApplyTextTraits(control, mTextTraitsID);
  // The limits go in before the value, so that the value does not meet the initial range of a new
  // control.
  SetControl32BitMinimum(control, mMinValue);
  SetControl32BitMaximum(control, mMaxValue);
  SetControl32BitValue(control, mValue);
  SetControlTitle(control, mTitle);
}

void LControlPane::ControlValueChanged(HIViewRef control, ControlPartCode /*part*/) {
  // SetValue writes the value back through ValueChanged; should that notify again, the value
  // equals mValue and the round ends.
  SetValue(GetControl32BitValue(control));
}

void LControlPane::ValueChangedProc(HIViewRef control, ControlPartCode part, void* userData) {
  static_cast<LControlPane*>(userData)->ControlValueChanged(control, part);
}

void LControlPane::ValueChanged() {
  if (HIViewRef control = mImp.PeekControl()) {
    SetControl32BitValue(control, mValue);
  }
}

void LControlPane::RangeChanged() {
  if (HIViewRef control = mImp.PeekControl()) {
    SetControl32BitMinimum(control, mMinValue);
    SetControl32BitMaximum(control, mMaxValue);
  }
}
