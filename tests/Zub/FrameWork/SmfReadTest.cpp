/*
 * Feeds small MIDI files, built byte by byte, to the reader and compares its return value and the
 * callbacks it made with what is expected. CRecordingRead hands out the bytes through ReadData and
 * turns the callbacks into lines of text, so a case is just a byte vector, a result and a list of
 * lines. The table tests pass their cases to RunCases. The last two tests drive a reader directly,
 * because one reads twice with the same object and the other needs a source that returns more
 * bytes than requested.
 */
#include <gtest/gtest.h>

#include "tests/Zub/FrameWork/SmfTestSupport.h"

using SmfTest::Bytes;
using SmfTest::Concat;
using SmfTest::CRecordingRead;
using SmfTest::Header;
using SmfTest::Track;

namespace {

using Lines = std::vector<std::string>;

// End-of-track event: delta 0, FF 2F and a length of 0. It is four bytes long, so a track holding
// nothing else is recorded as "T 4" and then "M 0 2F".
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// The lines are compared even when the result is false, so a failing case also pins down which
// callbacks came before the failure.
struct SReadCase {
  const char* name;
  Bytes file;
  bool result;
  Lines lines;
};

// Makes a new reader for each case, because the recorded lines and the furthest offset would
// otherwise carry over into the next one. EXPECT rather than ASSERT lets the later cases run after
// a mismatch, and the name tells them apart in the output.
void RunCases(const std::vector<SReadCase>& cases) {
  for (const auto& c : cases) {
    CRecordingRead reader(c.file);
    EXPECT_EQ(reader.Read(), c.result) << c.name;
    EXPECT_EQ(reader.mLines, c.lines) << c.name;
    // mFurthestOffset holds where a request began, not where it ended. A request may therefore
    // start right at the end of the data, as with empty input (0 <= 0), or run past it, but may
    // not start beyond it.
    EXPECT_LE(reader.mFurthestOffset, static_cast<long>(c.file.size())) << c.name << ": asked beyond the data";
  }
}

// The header's count decides how many tracks are read, and the end-of-track event, not the length
// field, decides where a track ends. The count is signed: -32768 is stored as 80 00 and must come
// back negative, which reads no track although one follows.
TEST(SmfRead, ChunksAndTracks) {
  RunCases({
      {"a header with no track calls only the header callback", Header(0, 0), true, {"H 0 0 96"}},
      {"one track holding only its end", Concat({Header(0, 1), Track(kEnd)}), true, {"H 0 1 96", "T 4", "M 0 2F"}},
      {"a negative track count reads no track", Concat({Header(1, -32768), Track(kEnd)}), true, {"H 1 -32768 96"}},
      {"two tracks",
       Concat({Header(1, 2, 480), Track(kEnd), Track({0x05, 0xFF, 0x2F, 0x00})}),
       true,
       {"H 1 2 480", "T 4", "M 0 2F", "T 4", "M 5 2F"}},
      {"the track's length field is not used",
       Concat({Header(0, 1), {'M', 'T', 'r', 'k', 0, 0, 0, 0, 0x00, 0x90, 0x3C, 0x40}, kEnd}),
       true,
       {"H 0 1 96", "T 0", "S 0 90 3C 40", "M 0 2F"}},
      {"bytes after the last track are not read",
       Concat({Header(0, 1), Track(kEnd), {'J', 'u', 'n', 'k', 0xFF}}),
       true,
       {"H 0 1 96", "T 4", "M 0 2F"}},
  });
}

// An event that is cut short leaves no line of its own, while the header, track and events
// completed before it keep theirs. The long delta time fails because a variable-length value has
// at most four bytes, so the fourth must have its high bit clear.
TEST(SmfRead, BrokenFilesFailAfterTheCallbacksOfWhatCameBefore) {
  Bytes longHeader = Header(0, 1);
  // Index 7 is the low byte of the big-endian chunk length, normally 6. The case adds one more
  // byte after the header, so the data matches the length of 7 and the refusal comes from the
  // length itself.
  longHeader[7] = 7;
  Bytes shortHeader = Header(0, 0);
  // Leaves 13 of the header's 14 bytes, so the division lacks its low byte.
  shortHeader.pop_back();
  Bytes otherType = Header(0, 1);
  otherType[3] = 'x';
  RunCases({
      {"empty input", {}, false, {}},
      {"a header cut short", shortHeader, false, {}},
      {"a header length of 7", Concat({longHeader, {0}, Track(kEnd)}), false, {}},
      {"a first chunk of another type", Concat({otherType, Track(kEnd)}), false, {}},
      {"fewer tracks than the header counts",
       Concat({Header(1, 2), Track(kEnd)}),
       false,
       {"H 1 2 96", "T 4", "M 0 2F"}},
      {"a track header cut short", Concat({Header(0, 1), {'M', 'T', 'r', 'k', 0, 0}}), false, {"H 0 1 96"}},
      {"a chunk of another type between two tracks",
       Concat({Header(1, 2), Track(kEnd), {'X', 'f', 'i', 'h', 0, 0, 0, 0}, Track(kEnd)}),
       false,
       {"H 1 2 96", "T 4", "M 0 2F"}},
      {"a track that ends before its end-of-track event",
       Concat({Header(0, 1), Track({0x00, 0x90, 0x3C, 0x40})}),
       false,
       {"H 0 1 96", "T 4", "S 0 90 3C 40"}},
      {"a delta time of four bytes that all have their high bit set",
       Concat({Header(0, 1), Track({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 0x3C, 0x40})}),
       false,
       {"H 0 1 96", "T 8"}},
      {"a delta time cut short", Concat({Header(0, 1), Track({0x81})}), false, {"H 0 1 96", "T 1"}},
      {"a note missing its second data byte",
       Concat({Header(0, 1), Track({0x00, 0x90, 0x3C})}),
       false,
       {"H 0 1 96", "T 3"}},
      {"a meta event without its type", Concat({Header(0, 1), Track({0x00, 0xFF})}), false, {"H 0 1 96", "T 2"}},
      {"a meta event longer than the file",
       Concat({Header(0, 1), Track({0x00, 0xFF, 0x01, 0x05, 'a', 'b'})}),
       false,
       {"H 0 1 96", "T 6"}},
      {"a System Exclusive length cut short",
       Concat({Header(0, 1), Track({0x00, 0xF0, 0x80})}),
       false,
       {"H 0 1 96", "T 3"}},
      {"a System Exclusive event of the largest length over a few bytes",
       Concat({Header(0, 1), Track({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0xF7})}),
       false,
       {"H 0 1 96", "T 8"}},
  });
}

// Running status lets an event omit its status byte when it repeats the last channel status. Delta
// times carry seven bits a byte, highest first: 81 00 is 1 * 128 + 0 = 128, and FF 7F is 127 * 128
// + 127 = 16383. System statuses such as F8 produce no line, and after FE the data bytes 3E 40
// still belong to 90.
TEST(SmfRead, ChannelMessagesAndRunningStatus) {
  RunCases({
      {"a note under running status after the next delta time",
       Concat({Header(0, 1), Track(Concat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3C, 0x00}, kEnd}))}),
       true,
       {"H 0 1 96", "T 11", "S 0 90 3C 40", "S 16 90 3C 00", "M 0 2F"}},
      {"one data byte for program change and channel pressure, two for pitch bend",
       Concat({Header(0, 1),
               Track(Concat({{0x00, 0xC3, 0x05, 0x00, 0xD3, 0x40, 0x00, 0xE3, 0x00, 0x40, 0x00, 0x01, 0x02}, kEnd}))}),
       true,
       {"H 0 1 96", "T 17", "S 0 C3 05", "S 0 D3 40", "S 0 E3 00 40", "S 0 E3 01 02", "M 0 2F"}},
      {"running status survives System Exclusive and meta events and the start of the next track",
       Concat({Header(1, 2),
               Track(Concat({{0x00, 0xB0, 0x07, 0x64, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00,
                              0x07, 0x50, 0x00, 0xFF, 0x01, 0x01, 'x',  0x00, 0x0A, 0x00},
                             kEnd})),
               Track(Concat({{0x00, 0x0B, 0x7F}, kEnd}))}),
       true,
       {"H 1 2 96", "T 24", "S 0 B0 07 64", "L 0 F0 7E F7", "S 0 B0 07 50", "M 0 01 78", "S 0 B0 0A 00", "M 0 2F",
        "T 7", "S 0 B0 0B 7F", "M 0 2F"}},
      // The data byte goes back and is read again as the next delta time (3CH), then 00H likewise.
      {"a data byte before any status ends its event",
       Concat({Header(0, 1), Track(Concat({{0x00, 0x3C}, kEnd}))}),
       true,
       {"H 0 1 96", "T 6", "M 0 2F"}},
      {"system statuses in a track carry no data bytes",
       Concat({Header(0, 1), Track(Concat({{0x00, 0xF8, 0x00, 0xF2, 0x01, 0x02, 0x00, 0xF6}, kEnd}))}),
       true,
       {"H 0 1 96", "T 12", "M 0 2F"}},
      {"a system status does not change the running status",
       Concat({Header(0, 1), Track(Concat({{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFE, 0x00, 0x3E, 0x40}, kEnd}))}),
       true,
       {"H 0 1 96", "T 13", "S 0 90 3C 40", "S 0 90 3E 40", "M 0 2F"}},
      {"delta times of one to four bytes",
       Concat({Header(0, 1), Track(Concat({{0x7F, 0x90, 0x3C, 0x40, 0x81, 0x00, 0x3C, 0x00, 0xFF, 0x7F, 0x3C, 0x01,
                                            0x81, 0x80, 0x00, 0x3C, 0x02, 0xFF, 0xFF, 0xFF, 0x7F, 0x3C, 0x03},
                                           kEnd}))}),
       true,
       {"H 0 1 96", "T 27", "S 127 90 3C 40", "S 128 90 3C 00", "S 16383 90 3C 01", "S 16384 90 3C 02",
        "S 268435455 90 3C 03", "M 0 2F"}},
  });
}

