/*
 * Turns MIDI bytes into sequencer events and back and compares plain bytes, so that a difference
 * shows both in content and in where one event ends and the next begins. Most tests go through
 * RoundTrip, which encodes with the coder under test and decodes with another. The encoder keeps
 * an unfinished message from one call to the next, so the tests of cut messages reuse a coder,
 * while the tables take a new one for each case. The last two tests decode events built by hand.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "Platform/CoreMIDI/AlsaEventCoder.h"

namespace {

using Bytes = std::vector<UInt8>;
using KZMIDI::CAlsaEventCoder;

// The bytes of each event that `bytes` encodes to, decoded again while the event is alive.
std::vector<Bytes> RoundTrip(CAlsaEventCoder& coder, const Bytes& bytes) {
  // A decoder of its own keeps the decoding apart from the state of `coder`, which may hold an
  // unfinished message.
  CAlsaEventCoder decoder;
  std::vector<Bytes> events;
  UInt8 buffer[4096];
  coder.Encode(bytes.data(), bytes.size(), [&](snd_seq_event_t& event) {
    Bytes decoded;
    decoder.Decode(event, buffer, sizeof(buffer),
                   [&](const UInt8* data, std::size_t length) { decoded.insert(decoded.end(), data, data + length); });
    events.push_back(decoded);
  });
  return events;
}

// Gives F0, the data bytes and F7, so the message is two bytes longer than `dataBytes`. The data
// counts from 00 to 7F and starts again, which makes a lost or misplaced piece visible in a
// comparison.
Bytes SysEx(std::size_t dataBytes) {
  Bytes bytes(dataBytes + 2);
  std::iota(bytes.begin() + 1, bytes.end() - 1, UInt8(0));
  for (UInt8& b : bytes) {
    b &= 0x7F;
  }
  // The frame is written after the masking, which would otherwise turn F0 into 70 and F7 into 77.
  bytes.front() = 0xF0;
  bytes.back() = 0xF7;
  return bytes;
}

Bytes Join(const std::vector<Bytes>& pieces) {
  Bytes joined;
  for (const Bytes& piece : pieces) {
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  return joined;
}

// `sent` goes to the encoder in one call; `events` holds the bytes of each event expected from it,
// in order.
struct SCase {
  const char* what;
  Bytes sent;
  std::vector<Bytes> events;
};

TEST(AlsaEventCoder, MessagesComeBackWithTheirStatusBytes) {
  // With running status, 91 3C 64 3E 00 becomes two events that both begin with 91. The second has
  // velocity 0 and must still come back as a note on, not as a note off.
  const SCase cases[] = {
      {"note on", {0x90, 0x3C, 0x64}, {{0x90, 0x3C, 0x64}}},
      {"running status is written out", {0x91, 0x3C, 0x64, 0x3E, 0x00}, {{0x91, 0x3C, 0x64}, {0x91, 0x3E, 0x00}}},
      {"note off", {0x82, 0x3C, 0x40}, {{0x82, 0x3C, 0x40}}},
      {"poly pressure", {0xA0, 0x3C, 0x10}, {{0xA0, 0x3C, 0x10}}},
      {"control change", {0xB3, 0x07, 0x64}, {{0xB3, 0x07, 0x64}}},
      {"program change", {0xC0, 0x05}, {{0xC0, 0x05}}},
      {"channel pressure", {0xD0, 0x7F}, {{0xD0, 0x7F}}},
      {"pitch bend", {0xE0, 0x00, 0x40}, {{0xE0, 0x00, 0x40}}},
      {"song position", {0xF2, 0x00, 0x10}, {{0xF2, 0x00, 0x10}}},
      {"song select", {0xF3, 0x01}, {{0xF3, 0x01}}},
      {"tune request", {0xF6}, {{0xF6}}},
      {"clock and active sensing", {0xF8, 0xFE}, {{0xF8}, {0xFE}}},
      {"short System Exclusive",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x01, 0xF7},
       {{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x01, 0xF7}}},
      {"note then System Exclusive", {0x90, 0x3C, 0x64, 0xF0, 0x01, 0xF7}, {{0x90, 0x3C, 0x64}, {0xF0, 0x01, 0xF7}}},
      {"two System Exclusive back to back",
       {0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7},
       {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}},
      // The sequencer carries a real-time byte as an event of its own, ahead of the message it interrupted.
      {"clock inside System Exclusive", {0xF0, 0x01, 0xF8, 0x02, 0xF7}, {{0xF8}, {0xF0, 0x01, 0x02, 0xF7}}},
  };
  for (const SCase& c : cases) {
    // A new coder for each case, so that no running status or unfinished message of one case
    // reaches the next.
    CAlsaEventCoder coder;
    ASSERT_TRUE(coder.IsValid());
    EXPECT_EQ(RoundTrip(coder, c.sent), c.events) << c.what;
  }
}

// A long System Exclusive message travels as several events of at most one piece each; joined, the
// pieces give the message again.
TEST(AlsaEventCoder, LongSystemExclusiveIsSentInPieces) {
  struct SSplit {
    std::size_t dataBytes;
    std::size_t piece;
    std::vector<std::size_t> sizes;
  };
  // The sizes include F0 and F7. 254 data bytes make 256 and just fill one piece; 255 make 257, so
  // the F7 travels alone in a second event. 598 make 600, which is 256 + 256 + 88, and 2176 make
  // 2178, which is 1024 + 1024 + 130.
  const SSplit cases[] = {
      {254, 256, {256}},
      {255, 256, {256, 1}},
      {598, 256, {256, 256, 88}},
      {2176, 1024, {1024, 1024, 130}},
  };
  for (const SSplit& c : cases) {
    CAlsaEventCoder coder(c.piece);
    const Bytes message = SysEx(c.dataBytes);
    const std::vector<Bytes> events = RoundTrip(coder, message);
    std::vector<std::size_t> sizes;
    for (const Bytes& event : events) {
      sizes.push_back(event.size());
    }
    EXPECT_EQ(sizes, c.sizes) << c.dataBytes;
    EXPECT_EQ(Join(events), message) << c.dataBytes;
  }
}

// A message cut between two sends is completed by the second.
TEST(AlsaEventCoder, MessageCutBetweenTwoCallsIsCompleted) {
  CAlsaEventCoder coder;
  EXPECT_TRUE(RoundTrip(coder, {0xF0, 0x41, 0x10}).empty());
  EXPECT_EQ(RoundTrip(coder, {0x42, 0xF7}), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x42, 0xF7}}));
  // The same holds for a channel message: the note on waits for its second data byte before it
  // becomes an event.
  EXPECT_TRUE(RoundTrip(coder, {0x90, 0x3C}).empty());
  EXPECT_EQ(RoundTrip(coder, {0x64}), (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));
}

TEST(AlsaEventCoder, ResetForgetsAMessageBegun) {
  CAlsaEventCoder coder;
  EXPECT_TRUE(RoundTrip(coder, {0xF0, 0x41, 0x10}).empty());
  coder.ResetEncoder();
  // The program change must come alone, with nothing of the F0 41 10 that was begun before the
  // reset.
  EXPECT_EQ(RoundTrip(coder, {0xC0, 0x05}), (std::vector<Bytes>{{0xC0, 0x05}}));
}

// Received System Exclusive comes in the pieces the sequencer delivers; a piece larger than the room for it
// is cut again, and nothing is lost.
TEST(AlsaEventCoder, ReceivedSystemExclusivePiecesAreDecodedAsTheyCome) {
  const Bytes message = SysEx(600);
  CAlsaEventCoder decoder;
  struct SPiece {
    std::size_t from;
    std::size_t to;
  };
  // The message has 602 bytes, so the pieces are 256, 256 and 90 bytes long.
  const SPiece pieces[] = {{0, 256}, {256, 512}, {512, message.size()}};
  std::vector<Bytes> decoded;
  UInt8 buffer[100];
  for (const SPiece& piece : pieces) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // The event refers to the bytes within `message` and does not copy them, so `message` has to
    // outlive the decoding. The cast is needed because the event holds a pointer to non-const
    // data.
    snd_seq_ev_set_sysex(&event, unsigned(piece.to - piece.from), const_cast<UInt8*>(message.data() + piece.from));
    Bytes bytes;
    std::size_t calls = 0;
    const std::size_t total = decoder.Decode(event, buffer, sizeof(buffer), [&](const UInt8* data, std::size_t n) {
      EXPECT_LE(n, sizeof(buffer));
      bytes.insert(bytes.end(), data, data + n);
      ++calls;
    });
    EXPECT_EQ(total, piece.to - piece.from);
    // This is the division rounded up: 256 bytes through a buffer of 100 take (256 + 99) / 100 = 3
    // calls, and the last 90 bytes take one.
    EXPECT_EQ(calls, (piece.to - piece.from + sizeof(buffer) - 1) / sizeof(buffer));
    decoded.push_back(bytes);
  }
  EXPECT_EQ(decoded.front().front(), 0xF0);
  EXPECT_EQ(decoded.back().back(), 0xF7);
  EXPECT_EQ(Join(decoded), message);
}

TEST(AlsaEventCoder, EventsWithoutMidiBytesGiveNothing) {
  CAlsaEventCoder decoder;
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  // A port announcement is an event between sequencer clients and has no MIDI form, so the decoder
  // must return 0 and not call back at all.
  event.type = SND_SEQ_EVENT_PORT_START;
  UInt8 buffer[16];
  std::size_t calls = 0;
  EXPECT_EQ(decoder.Decode(event, buffer, sizeof(buffer), [&](const UInt8*, std::size_t) { ++calls; }), 0u);
  EXPECT_EQ(calls, 0u);
}

}  // namespace
