/*
 * Sorts each incoming message by kind, drops what is not meant for this input and hands the rest
 * to the root structs, the receiver or the replier. What reaches the end of ReceiveMessage also
 * goes to the soft-thru output; each early return skips that step. Create must have turned the
 * names from the definitions into pointers before structs and thru take part.
 */
#include "Zub/FrameWork/ZubMidiIn.h"

#include <algorithm>

#include "Zub/FrameWork/ZubElementDefs.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubRootStructs.h"
#include "Zub/FrameWork/ZubTextOut.h"

void CZubMidiIn::ReceiveMessage(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return;
  const unsigned char first = bytes[0];

  // Tested before the general System Exclusive branch, which drops every maker ID except the two
  // universal ones.
  if (CZubMavrelMessage::IsMakerFrame(bytes)) {
    CZubMavrelMessage message;
    if (!message.ParseMessage(bytes, mAddressSize) || !message.IsFor(*this)) return;
    if (message.Get(CZubMavrelMessage::FieldCommand) == CZubMavrelMessage::sCommandRq1) {
      // Requests go to the replier alone; without one they are dropped, and they are not sent thru
      // in either case.
      if (mReplier) mReplier->ReceiveMessage(message);
      return;
    }
    if (!message.IsSoundDataSet()) return;
    // Each struct is offered the message, as the loop does not stop at the first that takes it.
    for (CZubBuffer* rootStruct : mRootStructs) {
      if (rootStruct && rootStruct->ReceiveMessage(message)) {
        if (IZubBufferManager* manager = GetBufferManager()) {
          manager->StructReceived(*rootStruct);
          manager->StructChanged(*rootStruct);
        }
      }
    }
    // Called after the structs, so a request engine that ends its wait on this message finds them
    // already updated. It is called even when no struct took the data.
    if (mReceiver) mReceiver->ReceiveMessage(message);
  } else if (first == CZubShortMessage::StatusSystemExclusive) {
    CZubLongMessage message;
    if (!message.SetMessage(bytes)) return;
    const unsigned char maker = bytes[1];
    // F0 7E 7F 06 01 F7 is an identity request and goes to the replier; a reply with 02 in byte 4
    // goes on to the receiver.
    if (maker == CZubLongMessage::kUniversalNonRealTime && bytes.size() > 4 && bytes[3] == 0x06 && bytes[4] == 0x01) {
      if (mReplier) mReplier->ReceiveMessage(message);
      return;
    }
    if (maker != CZubLongMessage::kUniversalNonRealTime && maker != CZubLongMessage::kUniversalRealTime) return;
    if (mReceiver) mReceiver->ReceiveMessage(message);
  } else if (first >= 0xF8) {
    // Real-time bytes reach no receiver but still go thru.
  } else {
    const CZubShortMessage message(bytes);
    if (mReceiver) mReceiver->ReceiveMessage(message);
  }

  // Sends the bytes unchanged and straight to the device, so the output's mLatestMessage does not
  // record thru traffic.
  if (mMidiOut && mMidiOut->mDevice) mMidiOut->mDevice->SendMessage(bytes);
}

bool CZubMidiIn::ConvertFromElementDefs(CZubElementDefs& defs) {
  if (!CZubMidi::ConvertFromElementDefs(defs)) return false;
  TakeZubElementDef(defs, "midiOutRef", mMidiOutName);
  return true;
}

bool CZubMidiIn::Create() {
  IZubBufferManager* const manager = GetBufferManager();
  const auto keep = [this](CZubBuffer* rootStruct, const CZubName&) {
    // Appends without clearing, so a second Create on the same input would list its structs twice.
    mRootStructs.push_back(rootStruct);
    return true;
  };
  if (!ForEachZubRootStruct(manager, mRootStructNames, keep)) return false;
  if (!mMidiStructName.IsEmpty()) {
    mMidiStruct = manager ? manager->FindMidiStruct(mMidiStructName) : nullptr;
    if (!mMidiStruct) {
      Monitor("Unable to convert MIDI struct name %s to struct.\n", mMidiStructName.GetName().c_str());
      return false;
    }
  }
  if (!mMidiOutName.empty()) {
    // Points into the output list, which must not grow afterwards.
    mMidiOut = MidiOuts().Find(mMidiOutName);
    if (!mMidiOut) {
      Monitor("Unable to convert MIDI output name %s to MIDI output.\n", mMidiOutName.c_str());
      return false;
    }
  }
  return true;
}

CZubMidiInDevice* CZubMidiIn::FindLinkedMidiInDevice() const {
  for (CZubMidiInDevice* device : MidiInDevices()) {
    const std::vector<CZubMidiIn*>& ins = device->GetMidiIns();
    if (std::find(ins.begin(), ins.end(), this) != ins.end()) return device;
  }
  return nullptr;
}

void CZubMidiIn::ProcessQueue() {
  // The device hands its messages to all its linked inputs, not just this one; without a device
  // nothing happens.
  if (CZubMidiInDevice* device = FindLinkedMidiInDevice()) device->ProcessQueue();
}

void CZubMidiIn::Dump(CZubTextOut& out) const { CZubMidi::Dump(out); }
