/*
 * Lays variable-length MIDI packets one after another in a buffer the caller owns, and walks them
 * again. MIDIPacketListInit must come first; after that each MIDIPacketListAdd takes the packet
 * the previous call returned and appends behind it. MIDIPacketNext alone computes where a
 * following packet starts, so adding and measuring agree on the layout.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Platform/CoreMIDI/CoreMIDI.h"

static_assert(offsetof(MIDIPacketList, packet) == kMIDIPacketListHeaderSize);
static_assert(offsetof(MIDIPacket, data) == kMIDIPacketHeaderSize);

namespace {

constexpr unsigned long kMaxPacketData = 65535;

UInt8* ListBytes(MIDIPacketList* list) { return reinterpret_cast<UInt8*>(list); }

// Packets start on 8-byte boundaries so that their time stamps can be read where they lie.
UInt8* AlignUp(UInt8* p) {
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  // Rounds up to a multiple of 8: 13 becomes 20 and then 16, while 16 becomes 23 and then 16
  // again.
  return reinterpret_cast<UInt8*>((address + 7) & ~std::uintptr_t(7));
}

}  // namespace

MIDIPacket* MIDIPacketListInit(MIDIPacketList* pktlist) {
  pktlist->numPackets = 0;
  return &pktlist->packet[0];
}

MIDIPacket* MIDIPacketListAdd(MIDIPacketList* pktlist, unsigned long listSize, MIDIPacket* curPacket,
                              MIDITimeStamp time, unsigned long nData, const UInt8* data) {
  if (pktlist == nullptr || curPacket == nullptr || nData == 0 || nData > kMaxPacketData || data == nullptr) {
    return nullptr;
  }
  // In an empty list curPacket gives no position. Later it must be the last packet, because its
  // length decides where the new one goes.
  MIDIPacket* packet = pktlist->numPackets == 0 ? &pktlist->packet[0] : MIDIPacketNext(curPacket);
  UInt8* const start = reinterpret_cast<UInt8*>(packet);
  UInt8* const base = ListBytes(pktlist);
  if (start < base + kMIDIPacketListHeaderSize) {
    return nullptr;
  }
  const unsigned long used = static_cast<unsigned long>(start - base);
  // The first test keeps the unsigned subtraction from wrapping. Padding before the new packet is
  // already part of used.
  if (used > listSize || listSize - used < kMIDIPacketHeaderSize + nData) {
    return nullptr;
  }
  packet->timeStamp = time;
  packet->length = static_cast<UInt16>(nData);
  std::memcpy(start + kMIDIPacketHeaderSize, data, nData);
  ++pktlist->numPackets;
  return packet;
}

MIDIPacket* MIDIPacketNext(const MIDIPacket* pkt) {
  auto* bytes = reinterpret_cast<UInt8*>(const_cast<MIDIPacket*>(pkt));
  return reinterpret_cast<MIDIPacket*>(AlignUp(bytes + kMIDIPacketHeaderSize + pkt->length));
}

unsigned long MIDIPacketListSize(const MIDIPacketList* pktlist) {
  if (pktlist->numPackets == 0) {
    return kMIDIPacketListHeaderSize;
  }
  const MIDIPacket* packet = &pktlist->packet[0];
  for (UInt32 i = 1; i < pktlist->numPackets; ++i) {
    packet = MIDIPacketNext(packet);
  }
  const auto* base = reinterpret_cast<const UInt8*>(pktlist);
  // The last packet counts without padding behind it.
  const auto* end = reinterpret_cast<const UInt8*>(packet) + kMIDIPacketHeaderSize + packet->length;
  return static_cast<unsigned long>(end - base);
}
