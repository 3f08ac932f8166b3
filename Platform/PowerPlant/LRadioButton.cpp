/*
 * Wraps a toolbox radio button as a control pane whose value is 0 or 1, built from arguments or
 * from a stream.
 */
#include "Platform/PowerPlant/LRadioButton.h"

#include "Platform/PowerPlant/LStream.h"

LRadioButton::LRadioButton(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, ConstStringPtr title,
                           ResIDT textTraitsID)
    : LControlPane(paneInfo, valueMessage, value, 0, 1, title, textTraitsID) {}

LRadioButton::LRadioButton(LStream* stream) : LControlPane(stream) {
  *stream >> mTextTraitsID;
  stream->ReadPString(mTitle);
}

void LRadioButton::HotSpotResult(SInt16 /*hotSpot*/) {
  if (GetValue() == 0) {
    // The broadcast comes first, so a listening group has turned the other radios off before this
    // one sets its own value.
    BroadcastMessage(msg_ControlClicked, static_cast<LControl*>(this));
    SetValue(1);
  }
}

HIViewRef LRadioButton::MakeControl(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  CreateRadioButtonControl(window, &bounds, mTitle, mValue, &control);
  return control;
}
