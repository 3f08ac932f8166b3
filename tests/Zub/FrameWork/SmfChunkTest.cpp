/*
 * Checks how the chunk headers and meta events of a Standard MIDI File are laid out in memory,
 * without reading or writing a file. Header and track chunks are filled through setters or from
 * raw bytes and compared through GetData, whose hex text shows the byte order. Meta events are
 * tested in both directions: setters against the data they produce, then getters against given
 * data. The type of a meta event and its data are independent, so a getter can be tried on any
 * bytes. Damaged or short input is kept or read as zeros, and validity is asked for separately.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/Zub/FrameWork/SmfTestSupport.h"

using SmfTest::Bytes;
using SmfTest::Hex;

namespace {

TEST(SmfChunk, NewHeaderChunk) {
  const CZubSmf::CHeaderChunk header;
  // A new header is already a valid one: the letters MThd, a length of 6, format 0, no tracks and
  // a division of 60H, which is 96 ticks.
  EXPECT_EQ(Hex(header.GetData()), "4D 54 68 64 00 00 00 06 00 00 00 00 00 60");
  EXPECT_TRUE(header.IsChunkTypeValid());
  EXPECT_TRUE(header.IsLengthValid());
  EXPECT_EQ(header.GetFormat(), 0);
  EXPECT_EQ(header.GetTrackCount(), 0);
  EXPECT_EQ(header.GetDivision(), 96);
  EXPECT_FALSE(header.IsDivisionSmpte());
  // Four bytes of type, four of length and the six that the length announces.
  EXPECT_EQ(CZubSmf::CHeaderChunk::DataSize(), 14);
}

TEST(SmfChunk, HeaderFieldsAreBigEndianSigned) {
  CZubSmf::CHeaderChunk header;
  header.SetFormat(1);
  header.SetTrackCount(0x1234);
  header.SetDivision(0x10180);  // only the low 16 bits count
  EXPECT_EQ(Hex(header.GetData()), "4D 54 68 64 00 00 00 06 00 01 12 34 01 80");
  EXPECT_EQ(header.GetDivision(), 0x0180);
  // The count is stored as FF FF and comes back as -1, since the 16-bit fields are read as signed.
  header.SetTrackCount(-1);
  EXPECT_EQ(header.GetTrackCount(), -1);

  header.SetSmpteFormat(25);
  header.SetSmpteDivision(40);
  EXPECT_TRUE(header.IsDivisionSmpte());
  EXPECT_EQ(header.GetSmpteFormat(), 25);
  EXPECT_EQ(header.GetSmpteDivision(), 40);
  EXPECT_EQ(header.GetDivision(), static_cast<short>(0x9928));
}

TEST(SmfChunk, HeaderTakesTheFirstFourteenBytes) {
  const struct {
    Bytes bytes;
    bool type, length;
  } cases[] = {
      {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0, 0xAA}, true, true},
      {{'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 1, 0, 2, 1, 0xE0}, true, false},
      {{'M', 'T', 'h', 'D', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0}, false, true},
      {{'M', 'T', 'r', 'k', 1, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0}, false, false},
  };
  // The two checks do not depend on each other: a length of 7 leaves the type valid, and MThD
  // leaves the length valid. A header that fails either check still keeps its bytes as given.
  for (const auto& c : cases) {
    CZubSmf::CHeaderChunk header;
    header.SetData(c.bytes);
    EXPECT_EQ(header.IsChunkTypeValid(), c.type);
    EXPECT_EQ(header.IsLengthValid(), c.length);
    // The first case has a fifteenth byte, AA, which must not get in. Each case needs at least 14
    // bytes for this comparison.
    EXPECT_EQ(header.GetData(), Bytes(c.bytes.begin(), c.bytes.begin() + 14));
  }
  CZubSmf::CHeaderChunk header;
  // Only the first byte is replaced, by 58H; the other thirteen keep the values of a new header.
  header.SetData({'X'});
  EXPECT_EQ(Hex(header.GetData()), "58 54 68 64 00 00 00 06 00 00 00 00 00 60") << "a short array fills only its part";
  header.Initialize();
  EXPECT_TRUE(header.IsChunkTypeValid());
}

TEST(SmfChunk, TrackChunkHeader) {
  CZubSmf::CTrackChunk track;
  EXPECT_EQ(Hex(track.GetData()), "4D 54 72 6B 00 00 00 00");
  track.SetLength(0x01020304);
  EXPECT_EQ(Hex(track.GetData()), "4D 54 72 6B 01 02 03 04");
  EXPECT_EQ(track.GetLength(), 0x01020304);
  // The length is read whatever the type says, so the size of a chunk of another kind is still
  // known.
  track.SetData({'J', 'u', 'n', 'k', 0, 0, 0, 27});
  EXPECT_FALSE(track.IsChunkTypeValid());
  EXPECT_EQ(track.GetLength(), 27);
  track.Initialize();
  EXPECT_TRUE(track.IsChunkTypeValid());
  EXPECT_EQ(track.GetLength(), 0);
}

TEST(SmfMetaEvent, SettersLayTheDataOutByType) {
  using E = CZubSmf::CMetaEvent;
  // A tempo is stored as microseconds per beat in three bytes, 60000000 divided by the beats per
  // minute. 140 gives 428571.4, cut to 428571 or 06 8A 1B. One beat per minute would need
  // 60000000, more than FF FF FF holds, so the largest value is stored; zero beats give the same.
  const struct {
    const char* name;
    std::function<void(E&)> set;
    Bytes data;
  } cases[] = {
      {"sequence number", [](E& e) { e.SetSequenceNumber(0x1234); }, {0x12, 0x34}},
      {"text", [](E& e) { e.SetText("KZ"); }, {'K', 'Z'}},
      {"copyright", [](E& e) { e.SetCopyright("c"); }, {'c'}},
      {"track name", [](E& e) { e.SetTrackName(""); }, {}},
      {"channel prefix", [](E& e) { e.SetMidiChannelPrefix(9); }, {0x09}},
      {"tempo", [](E& e) { e.SetTempo(500000); }, {0x07, 0xA1, 0x20}},
      {"120 beats per minute", [](E& e) { e.SetTempoBpm(120.0); }, {0x07, 0xA1, 0x20}},
      {"truncated tempo", [](E& e) { e.SetTempoBpm(140.0); }, {0x06, 0x8A, 0x1B}},  // 428571.4
      {"no tempo at all", [](E& e) { e.SetTempoBpm(0.0); }, {0xFF, 0xFF, 0xFF}},
      {"slower than three bytes hold", [](E& e) { e.SetTempoBpm(1.0); }, {0xFF, 0xFF, 0xFF}},
      {"SMPTE offset",
       [](E& e) {
         e.SetSmpteOffset({1, 2, 3, 4, 5});
       },
       {1, 2, 3, 4, 5}},
      {"time signature",
       [](E& e) {
         // The second byte is a power of two, so 6 and 3 mean 6/8.
         e.SetTimeSignature({6, 3, 36, 8});
       },
       {6, 3, 36, 8}},
      {"key signature",
       [](E& e) {
         // Flats count as negative: -3 is stored as FD, and the 1 marks a minor key.
         e.SetKeySignature({-3, 1});
       },
       {0xFD, 0x01}},
      {"sequencer specific",
       [](E& e) {
         e.SetSequencerSpecific({0x41, 0x10});
       },
       {0x41, 0x10}},
  };
  for (const auto& c : cases) {
    // Each case starts from a new event, so no data or type can come over from the setter before.
    E event;
    c.set(event);
    EXPECT_EQ(event.GetData(), c.data) << c.name;
    EXPECT_EQ(event.GetType(), CZubSmf::MetaUnset) << c.name << ": a setter does not set the type";
  }
}

TEST(SmfMetaEvent, GettersReadTheLayout) {
  // Five bytes serve several layouts at once. The tempo uses the first three, the sequence number
  // the first two, and the bytes left over are ignored. No getter tried here insists on the
  // matching type.
  const CZubSmf::CMetaEvent event(CZubSmf::MetaTempo, {0x07, 0xA1, 0x20, 0x04, 0x05});
  EXPECT_EQ(event.GetTempo(), 500000);
  EXPECT_DOUBLE_EQ(event.GetTempoBpm(), 120.0);
  EXPECT_EQ(event.GetSequenceNumber(), 0x07A1);
  EXPECT_EQ(event.GetMidiChannelPrefix(), 0x07);
  EXPECT_EQ(event.GetSmpteOffset(), (CZubSmf::SSmpteOffset{0x07, 0xA1, 0x20, 0x04, 0x05}));
  EXPECT_EQ(event.GetTimeSignature(), (CZubSmf::STimeSignature{0x07, 0xA1, 0x20, 0x04}));
  // FB is read as a signed byte, which gives -5.
  EXPECT_EQ(CZubSmf::CMetaEvent(0x59, {0xFB, 0x00}).GetKeySignature(), (CZubSmf::SKeySignature{-5, 0}));
  EXPECT_EQ(CZubSmf::CMetaEvent(0x05, {'l', 'a'}).GetWords(), "la");
}

// A file decides how long a meta event's data are: fewer bytes than the layout needs read as 0.
TEST(SmfMetaEvent, ShortDataReadAsZero) {
  const CZubSmf::CMetaEvent empty(CZubSmf::MetaTempo);
  EXPECT_EQ(empty.GetTempo(), 0);
  EXPECT_EQ(empty.GetTempoBpm(), 0.0) << "no division by a zero tempo";
  EXPECT_EQ(empty.GetSequenceNumber(), 0);
  EXPECT_EQ(empty.GetMidiChannelPrefix(), 0);
  EXPECT_EQ(empty.GetSmpteOffset(), (CZubSmf::SSmpteOffset{0, 0, 0, 0, 0}));
  EXPECT_EQ(empty.GetKeySignature(), (CZubSmf::SKeySignature{0, 0}));
  // A byte that is there keeps its place: 07 is the highest of three, so the tempo is 0x070000 and
  // not 7.
  EXPECT_EQ(CZubSmf::CMetaEvent(0x51, {0x07}).GetTempo(), 0x070000);
  EXPECT_EQ(CZubSmf::CMetaEvent(0x58, {3, 2}).GetTimeSignature(), (CZubSmf::STimeSignature{3, 2, 0, 0}));
}

TEST(SmfMetaEvent, InitializeForgetsTypeAndData) {
  CZubSmf::CMetaEvent event(CZubSmf::MetaMarker, {'m'});
  event.Initialize();
  // The unset type is -1, a value that no type byte in a file can have.
  EXPECT_EQ(event.GetType(), -1);
  EXPECT_TRUE(event.GetData().empty());
}

}  // namespace
