// The input side of the CoreMIDI layer: connecting the sources, and the path of a received packet list on
// the read thread. That path allocates nothing and holds the in-port lock for one list.
#include <cstring>
#include <mutex>

#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/MidiInQueue.h"

namespace {

constexpr UInt8 kStatusBit = 0x80;
constexpr UInt8 kSysexStart = 0xF0;
constexpr UInt8 kSysexEnd = 0xF7;
constexpr UInt64 kStatusBits = 0x8080808080808080ull;

bool HasStatusByte(const UInt8* eight) {
  UInt64 word;
  std::memcpy(&word, eight, sizeof(word));
  return (word & kStatusBits) != 0;
}

}  // namespace

void CCoreMidi::InportConnect() {
  if (!mAvailable || mInportConnected || mInPortTable.empty()) return;
  const std::lock_guard<std::mutex> lock(InportLock());
  // From the last port down, so that a source bound to several ports keeps the lowest of them.
  for (std::size_t port = mInPortTable.size(); port-- > 0;) {
    CInPort* const source = mInPortTable[port].port;
    if (source == nullptr) continue;
    if (MIDIPortConnectSource(mInputPort, source->GetEndpoint(), source) == noErr) {
      source->mInport = static_cast<SInt32>(port);
      continue;
    }
    for (std::size_t done = mInPortTable.size(); done-- > port + 1;) {
      CInPort* const connected = mInPortTable[done].port;
      if (connected == nullptr) continue;
      connected->mInport = -1;
      MIDIPortDisconnectSource(mInputPort, connected->GetEndpoint());
    }
    return;
  }
  mInportConnected = true;
}

void CCoreMidi::InportDisconnect() {
  if (!mAvailable || !mInportConnected) return;
  const std::lock_guard<std::mutex> lock(InportLock());
  for (SInPortInfo& entry : mInPortTable) {
    if (entry.port == nullptr) continue;
    entry.port->mInport = -1;
    // Refused for the second port of a shared source, which is disconnected already.
    MIDIPortDisconnectSource(mInputPort, entry.port->GetEndpoint());
  }
  mInportConnected = false;
}

void CCoreMidi::InportHook(const MIDIPacketList* list, void* readRefCon, void* sourceRefCon) {
  if (readRefCon == nullptr || list == nullptr) return;
  static_cast<CCoreMidi*>(readRefCon)->HandleInportHook(list, static_cast<CInPort*>(sourceRefCon));
}

void CCoreMidi::HandleInportHook(const MIDIPacketList* list, CInPort* source) {
  const std::lock_guard<std::mutex> lock(InportLock());
  if (source == nullptr) return;
  const long port = source->mInport;
  const SMidiInAction* const action = FindAction(port);
  if (action == nullptr || static_cast<std::size_t>(port) >= mInPortTable.size() || !action->enabled) return;
  if ((action->flags & kActionThru) != 0) ThruInportMessage(list, static_cast<short>(port));
  if ((action->flags & kActionQueue) != 0) PostInportQueue(list, static_cast<short>(port));
}

void CCoreMidi::ThruInportMessage(const MIDIPacketList* list, short port) {
  const SMidiInAction* const action = FindAction(port);
  if (action == nullptr) return;
  const long out = action->thruPort;
  if (!IsOutport(out) || static_cast<std::size_t>(out) >= mOutPortTable.size()) return;
  const COutPort* const destination = mOutPortTable[static_cast<std::size_t>(out)].port;
  if (destination != nullptr) MIDISend(mOutputPort, destination->GetEndpoint(), list);
}

void CCoreMidi::PostInportQueue(const MIDIPacketList* list, short port) {
  const SMidiInAction* const action = FindAction(port);
  if (action == nullptr || static_cast<std::size_t>(port) >= mInPortTable.size()) return;
  CMidiInQueue* const queue = action->queue;
  bool& insideSysex = mInPortTable[static_cast<std::size_t>(port)].insideSysex;

  const MIDIPacket* packet = &list->packet[0];
  for (UInt32 p = 0; p < list->numPackets; ++p, packet = MIDIPacketNext(packet)) {
    if (queue == nullptr || packet->length == 0) continue;
    const UInt8* const data = packet->data;
    const std::size_t length = packet->length;
    CMidiInQueue::EContState state = insideSysex ? CMidiInQueue::ContMiddle : CMidiInQueue::ContWhole;
    std::size_t start = 0;  // the current chunk is data[start, i)
    for (std::size_t i = 0; i < length; ++i) {
      // Data bytes only join the chunk: pass over them eight at a time.
      while (i + sizeof(UInt64) <= length && !HasStatusByte(data + i)) i += sizeof(UInt64);
      if (i == length) break;
      const UInt8 byte = data[i];
      if ((byte & kStatusBit) == 0) continue;
      if (byte == kSysexStart) {
        if (i > start) queue->InsertQueue(data + start, i - start, state);
        insideSysex = true;
        state = CMidiInQueue::ContFirst;
        start = i;
      } else if (byte == kSysexEnd) {
        insideSysex = false;
        state = CMidiInQueue::ContLast;
      } else if (!insideSysex) {
        // After an F7H the state stays "last part", which ends a message like "whole".
        if (i > start) queue->InsertQueue(data + start, i - start, state);
        start = i;
      }
    }
    if (length > start) queue->InsertQueue(data + start, length - start, state);
  }
}
