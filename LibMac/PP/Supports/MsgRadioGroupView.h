// A radio group that broadcasts a value message with the current radio's ID whenever a click changes which
// radio is on.
#pragma once

#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LRadioGroupView.h"

class CMsgRadioGroupView : public LRadioGroupView, public LBroadcaster {
 public:
  static constexpr ClassIDT class_ID = FourCC("Mrgv");

  CMsgRadioGroupView();
  CMsgRadioGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  // The data of LRadioGroupView; nothing of its own.
  explicit CMsgRadioGroupView(LStream* stream);
  ~CMsgRadioGroupView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // 0 broadcasts nothing.
  virtual void SetValueMessage(MessageT message);
  MessageT GetValueMessage() const { return mValueMessage; }
  // The value message with a pointer to the current radio ID (PaneIDT).
  virtual void BroadcastValueMessage();

  void ListenToMessage(MessageT message, void* ioParam) override;

 private:
  MessageT mValueMessage = msg_Nothing;
};
