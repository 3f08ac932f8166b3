/*
 * Checks the functions that read values out of a text: one number, two numbers, lists of integers,
 * hexadecimal bytes and text items. The type of the output argument picks the ParseString
 * overload; ParseStringD reads decimal only, and ParseStringE also resolves escapes. The number
 * lists keep what they read before a bad piece although the call returns false, so a caller has to
 * look at the result. Integer and item lists are appended to what the vector already holds.
 */
#include "Library/KZ/Com/String.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The leading zero makes "010" octal for ParseString, 8, but plain decimal for ParseStringD, 10.
// Text behind the number is no error, which is why the decimal form reads "0x10" as 0, stops at
// the x and succeeds.
TEST(StringParseOne, PrefixedAndDecimalOnlyForms) {
  const struct {
    const char* text;
    bool ok;
    long value;  // ParseString
    bool okD;
    long valueD;  // ParseStringD
  } cases[] = {
      {"0x10", true, 16, true, 0}, {"010", true, 8, true, 10}, {" -12", true, -12, true, -12},
      {"7,8", true, 7, true, 7},   {"x", false, 0, false, 0},  {"", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a failing call that stored something would show.
    long value = -99;
    EXPECT_EQ(KZ::ParseString(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    long valueD = -99;
    EXPECT_EQ(KZ::ParseStringD(std::string(c.text), valueD), c.okD) << c.text;
    EXPECT_EQ(valueD, c.okD ? c.valueD : -99) << c.text;
  }
}

// A blank may follow the comma, as in "0x10, -3", but not precede it. The first value is written
// before the comma is looked at, so after a failure the outputs are not sure to be unchanged; -1
// marks one that was not written.
TEST(StringParseTwo, TheCommaMustFollowTheFirstNumber) {
  const struct {
    const char* text;
    bool ok;
    long value0;
    long value1;
  } cases[] = {
      {"1,2", true, 1, 2},
      {"0x10, -3", true, 16, -3},
      {"1 ,2", false, 1, -1},  // the first number is stored all the
                               // same
      {"1", false, 1, -1},
      {"1,", false, 1, -1},
      {",2", false, -1, -1},
      {"", false, -1, -1},
  };
  for (const auto& c : cases) {
    long value0 = -1;
    long value1 = -1;
    EXPECT_EQ(KZ::ParseString(c.text, value0, value1), c.ok) << c.text;
    EXPECT_EQ(value0, c.value0) << c.text;
    EXPECT_EQ(value1, c.value1) << c.text;
    std::pair<long, long> pair(-1, -1);
    EXPECT_EQ(KZ::ParseString(std::string(c.text), pair), c.ok) << c.text;
    EXPECT_EQ(pair, std::make_pair(c.value0, c.value1)) << c.text;
  }
}

struct SLongListCase {
  std::string text;
  bool ok;
  std::vector<long> values;
};

// Each piece gives the number at its start and the rest of it is ignored, so "1x" is 1. A comma at
// the very end opens no further piece, but an empty piece between two commas fails. The empty text
// has no piece and succeeds; a lone blank is a piece without a number and fails.
TEST(StringParseLongList, CommaSeparatedIntegersUpToTheFirstBadPiece) {
  // The long rows sit at the limit of 1023 characters: 1022 blanks and the 5 just fill a piece,
  // while after 1023 blanks the digit is the 1024th. In the last row the 5 and its blanks make
  // 1024 characters before the comma, so the number is stored and the call still fails.
  const SLongListCase cases[] = {
      {"1,2,3", true, {1, 2, 3}},
      {"1,2,", true, {1, 2}},
      {"", true, {}},
      {"0x10, 010,-4", true, {16, 8, -4}},
      {"1x,2", true, {1, 2}},
      {"1,,2", false, {1}},
      {"1,x,3", false, {1}},
      {" ", false, {}},
      {std::string(1022, ' ') + "5,6", true, {5, 6}},     // a piece of 1023 characters still fits
      {std::string(1023, ' ') + "5,6", false, {}},        // the number lies beyond the first 1023
      {"5" + std::string(1023, ' ') + ",6", false, {5}},  // read, then the stream breaks
  };
  for (const SLongListCase& c : cases) {
    std::vector<long> values = {-1};
    EXPECT_EQ(KZ::ParseString(c.text, values), c.ok) << c.text.size() << " " << c.text.substr(0, 20);
    std::vector<long> expected = {-1};  // appended to what was there
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(values, expected) << c.text.substr(0, 20);
  }
}

struct SHexBytesCase {
  const char* text;
  bool ok;
  std::vector<unsigned char> bytes;
};

// After two digits there must be a blank or the end: "7F0" stores 7F and then fails at the 0. In
// "0x10" the single 0 is stored as a byte before the x ends the reading.
TEST(StringParseHexBytes, BlankSeparatedGroupsOfOneOrTwoDigits) {
  const SHexBytesCase cases[] = {
      {"7 F0", true, {0x07, 0xF0}}, {"  ab  CD ", true, {0xAB, 0xCD}}, {"", true, {}},
      {"7F0", false, {0x7F}},       {"fff 1", false, {0xFF}},          {"7 G", false, {0x07}},
      {"1\t2", false, {0x01}},  // only a blank separates
      {"0x10", false, {0x00}},
  };
  for (const SHexBytesCase& c : cases) {
    std::vector<unsigned char> bytes;
    EXPECT_EQ(KZ::ParseString(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

struct SItemsCase {
  std::string text;
  std::vector<std::string> items;
};

// Control bytes such as 01H and 1FH are trimmed like blanks and tabs. Bytes have to be compared
// unsigned for that: as a signed char 82H is negative and would be taken for a control byte. Items
// left empty are dropped, so ",," gives none and still succeeds.
TEST(StringParseItems, TrimmedNonEmptyCommaSeparatedItems) {
  const SItemsCase cases[] = {
      {" a , b,,\tc\t,", {"a", "b", "c"}},
      {"", {}},
      {",,", {}},
      {"\"a,b\"", {"\"a", "b\""}},  // no quoting
      {"\x01x\x1F", {"x"}},
      // Bytes from 80H up belong to the item: they are parts of non-ASCII characters.
      {"caf\xC3\xA9, \xE6\x97\xA5\xE6\x9C\xAC ", {"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"}},
      {"\x82\xA0", {"\x82\xA0"}},
  };
  for (const SItemsCase& c : cases) {
    std::vector<std::string> items = {"kept"};
    EXPECT_TRUE(KZ::ParseString(c.text, items)) << c.text;
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(items, expected) << c.text;
  }
}

// The order matters for "x\s ": the outer blank is trimmed first, then \s becomes a blank that
// stays. Resolved the other way round, it would be trimmed too. \c stands for a comma that does
// not separate. Unknown escapes and a lone backslash at the end stay as they are.
TEST(StringParseItems, EscapesAreResolvedAfterTrimming) {
  const SItemsCase cases[] = {
      {"a\\cb, x\\s , \\\\", {"a,b", "x ", "\\"}},
      {"\\q", {"\\q"}},
      {"\\\\c", {"\\c"}},  // the scan goes on after the produced backslash
      {"\\\\\\s", {"\\ "}},
      {"a\\", {"a\\"}},
      {"\\s", {" "}},
  };
  for (const SItemsCase& c : cases) {
    std::vector<std::string> items;
    EXPECT_TRUE(KZ::ParseStringE(c.text, items)) << c.text;
    EXPECT_EQ(items, c.items) << c.text;
  }
}

// A null text is an error, unlike the empty text, which the list forms of ParseString accept as an
// empty list.
TEST(StringParse, NullTextsFail) {
  const char* none = nullptr;
  long value = 0;
  long value1 = 0;
  std::pair<long, long> pair;
  std::vector<long> longs;
  std::vector<unsigned char> bytes;
  std::vector<std::string> items;
  EXPECT_FALSE(KZ::ParseString(none, value));
  EXPECT_FALSE(KZ::ParseStringD(none, value));
  EXPECT_FALSE(KZ::ParseString(none, value, value1));
  EXPECT_FALSE(KZ::ParseString(none, pair));
  EXPECT_FALSE(KZ::ParseString(none, longs));
  EXPECT_FALSE(KZ::ParseString(none, bytes));
  EXPECT_FALSE(KZ::ParseString(none, items));
  EXPECT_FALSE(KZ::ParseStringE(none, items));
  EXPECT_TRUE(longs.empty());
  EXPECT_TRUE(items.empty());
}

}  // namespace