// The stored length of an F0 event does not count the F0 itself: length 4 covers 41 10 42 F7, and
// the message has five bytes. In the two-byte case 81 00 means 128, that is 127 data bytes and the
// closing F7. A meta event without data has nothing after its type in its line.
TEST(SmfRead, SystemExclusiveAndMetaEvents) {
  RunCases({
      {"an F0H event gets its F0H back",
       Concat({Header(0, 1), Track(Concat({{0x05, 0xF0, 0x04, 0x41, 0x10, 0x42, 0xF7}, kEnd}))}),
       true,
       {"H 0 1 96", "T 11", "L 5 F0 41 10 42 F7", "M 0 2F"}},
      {"an F7H event passes its bytes as they are",
       Concat({Header(0, 1), Track(Concat({{0x00, 0xF7, 0x03, 0xF0, 0x7E, 0xF7}, kEnd}))}),
       true,
       {"H 0 1 96", "T 10", "L 0 F0 7E F7", "M 0 2F"}},
      // Pieces that are no complete frame leave the message as a new one; the pieces are not joined.
      {"a split System Exclusive message",
       Concat({Header(0, 1), Track(Concat({{0x00, 0xF0, 0x02, 0x41, 0x10, 0x00, 0xF7, 0x02, 0x20, 0xF7}, kEnd}))}),
       true,
       {"H 0 1 96", "T 14", "L 0 F0 00 F7", "L 0 F0 00 F7", "M 0 2F"}},
      {"a System Exclusive length of two bytes",
       Concat({Header(0, 1), Track(Concat({{0x00, 0xF0, 0x81, 0x00}, Bytes(127, 0x01), {0xF7}, kEnd}))}),
       true,
       {"H 0 1 96", "T 136", "L 0 F0 " + SmfTest::Hex(Bytes(127, 0x01)) + " F7", "M 0 2F"}},
      {"meta events of any type with their data",
       Concat({Header(0, 1), Track(Concat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x7F, 0x00, 0x00,
                                            0xFF, 0x60, 0x01, 0x09},
                                           kEnd}))}),
       true,
       {"H 0 1 96", "T 20", "M 0 51 07 A1 20", "M 0 7F", "M 0 60 09", "M 0 2F"}},
      {"an end-of-track event with data still ends the track",
       Concat({Header(0, 1), Track({0x00, 0xFF, 0x2F, 0x01, 0x00})}),
       true,
       {"H 0 1 96", "T 5", "M 0 2F 00"}},
  });
}

