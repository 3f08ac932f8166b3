/*
 * Turns four navigation keys into vertical scrolling of one view. mExecuteHost carries the verdict
 * back: it starts true and turns false only after a handled key, even if the view could not move.
 * Without a view or an event the host simply runs.
 */
#include "Platform/PowerPlant/LKeyScrollAttachment.h"

#include <algorithm>

#include "Platform/PowerPlant/LView.h"

LKeyScrollAttachment::LKeyScrollAttachment(LView* viewToScroll)
    : LAttachment(msg_KeyPress, true), mViewToScroll(viewToScroll) {}

LKeyScrollAttachment::LKeyScrollAttachment(LStream* stream) : LAttachment(stream) {
  mMessage = msg_KeyPress;
  mViewToScroll = dynamic_cast<LView*>(LPane::GetDefaultView());
}

void LKeyScrollAttachment::ExecuteSelf(MessageT, void* ioParam) {
  mExecuteHost = true;
  if (!mViewToScroll || !ioParam) return;
  const auto& event = *static_cast<const EventRecord*>(ioParam);
  SDimension16 frame;
  mViewToScroll->GetFrameSize(frame);
  SDimension32 image;
  mViewToScroll->GetImageSize(image);
  SPoint32 position;
  mViewToScroll->GetScrollPosition(position);
  SPoint32 unit;
  mViewToScroll->GetScrollUnit(unit);
  // A page keeps one scroll unit of overlap but moves at least one unit: height 200 and unit 16
  // give 184, height 20 gives 16.
  const SInt32 page = std::max<SInt32>(frame.height - unit.v, unit.v);
  switch (event.message & charCodeMask) {
    case kHomeCharCode: mViewToScroll->ScrollPinnedImageTo(position.h, 0, true); break;
    case kEndCharCode: mViewToScroll->ScrollPinnedImageTo(position.h, image.height - frame.height, true); break;
    case kPageUpCharCode: mViewToScroll->ScrollPinnedImageBy(0, -page, true); break;
    case kPageDownCharCode: mViewToScroll->ScrollPinnedImageBy(0, page, true); break;
    default: return;
  }
  mExecuteHost = false;
}
