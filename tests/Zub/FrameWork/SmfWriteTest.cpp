/*
 * Checks the bytes the writer produces, the offset and track count it keeps, and what it reports
 * when the output fails. CBufferWrite collects the output in mFile and counts the write calls;
 * with mFailAfter set, later calls report one byte too few, which stands for a failed write. A
 * file is written in the order WriteBegin, then WriteTrackBegin, events and WriteTrackEnd for a
 * track, then WriteEnd. The track length and the track count are known only afterwards, so they
 * are filled in by rewriting earlier bytes, and the last tests make exactly those rewrites fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/Zub/FrameWork/SmfTestSupport.h"

using SmfTest::Bytes;
using SmfTest::CBufferWrite;
using SmfTest::Concat;
using SmfTest::Hex;

namespace {

// Takes the whole message including F0 and F7. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
CZubLongMessage Long(const Bytes& bytes) {
  CZubLongMessage message;
  EXPECT_TRUE(message.SetMessage(bytes));
  return message;
}

// Seven bits go into a byte, and all bytes but the last have the high bit set: 0x2000 is 64 * 128
// + 0, hence C0 00. The values lie on both sides of the points where one more byte is needed, such
// as 7F and 80 or 3FFF and 4000.
TEST(SmfWriteVariableLength, WritesTheShortestGroupsMostSignificantFirst) {
  const struct {
    long value;
    Bytes bytes;
  } cases[] = {
      {0x00000000, {0x00}},
      {0x00000040, {0x40}},
      {0x0000007F, {0x7F}},
      {0x00000080, {0x81, 0x00}},
      {0x00002000, {0xC0, 0x00}},
      {0x00003FFF, {0xFF, 0x7F}},
      {0x00004000, {0x81, 0x80, 0x00}},
      {0x001FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x00200000, {0x81, 0x80, 0x80, 0x00}},
      {0x08000000, {0xC0, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    CBufferWrite writer;
    EXPECT_TRUE(writer.WriteVariableLengthValue(c.value));
    EXPECT_EQ(Hex(writer.mFile), Hex(c.bytes)) << std::hex << c.value;
    // The tests with mFailAfter count calls, so they rely on a value not being split over several
    // writes.
    EXPECT_EQ(writer.mCalls, 1) << "one write call per value";
    EXPECT_EQ(writer.WriteOffset(), static_cast<SInt32>(c.bytes.size()));
  }
}

// Four bytes of seven bits hold 28 bits, so 0x0FFFFFFF is the largest value and 0x10000000 the
// first one refused. A refusal must come before anything is written, leaving buffer and offset
// untouched.
TEST(SmfWriteVariableLength, RefusesValuesTheFormatCannotCarry) {
  for (const long value : {0x10000000L, 0x7FFFFFFFL, -1L, -128L}) {
    CBufferWrite writer;
    EXPECT_FALSE(writer.WriteVariableLengthValue(value)) << value;
    EXPECT_TRUE(writer.mFile.empty());
    EXPECT_EQ(writer.WriteOffset(), 0);
  }
}

TEST(SmfWrite, MessageSizeToDeltaTimeCoversWireTimeAndPause) {
  const struct {
    long size;
    long ticks;
  } cases[] = {{0, 4}, {3, 5}, {17, 5}, {255, 20}, {256, 20}, {1000, 66}, {2190, 139}};
  for (const auto& c : cases) EXPECT_EQ(CZubSmfWrite::MessageSizeToDeltaTime(c.size), c.ticks) << c.size;
}

// Format 0, one track, division 0x60 = 96. The count of 1 is there only after a track was ended
// and WriteEnd rewrote the header.
const Bytes kHeaderOneTrack = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
const Bytes kTrackTag = {'M', 'T', 'r', 'k'};

TEST(SmfWrite, WritesExactFileBytes) {
  const struct {
    const char* name;
    // Makes the calls from WriteBegin up to the last WriteTrackEnd; the loop below calls WriteEnd
    // for all cases.
    std::function<void(CBufferWrite&)> write;
    Bytes file;
  } cases[] = {
      {"header only, no track",
       [](CBufferWrite& w) { EXPECT_TRUE(w.WriteBegin()); },
       {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x60}},
      {"one track holding only its end",
       [](CBufferWrite& w) {
         EXPECT_TRUE(w.WriteBegin());
         EXPECT_TRUE(w.WriteTrackBegin());
         EXPECT_TRUE(w.WriteTrackEnd(0));
       },
       Concat({kHeaderOneTrack, kTrackTag, {0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}})},
      {"tempo, a short System Exclusive message, end after 20 ticks",
       [](CBufferWrite& w) {
         EXPECT_TRUE(w.WriteBegin());
         EXPECT_TRUE(w.WriteTrackBegin());
         CZubSmf::CMetaEvent tempo(CZubSmf::MetaTempo);
         // 120 beats a minute are 60,000,000 / 120 = 500,000 microseconds a beat, stored as 07 A1
         // 20.
         tempo.SetTempoBpm(120.0);
         EXPECT_TRUE(w.WriteMetaEvent(0, tempo));
         // The length byte in the file is 2, since it counts 7E F7 but not the leading F0.
         EXPECT_TRUE(w.WriteLongMessage(0, Long({0xF0, 0x7E, 0xF7})));
         EXPECT_TRUE(w.WriteTrackEnd(20));
       },
       Concat({kHeaderOneTrack, kTrackTag, {0,    0,    0,    16,   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
                                            0x20, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x14, 0xFF, 0x2F, 0x00}})},
      {"channel messages without running status; system messages are left out",
       [](CBufferWrite& w) {
         EXPECT_TRUE(w.WriteBegin());
         EXPECT_TRUE(w.WriteTrackBegin());
         EXPECT_TRUE(w.WriteShortMessage(0, CZubShortMessage(0x90, 0x3C, 0x40)));
         // The status 90 is written again although it repeats, and the delta 128 becomes 81 00.
         EXPECT_TRUE(w.WriteShortMessage(128, CZubShortMessage(0x90, 0x3C, 0x00)));
         // Program change has one data byte, so the third argument does not reach the file.
         EXPECT_TRUE(w.WriteShortMessage(0, CZubShortMessage(0xC5, 0x07, 0x00)));
         // This message and the next, which has no status byte, are accepted with true but add
         // nothing, not even a delta time.
         EXPECT_TRUE(w.WriteShortMessage(0, CZubShortMessage(0xF8, 0x00, 0x00)));
         EXPECT_TRUE(w.WriteShortMessage(0, CZubShortMessage(0x3C, 0x00, 0x00)));
         EXPECT_TRUE(w.WriteTrackEnd(0));
       },
       Concat({kHeaderOneTrack, kTrackTag, {0,    0,    0,    16,   0x00, 0x90, 0x3C, 0x40, 0x81, 0x00,
                                            0x90, 0x3C, 0x00, 0x00, 0xC5, 0x07, 0x00, 0xFF, 0x2F, 0x00}})},
      {"a long message whose length needs two bytes",
       [](CBufferWrite& w) {
         EXPECT_TRUE(w.WriteBegin());
         EXPECT_TRUE(w.WriteTrackBegin());
         // 255 bytes with F0 and F7. Without the F0 the stored length is 254 = 1 * 128 + 126,
         // hence 81 7E. The track then holds 4 + 254 + 4 = 262 bytes, which is 01 06 in its length
         // field.
         Bytes sysex(255, 0x01);
         sysex.front() = 0xF0;
         sysex.back() = 0xF7;
         EXPECT_TRUE(w.WriteLongMessage(0, Long(sysex)));
         EXPECT_TRUE(w.WriteTrackEnd(20));
       },
       [] {
         Bytes body(253, 0x01);
         body.push_back(0xF7);
         return Concat(
             {kHeaderOneTrack, kTrackTag, {0, 0, 0x01, 0x06, 0x00, 0xF0, 0x81, 0x7E}, body, {0x14, 0xFF, 0x2F, 0x00}});
       }()},
      {"meta events of every layout keep their type byte and data",
       [](CBufferWrite& w) {
         EXPECT_TRUE(w.WriteBegin());
         EXPECT_TRUE(w.WriteTrackBegin());
         CZubSmf::CMetaEvent name(CZubSmf::MetaTrackName);
         name.SetTrackName("KZ");
         EXPECT_TRUE(w.WriteMetaEvent(0, name));
         CZubSmf::CMetaEvent signature(CZubSmf::MetaTimeSignature);
         // The second number is the power of two of the denominator, as the format stores it: 3
         // and 2 mean 3/4.
         signature.SetTimeSignature({3, 2, 24, 8});
         EXPECT_TRUE(w.WriteMetaEvent(0, signature));
         EXPECT_TRUE(w.WriteMetaEvent(0, CZubSmf::CMetaEvent(CZubSmf::MetaMarker)));
         EXPECT_TRUE(w.WriteTrackEnd(0));
       },
       Concat({kHeaderOneTrack, kTrackTag, {0,    0,    0,    22,   0x00, 0xFF, 0x03, 0x02, 'K',
                                            'Z',  0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,
                                            0x00, 0xFF, 0x06, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
      {"two tracks and a header of our own",
       [](CBufferWrite& w) {
         // The track count is not set here; the 2 in the expected header comes from the tracks
         // that were ended.
         CZubSmf::CHeaderChunk header;
         header.SetFormat(1);
         header.SetDivision(480);
         EXPECT_TRUE(w.WriteBegin(header));
         for (int i = 0; i < 2; ++i) {
           EXPECT_TRUE(w.WriteTrackBegin());
           // The loop index serves as delta time, so the two tracks differ in one byte and a
           // mix-up would show.
           EXPECT_TRUE(w.WriteTrackEnd(i));
         }
       },
       Concat({{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0},
               kTrackTag,
               {0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00},
               kTrackTag,
               {0, 0, 0, 4, 0x01, 0xFF, 0x2F, 0x00}})},
  };
  for (const auto& c : cases) {
    CBufferWrite writer;
    c.write(writer);
    const long length = writer.WriteEnd();
    EXPECT_EQ(Hex(writer.mFile), Hex(c.file)) << c.name;
    EXPECT_EQ(length, static_cast<long>(c.file.size())) << c.name;
  }
}

// Begins again without WriteEnd. The offset must be 14, just behind the new header, and the track
// ended earlier must no longer count.
TEST(SmfWrite, BeginStartsAnewAfterAnEarlierFile) {
  CBufferWrite writer;
  ASSERT_TRUE(writer.WriteBegin());
  ASSERT_TRUE(writer.WriteTrackBegin());
  ASSERT_TRUE(writer.WriteTrackEnd(0));
  ASSERT_TRUE(writer.WriteBegin());
  EXPECT_EQ(writer.WriteOffset(), 14);
  EXPECT_EQ(writer.TrackCount(), 0);
}

// Each step of an event is one write; the offset advances only past the complete ones.
TEST(SmfWrite, AnIncompleteWriteStopsTheEventWhereItFailed) {
  const Bytes sysex = {0xF0, 0x41, 0x10, 0xF7};
  const SInt32 offsetAfter[] = {0, 1, 2, 3};  // delta, F0H, length, bytes
  for (long failAfter = 0; failAfter < 4; ++failAfter) {
    CBufferWrite writer;
    writer.mFailAfter = failAfter;
    EXPECT_FALSE(writer.WriteLongMessage(0, Long(sysex))) << failAfter;
    EXPECT_EQ(writer.WriteOffset(), offsetAfter[failAfter]) << failAfter;
  }
  CBufferWrite writer;
  // All four writes now succeed: 1 byte of delta, F0, 1 byte of length and the 3 bytes 41 10 F7
  // make 6.
  writer.mFailAfter = 4;
  EXPECT_TRUE(writer.WriteLongMessage(0, Long(sysex)));
  EXPECT_EQ(writer.WriteOffset(), 6);
}

TEST(SmfWrite, EveryOperationReportsAFailedWrite) {
  CBufferWrite begin;
  begin.mFailAfter = 0;
  EXPECT_FALSE(begin.WriteBegin());

  CBufferWrite track;
  track.mFailAfter = 0;
  EXPECT_FALSE(track.WriteTrackBegin());

  CBufferWrite meta;
  // Lets the delta time through, so the failure falls inside the event and not on its first write.
  meta.mFailAfter = 1;
  EXPECT_FALSE(meta.WriteMetaEvent(0, CZubSmf::CMetaEvent(CZubSmf::MetaText, {'a'})));

  CBufferWrite shortMessage;
  shortMessage.mFailAfter = 1;
  EXPECT_FALSE(shortMessage.WriteShortMessage(0, CZubShortMessage(0x90, 0x3C, 0x40)));
}

// A track is counted only once WriteTrackEnd has succeeded as a whole, so the header never counts
// one whose end is missing.
TEST(SmfWrite, EndOfTrackThatCannotBeWrittenFailsTheTrack) {
  CBufferWrite writer;
  ASSERT_TRUE(writer.WriteBegin());
  ASSERT_TRUE(writer.WriteTrackBegin());
  // mFailAfter is compared with the total number of calls, so the current count makes the very
  // next call fail.
  writer.mFailAfter = writer.mCalls;  // the end-of-track event's delta time fails
  EXPECT_FALSE(writer.WriteTrackEnd(0));
  EXPECT_EQ(writer.TrackCount(), 0);
}

TEST(SmfWrite, TrackLengthThatCannotBeRewrittenFailsTheTrack) {
  CBufferWrite writer;
  ASSERT_TRUE(writer.WriteBegin());
  ASSERT_TRUE(writer.WriteTrackBegin());
  writer.mFailAfter = writer.mCalls + 3;  // delta, type, length of the end-of-track event succeed
  EXPECT_FALSE(writer.WriteTrackEnd(0));
  EXPECT_EQ(writer.TrackCount(), 0);
  // Header 14, track tag and length 8, end-of-track event 4. Rewriting the length field further up
  // must not move the offset, even when it fails.
  EXPECT_EQ(writer.WriteOffset(), 14 + 8 + 4) << "the offset stays at the end of the output";
}

// WriteEnd normally returns the file's length, so 0 is what tells the caller that the header could
// not be completed.
TEST(SmfWrite, HeaderThatCannotBeRewrittenEndsInZero) {
  CBufferWrite writer;
  ASSERT_TRUE(writer.WriteBegin());
  writer.mFailAfter = writer.mCalls;
  EXPECT_EQ(writer.WriteEnd(), 0);
  EXPECT_EQ(writer.WriteOffset(), 14);
}

}  // namespace
