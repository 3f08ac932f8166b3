// The compiled resource file: the classic layout written by the compiler and read by the Resource Manager.
#include <gtest/gtest.h>

#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/ResourcesFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"
#include "tests/tools/RezcTestSupport.h"
#include "tools/rezc/ResourceFileWriter.h"

namespace {

using RezcTest::Bytes;
using RezcTest::Hex;
using RezcTest::ToHex;

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

TEST(ResourceFile, ClassicLayout) {
  // Out of order on purpose: the file holds types and IDs in ascending order.
  const Bytes file = Rezc::WriteResourceFile({
      {0x53545223, 201, "", {0xAA}},            // 'STR#' 201
      {0x4D454E55, 129, "File", {0x01, 0x02}},  // 'MENU' 129
      {0x53545223, 200, "", {}},                // 'STR#' 200
  });
  // Header: data at 256, map after the 15 data bytes, their lengths.
  EXPECT_EQ(ToHex(Slice(file, 0, 16)), "00 00 01 00 00 00 01 0F 00 00 00 0F 00 00 00 57");
  EXPECT_EQ(ToHex(Slice(file, 16, 240)), ToHex(Bytes(240, 0)));
  // Data: MENU 129, STR# 200, STR# 201, each with its length.
  EXPECT_EQ(ToHex(Slice(file, 256, 15)), "00 00 00 02 01 02 00 00 00 00 00 00 00 01 AA");
  const Bytes map = Slice(file, 271, file.size() - 271);
  EXPECT_EQ(ToHex(map),
            ToHex(Hex("00000100 0000010F 0000000F 00000057"  // header copy
                      "00000000 0000 0000"                   // reserved, attributes
                      "001C 0052"                            // type list at 28, name list at 82
                      "0001"                                 // two types
                      "4D454E55 0000 0012"                   // 'MENU': one, references at 18
                      "53545223 0001 001E"                   // 'STR#': two, references at 30
                      "0081 0000 00 000000 00000000"         // MENU 129, name 0, data 0
                      "00C8 FFFF 00 000006 00000000"         // STR# 200, no name, data 6
                      "00C9 FFFF 00 00000A 00000000"         // STR# 201, no name, data 10
                      "04 46696C65")));                      // "File"
}

// A folder opens as a stream but is no file; a file far larger than any resource file is not taken into memory.
TEST(ResourceFile, ReadingWhatIsNoResourceFile) {
  const KZTest::TempDir dir;
  const Bytes good = Rezc::WriteResourceFile({{0x4D454E55, 129, "File", {0x01, 0x02}}});
  std::vector<SResourceEntry> entries;
  KZTest::WriteBytes(dir / "good.rsrc", good);
  ASSERT_EQ(ReadResourceFile((dir / "good.rsrc").string(), entries), noErr);
  EXPECT_EQ(entries.size(), 1u);

  EXPECT_EQ(ReadResourceFile((dir / "missing.rsrc").string(), entries), fnfErr);
  EXPECT_EQ(ReadResourceFile(dir.Path().string(), entries), ioErr);
  EXPECT_TRUE(entries.empty());
  // The same resources at the start of a file of 40 MiB: no resource file is so large.
  KZTest::WriteBytes(dir / "huge.rsrc", good);
  ASSERT_TRUE(KZTest::MakeSparseFile(dir / "huge.rsrc", std::uintmax_t(40) << 20));
  EXPECT_EQ(ReadResourceFile((dir / "huge.rsrc").string(), entries), mapReadErr);
  EXPECT_TRUE(entries.empty());
}

TEST(ResourceFile, EmptyFileHasNoTypes) {
  std::vector<SResourceEntry> entries{SResourceEntry{}};
  EXPECT_EQ(ParseResourceFile(Rezc::WriteResourceFile({}), entries), noErr);
  EXPECT_TRUE(entries.empty());
}

TEST(ResourceFile, ReadsBackWhatWasWritten) {
  const Bytes file = Rezc::WriteResourceFile(
      RezcTest::Compile("resource 'STR#' 200 \"Progress dialog\" { list short { pstring \"Progress\" } }\n"
                        "resource 'CURS' 10008 { fill 68 }\n"
                        "resource 'PPob' -1 { object 'view' { } }\n"));
  std::vector<SResourceEntry> entries;
  ASSERT_EQ(ParseResourceFile(file, entries), noErr);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, FourCC("CURS"));
  EXPECT_EQ(entries[0].data.size(), 68u);
  EXPECT_EQ(entries[1].type, FourCC("PPob"));
  EXPECT_EQ(entries[1].id, -1);
  EXPECT_EQ(entries[2].type, FourCC("STR#"));
  EXPECT_EQ(entries[2].id, 200);
  EXPECT_EQ(entries[2].name, "Progress dialog");
  EXPECT_EQ(std::string(entries[2].data.begin(), entries[2].data.end()), std::string("\0\1\x08Progress", 11));
}

// A damaged file is refused as a whole rather than read past its end.
TEST(ResourceFile, RefusesDamagedFiles) {
  const Bytes good = Rezc::WriteResourceFile({{0x53545223, 200, "Name", {1, 2, 3}}});
  struct SDamage {
    const char* what;
    std::size_t offset;
    Bytes bytes;
  };
  // The map follows the one resource's 7 data bytes.
  const std::size_t map = 256 + 7;
  const std::vector<SDamage> damages{
      {"data length beyond the file", 8, Hex("00 00 FF FF")},
      {"map length beyond the file", 12, Hex("00 00 FF FF")},
      {"map shorter than its header", 12, Hex("00 00 00 04")},
      {"type list outside the map", map + 24, Hex("FF 00")},
      {"name list outside the map", map + 26, Hex("FF 00")},
      {"more types than the map holds", map + 28, Hex("00 40")},
      {"more resources than the map holds", map + 34, Hex("00 40")},
      {"resource data beyond the data", map + 43, Hex("00 00 40")},
      {"resource length beyond the data", 256, Hex("00 00 00 40")},
      {"name beyond the map", map + 40, Hex("00 40")},
  };
  std::vector<SResourceEntry> entries;
  ASSERT_EQ(ParseResourceFile(good, entries), noErr);
  for (const SDamage& damage : damages) {
    Bytes bad = good;
    std::copy(damage.bytes.begin(), damage.bytes.end(), bad.begin() + static_cast<long>(damage.offset));
    EXPECT_EQ(ParseResourceFile(bad, entries), mapReadErr) << damage.what;
  }
  for (std::size_t length : {std::size_t{0}, std::size_t{15}, good.size() - 1}) {
    EXPECT_EQ(ParseResourceFile(Slice(good, 0, length), entries), mapReadErr) << length;
  }
}

}  // namespace
