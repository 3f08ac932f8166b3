// Whole streams read in pieces up to a limit, whatever size the stream reports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Library/KZ/Com/StreamReading.h"
#include "tests/support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(ReadWholeStream, UpToItsLimit) {
  // Each case takes the first size characters of this one text, so the bytes expected after a
  // successful read are simply size times 'k'.
  const std::string text(200000, 'k');
  const struct {
    const char* what;
    std::size_t size;
    std::size_t limit;
    bool read;
  } cases[] = {
      {"empty", 0, 10, true},
      {"shorter than the limit", 9, 10, true},
      {"exactly the limit", 10, 10, true},
      {"one byte beyond", 11, 10, false},
      {"several pieces", 200000, 200000, true},
      {"several pieces, one beyond", 200000, 199999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream stream(text.substr(0, c.size));
    // Three bytes are there beforehand because a successful read has to replace the content, not
    // append to it: the empty case must end with no bytes at all.
    Bytes bytes{1, 2, 3};
    EXPECT_EQ(KZ::ReadWholeStream(stream, c.limit, bytes), c.read);
    if (c.read) {
      EXPECT_EQ(bytes, Bytes(c.size, 'k'));
    }
  }
}

TEST(ReadWholeStream, FromTheStartOfWhatFailsNever) {
  std::istringstream stream("abcdef");
  // This moves the position to 1, yet the result must begin with 'a', so the function has to go
  // back to the start itself.
  stream.get();
  Bytes bytes;
  ASSERT_TRUE(KZ::ReadWholeStream(stream, 100, bytes));
  EXPECT_EQ(bytes, (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));

  std::ifstream never("/no/such/file");
  EXPECT_FALSE(KZ::ReadWholeStream(never, 100, bytes));
  const KZTest::TempDir dir;
  std::ifstream folder(dir.Path());
  EXPECT_FALSE(KZ::ReadWholeStream(folder, 100, bytes));
  // A stream that throws on failure does not throw here.
  std::ifstream throwing(dir.Path());
  // Setting the mask throws at once if one of these bits is already set, so this line relies on
  // the directory having opened without an error.
  throwing.exceptions(std::ios::badbit | std::ios::failbit);
  EXPECT_FALSE(KZ::ReadWholeStream(throwing, 100, bytes));
}

}  // namespace
