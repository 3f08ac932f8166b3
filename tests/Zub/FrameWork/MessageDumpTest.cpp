/*
 * Checks the hexadecimal dump that messages write to a text output: a heading of column numbers,
 * then rows of up to sixteen bytes. Each case fills a message, dumps it into a string stream and
 * compares the whole text, spaces included.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubTextOut.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The heading ends without a space, while each byte in the rows below is followed by one, even the
// last of a row.
const std::string kColumns = "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n";

Bytes Counting(unsigned char first, std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

TEST(MessageDump, LongMessageInRowsOfSixteen) {
  const struct {
    Bytes bytes;
    std::string text;
  } cases[] = {
      {{0xF0, 0x7E, 0xF7}, kColumns + "F0 7E F7 \n"},
      {[] {
         Bytes b = Counting(0x00, 16);
         b.front() = 0xF0;
         b.back() = 0xF7;
         return b;
       }(),
       kColumns + "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E F7 \n"},
      {[] {
         // Eighteen bytes break after the sixteenth: 10H and the final F7H go to a second row.
         Bytes b = Counting(0x00, 18);
         b.front() = 0xF0;
         b.back() = 0xF7;
         return b;
       }(),
       kColumns + "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n10 F7 \n"},
  };
  for (const auto& c : cases) {
    CZubLongMessage message;
    ASSERT_TRUE(message.SetMessage(c.bytes));
    CZubTextOutStringStream out;
    message.Dump(out);
    EXPECT_EQ(out.str(), c.text);
  }
}

// The low four bits of the last address digit choose the starting column. 72H gives column 2, so
// six spaces come first and fourteen bytes fit; 0FH gives column 15, so 45 spaces and one byte.
// Without an address its line stays empty and the data start in column 0.
TEST(MessageDump, MavrelDataStartInTheColumnOfTheirAddress) {
  const struct {
    Bytes address;
    Bytes data;
    std::string text;
  } cases[] = {
      {{0x10, 0x00, 0x01, 0x72},
       Counting(0x40, 16),
       kColumns + "10 00 01 72 \n      40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D \n4E 4F \n"},
      {{0x10, 0x00, 0x00, 0x00}, Counting(0x00, 2), kColumns + "10 00 00 00 \n00 01 \n"},
      {{0x10, 0x00, 0x00, 0x0F}, Counting(0x00, 2), kColumns + "10 00 00 0F \n" + std::string(45, ' ') + "00 \n01 \n"},
      {{}, Counting(0x00, 1), kColumns + "\n00 \n"},
  };
  for (const auto& c : cases) {
    CZubMavrelMessage message;
    message.Set(CZubMavrelMessage::FieldAddress, c.address);
    message.Set(CZubMavrelMessage::FieldData, c.data);
    CZubTextOutStringStream out;
    message.Dump(out);
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(MessageDump, FollowsTheOutputsIndentation) {
  CZubLongMessage message;
  CZubTextOutStringStream out;
  out.Indent(4);
  message.Dump(out);
  EXPECT_EQ(out.str(), "    " + kColumns + "    F0 00 F7 \n");
}

}  // namespace
