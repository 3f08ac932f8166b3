// Cross-checks with an independent reader and writer of Standard MIDI Files: the midicsv and csvmidi programs,
// which list a file's events as text and make a file from such a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMidi.h"
#include "tests/Zub/FrameWork/SmfTestSupport.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

using SmfTest::Bytes;
using SmfTest::CBufferWrite;
using SmfTest::CRecordingRead;

namespace {

// Fixed paths: SetUp looks for both programs at just these places, and a copy elsewhere does not
// count.
const char kMidiCsv[] = "/usr/bin/midicsv";
const char kCsvMidi[] = "/usr/bin/csvmidi";

using KZTest::RunProgram;

// One line of the listing with the blanks after its commas taken out.
std::vector<std::string> Lines(const std::string& text) {
  // Turns "1, 0, Tempo, 500000" into "1,0,Tempo,500000", so that expected lines can be put
  // together without blanks. Empty lines are left out.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string compact;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Looks at the original line and not at the compacted one, so just the first blank after a
      // comma goes. Commas inside quoted text are treated the same way.
      if (line[i] == ' ' && i > 0 && line[i - 1] == ',') continue;
      if (line[i] != '\r') compact += line[i];
    }
    if (!compact.empty()) lines.push_back(compact);
  }
  return lines;
}

std::string Decimal(const Bytes& bytes) {
  std::string text;
  // Every number gets a comma in front, so 41H 10H becomes ",65,16" and can be appended directly
  // to a byte count.
  for (const auto b : bytes) text += "," + std::to_string(b);
  return text;
}

CZubLongMessage Dt1(UInt32 address, unsigned char seed) {
  CZubMidi unit;
  unit.mModelId = {0x00, 0x00, 0x60};
  Bytes data(242);
  // Data bytes must stay below 80H. The seed gives each block other contents, so a block that is
  // swapped or repeated shows in the comparison: seed 1 starts 1, 8, 15.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>((seed + i * 7) & 0x7F);
  return CZubMavrelMessage::MakeDt1(unit, address, data);
}

class SmfMidicsv : public testing::Test {
 protected:
  void SetUp() override {
    // Both programs are required even though some tests use just one. Skipping in SetUp keeps the
    // test body from running at all.
    if (!std::filesystem::exists(kMidiCsv) || !std::filesystem::exists(kCsvMidi))
      GTEST_SKIP() << "midicsv and csvmidi are not installed";
  }
  KZTest::TempDir mDir;
};

TEST_F(SmfMidicsv, OurFilesListAsTheEventsWeWrote) {
  CBufferWrite writer;
  std::vector<std::string> expected;
  long time = 0;
  // The writer takes delta times while the listing has absolute ones, so this keeps the running
  // sum. It changes time on every call and therefore has to be called exactly once for each event,
  // in the order of writing.
  auto at = [&](int track, long delta) {
    time += delta;
    return std::to_string(track) + "," + std::to_string(time) + ",";
  };

  ASSERT_TRUE(writer.WriteBegin());
  expected.push_back("0,0,Header,0,1,96");
  ASSERT_TRUE(writer.WriteTrackBegin());
  expected.push_back("1,0,Start_track");
  CZubSmf::CMetaEvent tempo(CZubSmf::MetaTempo);
  tempo.SetTempoBpm(120.0);
  ASSERT_TRUE(writer.WriteMetaEvent(0, tempo));
  expected.push_back(at(1, 0) + "Tempo,500000");

  // Two patches as an export writes them: nine data sets each, 20 ticks apart.
  long delta = 0;
  for (UInt32 patch = 0; patch < 2; ++patch) {
    for (UInt32 block = 0; block < 9; ++block) {
      // Nine blocks of 242 bytes make up the 2178 bytes of a patch, and the next patch starts
      // 0x4000 further on. The seeds run from 0 to 17, so no two messages have the same data.
      const auto message =
          Dt1(0x02000000 + patch * 0x4000 + block * 242, static_cast<unsigned char>(patch * 9 + block));
      ASSERT_EQ(message.GetMessage().size(), 255u);
      ASSERT_TRUE(writer.WriteLongMessage(delta, message));
      const Bytes& bytes = message.GetMessage();
      // The listing leaves out the leading F0 and counts the rest including F7, so a message of
      // 255 bytes is listed with 254.
      expected.push_back(at(1, delta) + "System_exclusive,254" + Decimal(Bytes(bytes.begin() + 1, bytes.end())));
      // The gap after a message becomes the delta time of the next event. The first data set
      // therefore comes at 0, and the note after the last one still waits.
      delta = CZubSmfWrite::MessageSizeToDeltaTime(static_cast<long>(bytes.size()));
    }
  }
  ASSERT_TRUE(writer.WriteShortMessage(delta, CZubShortMessage(0x93, 0x3C, 0x40)));
  expected.push_back(at(1, delta) + "Note_on_c,3,60,64");
  // A program change has a single data byte, so the third value must not turn up in the file. The
  // delta time of 200 is above 127 and needs two bytes.
  ASSERT_TRUE(writer.WriteShortMessage(200, CZubShortMessage(0xC3, 0x05, 0x00)));
  expected.push_back(at(1, 200) + "Program_c,3,5");
  // 0x4000 is 16384, the first delta time that needs three bytes, as two hold up to 16383. The
  // bend bytes 00 40 have the low seven bits first: 40H * 128 = 8192, the centre.
  ASSERT_TRUE(writer.WriteShortMessage(0x4000, CZubShortMessage(0xE3, 0x00, 0x40)));
  expected.push_back(at(1, 0x4000) + "Pitch_bend_c,3,8192");
  CZubSmf::CMetaEvent text(CZubSmf::MetaText);
  text.SetText("KZ-500");
  ASSERT_TRUE(writer.WriteMetaEvent(1, text));
  expected.push_back(at(1, 1) + "Text_t,\"KZ-500\"");
  ASSERT_TRUE(writer.WriteTrackEnd(20));
  expected.push_back(at(1, 20) + "End_track");
  ASSERT_TRUE(writer.WriteEnd() > 0);
  expected.push_back("0,0,End_of_file");

  KZTest::WriteBytes(mDir / "ours.mid", writer.mFile);
  ASSERT_EQ(RunProgram({kMidiCsv, (mDir / "ours.mid").string(), (mDir / "ours.csv").string()}), 0);
  EXPECT_EQ(Lines(KZTest::ReadText(mDir / "ours.csv")), expected);
}

