/*
 * Checks the address-mapped message, a System Exclusive frame divided into device ID, model ID,
 * command, address, data and checksum. A table of offsets and lengths locates these fields: Set
 * resizes one and moves those behind it, and ParseMessage rebuilds the table from received bytes.
 * The checksum byte changes when SetCheckSum is called, not when address or data do. The tests
 * compare bytes and table after building, changing and parsing, also where parsing fails.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMessage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The leading zeros belong to the ID: an ID runs up to and including its first byte other than
// 00H.
const Bytes kModel = {0x00, 0x00, 0x60};

// Built in the order every sender uses.
CZubMavrelMessage Build(const Bytes& command, UInt32 address, const Bytes& data, long addressSize = 4,
                        const Bytes& model = kModel, unsigned char device = 0x10) {
  CZubMavrelMessage message;
  message.SetVenderId(0x41);
  message.Set(CZubMavrelMessage::FieldDeviceId, {device});
  message.Set(CZubMavrelMessage::FieldModelId, model);
  message.Set(CZubMavrelMessage::FieldCommand, command);
  // The size decides how many seven-bit digits are written, and with them how many high bits of
  // the address are lost.
  message.Set(CZubMavrelMessage::FieldAddress, CZubAddress(address).GetNibbledAddress(addressSize));
  message.Set(CZubMavrelMessage::FieldData, data);
  // Must come last, since it sums the address and data present at this moment.
  message.SetCheckSum();
  return message;
}

TEST(MessageMavrel, NewMessageAndItsFields) {
  const CZubMavrelMessage message;
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x7F, 0x42, 0x12, 0xF7}));
  // Offsets count from F0H, so the manufacturer byte is at 1 and the device ID at 2. The three
  // empty fields share offset 5, the place of F7H.
  const long fields[6][2] = {{2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 0}, {5, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(message.GetFieldOffset(i), fields[i][0]) << i;
    EXPECT_EQ(message.GetFieldLength(i), fields[i][1]) << i;
  }
  EXPECT_EQ(message.Get(CZubMavrelMessage::FieldCommand), CZubMavrelMessage::sCommandDt1);
  EXPECT_EQ(CZubMavrelMessage::sCommandRq1, Bytes{0x11});
  // FFH cannot be a data byte, so it can stand for a missing checksum.
  EXPECT_EQ(message.GetCheckSum(), 0xFF);
}

// The checksum is what is missing to the next multiple of 128, and 0 if nothing is missing: 40H +
// 40H is 128 and gives 00H, not 80H. For the address 10 00 01 72 with 242 bytes of 7FH the sum is
// 131 + 30734 = 30865, the remainder 17, and 128 - 17 gives 6FH.
TEST(MessageMavrel, CheckSumOverAddressAndData) {
  const struct {
    Bytes address;
    Bytes data;
    unsigned char sum;
  } cases[] = {
      {{}, {}, 0xFF},
      {{0x00, 0x00, 0x00, 0x00}, {0x10}, 0x70},
      {{0x10, 0x00, 0x00, 0x00}, {0x00}, 0x70},
      {{0x10, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x11, 0x02}, 0x5D},
      {{0x00, 0x00, 0x00, 0x00}, {}, 0x00},
      {{}, {0x00}, 0x00},
      {{}, {0x7F}, 0x01},
      {{0x40}, {0x40}, 0x00},
      {{0x7F, 0x7F, 0x7F, 0x7F}, {}, 0x04},
      {{0x10, 0x00, 0x01, 0x72}, Bytes(242, 0x7F), 0x6F},
      {{0x60, 0x00, 0x0F, 0x10}, Bytes(242, 0x20), 0x41},
  };
  for (const auto& c : cases) {
    CZubMavrelMessage message;
    message.Set(CZubMavrelMessage::FieldAddress, c.address);
    message.Set(CZubMavrelMessage::FieldData, c.data);
    EXPECT_EQ(message.CheckSum(), c.sum);
    // FFH reports that there was nothing to sum, so the rule about multiples of 128 does not apply
    // to it.
    if (c.sum != 0xFF) {
      unsigned total = c.sum;
      for (const auto b : c.address) total += b;
      for (const auto b : c.data) total += b;
      EXPECT_EQ(total % 128, 0u) << "address, data and checksum add up to a multiple of 128";
    }
  }
}

TEST(MessageMavrel, BuildsTheWireBytes) {
  const struct {
    const char* name;
    CZubMavrelMessage message;
    Bytes bytes;
  } cases[] = {
      {"DT1 of one byte at 0",
       Build(CZubMavrelMessage::sCommandDt1, 0, {0x10}),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7}},
      {"DT1 at user patch 1",
       Build(CZubMavrelMessage::sCommandDt1, 0x02000000, {0x00}),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x10, 0x00, 0x00, 0x00, 0x00, 0x70, 0xF7}},
      {"RQ1 for a whole patch",
       Build(CZubMavrelMessage::sCommandRq1, 0x02000000, CZubAddress(2178).GetNibbledAddress(4)),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5D, 0xF7}},
      {"three address digits and a one-byte model ID",
       Build(CZubMavrelMessage::sCommandDt1, 0x4000 + 0x81, {0x01, 0x02}, 3, {0x42}, 0x00),
       {0xF0, 0x41, 0x00, 0x42, 0x12, 0x01, 0x01, 0x01, 0x01, 0x02, 0x7A, 0xF7}},
      {"no address, no data, no checksum",
       Build(CZubMavrelMessage::sCommandDt1, 0, {}, 4, kModel),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7}},
  };
  // Address digits count even when all are zero: the last case has no data and still gets a
  // checksum byte, 00H. In the case with three digits the sum is 1 + 1 + 1 + 1 + 2 = 6, hence 7AH.
  for (const auto& c : cases) EXPECT_EQ(c.message.GetMessage(), c.bytes) << c.name;

  const auto rq1 = Build(CZubMavrelMessage::sCommandRq1, 0x02000000, CZubAddress(2178).GetNibbledAddress(4));
  // Seven bytes up to the command, four address digits, four size digits, the checksum and F7H.
  EXPECT_EQ(rq1.GetMessage().size(), 17u);
  const auto dt1 = Build(CZubMavrelMessage::sCommandDt1, 0x02000000, Bytes(242, 0));
  EXPECT_EQ(dt1.GetMessage().size(), 13u + 242u);
}

TEST(MessageMavrel, SetMovesTheLaterFields) {
  CZubMavrelMessage message = Build(CZubMavrelMessage::sCommandDt1, 0, {0x01, 0x02, 0x03});
  ASSERT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldData), 11);
  // The model ID shrinks from three bytes to one, so each later field moves two places forward:
  // the data go from 11 to 9, and the checksum behind its three bytes lands at 12.
  message.Set(CZubMavrelMessage::FieldModelId, {0x60});
  EXPECT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldCommand), 4);
  EXPECT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldAddress), 5);
  EXPECT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldData), 9);
  EXPECT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldCheckSum), 12);
  EXPECT_EQ(message.Get(CZubMavrelMessage::FieldData), (Bytes{0x01, 0x02, 0x03}));
  message.Set(CZubMavrelMessage::FieldData, {});
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x10, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x7A, 0xF7}))
      << "the old checksum stays until it is set again";
  // The four address digits are zero, so the sum is now 0. The new byte replaces the old 7AH, and
  // F7H stays last.
  message.SetCheckSum();
  EXPECT_EQ(message.GetCheckSum(), 0x00);
  EXPECT_EQ(message.GetMessage().back(), 0xF7);
}

TEST(MessageMavrel, CheckSumOfNothingRemovesTheByte) {
  CZubMavrelMessage message = Build(CZubMavrelMessage::sCommandDt1, 0, {0x10});
  message.Set(CZubMavrelMessage::FieldAddress, {});
  message.Set(CZubMavrelMessage::FieldData, {});
  // With nothing to sum the field becomes empty. Writing the FFH itself would put a status byte
  // inside the frame and make it invalid.
  message.SetCheckSum();
  EXPECT_EQ(message.GetCheckSum(), 0xFF);
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0xF7}));
  // A field number outside the table is ignored by Set and reads as empty in Get, so the message
  // keeps its eight bytes.
  message.Set(99, {0x01});  // no such field
  EXPECT_TRUE(message.Get(-1).empty());
  EXPECT_EQ(message.GetMessage().size(), 8u);
}

// One received message, the address size told to the parser, and what should come of it. The field
// table is compared for accepted messages only; refused ones leave it at zero.
struct SParseCase {
  const char* name;
  Bytes bytes;
  long addressSize;
  bool ok;
  long fields[6][2];  // offset, length
};

// The message carries no lengths, so the parser derives them. Model ID and command each run
// through leading zeros to the first other byte: 60H 00H 12H is an ID of one byte and a command of
// two. The address takes the given size, the checksum is the byte before F7H, and the data are
// what lies between, possibly nothing.
TEST(MessageMavrel, ParseLocatesTheFields) {
  const SParseCase cases[] = {
      {"DT1 with one data byte",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7},
       4,
       true,
       {{2, 1}, {3, 3}, {6, 1}, {7, 4}, {11, 1}, {12, 1}}},
      {"DT1 with empty data",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7},
       4,
       true,
       {{2, 1}, {3, 3}, {6, 1}, {7, 4}, {11, 0}, {11, 1}}},
      {"a command with leading zero bytes",
       {0xF0, 0x41, 0x10, 0x60, 0x00, 0x12, 0x01, 0x02, 0x7D, 0xF7},
       2,
       true,
       {{2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 0}, {8, 1}}},
      {"a model ID of one byte",
       {0xF0, 0x41, 0x10, 0x42, 0x11, 0x05, 0x00, 0x7B, 0xF7},
       1,
       true,
       {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
      {"no address: data and checksum",
       {0xF0, 0x41, 0x10, 0x42, 0x12, 0x01, 0x02, 0x7D, 0xF7},
       0,
       true,
       {{2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 2}, {7, 1}}},
      {"no address and the command right before F7H",
       {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7},
       0,
       true,
       {{2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 0}, {5, 0}}},
      {"no address and one byte after the command",
       {0xF0, 0x41, 0x10, 0x42, 0x12, 0x33, 0xF7},
       0,
       true,
       {{2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 0}, {6, 0}}},
      {"no model ID byte other than 00H", {0xF0, 0x41, 0x10, 0x00, 0x00, 0xF7}, 4, false, {}},
      {"DT1 without its checksum byte",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0xF7},
       4,
       false,
       {}},
      {"model ID reaching the checksum", {0xF0, 0x41, 0x10, 0x00, 0x60, 0xF7}, 0, false, {}},
      {"no command", {0xF0, 0x41, 0x10, 0x60, 0x00, 0x00, 0xF7}, 0, false, {}},
      {"five bytes", {0xF0, 0x41, 0x10, 0x60, 0xF7}, 0, false, {}},
      {"not a frame", {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x80, 0x00, 0x00, 0x00, 0x00, 0xF7}, 4, false, {}},
      {"an address size larger than the message",
       {0xF0, 0x41, 0x10, 0x60, 0x12, 0x00, 0x00, 0xF7},
       0x7FFFFFFF,
       false,
       {}},
  };
  for (const auto& c : cases) {
    CZubMavrelMessage message;
    // An address must leave room for the checksum: four digits from offset 7 followed directly by
    // F7H are refused. The size 0x7FFFFFFF checks that the bounds test also holds where offset
    // plus size would overflow a 32-bit long.
    EXPECT_EQ(message.ParseMessage(c.bytes, c.addressSize), c.ok) << c.name;
    if (!c.ok) continue;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(message.GetFieldOffset(i), c.fields[i][0]) << c.name << " field " << i;
      EXPECT_EQ(message.GetFieldLength(i), c.fields[i][1]) << c.name << " field " << i;
    }
  }
}

TEST(MessageMavrel, ParseLeavesTheChecksumToTheCaller) {
  CZubMavrelMessage message;
  ASSERT_TRUE(
      message.ParseMessage({0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x71, 0xF7}, 4));
  // GetCheckSum reads the byte that arrived, CheckSum computes the one that fits: 80H - 10H is
  // 70H. ParseMessage succeeds although they differ, so a receiver has to compare them or use
  // ParseDataSet.
  EXPECT_EQ(message.GetCheckSum(), 0x71);
  EXPECT_EQ(message.CheckSum(), 0x70);
  EXPECT_EQ(message.Get(CZubMavrelMessage::FieldData), Bytes{0x10});
  CZubAddress address;
  address.SetNibbledAddress(message.Get(CZubMavrelMessage::FieldAddress));
  EXPECT_EQ(address.GetValue(), 0u);
}

TEST(MessageMavrel, ParseOfAnInvalidFrameKeepsTheMessage) {
  CZubMavrelMessage message = Build(CZubMavrelMessage::sCommandDt1, 0, {0x10});
  const Bytes before = message.GetMessage();
  // Bytes that are no valid frame are refused before anything is stored, so message and table
  // still belong together. A valid frame whose fields cannot be located is different: its bytes
  // are kept, as the next test shows.
  EXPECT_FALSE(message.ParseMessage({0xF0, 0x41, 0x10, 0x00}, 4));
  EXPECT_EQ(message.GetMessage(), before);
  EXPECT_EQ(message.GetCheckSum(), 0x70);
}

// After a failed parse the bytes are the new ones and the table is stale: reading and writing fields must stay
// inside the message.
TEST(MessageMavrel, StaleFieldsNeverReachPastTheMessage) {
  // Makes a table that points far beyond the coming six bytes: the data at 11 with length 200 and
  // the checksum at 211.
  CZubMavrelMessage message = Build(CZubMavrelMessage::sCommandDt1, 0, Bytes(200, 0x01));
  EXPECT_FALSE(message.ParseMessage({0xF0, 0x41, 0x10, 0x00, 0x00, 0xF7}, 4));
  EXPECT_EQ(message.GetMessage().size(), 6u);
  // What a stale field contains is left open; it just may not be longer than the message.
  for (int i = 0; i < 6; ++i) EXPECT_LE(message.Get(i).size(), 6u);
  // 80H would come from subtracting a remainder of 0 from 128 without reducing the result again.
  EXPECT_NE(message.CheckSum(), 0x80);
  message.SetCheckSum();
  // Writing through the stale table may change the inside, but F0H and F7H must remain at the
  // ends.
  message.Set(CZubMavrelMessage::FieldData, {0x05});
  EXPECT_EQ(message.GetMessage().front(), 0xF0);
  EXPECT_EQ(message.GetMessage().back(), 0xF7);
}

TEST(MessageMavrel, InitializeRestoresTheNewMessage) {
  CZubMavrelMessage message = Build(CZubMavrelMessage::sCommandDt1, 0x02000000, {0x10, 0x20});
  message.Initialize();
  EXPECT_EQ(message.GetMessage(), CZubMavrelMessage().GetMessage());
  // The bytes alone would not show a forgotten table: with two data bytes the checksum was at
  // offset 13 before.
  EXPECT_EQ(message.GetFieldOffset(CZubMavrelMessage::FieldCheckSum), 5);
  EXPECT_EQ(message.GetFieldLength(CZubMavrelMessage::FieldCheckSum), 0);
}

}  // namespace
