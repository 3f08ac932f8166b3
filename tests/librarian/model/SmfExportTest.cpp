// The Standard MIDI File export of the device writer: its exact layout, and a cross-check of a full export with
// the independent midicsv lister.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/librarian/model/ReaderFakeUnit.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using TransferTest::Bytes;
using TransferTest::CTransferSetup;
using TransferTest::Image;

const Bytes kHeader = {'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x60};
// A quarter note lasts 07A120H = 500000 microseconds. The header gives it 60H = 96 ticks, so one
// tick is about 5.2 ms and the 20 ticks between data sets are about 104 ms.
const Bytes kTempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};

void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

Bytes TrackHeader(UInt32 length) {
  return {'M', 'T', 'r', 'k', UInt8(length >> 24), UInt8(length >> 16), UInt8(length >> 8), UInt8(length)};
}

class SmfExport : public ::testing::Test {
 protected:
  // Exports the rows into a file and returns its bytes; result gets WriteSmf's answer.
  Bytes Export(int type, const std::vector<int>& rows, bool* result = nullptr) {
    const std::filesystem::path path = mDir / "export.mid";
    {
      // The block ends the stream's life before ReadBytes opens the file; bytes still in the
      // stream's buffer would otherwise be missing from the result.
      std::ofstream stream(path, std::ios::binary);
      const bool ok = mSetup.Writer().WriteSmf(stream, type, rows, mSetup.mData.GetParameterArray());
      if (result) *result = ok;
    }
    return KZTest::ReadBytes(path);
  }

  CTransferSetup mSetup;
  KZTest::TempDir mDir;
};