TEST_F(SmfMidicsv, TheirFilesReadAsTheEventsTheyList) {
  // The times are absolute, so the reader must give their differences: from 25 to 200 is 175, and
  // from 200 to 16584 is 16384. The second track starts again from 0.
  const std::string listing = "0, 0, Header, 1, 2, 480\n"
                              "1, 0, Start_track\n"
                              "1, 0, Title_t, \"Export\"\n"
                              "1, 0, Tempo, 500000\n"
                              "1, 0, System_exclusive, 4, 65, 16, 66, 247\n"
                              "1, 20, Note_on_c, 0, 60, 64\n"
                              "1, 25, Note_on_c, 0, 60, 0\n"
                              "1, 25, Program_c, 3, 5\n"
                              "1, 200, Pitch_bend_c, 3, 8192\n"
                              "1, 200, Channel_aftertouch_c, 3, 17\n"
                              "1, 16584, System_exclusive_packet, 2, 1, 247\n"
                              "1, 16584, Poly_aftertouch_c, 3, 60, 1\n"
                              "1, 16600, End_track\n"
                              "2, 0, Start_track\n"
                              "2, 0, Control_c, 1, 7, 100\n"
                              "2, 0, Control_c, 1, 10, 64\n"
                              "2, 96, Note_off_c, 1, 62, 0\n"
                              "2, 96, End_track\n"
                              "0, 0, End_of_file\n";
  KZTest::WriteText(mDir / "theirs.csv", listing);
  ASSERT_EQ(RunProgram({kCsvMidi, (mDir / "theirs.csv").string(), (mDir / "theirs.mid").string()}), 0);

  CRecordingRead reader(KZTest::ReadBytes(mDir / "theirs.mid"));
  ASSERT_TRUE(reader.Read());
  // csvmidi writes the track lengths and the running statuses; our lines give the delta times.
  const std::vector<std::string> expected = {
      "H 1 2 480",
      reader.mLines.size() > 1 ? reader.mLines[1] : "T ?",
      "M 0 03 45 78 70 6F 72 74",
      "M 0 51 07 A1 20",
      "L 0 F0 41 10 42 F7",
      "S 20 90 3C 40",
      "S 5 90 3C 00",
      "S 0 C3 05",
      "S 175 E3 00 40",
      "S 0 D3 11",
      "L 16384 F0 00 F7",  // a packet is no complete frame
      "S 0 A3 3C 01",
      "M 16 2F",
      reader.mLines.size() > 13 ? reader.mLines[13] : "T ?",
      "S 0 B1 07 64",
      "S 0 B1 0A 40",
      "S 96 81 3E 00",
      "M 0 2F",
  };
  // The two track lines are copied from the result itself, since their lengths depend on how
  // csvmidi packs the events. Their position still counts, and the size checks keep the indexing
  // inside the list when lines are missing.
  EXPECT_EQ(reader.mLines, expected);
}

