// What the sources send, on the read thread, as packet lists for the server. The kernel hands long System
// Exclusive over in pieces, with real-time bytes as events of their own between them; the pieces go on as
// they come, the real-time bytes after the message, so that a receiver sees the message whole.
#include "Platform/CoreMIDI/AlsaDriver.h"

namespace KZMIDI {

namespace {

constexpr UInt8 kSysExStart = 0xF0;
constexpr UInt8 kSysExEnd = 0xF7;

// The byte of a real-time event; 0 for every other event.
UInt8 RealTimeByte(snd_seq_event_type_t type) {
  switch (type) {
    case SND_SEQ_EVENT_CLOCK: return 0xF8;
    case SND_SEQ_EVENT_TICK: return 0xF9;
    case SND_SEQ_EVENT_START: return 0xFA;
    case SND_SEQ_EVENT_CONTINUE: return 0xFB;
    case SND_SEQ_EVENT_STOP: return 0xFC;
    case SND_SEQ_EVENT_SENSING: return 0xFE;
    case SND_SEQ_EVENT_RESET: return 0xFF;
    default: return 0;
  }
}

}  // namespace

void CAlsaDriver::DeliverEvent(const snd_seq_event_t& event) {
  const auto found = mSources.find(AlsaAddress(event.source.client, event.source.port));
  if (found == mSources.end()) {
    return;
  }
  SSource& source = found->second;
  const auto type = snd_seq_event_type_t(event.type);
  if (type == SND_SEQ_EVENT_SYSEX) {
    const auto* data = static_cast<const UInt8*>(event.data.ext.ptr);
    const std::size_t length = event.data.ext.len;
    if (data == nullptr || length == 0) {
      return;
    }
    const bool begins = data[0] == kSysExStart;
    const bool ends = data[length - 1] == kSysExEnd;
    if (source.resync && !begins) {
      // The rest of a message whose beginning was lost.
      source.resync = !ends;
      return;
    }
    source.resync = false;
    if (begins && source.insideSysEx) {
      EndBrokenMessage(source);
    }
    source.insideSysEx = !ends;
  } else if (source.insideSysEx && RealTimeByte(type) != 0) {
    if (source.heldCount < source.held.size()) {
      source.held[source.heldCount++] = RealTimeByte(type);
    }
    return;
  } else if (source.insideSysEx && event.type != SND_SEQ_EVENT_NONE) {
    // Any other message cut the one under way short on the cable.
    EndBrokenMessage(source);
  }
  auto* list = reinterpret_cast<MIDIPacketList*>(mList.data());
  const MIDITimeStamp now = MIDIGetCurrentHostTime();
  // Each piece must fit as one packet of the list.
  const std::size_t capacity = kListBytes - kMIDIPacketListHeaderSize - kMIDIPacketHeaderSize;
  mDecoder.Decode(event, mDecodeBuffer.data(), capacity, [&](const UInt8* bytes, std::size_t length) {
    MIDIPacket* packet = MIDIPacketListInit(list);
    if (MIDIPacketListAdd(list, kListBytes, packet, now, length, bytes) != nullptr) {
      mServer.DeliverFromSource(mContext, source.ref, list);
    }
  });
  if (!source.insideSysEx) {
    DeliverHeld(source);
  }
}

void CAlsaDriver::DeliverHeld(SSource& source) {
  if (source.heldCount > 0) {
    const std::size_t held = source.heldCount;
    source.heldCount = 0;
    DeliverBytes(source, source.held.data(), held);
  }
}

void CAlsaDriver::DeliverBytes(SSource& source, const UInt8* bytes, std::size_t length) {
  auto* list = reinterpret_cast<MIDIPacketList*>(mList.data());
  MIDIPacket* packet = MIDIPacketListInit(list);
  if (MIDIPacketListAdd(list, kListBytes, packet, MIDIGetCurrentHostTime(), length, bytes) != nullptr) {
    mServer.DeliverFromSource(mContext, source.ref, list);
  }
}

void CAlsaDriver::EndBrokenMessage(SSource& source) {
  // An empty message: its F0H ends the one under way as broken, and on its own it is no message either.
  static constexpr UInt8 kBreak[] = {kSysExStart, kSysExEnd};
  source.insideSysEx = false;
  DeliverBytes(source, kBreak, sizeof(kBreak));
  DeliverHeld(source);
}

void CAlsaDriver::InputLost() {
  for (auto& [address, source] : mSources) {
    if (source.insideSysEx) {
      EndBrokenMessage(source);
    }
    source.resync = true;
  }
}

}  // namespace KZMIDI
