/*
 * Compares the current radio's ID before and after the base class handles a control click, and
 * broadcasts the value message when the two differ.
 */
#include "LibMac/PP/Supports/MsgRadioGroupView.h"

CMsgRadioGroupView::CMsgRadioGroupView() = default;

CMsgRadioGroupView::CMsgRadioGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo)
    : LRadioGroupView(paneInfo, viewInfo) {}

CMsgRadioGroupView::CMsgRadioGroupView(LStream* stream) : LRadioGroupView(stream) {}

CMsgRadioGroupView::~CMsgRadioGroupView() = default;

void CMsgRadioGroupView::SetValueMessage(MessageT message) { mValueMessage = message; }

void CMsgRadioGroupView::BroadcastValueMessage() {
  if (mValueMessage != msg_Nothing) {
    // Listeners receive the address of this local, so it is valid only during the broadcast.
    PaneIDT current = GetCurrentRadioID();
    BroadcastMessage(mValueMessage, &current);
  }
}

void CMsgRadioGroupView::ListenToMessage(MessageT message, void* ioParam) {
  const PaneIDT before = GetCurrentRadioID();
  LRadioGroupView::ListenToMessage(message, ioParam);
  if (message == msg_ControlClicked && GetCurrentRadioID() != before) {
    BroadcastValueMessage();
  }
}
