// The unit's own message bytes, its patch memory and the joining of received packets.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/emulated_unit/SysexAssembler.h"
#include "tools/emulated_unit/UnitMemory.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace KZTool;

// The DT1 layout is a seven-byte header, four address digits, the data, the checksum and F7. In
// the first case the sum is 0x10, so the checksum is 0x80 - 0x10 = 0x70.
TEST(EmulatedUnitMessages, BuildsTheWireBytes) {
  // Address, data and checksum add up to a multiple of 128.
  EXPECT_EQ(BuildDt1(0x10, 0, {0x10}), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0, 0, 0, 0, 0x10, 0x70, 0xF7}));
  EXPECT_EQ(BuildDt1(0x10, 0x02000000, {0x00}),
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x10, 0, 0, 0, 0x00, 0x70, 0xF7}));
  // RQ1 carries a size where DT1 carries data, in the same four seven-bit digits: 2178 = 17 * 128
  // + 2 gives 00 00 11 02. The sum 0x10 + 0x03 + 0x11 + 0x02 is 0x26, which leaves 0x5A for the
  // checksum.
  EXPECT_EQ(
      BuildRq1(0x10, CUnitMemory::UserPatchAddress(3), 2178),
      (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5A, 0xF7}));
  EXPECT_EQ(BuildIdentityRequest(0x10), (Bytes{0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7}));
  const Bytes reply = BuildIdentityReply(0x10);
  ASSERT_EQ(reply.size(), 15u);
  // The six bytes between these eight and the closing F7 are left unchecked, so a change to them
  // passes here.
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 8), (Bytes{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x60, 0x02}));
  EXPECT_EQ(reply.back(), 0xF7);
}

// Addresses in the code are plain integers; on the wire they are four digits of seven bits,
// highest first. 0x11 << 21, 0x47 << 14, 0x0F << 7 and 0x10 add up to 0x0231C790.
TEST(EmulatedUnitMessages, AddressDigitsAreSevenBitsEach) {
  EXPECT_EQ(AddressDigits(0x0231C790), (Bytes{0x11, 0x47, 0x0F, 0x10}));
  EXPECT_EQ(AddressDigits(0x0C000000), (Bytes{0x60, 0x00, 0x00, 0x00}));
  // Four digits hold 28 bits, so bit 28 is dropped and just the 128 remains, as a 1 in the third
  // digit.
  EXPECT_EQ(AddressDigits(0x10000000 | 128), (Bytes{0x00, 0x00, 0x01, 0x00}));
  const Bytes digits = {0x11, 0x47, 0x0F, 0x10};
  EXPECT_EQ(DigitsValue(digits.data()), 0x0231C790u);
}

// Classifying is looser than parsing: an identity reply of another family still counts as a reply,
// while a different maker byte (0x43) or a message without room for an address falls to Other.
TEST(EmulatedUnitMessages, ClassifiesByLayout) {
  struct SCase {
    Bytes message;
    EMessageKind kind;
  };
  const std::vector<SCase> cases = {
      {BuildIdentityRequest(0x7F), EMessageKind::IdentityRequest},
      {BuildIdentityReply(0x10, 0x61, 0x02), EMessageKind::IdentityReply},
      {BuildRq1(0x11, 0x0C000000, 10), EMessageKind::Rq1},
      {BuildDt1(0x10, 0x02000000, Bytes(242, 1)), EMessageKind::Dt1},
      {{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0xF7}, EMessageKind::Other},  // too short for a DT1
      {{0xF0, 0x43, 0x10, 0x00, 0x00, 0x60, 0x12, 0, 0, 0, 0, 0, 0xF7}, EMessageKind::Other},
      {{0x90, 0x40, 0x7F}, EMessageKind::Other},
  };
  for (const SCase& c : cases) EXPECT_EQ(Classify(c.message), c.kind) << testing::PrintToString(c.message);
}

TEST(EmulatedUnitMessages, ParsesOnlyWellFormedMessagesForTheModel) {
  const Bytes good = BuildDt1(0x10, 0x020040F2, {1, 2, 3});
  const auto parsed = ParseMavrel(good);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->deviceId, 0x10);
  EXPECT_EQ(parsed->command, kCommandDt1);
  EXPECT_EQ(parsed->address, 0x020040F2u);
  EXPECT_EQ(parsed->data, (Bytes{1, 2, 3}));
  EXPECT_TRUE(parsed->checksumValid);

  // A wrong checksum does not make parsing fail; it is reported in checksumValid, so the caller
  // decides. Flipping bit 0 keeps the byte below 0x80, so nothing else about the message becomes
  // malformed.
  Bytes badSum = good;
  badSum[badSum.size() - 2] ^= 1;
  ASSERT_TRUE(ParseMavrel(badSum));
  EXPECT_FALSE(ParseMavrel(badSum)->checksumValid);

  // Each copy breaks one rule that does make parsing fail: the model byte, a data byte with its
  // top bit set, and the missing F7.
  Bytes otherModel = good;
  otherModel[5] = 0x61;
  Bytes highByte = good;
  highByte[8] = 0x80;
  Bytes noEnd = good;
  noEnd.pop_back();
  for (const Bytes& bad : {otherModel, highByte, noEnd, Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0xF7}}) {
    EXPECT_FALSE(ParseMavrel(bad)) << testing::PrintToString(bad);
  }
}

