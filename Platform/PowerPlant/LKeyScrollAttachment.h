// Scrolls a view with the keyboard's Home, End, Page Up and Page Down keys, which it takes from its host
// (a commander) before the host sees them.
#pragma once

#include "Platform/PowerPlant/LAttachment.h"

class LView;

class LKeyScrollAttachment : public LAttachment {
 public:
  static constexpr ClassIDT class_ID = FourCC("ksca");

  explicit LKeyScrollAttachment(LView* viewToScroll);
  // The attachment's data; the view scrolled is its container.
  explicit LKeyScrollAttachment(LStream* stream);

  LView* GetViewToScroll() const { return mViewToScroll; }

 protected:
  void ExecuteSelf(MessageT message, void* ioParam) override;

  LView* mViewToScroll = nullptr;
};
