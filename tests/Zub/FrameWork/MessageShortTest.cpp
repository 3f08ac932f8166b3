/*
 * Checks short MIDI messages, which are held as one number: the status in the lowest byte, then
 * the first and the second data byte. Constructors and setters pack bytes into it, getters take
 * them out, and GetMessage returns as many bytes as the status calls for. Tables cover statuses
 * and byte lists, and the last test follows one object through a series of setters.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubMessage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Both data bytes are passed in each case, and the status decides how many go out: C5H keeps one,
// F8H none. Values below 80H are no status, so nothing at all is sent.
TEST(MessageShort, WireBytesFollowTheStatus) {
  const struct {
    unsigned char status;
    Bytes bytes;
  } cases[] = {
      {0x90, {0x90, 0x3C, 0x40}},
      {0x80, {0x80, 0x3C, 0x40}},
      {0xA1, {0xA1, 0x3C, 0x40}},
      {0xBF, {0xBF, 0x3C, 0x40}},
      {0xE0, {0xE0, 0x3C, 0x40}},
      {0xF2, {0xF2, 0x3C, 0x40}},
      {0xC5, {0xC5, 0x3C}},
      {0xD0, {0xD0, 0x3C}},
      {0xF1, {0xF1, 0x3C}},
      {0xF3, {0xF3, 0x3C}},
      {0xF0, {0xF0}},
      {0xF4, {0xF4}},
      {0xF6, {0xF6}},
      {0xF7, {0xF7}},
      {0xF8, {0xF8}},
      {0xFF, {0xFF}},
      {0x7F, {}},
      {0x00, {}},
  };
  for (const auto& c : cases) {
    const CZubShortMessage message(c.status, 0x3C, 0x40);
    EXPECT_EQ(message.GetMessage(), c.bytes) << std::hex << int(c.status);
    EXPECT_EQ(CZubShortMessage::MessageLength(c.status), static_cast<long>(c.bytes.size()));
  }
}

TEST(MessageShort, PacksIntoOneValue) {
  EXPECT_EQ(CZubShortMessage(0x93, 0x3C, 0x40).GetMessageData(), 0x00403C93u);
  // With four arguments the kind and channel come apart and are joined: 90H and 05H give 95H.
  EXPECT_EQ(CZubShortMessage(0x90, 0x05, 0x3C, 0x40).GetMessageData(), 0x00403C95u);
  CZubShortMessage message;
  EXPECT_EQ(message.GetMessageData(), 0u);
  message.SetMessageData(0x00112233);
  EXPECT_EQ(message.Get1st(), 0x22);
  EXPECT_EQ(message.Get2nd(), 0x11);
}

TEST(MessageShort, FromBytesTakesWhatThereIs) {
  const struct {
    Bytes bytes;
    UInt32 value;
  } cases[] = {
      {{}, 0x000000},
      {{0xC2}, 0x0000C2},
      {{0xC2, 0x05}, 0x0005C2},
      {{0x90, 0x3C, 0x40}, 0x403C90},
      {{0x90, 0x3C, 0x40, 0x7F}, 0x403C90},
  };
  for (const auto& c : cases) {
    // Starts with all bits set, so SetMessage must clear what a short list does not supply: C2H
    // alone gives 0x0000C2. A fourth byte is ignored.
    CZubShortMessage message(0xFF, 0xFF, 0xFF);
    message.SetMessage(c.bytes);
    EXPECT_EQ(message.GetMessageData(), c.value);
    EXPECT_EQ(CZubShortMessage(c.bytes).GetMessageData(), c.value);
  }
}

TEST(MessageShort, StatusSplitsIntoKindAndChannelBelowF0H) {
  const struct {
    unsigned char status;
    unsigned char kind;
    unsigned char channel;
  } cases[] = {
      {0x80, 0x80, 0x00}, {0x9F, 0x90, 0x0F}, {0xE7, 0xE0, 0x07},
      {0xF0, 0xF0, 0xAA}, {0xF8, 0xF8, 0xAA}, {0xFF, 0xFF, 0xAA},  // no channel: left as it was
  };
  for (const auto& c : cases) {
    const CZubShortMessage message(c.status, 0x11, 0x22);
    // The channel starts at AAH, which no channel can be. From F0H on the low four bits belong to
    // the status and the channel variable is not written, so a caller must give it a value
    // beforehand.
    unsigned char kind = 0, channel = 0xAA, data1 = 0, data2 = 0;
    message.GetStatus(kind, channel);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(channel, c.channel);
    channel = 0xAA;
    message.GetMessage(kind, channel, data1, data2);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(data1, 0x11);
    EXPECT_EQ(data2, 0x22);
    unsigned char status = 0;
    message.GetMessage(status, data1, data2);
    EXPECT_EQ(status, c.status);
  }
}

TEST(MessageShort, SettersOrIntoTheValue) {
  CZubShortMessage message;
  message.SetStatus(0x90, 0x03);
  message.Set1st(0x3C);
  message.Set2nd(0x40);
  EXPECT_EQ(message.GetMessageData(), 0x00403C93u);

  // 3CH | 03H is 3FH. To replace a data byte, the whole message has to be set anew.
  message.Set1st(0x03);  // ORs, does not replace
  EXPECT_EQ(message.Get1st(), 0x3F);
  // The flag moves the target one byte down: 93H | 04H gives 97H.
  message.Set1st(0x04, true);  // into the status
  EXPECT_EQ(message.GetMessageData() & 0xFF, 0x97u);
  message.Set2nd(0x40, true);  // into data 1
  EXPECT_EQ(message.Get1st(), 0x7F);

  // Unlike the single setters, this replaces the whole value, so none of the bits collected above
  // remain: B0H and channel 2 give B2H.
  message.SetMessage(0xB0, 0x02, 0x07, 0x64);
  EXPECT_EQ(message.GetMessageData(), 0x006407B2u);
  message.SetMessage(0xC0, 0x05, 0x00);
  EXPECT_EQ(message.GetMessage(), (Bytes{0xC0, 0x05}));
}

}  // namespace
