// Reading a file that lies in memory: the same callbacks and result as through ReadData, without ReadData.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/Zub/FrameWork/SmfTestSupport.h"
#include "tests/support/TestSupport.h"

using SmfTest::Bytes;
using SmfTest::Concat;
using SmfTest::CRecordingRead;
using SmfTest::Header;
using SmfTest::Track;

namespace {

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Running status across a System Exclusive event, an empty and an unterminated one, a meta event with text.
const Bytes kMixed = Concat({Header(1, 2),
                             Track(Concat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0xF0, 0x03, 0x41, 0x10, 0xF7, 0x05,
                                            0x3C, 0x00, 0x00, 0xF0, 0x00, 0x00, 0xF7, 0x02, 0x7E, 0xF7},
                                           {0x00, 0xF0, 0x02, 0x41, 0x42, 0x00, 0xFF, 0x03, 0x02, 'h', 'i'},
                                           kEnd})),
                             Track(Concat({{0x81, 0x00, 0xC0, 0x05, 0x7F, 0xE0, 0x00, 0x40}, kEnd}))});

void ExpectSameAsThroughReadData(const Bytes& file, const std::string& name) {
  CRecordingRead throughReadData(file);
  const bool expected = throughReadData.Read();
  // A reader whose ReadData has nothing: what it reads comes from the bytes it is given.
  CRecordingRead fromMemory(Bytes{});
  EXPECT_EQ(fromMemory.Read(file), expected) << name;
  EXPECT_EQ(fromMemory.mLines, throughReadData.mLines) << name;
  EXPECT_EQ(fromMemory.mLargestRequest, 0) << name << ": ReadData was asked";
}

TEST(SmfReadMemory, EveryCutOfAFileReadsAsThroughReadData) {
  CRecordingRead whole(Bytes{});
  ASSERT_TRUE(whole.Read(kMixed));
  const std::vector<std::string> lines = {"H 1 2 96",       "T 36",         "S 0 90 3C 40", "L 16 F0 41 10 F7",
                                          "S 5 90 3C 00",   "L 0 F0 00 F7", "L 0 F0 00 F7", "L 0 F0 00 F7",
                                          "M 0 03 68 69",   "M 0 2F",       "T 12",         "S 128 C0 05",
                                          "S 127 E0 00 40", "M 0 2F"};
  EXPECT_EQ(whole.mLines, lines);
  for (std::size_t size = 0; size <= kMixed.size(); ++size)
    ExpectSameAsThroughReadData(Bytes(kMixed.begin(), kMixed.begin() + static_cast<long>(size)),
                                "cut at " + std::to_string(size));
}

TEST(SmfReadMemory, EveryCorpusFileReadsAsThroughReadData) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KZTest::SharedDir() / "testdata/smf-corpus")) {
    ExpectSameAsThroughReadData(KZTest::ReadBytes(entry.path()), entry.path().filename().string());
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(SmfReadMemory, ReadsFromMemoryAndThroughReadDataTakeTurns) {
  CRecordingRead reader(kMixed);
  ASSERT_TRUE(reader.Read(kMixed));
  const auto lines = reader.mLines;
  EXPECT_EQ(reader.mLargestRequest, 0);
  reader.mLines.clear();
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.mLines, lines);
  EXPECT_GT(reader.mLargestRequest, 0);
  // A smaller file in memory after a larger one: nothing of the former is read.
  const Bytes small = Concat({Header(0, 1), Track(kEnd)});
  reader.mLines.clear();
  ASSERT_TRUE(reader.Read(small));
  EXPECT_EQ(reader.mLines, (std::vector<std::string>{"H 0 1 96", "T 4", "M 0 2F"}));
  reader.mLines.clear();
  EXPECT_FALSE(reader.Read(Bytes(small.begin(), small.end() - 1)));
}

// ReadStream serves the stream's bytes from the caller's buffer.
TEST(SmfReadMemory, ReadStreamReadsTheBufferItFilled) {
  CRecordingRead reader(Bytes{});
  std::istringstream stream(std::string(kMixed.begin(), kMixed.end()));
  Bytes buffer;
  ASSERT_TRUE(reader.ReadStream(stream, buffer));
  EXPECT_EQ(buffer, kMixed);
  EXPECT_EQ(reader.mLargestRequest, 0);
  CRecordingRead expected(kMixed);
  ASSERT_TRUE(expected.Read());
  EXPECT_EQ(reader.mLines, expected.mLines);
}

}  // namespace
