/*
 * Checks the holder of System Exclusive messages: which bytes it accepts as a frame and how it
 * replaces parts of one. A frame is F0H, one or more bytes below 80H, and F7H. SetMessage and
 * TakeMessage refuse anything else and keep the old bytes, while SetData puts in what it is given
 * without that test.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubMessage.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kNew = {0xF0, 0x00, 0xF7};

TEST(MessageLong, NewMessageIsAnEmptyFrame) {
  CZubLongMessage message;
  EXPECT_EQ(message.GetMessage(), kNew);
  ASSERT_TRUE(message.SetMessage({0xF0, 0x41, 0x10, 0xF7}));
  message.Initialize();
  EXPECT_EQ(message.GetMessage(), kNew);
}

TEST(MessageLong, TakesOnlyValidFrames) {
  const Bytes previous = {0xF0, 0x41, 0x01, 0xF7};
  const struct {
    const char* name;
    Bytes bytes;
    bool valid;
  } cases[] = {
      {"shortest frame", {0xF0, 0x7E, 0xF7}, true},
      {"frame with data", {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x7F, 0xF7}, true},
      {"two bytes", {0xF0, 0xF7}, false},
      {"no F7H", {0xF0, 0x41, 0x7F}, false},
      {"no F0H", {0x00, 0x41, 0xF7}, false},
      {"status byte inside", {0xF0, 0x41, 0x80, 0xF7}, false},
      {"F7H inside", {0xF0, 0x41, 0xF7, 0x10, 0xF7}, false},
      {"F0H as manufacturer", {0xF0, 0xF0, 0xF7}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    CZubLongMessage message;
    // Loading a known message first makes a refusal visible in two ways: the result is false and
    // these bytes are still there.
    ASSERT_TRUE(message.SetMessage(previous));
    EXPECT_EQ(message.SetMessage(c.bytes), c.valid) << c.name;
    EXPECT_EQ(message.GetMessage(), c.valid ? c.bytes : previous) << c.name;
    EXPECT_EQ(CZubLongMessage::IsValidFrame(c.bytes), c.valid) << c.name;
  }
}

TEST(MessageLong, DataGoesBetweenTheManufacturerAndF7H) {
  CZubLongMessage message;
  message.SetVenderId(0x7E);
  message.SetData({0x7F, 0x06, 0x01});
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  // Empty data shrink the frame to its three-byte minimum; the manufacturer byte stays.
  message.SetData({});
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x7E, 0xF7}));
  message.SetData({0x90});  // not checked
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x7E, 0x90, 0xF7}));
  message.SetVenderId(0x41);
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x90, 0xF7}));
}

// The check reads the bytes between F0H and F7H a word at a time: a status byte must be found wherever it lies.
TEST(MessageLong, FindsAStatusByteAtEveryPlaceOfFramesOfEveryLength) {
  // The inner part runs from 1 to 46 bytes, so whole words and every number of leftover bytes
  // occur.
  for (std::size_t size = 3; size <= 48; ++size) {
    Bytes frame(size, 0x7F);
    frame.front() = 0xF0;
    frame.back() = 0xF7;
    EXPECT_TRUE(CZubLongMessage::IsValidFrame(frame)) << size;
    // Place 1 is the manufacturer byte, which must be below 80H as well; the bound stops before
    // F7H.
    for (std::size_t at = 1; at + 1 < size; ++at) {
      Bytes bad = frame;
      bad[at] = 0x80;
      EXPECT_FALSE(CZubLongMessage::IsValidFrame(bad)) << size << " at " << at;
    }
  }
}

// On success the caller's vector receives the message's former bytes, here those of a new message.
// On failure neither side changes, so the caller still has the refused bytes.
TEST(MessageLong, TakeMessageExchangesTheBytesOfAValidFrame) {
  CZubLongMessage message;
  Bytes bytes = {0xF0, 0x41, 0x10, 0xF7};
  ASSERT_TRUE(message.TakeMessage(bytes));
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x10, 0xF7}));
  EXPECT_EQ(bytes, kNew);
  Bytes invalid = {0xF0, 0x41, 0x80, 0xF7};
  EXPECT_FALSE(message.TakeMessage(invalid));
  EXPECT_EQ(message.GetMessage(), (Bytes{0xF0, 0x41, 0x10, 0xF7}));
  EXPECT_EQ(invalid, (Bytes{0xF0, 0x41, 0x80, 0xF7}));
}

}  // namespace
