/*
 * Turns each hit on the button into a broadcast of its value message, and keeps the default state
 * in a field so that a control made later gets it too.
 */
#include "Platform/PowerPlant/LPushButton.h"

#include "Platform/PowerPlant/LStream.h"

LPushButton::LPushButton(const SPaneInfo& paneInfo, MessageT valueMessage, ConstStringPtr title, ResIDT textTraitsID)
    : LControlPane(paneInfo, valueMessage, 0, 0, 0, title, textTraitsID) {}

LPushButton::LPushButton(LStream* stream) : LControlPane(stream) {
  *stream >> mTextTraitsID;
  stream->ReadPString(mTitle);
}

void LPushButton::SetDefaultButton(Boolean isDefault) {
  mIsDefault = isDefault;
  // Without a control only the flag is kept, and ControlMade applies it later.
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlDefaultButton(control, isDefault);
  }
}

void LPushButton::HotSpotResult(SInt16 /*hotSpot*/) { BroadcastValueMessage(); }

HIViewRef LPushButton::MakeControl(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  CreatePushButtonControl(window, &bounds, mTitle, &control);
  return control;
}

void LPushButton::ControlMade(HIViewRef control) {
  LControlPane::ControlMade(control);
  SetControlDefaultButton(control, mIsDefault);
}
