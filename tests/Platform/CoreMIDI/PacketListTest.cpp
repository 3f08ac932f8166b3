/*
 * Checks how packets are laid out in memory that the caller provides. Each test starts a list with
 * MIDIPacketListInit over UInt64 storage, which gives the 8-byte alignment, then passes the packet
 * returned by one MIDIPacketListAdd to the next. A list has 8 bytes before its first packet, a
 * packet has 10 before its data, and padding comes between packets but not after the last. An
 * addition that does not fit returns null and leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"

namespace {

// Consecutive values make a shifted or shortened copy show up. They wrap after 255, so 300 bytes
// from 0 end with 43.
std::vector<UInt8> Bytes(std::size_t count, UInt8 first = 0) {
  std::vector<UInt8> bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

struct SFitCase {
  unsigned long listSize;
  unsigned long dataSize;
  bool fits;
};

class PacketListFit : public ::testing::TestWithParam<SFitCase> {};

// The sender builds one packet in a buffer of 1024 bytes: the list's and the packet's headers take 18 of them.
TEST_P(PacketListFit, OnePacketFitsOnlyWithItsHeaders) {
  const SFitCase& c = GetParam();
  // The division rounds down, and the two extra words make the memory larger than the size the
  // call is told. A list size of 8 gets 24 bytes, so writing the empty list stays inside the
  // storage.
  std::vector<UInt64> storage(c.listSize / 8 + 2);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  MIDIPacket* packet = MIDIPacketListInit(list);
  const std::vector<UInt8> data = Bytes(c.dataSize);
  MIDIPacket* added = MIDIPacketListAdd(list, c.listSize, packet, 0, data.size(), data.data());
  EXPECT_EQ(added != nullptr, c.fits);
  EXPECT_EQ(list->numPackets, c.fits ? 1u : 0u);
  if (c.fits) {
    // The call returns the packet it has just written, not the place after it.
    EXPECT_EQ(added, &list->packet[0]);
    EXPECT_EQ(added->length, c.dataSize);
    EXPECT_EQ(std::vector<UInt8>(added->data, added->data + added->length), data);
    EXPECT_EQ(MIDIPacketListSize(list), 18 + c.dataSize);
  }
}

// With 1024 bytes, 1024 - 18 = 1006 is the most data that fits. A list of 18 has no byte left for
// data. The last pair tests the 16-bit length field instead: 65536 is refused although 70000 bytes
// would hold it.
INSTANTIATE_TEST_SUITE_P(Sizes, PacketListFit,
                         ::testing::Values(SFitCase{1024, 3, true}, SFitCase{1024, 1006, true},
                                           SFitCase{1024, 1007, false}, SFitCase{1024, 1024, false},
                                           SFitCase{1024, 1025, false}, SFitCase{18, 1, false}, SFitCase{19, 1, true},
                                           SFitCase{8, 1, false}, SFitCase{70000, 65535, true},
                                           SFitCase{70000, 65536, false}));

TEST(PacketList, EmptyDataIsRefused) {
  std::vector<UInt64> storage(128);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  MIDIPacket* packet = MIDIPacketListInit(list);
  // A valid pointer, so that only the zero length can be the cause of the refusal.
  const UInt8 byte = 0x90;
  EXPECT_EQ(MIDIPacketListAdd(list, 1024, packet, 0, 0, &byte), nullptr);
  EXPECT_EQ(list->numPackets, 0u);
  EXPECT_EQ(MIDIPacketListSize(list), 8u);
}

// Packets of odd lengths follow one another on 8-byte boundaries and are walked back in order with their
// times, lengths above 256 included.
TEST(PacketList, PacketsFollowInOrderWithTheirTimes) {
  std::vector<UInt64> storage(512);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  const std::vector<std::vector<UInt8>> packets = {Bytes(3, 0x90), Bytes(1, 0xF8), Bytes(300, 0), Bytes(5, 0x10)};
  MIDIPacket* current = MIDIPacketListInit(list);
  for (std::size_t i = 0; i < packets.size(); ++i) {
    current = MIDIPacketListAdd(list, 4096, current, 1000 + i, packets[i].size(), packets[i].data());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(current) % 8, 0u);
  }
  ASSERT_EQ(list->numPackets, packets.size());
  const MIDIPacket* packet = &list->packet[0];
  for (std::size_t i = 0; i < packets.size(); ++i, packet = MIDIPacketNext(packet)) {
    EXPECT_EQ(packet->timeStamp, 1000 + i);
    EXPECT_EQ(std::vector<UInt8>(packet->data, packet->data + packet->length), packets[i]);
  }
  // 8 + (10+3 -> 16) + (10+1 -> 16) + (10+300 -> 312) + 10+5
  EXPECT_EQ(MIDIPacketListSize(list), 8u + 16 + 16 + 312 + 15);
}

TEST(PacketList, AddStopsAtTheEndOfTheList) {
  // 17 words are the 136 bytes passed as the list's size.
  std::vector<UInt64> storage(17);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  MIDIPacket* current = MIDIPacketListInit(list);
  const std::vector<UInt8> data = Bytes(40);
  current = MIDIPacketListAdd(list, 136, current, 0, data.size(), data.data());  // 8 to 58
  ASSERT_NE(current, nullptr);
  current = MIDIPacketListAdd(list, 136, current, 0, data.size(), data.data());  // 64 to 114
  ASSERT_NE(current, nullptr);
  // The third packet would run from 120 to 170. The null is not stored in `current`, which must go
  // on naming the last packet written for the additions below.
  EXPECT_EQ(MIDIPacketListAdd(list, 136, current, 0, data.size(), data.data()), nullptr);
  // Two packets with the same time stay separate.
  EXPECT_EQ(list->numPackets, 2u);
  // The next packet starts at 120: 6 bytes of data fill the list exactly, 7 do not fit.
  EXPECT_EQ(MIDIPacketListAdd(list, 136, current, 0, 7, data.data()), nullptr);
  EXPECT_NE(MIDIPacketListAdd(list, 136, current, 0, 6, data.data()), nullptr);
  EXPECT_EQ(MIDIPacketListSize(list), 136u);
}

}  // namespace
