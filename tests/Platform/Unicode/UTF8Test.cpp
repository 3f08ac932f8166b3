/*
 * Checks that a code point is appended to a string as its UTF-8 bytes. One parameterized test runs
 * over a table that pairs values with expected bytes, from one byte to four, and with the
 * replacement character where the value is no character.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Unicode/UTF8.h"

namespace {

struct SUTF8Case {
  char32_t value;
  // A std::string can hold a zero byte: value 0 is expected as one such byte, and the table builds
  // it with a count because a bare literal would come out empty.
  std::string bytes;
};

class UTF8Test : public ::testing::TestWithParam<SUTF8Case> {};

TEST_P(UTF8Test, AppendsTheBytesOfTheCodePoint) {
  // Starts with text in it, so that replacing the string instead of appending would fail.
  std::string out = "x";
  Unicode::AppendUTF8(GetParam().value, out);
  EXPECT_EQ(out, "x" + GetParam().bytes);
}

// Each length at both ends of its range, and what is no character.
INSTANTIATE_TEST_SUITE_P(Cases, UTF8Test,
                         ::testing::Values(SUTF8Case{0, std::string(1, '\0')}, SUTF8Case{0x41, "A"},
                                           SUTF8Case{0x7F, "\x7F"}, SUTF8Case{0x80, "\xC2\x80"},
                                           SUTF8Case{0xE9, "\xC3\xA9"}, SUTF8Case{0x7FF, "\xDF\xBF"},
                                           SUTF8Case{0x800, "\xE0\xA0\x80"}, SUTF8Case{0x2026, "\xE2\x80\xA6"},
                                           SUTF8Case{0xD7FF, "\xED\x9F\xBF"}, SUTF8Case{0xE000, "\xEE\x80\x80"},
                                           SUTF8Case{0xFFFF, "\xEF\xBF\xBF"}, SUTF8Case{0x10000, "\xF0\x90\x80\x80"},
                                           SUTF8Case{0x1F3B8, "\xF0\x9F\x8E\xB8"},
                                           SUTF8Case{0x10FFFF, "\xF4\x8F\xBF\xBF"},
                                           // Surrogates and values past Unicode: the replacement character.
                                           SUTF8Case{0xD800, "\xEF\xBF\xBD"}, SUTF8Case{0xDFFF, "\xEF\xBF\xBD"},
                                           SUTF8Case{0x110000, "\xEF\xBF\xBD"}, SUTF8Case{0xFFFFFFFF, "\xEF\xBF\xBD"}));

}  // namespace