TEST(EmulatedUnitMemory, MapsTheUnitsAddresses) {
  CUnitMemory memory;
  EXPECT_EQ(memory.GetUserPatch(0), CUnitMemory::DefaultUserImage(0));
  EXPECT_NE(memory.GetUserPatch(0), memory.GetUserPatch(1));
  EXPECT_EQ(memory.GetTemporaryPatch(), CUnitMemory::DefaultTemporaryImage());
  const Bytes last = memory.GetUserPatch(199);
  // The first 16 bytes of an image are the name, padded with spaces. Number 199 reads U50-4, which
  // fits groups of four counted from 1: 199 = 49 * 4 + 3.
  EXPECT_EQ(std::string(last.begin(), last.begin() + 16), "EMU U50-4       ");
  for (const Bytes& image : {memory.GetUserPatch(7), memory.GetTemporaryPatch()}) {
    for (unsigned char byte : image) ASSERT_LT(byte, 0x80);
  }

  struct SCase {
    UInt32 address;
    std::size_t dataSize;
    std::size_t stored;
  };
  // User patches start 0x4000 apart but hold 2178 bytes each, so most of each range is a hole that
  // stores nothing. Patch 199, block 8 starts at 8 * 242 = 1936 and ends exactly at 2178.
  const std::vector<SCase> cases = {
      {0x02004000, 242, 242},        // user patch 1 from its start
      {0x02000000 + 2100, 242, 78},  // clipped at the end of the image
      {0x02000000 + 2178, 10, 0},    // past the image, inside the patch's address range
      {0x0231C790, 242, 242},        // user patch 199, block 8
      {0x02320000, 10, 0},           // user patch 200 does not exist
      {0x04000000, 10, 0},           // the preset area
      {0x0C000000, 2178, 2178},      // the temporary patch
      {0x0C001000, 10, 0},           // past the temporary area
      {0x01FFFFFF, 10, 0},
  };
  // Write returns the count it stored and Read clips in the same way, so a write outside the map
  // gives 0 and an empty read, not an error.
  for (const SCase& c : cases) {
    EXPECT_EQ(memory.Write(c.address, Bytes(c.dataSize, 0x55)), c.stored) << std::hex << c.address;
    EXPECT_EQ(memory.Read(c.address, c.dataSize), Bytes(c.stored, 0x55)) << std::hex << c.address;
  }
  // The first case wrote bytes 0 to 241 of patch 1; byte 242 must still hold its default.
  EXPECT_EQ(memory.GetUserPatch(1)[241], 0x55);
  EXPECT_EQ(memory.GetUserPatch(1)[242], CUnitMemory::DefaultUserImage(1)[242]);
}

// Images are taken at exactly 2178 bytes, with no padding or cutting, and a bad number gives false
// or an empty image.
TEST(EmulatedUnitMemory, RefusesImagesOfAnotherSizeAndNumbersOutOfRange) {
  CUnitMemory memory;
  EXPECT_FALSE(memory.SetUserPatch(0, Bytes(2177)));
  EXPECT_FALSE(memory.SetUserPatch(200, Bytes(2178)));
  EXPECT_FALSE(memory.SetUserPatch(-1, Bytes(2178)));
  EXPECT_FALSE(memory.SetTemporaryPatch(Bytes(2179)));
  EXPECT_TRUE(memory.GetUserPatch(200).empty());
  EXPECT_TRUE(memory.SetUserPatch(199, Bytes(2178, 9)));
  EXPECT_EQ(memory.GetUserPatch(199), Bytes(2178, 9));
}

// A message bears the stamp of the packet that brought its F0, even when its F7 comes two packets
// later. Real time bytes (F8, FE) are left out without ending the message; another status byte
// such as 0x90 discards what was collected.
TEST(EmulatedUnitAssembler, JoinsSystemExclusiveHoweverThePacketsCutIt) {
  struct SCase {
    const char* name;
    std::vector<Bytes> packets;  // packet i has the time stamp i + 1
    std::vector<Bytes> messages;
    std::vector<MIDITimeStamp> stamps;
  };
  const Bytes m = {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 1, 2, 3, 4, 5, 6, 0xF7};
  Bytes twice(2 * m.size());
  std::copy(m.begin(), m.end(), twice.begin());
  std::copy(m.begin(), m.end(), twice.begin() + long(m.size()));
  const std::vector<SCase> cases = {
      {"whole", {m}, {m}, {1}},
      {"split in three",
       {{m.begin(), m.begin() + 1}, {m.begin() + 1, m.begin() + 9}, {m.begin() + 9, m.end()}},
       {m},
       {1}},
      {"two in one packet", {twice}, {m, m}, {1, 1}},
      {"real time inside", {{0xF0, 0x41, 0xF8, 0x10, 0x00, 0x00, 0x60, 0xFE, 0x12, 1, 2, 3, 4, 5, 6, 0xF7}}, {m}, {1}},
      {"aborted by a status byte", {{0xF0, 0x41, 0x10, 0x90, 0x40, 0x7F}, m}, {m}, {2}},
      {"channel bytes outside ignored", {{0x90, 0x40, 0x7F, 0x40}, m, {0x80, 0x40, 0x00}}, {m}, {2}},
      {"end without start ignored", {{0x01, 0xF7}, m}, {m}, {2}},
  };
  for (const SCase& c : cases) {
    std::vector<Bytes> messages;
    std::vector<MIDITimeStamp> stamps;
    // The assembler is made anew for each case, so a half-collected message can't leak into the
    // next one.
    CSysexAssembler assembler([&](const Bytes& message, MIDITimeStamp stamp) {
      messages.push_back(message);
      stamps.push_back(stamp);
    });
    for (std::size_t i = 0; i < c.packets.size(); ++i) {
      assembler.Add(c.packets[i].data(), c.packets[i].size(), MIDITimeStamp(i + 1));
    }
    EXPECT_EQ(messages, c.messages) << c.name;
    EXPECT_EQ(stamps, c.stamps) << c.name;
  }
}

}  // namespace