TEST(SmfRead, ReadingAgainStartsFromTheBeginning) {
  CRecordingRead reader(Concat({Header(0, 1), Track(Concat({{0x00, 0x90, 0x3C, 0x40}, kEnd}))}));
  ASSERT_TRUE(reader.Read());
  // The recorder only appends, so without this the second pass would be compared together with the
  // first.
  reader.mLines.clear();
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.mLines, (Lines{"H 0 1 96", "T 8", "S 0 90 3C 40", "M 0 2F"}));
}

// A source that hands over everything from the offset on, whatever was asked for.
class CGreedyRead : public CRecordingRead {
 public:
  // The base takes a copy of the file and is initialized before mAll, so moving from the parameter
  // afterwards is in order.
  explicit CGreedyRead(Bytes file) : CRecordingRead(file), mAll(std::move(file)) {}
  // The requested size is left unnamed because it is ignored. As this replaces the recording
  // version, mLargestRequest and mFurthestOffset stay 0 here.
  std::vector<unsigned char> ReadData(long offset, long) override {
    // At or past the end there is nothing to return, and an iterator formed beyond the end would
    // be undefined behaviour.
    if (offset >= static_cast<long>(mAll.size())) return {};
    return Bytes(mAll.begin() + offset, mAll.end());
  }

 private:
  // A second copy of the file, needed because the base keeps its own private.
  Bytes mAll;
};

// The reader has to cut an oversized answer down to what it requested. Otherwise the System
// Exclusive event of length 2 would take in the meta event and the end of track behind it instead
// of stopping at 7E F7.
TEST(SmfRead, TakesNoMoreThanItAskedFor) {
  CGreedyRead reader(
      Concat({Header(0, 1), Track(Concat({{0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x01, 'a'}, kEnd}))}));
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(reader.mLines, (Lines{"H 0 1 96", "T 14", "L 0 F0 7E F7", "M 0 01 61", "M 0 2F"}));
}

}  // namespace
