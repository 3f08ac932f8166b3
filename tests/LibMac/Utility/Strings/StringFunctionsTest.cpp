/*
 * Runs the text helpers against fixed inputs and pins their exact results, including what they
 * leave behind when they fail. Most tests walk a local table of cases and print the input text on
 * a mismatch, so a failing row can be found from the log. The overload of ParseString is chosen by
 * the output argument, so the type of the local variable decides which parser a test reaches.
 * Outputs are often seeded with a marker first, which shows whether a failing call wrote to them.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LibMac/Utility/Strings/StringFunctions.h"

namespace {

// The limit is tested from both sides: width 509 passes whole, 510 loses one character. Width 0
// adds no padding, so the lone digit gives length 1.
TEST(FormatString, CutsOutputAfter509Characters) {
  struct Case {
    int width;
    std::size_t expected;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {508, 508}, {509, 509}, {510, 509}, {600, 509}}) {
    const std::string text = FormatString("%*d", c.width, 7);
    EXPECT_EQ(text.size(), c.expected) << "width " << c.width;
    if (c.width > 509) {
      // The number is right-aligned, so the 7 comes last. At width 510 it follows 509 blanks and
      // is the one character cut, which leaves blanks only and proves that the front of the text
      // is kept.
      EXPECT_EQ(text, std::string(509, ' ')) << "width " << c.width;
    }
  }
}

TEST(FormatString, FormatsLikePrintf) {
  EXPECT_EQ(FormatString("User Patch U%02d-%d", 3, 4), "User Patch U03-4");
  EXPECT_EQ(FormatString("%02X %s", 0xF0, "ok"), "F0 ok");
  EXPECT_EQ(FormatString(nullptr), "");
}

// The prefix selects the base: 0x1F is 16 + 15 = 31, and 010 is octal 8. Reading stops at the
// first character that does not fit, so trailing text is no failure, but at least one digit is
// needed. Values out of range are clamped and still count as read.
TEST(ParseString, OneNumberReadsLikeScanfLi) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  };
  const std::vector<Case> cases = {
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"010", true, 8},
      {"-5abc", true, -5},
      {"  +42 rest", true, 42},
      {"0", true, 0},
      {"abc", false, -99},
      {"", false, -99},
      {"-", false, -99},
      // A 32-bit long holds at its ends.
      {"2147483647", true, 2147483647L},
      {"2147483648", true, 2147483647L},
      {"0xFFFFFFFF", true, 2147483647L},
      {"-2147483649", true, -2147483647L - 1},
  };
  for (const Case& c : cases) {
    // No successful row yields -99, so finding it afterwards means the failing call left the
    // variable alone.
    long value = -99;
    EXPECT_EQ(ParseString(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// A blank is accepted after the comma but not before it: "0x10, 010" gives 16 and 8, while "1 ,2"
// fails.
TEST(ParseString, TwoNumbersNeedTheCommaRightAfterTheFirst) {
  struct Case {
    const char* text;
    bool ok;
    long first;
    long second;
  };
  const std::vector<Case> cases = {
      {"1,2", true, 1, 2}, {"0x10, 010", true, 16, 8}, {"1 ,2", false, 1, -1},
      {"1", false, 1, -1}, {"x,2", false, -1, -1},
  };
  for (const Case& c : cases) {
    long first = -1;
    long second = -1;
    const bool ok = ParseString(c.text, first, second);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The numbers in a failing row are not compared; the other branch expects the seeds instead.
    // On success the pair overload must agree with the two-variable one.
    if (ok) {
      EXPECT_EQ(first, c.first) << c.text;
      EXPECT_EQ(second, c.second) << c.text;
      std::pair<long, long> pair;
      EXPECT_TRUE(ParseString(c.text, pair));
      EXPECT_EQ(pair, std::make_pair(c.first, c.second));
    } else {
      // Nothing is stored unless both were read.
      EXPECT_EQ(first, -1) << c.text;
      EXPECT_EQ(second, -1) << c.text;
    }
  }
}

// Two digits make a byte and a blank ends one early, so "7 F" is 07 and 0F, and the odd last digit
// of "F0411" becomes 01. In the tab row, 16 + 9 - 48 = -23, which masks to E9H.
TEST(ParseString, HexadecimalByteList) {
  struct Case {
    const char* text;
    std::vector<unsigned char> bytes;
  };
  const std::vector<Case> cases = {
      {"F0 41 10 00", {0xF0, 0x41, 0x10, 0x00}},
      {"F0411", {0xF0, 0x41, 0x01}},
      {"7 F", {0x07, 0x0F}},
      {"f0 4a", {0xF0, 0x4A}},
      {"  41   10 ", {0x41, 0x10}},
      {"", {}},
      {"   ", {}},
      // A tab is no separator: it is taken as a digit by the plain code rule (09H less 30H).
      {"1\t", {static_cast<unsigned char>((1 * 16 + (9 - 0x30)) & 0xFF)}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ParseString(c.text, bytes)) << c.text;
    EXPECT_EQ(bytes, c.bytes) << '"' << c.text << '"';
  }
}

// The byte already in the list must stay in front, so callers wanting a fresh list have to clear
// it themselves.
TEST(ParseString, HexadecimalByteListAppends) {
  std::vector<unsigned char> bytes = {0x01};
  ParseString(std::string("02"), bytes);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{0x01, 0x02}));
}

// Unlike the two-number form, numbers read before an error remain: "1,x,3" fails but leaves 1.
// Every comma needs a number after it, and empty text fails too. Blanks may stand on either side
// of a comma.
TEST(ParseString, CommaSeparatedNumbers) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<long> values;
  };
  const std::vector<Case> cases = {
      {"1,2,3", true, {1, 2, 3}},
      {" 1, 0x10 ,010", true, {1, 16, 8}},
      {"1,,3", false, {1}},
      {"1,2,", false, {1, 2}},
      {"", false, {}},
      {"1,x,3", false, {1}},
      {"5", true, {5}},
  };
  for (const Case& c : cases) {
    std::vector<long> values;
    EXPECT_EQ(ParseString(c.text, values), c.ok) << c.text;
    EXPECT_EQ(values, c.values) << c.text;
  }
}

TEST(ParseString, CommaSeparatedNumbersAppendToWhatIsThere) {
  std::vector<long> values = {9};
  EXPECT_TRUE(ParseString(std::string("1,2"), values));
  EXPECT_EQ(values, (std::vector<long>{9, 1, 2}));
}

// Items are trimmed and empty ones dropped, so no input here fails. The literal with high bytes is
// written in pieces because a hexadecimal escape would otherwise take the following "a" or "b" as
// another digit.
TEST(ParseString, CommaSeparatedItems) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {" a , ,b,,", {"a", "b"}},
      {"", {}},
      {"one", {"one"}},
      {"\"q, r\"", {"\"q", "r\""}},  // no quoting: every comma splits
      {"\tx\r\n,y", {"x", "y"}},
      // Bytes from 80H up count as at most 32 and are trimmed at the ends, not inside.
      {"\xE3\x81\x82"
       "a\xE3"
       "b\xE3",
       {"a\xE3"
        "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    EXPECT_TRUE(ParseString(c.text, items)) << c.text;
    EXPECT_EQ(items, c.items) << c.text;
  }
}

// Splitting and trimming come before the escapes are resolved. So "p,q\cr" splits only at its real
// comma, and the \c then becomes a comma inside the second item; \s gives a blank in the same way.
TEST(ParseStringWithEscape, ResolvesThreeEscapes) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"x\\cy\\s", {"x,y "}},         {"\\\\c", {"\\c"}},  // an escaped backslash starts no new escape
      {"a\\n, b\\", {"a\\n", "b\\"}},                      // other pairs and a last backslash stay
      {"\\sa\\s", {" a "}},                                // escaped blanks survive the trimming
      {"p,q\\cr", {"p", "q,r"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    EXPECT_TRUE(ParseStringWithEscape(c.text, items)) << c.text;
    EXPECT_EQ(items, c.items) << c.text;
  }
}

// E9H and C9H are a lower and upper case pair in Latin-1. They must pass unchanged, as bytes above
// 7FH may be parts of a multi-byte character.
TEST(CaseMapping, OnlyAsciiLettersChange) {
  const std::string text = "abzAZ09 [\xE9\xC9]";
  EXPECT_EQ(ToUpperString(text), "ABZAZ09 [\xE9\xC9]");
  EXPECT_EQ(ToLowerString(text), "abzaz09 [\xE9\xC9]");
  EXPECT_EQ(ToUpperString(""), "");
}

// A carriage return is not trimmed, unlike in the item list parser. Text with nothing left after
// trimming returns false and keeps the old output.
TEST(TrimString, TrimsBlanksTabsAndLineFeedsOnly) {
  struct Case {
    std::string text;
    bool ok;
    std::string trimmed;
  };
  const std::vector<Case> cases = {
      {"  a  ", true, "a"},        {"\t\na b\n", true, "a b"}, {"x\r", true, "x\r"},
      {"   ", false, "unchanged"}, {"", false, "unchanged"},
  };
  for (const Case& c : cases) {
    std::string trimmed = "unchanged";
    EXPECT_EQ(TrimString(c.text, trimmed), c.ok) << c.text;
    EXPECT_EQ(trimmed, c.trimmed) << c.text;
  }
}

// The result is written even when nothing matched: "stale" gives way to a copy of the source. An
// empty search text counts as no match.
TEST(ReplaceString, ReplacesEachOccurrenceOnce) {
  struct Case {
    std::string text, from, to;
    bool ok;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"a-b-c", "-", "+", true, "a+b+c"},
      {"aa", "a", "aa", true, "aaaa"},  // text made by a replacement is not
                                        // searched again
      {"abc", "x", "y", false, "abc"},
      {"abc", "", "y", false, "abc"},
      {"abab", "ab", "", true, ""},
  };
  for (const Case& c : cases) {
    std::string result = "stale";
    EXPECT_EQ(ReplaceString(c.text, c.from, c.to, result), c.ok) << c.text;
    EXPECT_EQ(result, c.result) << c.text;
  }
}

// Depth goes up at "[" and down at "]". In "]x[y]" it runs -1, 0, -1 and never reaches 1; in
// "]x[[y]]" the second "[" brings it to 1, and the next "]" closes the part at "y".
TEST(ExtractIndexString, FindsTheOutermostBracketedPart) {
  struct Case {
    std::string text;
    bool ok;
    std::string part;
  };
  const std::vector<Case> cases = {
      {"a[b[c]d]e", true, "b[c]d"}, {"[]", true, ""}, {"x[", false, ""}, {"abc", false, ""}, {"[a", false, ""},
      {"]x[y]", false, ""},    // a leading "]" keeps the next "[" from starting a part
      {"]x[[y]]", true, "y"},  // the part starts where the depth reaches 1
  };
  for (const Case& c : cases) {
    // Both iterators are input and output: they bound the search going in and the found part
    // coming out, without its brackets.
    std::string::const_iterator begin = c.text.begin();
    std::string::const_iterator end = c.text.end();
    EXPECT_EQ(ExtractIndexString(c.text, begin, end), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::string(begin, end), c.part) << c.text;
    }
  }
}

TEST(ExtractIndexString, StartsAtTheGivenPosition) {
  const std::string text = "[a] [b]";
  // Offset 3 is the blank behind "[a]", so the first pair lies outside the search.
  std::string::const_iterator begin = text.begin() + 3;
  std::string::const_iterator end = text.end();
  ASSERT_TRUE(ExtractIndexString(text, begin, end));
  EXPECT_EQ(std::string(begin, end), "b");
}

// Blanks, tabs and line ends call for outer quotes; a quote inside is only escaped. The flag
// forces outer quotes, even around empty text.
TEST(QuoteString, QuotesWhenNeededAndRoundTrips) {
  struct Case {
    std::string text;
    bool always;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"plain", false, "plain"},
      {"say\"hi\"", false, "say\\\"hi\\\""},
      {"two words", false, "\"two words\""},
      {"tab\there", false, "\"tab\there\""},
      {"cr\r", false, "\"cr\r\""},
      {"lf\n", false, "\"lf\n\""},
      {"x", true, "\"x\""},
      {"", false, ""},
      {"", true, "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteString(c.text, c.always), c.quoted) << c.text;
    EXPECT_EQ(UnquoteString(QuoteString(c.text, c.always)), c.text) << c.text;
  }
}

TEST(UnquoteString, DropsBareQuotesAndKeepsOtherBackslashes) {
  // Only a backslash before a quote is consumed, so the one before "d" survives, as does a lone
  // one at the end.
  EXPECT_EQ(UnquoteString("\"a\"b\\\"c\\d"), "ab\"c\\d");
  EXPECT_EQ(UnquoteString("\\"), "\\");
}

}  // namespace