// Channel and System Exclusive events and track ends, as "<track>,<time>,<bytes>" from our reader's lines.
std::vector<std::string> OurEvents(const std::vector<std::string>& lines) {
  std::vector<std::string> events;
  int track = 0;
  long time = 0;
  for (const auto& line : lines) {
    if (line[0] == 'T') {
      ++track;
      // The times of a listing start from 0 in each track, so the sum must do so too.
      time = 0;
      continue;
    }
    if (line[0] == 'H') continue;
    std::istringstream in(line.substr(2));
    long delta = 0;
    in >> delta;
    // The delta time is added before the kind of event is looked at. Meta events that are not
    // compared still move the time of those after them.
    time += delta;
    std::string rest;
    std::getline(in, rest);
    // The number leaves the blank behind it in the stream. With it removed, "S 20 90 3C 40" at the
    // start of track 1 becomes "1,20,90 3C 40".
    rest.erase(0, 1);
    const std::string at = std::to_string(track) + "," + std::to_string(time) + ",";
    if (line[0] == 'S' || line[0] == 'L') events.push_back(at + rest);
    if (line[0] == 'M' && rest.substr(0, 2) == "2F") events.push_back(at + "end");
  }
  return events;
}

// The same from a listing; empty when it holds an event that has no meaning for our reader.
std::vector<std::string> TheirEvents(const std::vector<std::string>& lines, bool& comparable) {
  std::vector<std::string> events;
  comparable = true;
  for (const auto& line : lines) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    // Protects the access to the third field, which holds the event's name. Quoted text with
    // commas is split into more fields, but this does no harm because text events are not
    // compared.
    if (fields.size() < 3) continue;
    const std::string& type = fields[2];
    const std::string at = fields[0] + "," + fields[1] + ",";
    // A missing or non-numeric field throws here, so a malformed listing fails the test instead of
    // being read out of range.
    auto number = [&](std::size_t i) { return static_cast<unsigned>(std::stoul(fields.at(i))); };
    auto channel = [&](unsigned kind) { return static_cast<unsigned char>(kind | number(3)); };
    // The messages start at field 4, because field 3 is their byte count.
    auto bytes = [&](std::size_t from) {
      Bytes b;
      for (std::size_t i = from; i < fields.size(); ++i) b.push_back(static_cast<unsigned char>(number(i)));
      return b;
    };
    if (type == "Unknown_event") comparable = false;
    if (type == "Note_off_c" || type == "Note_on_c" || type == "Poly_aftertouch_c" || type == "Control_c") {
      const unsigned kind = type == "Note_off_c"  ? 0x80
                            : type == "Note_on_c" ? 0x90
                            : type == "Control_c" ? 0xB0
                                                  : 0xA0;
      events.push_back(at + SmfTest::Hex({channel(kind), static_cast<unsigned char>(number(4)),
                                          static_cast<unsigned char>(number(5))}));
    } else if (type == "Program_c" || type == "Channel_aftertouch_c") {
      events.push_back(
          at + SmfTest::Hex({channel(type == "Program_c" ? 0xC0 : 0xD0), static_cast<unsigned char>(number(4))}));
    } else if (type == "Pitch_bend_c") {
      // Splits the 14-bit value as it is sent, low seven bits first: 8192 gives 00 and then 40.
      const unsigned value = number(4);
      events.push_back(at + SmfTest::Hex({channel(0xE0), static_cast<unsigned char>(value & 0x7F),
                                          static_cast<unsigned char>(value >> 7)}));
    } else if (type == "System_exclusive") {
      events.push_back(at + "F0 " + SmfTest::Hex(bytes(4)));
    } else if (type == "System_exclusive_packet") {
      const Bytes packet = bytes(4);
      // A packet that is not a complete frame from F0 to F7 comes out of our reader as F0 00 F7,
      // so the same replacement is made here.
      events.push_back(at + (CZubLongMessage::IsValidFrame(packet) ? SmfTest::Hex(packet) : "F0 00 F7"));
    } else if (type == "End_track") {
      events.push_back(at + "end");
    }
  }
  return events;
}

TEST_F(SmfMidicsv, CorpusFilesReadAsTheyListThem) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KZTest::SharedDir() / "testdata/smf-corpus")) {
    if (entry.path().extension() != ".mid") continue;
    CRecordingRead reader(KZTest::ReadBytes(entry.path()));
    if (!reader.Read()) continue;  // the broken files have their own expectations
    const auto listing = mDir / (entry.path().stem().string() + ".csv");
    ASSERT_EQ(RunProgram({kMidiCsv, entry.path().string(), listing.string()}), 0) << entry.path();
    bool comparable = false;
    const auto theirs = TheirEvents(Lines(KZTest::ReadText(listing)), comparable);
    if (!comparable) continue;
    EXPECT_EQ(OurEvents(reader.mLines), theirs) << entry.path().filename();
    ++compared;
  }
  // Unreadable and incomparable files are passed over above, so without a minimum the test could
  // succeed having compared nothing.
  EXPECT_GT(compared, 40);
}

}  // namespace
