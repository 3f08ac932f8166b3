/*
 * Builds a titled control with the range 0 to 1 on top of LControlPane, flips its value on a click
 * and creates the system check box for it.
 */
#include "Platform/PowerPlant/LCheckBox.h"

#include "Platform/PowerPlant/LStream.h"

LCheckBox::LCheckBox(const SPaneInfo& paneInfo, MessageT valueMessage, SInt32 value, ConstStringPtr title,
                     ResIDT textTraitsID)
    : LControlPane(paneInfo, valueMessage, value, 0, 1, title, textTraitsID) {}

// LControlPane takes its data from the stream first; the two reads here depend on that order.
LCheckBox::LCheckBox(LStream* stream) : LControlPane(stream) {
  *stream >> mTextTraitsID;
  stream->ReadPString(mTitle);
}

void LCheckBox::HotSpotResult(SInt16 /*hotSpot*/) { SetValue(GetValue() == 0 ? 1 : 0); }

HIViewRef LCheckBox::MakeControl(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  CreateCheckBoxControl(window, &bounds, mTitle, mValue, &control);
  return control;
}
