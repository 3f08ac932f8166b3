/*
 * Shows fixed text in a static text control. mText holds the full text, and the control is a copy
 * made from it in Make and renewed by SetText, so text can be set before a control exists.
 */
#include "Platform/PowerPlant/LStaticText.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/ControlTextHost.h"
#include "Platform/PowerPlant/LStream.h"

LStaticText::LStaticText(const SPaneInfo& paneInfo, ConstStringPtr text, ResIDT textTraitsID)
    : TControlImpPane(paneInfo), mTextTraitsID(textTraitsID) {
  if (text != nullptr) {
    mText.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  }
}

LStaticText::LStaticText(LStream* stream) : TControlImpPane(stream) {
  *stream >> mTextTraitsID;
  mText = stream->ReadPString();
}

LStaticText::~LStaticText() { mImp.Dispose(); }

StringPtr LStaticText::GetDescriptor(Str255 outDescriptor) const {
  // The length byte can count no further than 255: a text of 300 bytes is cut here but stays whole
  // in mText.
  const std::size_t length = std::min<std::size_t>(mText.size(), 255);
  outDescriptor[0] = UInt8(length);
  std::memcpy(outDescriptor + 1, mText.data(), length);
  return outDescriptor;
}

void LStaticText::SetDescriptor(ConstStringPtr descriptor) {
  SetText(descriptor != nullptr ? std::string(reinterpret_cast<const char*>(descriptor + 1), descriptor[0])
                                : std::string());
}

void LStaticText::SetText(const std::string& text) {
  mText = text;
  // Only an existing control is updated; otherwise Make picks up mText later.
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlText(control, mText);
  }
}

void LStaticText::SetTextTraitsID(ResIDT textTraitsID) {
  mTextTraitsID = textTraitsID;
  PP_TextHost::ApplyTextTraits(mImp, mTextTraitsID);
}

HIViewRef LStaticText::Make(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  // The control starts empty because a Pascal string would limit it to 255 bytes; SetControlText
  // then supplies the whole text.
  const unsigned char empty[] = {0};
  if (CreateStaticTextControl(window, &bounds, empty, &control) != noErr) {
    return nullptr;
  }
  PP_TextHost::Adopt(control, this, mTextTraitsID);
  SetControlText(control, mText);
  return control;
}