TEST_F(SmfExport, OnePatchIsTheHeaderTheTempoNineDataSetsAndTheEnd) {
  bool ok = false;
  const Bytes file = Export(0x21, {0}, &ok);
  EXPECT_TRUE(ok);
  // 22 bytes are the file header of 14 and the track header of 8. The track has 7 for the tempo, 9
  // * 258 = 2322 for the data sets and 4 for the end: 2333.
  ASSERT_EQ(file.size(), 22u + 2333u);

  const Bytes image = Image(mSetup.mData, 0);
  Bytes expected = kHeader;
  Append(expected, TrackHeader(7 + 258 * 9 + 4));
  Append(expected, kTempo);
  for (UInt32 k = 0; k < 9; ++k) {
    const Bytes dt1 = TransferTest::Dt1(0x10, 0x02000000 + 242 * k,
                                        Bytes(image.begin() + long(242 * k), image.begin() + long(242 * (k + 1))));
    ASSERT_EQ(dt1.size(), 255u);
    // The length follows F0H and counts everything after it, F7H included: 81H 7EH is 1 * 128 +
    // 126 = 254. An event is thus 1 + 1 + 2 + 254 = 258 bytes. The first starts at once, the later
    // ones wait 20 ticks.
    Append(expected, {UInt8(k == 0 ? 0x00 : 0x14), 0xF0, 0x81, 0x7E});
    Append(expected, Bytes(dt1.begin() + 1, dt1.end()));
  }
  Append(expected, {0x14, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(file, expected);
  // No device is involved in an export.
  EXPECT_TRUE(mSetup.mOutDevice->mSent.empty());
  EXPECT_TRUE(mSetup.mProgress.mCalls.empty());
  EXPECT_TRUE(mSetup.Writer().IsSmfMode());
}

TEST_F(SmfExport, NoRowsGiveTheTempoAndTheEndOnly) {
  Bytes expected = kHeader;
  Append(expected, TrackHeader(11));
  Append(expected, kTempo);
  // With no data set before it, the end has a delta time of 0 instead of 14H.
  Append(expected, {0x00, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(Export(0x21, {}), expected);
}

TEST_F(SmfExport, ExportsFollowTheRowOrderAndStartAfresh) {
  Export(0x21, {5, 6});
  const Bytes file = Export(0x21, {9, 2});
  // The events start at 22 + 7 = 29. In each, 4 bytes of delta time, F0H and length and 6 bytes of
  // message header precede the address, hence the offset 10 below.
  ASSERT_EQ(file.size(), 22u + 7 + 258 * 18 + 4);
  // Address digits of the first block of each patch: the first event of each group of nine.
  EXPECT_EQ(Bytes(file.begin() + 29 + 10, file.begin() + 29 + 14), (Bytes{0x10, 0x09, 0x00, 0x00}));
  EXPECT_EQ(Bytes(file.begin() + 29 + 258 * 9 + 10, file.begin() + 29 + 258 * 9 + 14), (Bytes{0x10, 0x02, 0x00, 0x00}));
  // The 20 ticks that follow a data set must not carry over from the first export into the second.
  EXPECT_EQ(file[29], 0x00);
}

TEST_F(SmfExport, AStreamThatFailsGivesFalse) {
  std::ofstream closed;
  EXPECT_FALSE(mSetup.Writer().WriteSmf(closed, 0x21, {0}, mSetup.mData.GetParameterArray()));
  std::ofstream stream(mDir / "x.mid", std::ios::binary);
  // Row 0 exists and row 300 does not. The file stays empty even so, because nothing reaches the
  // stream unless all the rows could be exported.
  EXPECT_FALSE(mSetup.Writer().WriteSmf(stream, 0x21, {0, 300}, mSetup.mData.GetParameterArray()));
  stream.close();
  EXPECT_EQ(std::filesystem::file_size(mDir / "x.mid"), 0u);
}

// The listing's fields of one line, blanks around them removed.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    // A field of blanks only has no first character and becomes an empty string; substr with npos
    // as its start would throw.
    const auto first = field.find_first_not_of(" \r");
    const auto last = field.find_last_not_of(" \r");
    fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
  }
  return fields;
}

TEST_F(SmfExport, AllPatchesReadBackByMidicsv) {
  const char kMidiCsv[] = "/usr/bin/midicsv";
  if (!std::filesystem::exists(kMidiCsv)) GTEST_SKIP() << "midicsv is not installed";
  std::vector<int> rows;
  for (int row = 0; row < TransferTest::kUserPatches; ++row) rows.push_back(row);
  const Bytes file = Export(0x21, rows);
  // 200 patches of nine blocks make 1800 events. The track length of 464411 needs three bytes, so
  // this export also reaches the higher part of the length field.
  EXPECT_EQ(file.size(), 22u + 7 + 258u * 1800 + 4);
  ASSERT_EQ(KZTest::RunProgram({kMidiCsv, (mDir / "export.mid").string(), (mDir / "export.csv").string()}), 0);

  std::istringstream listing(KZTest::ReadText(mDir / "export.csv"));
  std::vector<std::vector<std::string>> events;  // track events
  std::string line;
  while (std::getline(listing, line))
    if (auto fields = Fields(line); fields.size() >= 3 && fields[0] == "1") events.push_back(fields);

  ASSERT_EQ(events.size(), 1u + 1 + 1800 + 1);
  EXPECT_EQ(events[0][2], "Start_track");
  EXPECT_EQ(events[1], (std::vector<std::string>{"1", "0", "Tempo", "500000"}));
  long sysex = 0;
  for (std::size_t i = 2; i + 1 < events.size(); ++i) {
    const auto& e = events[i];
    ASSERT_EQ(e[2], "System_exclusive") << i;
    // midicsv lists absolute times, so the delta times of 20 ticks add up from 0 for the first
    // data set.
    EXPECT_EQ(std::stol(e[1]), 20 * sysex) << i;
    ASSERT_EQ(e.size(), 4u + 254u) << i;
    EXPECT_EQ(e[3], "254");
    // 41H 10H 00H 00H 60H 12H, then the address of patch n, block k.
    const long n = sysex / 9, k = sysex % 9;
    // Event 1160 is n = 128, k = 8: the row passes 127 and carries into the first digit, giving 17
    // and 0, and the block starts at 242 * 8 = 1936 = 15 * 128 + 16.
    const std::vector<std::string> head = {"65",
                                           "16",
                                           "0",
                                           "0",
                                           "96",
                                           "18",
                                           std::to_string(16 + n / 128),
                                           std::to_string(n % 128),
                                           std::to_string(242 * k / 128),
                                           std::to_string(242 * k % 128)};
    EXPECT_EQ(std::vector<std::string>(e.begin() + 4, e.begin() + 14), head) << i;
    EXPECT_EQ(e.back(), "247");
    ++sysex;
  }
  EXPECT_EQ(sysex, 1800);
  EXPECT_EQ(events.back(), (std::vector<std::string>{"1", std::to_string(20 * 1800), "End_track"}));
}

}  // namespace
