/*
 * Checks the functions that compare, cut, change case, trim, replace, escape, quote and format
 * text. Many rows go through both the const char* and the std::string form, which have to agree. A
 * null text acts like an empty one, so comparing it with "" gives 0 and quoting it gives a bare
 * pair of quotes. TrimString and ReplaceString set their output even when they return false, so a
 * former content does not remain.
 */
#include "Library/KZ/Com/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

namespace {

// Typed as const char*, so that a call picks the pointer overload and builds no std::string from
// null.
const char* const kNone = nullptr;

struct SCompareCase {
  std::string a;
  std::string b;
  int plain;
  // The result of CompareStringN; plain is that of CompareString.
  int caseBlind;
};

// Plain order puts "a" (61H) behind "B" (42H), while the case-blind one sees a before b. If only
// the case differs, the byte order decides, so "a" against "A" gives 1 and not 0. The results are
// exactly -1, 0 or 1, not just a sign.
TEST(StringCompare, ByteOrderAndCaseBlindOrderWithCaseBreakingTies) {
  const SCompareCase cases[] = {
      {"a", "B", 1, -1},         {"A", "a", -1, -1}, {"a", "A", 1, 1},  {"a", "a", 0, 0},
      {"abc", "ABD", 1, -1},     {"ab", "AB", 1, 1}, {"", "a", -1, -1}, {"\x80", "a", 1, 1},  // bytes compare unsigned
      {"Zebra", "apple", -1, 1},
  };
  for (const SCompareCase& c : cases) {
    EXPECT_EQ(KZ::CompareString(c.a, c.b), c.plain) << c.a << " " << c.b;
    EXPECT_EQ(KZ::CompareString(c.a.c_str(), c.b.c_str()), c.plain) << c.a << " " << c.b;
    EXPECT_EQ(KZ::CompareStringN(c.a, c.b), c.caseBlind) << c.a << " " << c.b;
    EXPECT_EQ(KZ::CompareStringN(c.a.c_str(), c.b.c_str()), c.caseBlind) << c.a << " " << c.b;
  }
}

TEST(StringCompare, ANullTextIsEmpty) {
  EXPECT_EQ(KZ::CompareString(kNone, ""), 0);
  EXPECT_EQ(KZ::CompareString(kNone, "a"), -1);
  EXPECT_EQ(KZ::CompareStringN("a", kNone), 1);
  EXPECT_EQ(KZ::CompareStringN(kNone, kNone), 0);
}

// The function sorts out the bounds itself: 11 between 10 and 0 gives 10, just as between 0 and
// 10. Equal bounds leave one possible result.
TEST(StringClip, EitherBoundMayBeTheLarger) {
  const struct {
    long value, a, b, clipped;
  } cases[] = {
      {5, 0, 10, 5},  {-1, 0, 10, 0}, {11, 0, 10, 10},       {11, 10, 0, 10},
      {-1, 10, 0, 0}, {5, 3, 3, 3},   {LONG_MIN, -1, 1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::Clip(c.value, c.a, c.b), c.clipped) << c.value << " " << c.a << " " << c.b;
  }
}

struct SCutCase {
  long index;
  long count;
  const char* mid;
};

// The wanted range is laid over the text and only the common part is returned. Index -2 with count
// 4 covers the positions -2 to 1, so only "ab" is left, and -5 with 2 ends before the text begins.
// For index 2 with LONG_MAX the sum of both does not fit a long, yet the rest of the text must
// come out.
TEST(StringCut, MidStringLimitsBothEnds) {
  const SCutCase cases[] = {
      {3, -1, "def"},  // a negative count gives the rest
      {3, 2, "de"},
      {-2, 4, "ab"},
      {-5, 2, ""},
      {10, 2, ""},
      {0, 100, "abcdef"},
      {2, LONG_MAX, "cdef"},
      {LONG_MIN, LONG_MAX, ""},
      {LONG_MAX, LONG_MAX, ""},
      {6, -3, ""},
  };
  for (const SCutCase& c : cases) {
    EXPECT_EQ(KZ::MidString(std::string("abcdef"), c.index, c.count), c.mid) << c.index << " " << c.count;
    EXPECT_EQ(KZ::MidString("abcdef", c.index, c.count), c.mid) << c.index << " " << c.count;
  }
  EXPECT_EQ(KZ::MidString(kNone, 0, 3), "");
}

// A count beyond the length gives the whole text, and a negative one gives nothing, whereas
// MidString takes it as a wish for the rest. With LONG_MIN, a start worked out as the length minus
// the count would overflow.
TEST(StringCut, LeftAndRightString) {
  const struct {
    long count;
    const char* left;
    const char* right;
  } cases[] = {
      {2, "ab", "ef"},          {0, "", ""},  {6, "abcdef", "abcdef"},
      {10, "abcdef", "abcdef"}, {-1, "", ""}, {LONG_MAX, "abcdef", "abcdef"},
      {LONG_MIN, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::LeftString(std::string("abcdef"), c.count), c.left) << c.count;
    EXPECT_EQ(KZ::RightString(std::string("abcdef"), c.count), c.right) << c.count;
    EXPECT_EQ(KZ::LeftString("abcdef", c.count), c.left) << c.count;
    EXPECT_EQ(KZ::RightString("abcdef", c.count), c.right) << c.count;
  }
  EXPECT_EQ(KZ::LeftString(kNone, 3), "");
  EXPECT_EQ(KZ::RightString(kNone, 3), "");
}

TEST(StringCase, OnlyAsciiLettersChange) {
  // The bytes C4H and E4H are letters in Latin-1 and must stay as they are. The characters @ [ ` {
  // stand directly beside A, Z, a and z in ASCII, so a range that is off by one would change one
  // of them.
  const std::string mixed = "AbC-z\xC4\xE4 09@[`{";
  EXPECT_EQ(KZ::ToLowerString(mixed), "abc-z\xC4\xE4 09@[`{");
  EXPECT_EQ(KZ::ToUpperString(mixed), "ABC-Z\xC4\xE4 09@[`{");
  EXPECT_EQ(KZ::ToLowerString(mixed.c_str()), KZ::ToLowerString(mixed));
  EXPECT_EQ(KZ::ToLowerString(kNone), "");
  EXPECT_EQ(KZ::ToUpperString(kNone), "");
}

// False means that nothing is left after trimming, and the output is then empty, not "previous". A
// carriage return stops the trimming, so the blank behind it in "\r a\r" stays as well.
TEST(StringTrim, BlanksTabsAndLineFeedsButNotCarriageReturns) {
  const struct {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {
      {"  a b \t\n", true, "a b"},
      {"\r a\r", true, "\r a\r"},
      {"\n\tx", true, "x"},
      {" \t\n", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string out = "previous";
    EXPECT_EQ(KZ::TrimString(std::string(c.in), out), c.ok) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
    out = "previous";
    EXPECT_EQ(KZ::TrimString(c.in, out), c.ok) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
    EXPECT_EQ(KZ::TrimString(c.in), c.out) << c.in;
  }
  std::string out = "previous";
  EXPECT_FALSE(KZ::TrimString(kNone, out));
  EXPECT_EQ(out, "");
}

// Inserted text is not searched again, otherwise replacing "ab" by "abab" would never end. For the
// same reason "aaa" with "aa" to "a" gives "aa": the new a and the remaining one are not taken as
// another match. An empty old text matches nothing, and the output then receives the input
// unchanged.
TEST(StringReplace, EveryOccurrenceWithTheSearchGoingOnBehindTheInsertion) {
  const struct {
    const char* in;
    const char* oldText;
    const char* newText;
    bool replaced;
    const char* out;
  } cases[] = {
      {"aaa", "a", "b", true, "bbb"}, {"aaa", "aa", "a", true, "aa"},  {"abab", "ab", "abab", true, "abababab"},
      {"abc", "", "x", false, "abc"}, {"abc", "d", "x", false, "abc"}, {"abc", "abc", "", true, ""},
      {"", "a", "b", false, ""},
  };
  for (const auto& c : cases) {
    std::string out = "previous";
    EXPECT_EQ(KZ::ReplaceString(c.in, c.oldText, c.newText, out), c.replaced) << c.in << " " << c.oldText;
    EXPECT_EQ(out, c.out) << c.in << " " << c.oldText;
    EXPECT_EQ(KZ::ReplaceString(std::string(c.in), c.oldText, c.newText), c.out);
  }
}

// With one string in both roles, a function that cleared or filled its output before it had read
// the input would lose the text.
TEST(StringReplace, TheOutputMayBeTheInput) {
  std::string text = "a-b-c";
  EXPECT_TRUE(KZ::ReplaceString(text, "-", "--", text));
  EXPECT_EQ(text, "a--b--c");
  // No character of "a--b--c" needs an entity, so nothing is replaced and the result is false.
  EXPECT_TRUE(KZ::ReplaceTextToXml(text, text) == false);
  text = "<&>";
  EXPECT_TRUE(KZ::ReplaceTextToXml(text, text));
  EXPECT_EQ(text, "&lt;&amp;&gt;");
  EXPECT_EQ(KZ::ReplaceString(kNone, "a", "b"), "");
}

// Going back must not read its own output again: "&amp;lt;" has to give "&lt;". Resolving &amp; in
// a first pass and &lt; in a second would turn it into "<".
TEST(StringXml, EntitiesBothWays) {
  const struct {
    const char* text;
    const char* xml;
  } cases[] = {
      {"a&b<c>'\"", "a&amp;b&lt;c&gt;&apos;&quot;"},
      {"&lt;", "&amp;lt;"},  // an entity's own text survives the round trip
      {"&amp;", "&amp;amp;"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::ReplaceTextToXml(c.text), c.xml) << c.text;
    EXPECT_EQ(KZ::ReplaceXmlToText(c.xml), c.text) << c.xml;
    EXPECT_EQ(KZ::ReplaceXmlToText(std::string(c.xml)), c.text) << c.xml;
  }
  std::string out;
  EXPECT_FALSE(KZ::ReplaceTextToXml("plain", out));
  EXPECT_FALSE(KZ::ReplaceXmlToText("plain", out));
  EXPECT_TRUE(KZ::ReplaceXmlToText(std::string("&gt;"), out));
  EXPECT_EQ(out, ">");
  EXPECT_EQ(KZ::ReplaceXmlToText(kNone), "");
}

// Only a carriage return directly followed by a line feed counts as one line end. "\r\r\n" is
// therefore two ends, and so is "\n\r", where the order is reversed.
TEST(StringLineEnds, EveryKindOfLineEndBecomesTheChosenOne) {
  const struct {
    const char* in;
    const char* cr;
    const char* nl;
    const char* crlf;
  } cases[] = {
      {"a\r\nb\rc\nd", "a\rb\rc\rd", "a\nb\nc\nd", "a\r\nb\r\nc\r\nd"},
      {"\n\r", "\r\r", "\n\n", "\r\n\r\n"},
      {"\r\r\n", "\r\r", "\n\n", "\r\n\r\n"},
      {"x", "x", "x", "x"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::ReplaceToCR(c.in), c.cr);
    EXPECT_EQ(KZ::ReplaceToNL(std::string(c.in)), c.nl);
    EXPECT_EQ(KZ::ReplaceToCRLF(c.in), c.crlf);
  }
  EXPECT_EQ(KZ::ReplaceToCRLF(kNone), "");
}

// Quotes and backslashes each get a backslash in front, and the way back drops it only before
// those two characters. So \x and a backslash at the very end stay unchanged.
TEST(StringQuote, EscapeAndUnescape) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"\\\"", "\\\\\\\""},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::EscapeQuote(c.text), c.escaped) << c.text;
    EXPECT_EQ(KZ::UnescapeQuote(std::string(c.escaped)), c.text) << c.escaped;
  }
  EXPECT_EQ(KZ::UnescapeQuote("\\x"), "\\x");
  EXPECT_EQ(KZ::UnescapeQuote("a\\"), "a\\");
  EXPECT_EQ(KZ::EscapeQuote(kNone), "");
  EXPECT_EQ(KZ::UnescapeQuote(kNone), "");
}

// The two switches work on their own: escaping changes a"b even when no quotes are put around it.
// The empty text has no white space and stays empty unless quotes are always wanted.
TEST(StringQuote, QuoteWhenWhiteSpaceOrAlways) {
  const struct {
    const char* text;
    bool always;
    bool escape;
    const char* quoted;
  } cases[] = {
      {"ab", false, false, "ab"},
      {"a b", false, false, "\"a b\""},
      {"a\tb", false, false, "\"a\tb\""},
      {"a\rb", false, false, "\"a\rb\""},
      {"a\nb", false, false, "\"a\nb\""},
      {"ab", true, false, "\"ab\""},
      {"a\"b", false, true, "a\\\"b"},
      {"a\"b", false, false, "a\"b"},
      {"a \"b", false, true, "\"a \\\"b\""},
      {"", true, true, "\"\""},
      {"", false, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::QuoteString(c.text, c.always, c.escape), c.quoted) << c.text;
    // QuoteStringA has to match QuoteString with always set, so the other rows do not apply to it.
    if (c.always) {
      EXPECT_EQ(KZ::QuoteStringA(std::string(c.text), c.escape), c.quoted) << c.text;
    }
  }
  EXPECT_EQ(KZ::QuoteStringA(kNone, false), "\"\"");
}

// A quote is dropped at the start and at the end without asking for its partner, so "ab with one
// quote loses it too. A text that is a single quote has the same character at both ends; it is
// removed once and leaves an empty text.
TEST(StringQuote, UnquoteDropsEachEndQuoteOnItsOwn) {
  const struct {
    const char* text;
    bool escape;
    const char* unquoted;
  } cases[] = {
      {"\"", false, ""},     {"\"\"", false, ""},   {"\"\"\"", false, "\""},      {"\"ab\"", false, "ab"},
      {"\"ab", false, "ab"}, {"ab\"", false, "ab"}, {"\"a\\\"b\"", true, "a\"b"}, {"\"a\\\"b\"", false, "a\\\"b"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::UnquoteString(c.text, c.escape), c.unquoted) << c.text;
    EXPECT_EQ(KZ::UnquoteString(std::string(c.text), c.escape), c.unquoted) << c.text;
  }
  EXPECT_EQ(KZ::UnquoteString(kNone, true), "");
}

// FormatStringV takes a va_list, which only a function with variable arguments can make. The text
// is kept in a local because va_end has to run before the return.
std::string FormatThroughList(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = KZ::FormatStringV(format, arguments);
  va_end(arguments);
  return text;
}

// %*s takes its width from an argument, so an empty string with width 600 makes 600 blanks. Text
// that is too long is cut, not refused: 508 characters are whole, 509 lose the last one, and a
// width of 100000 still gives 508.
TEST(StringFormat, TextIsCutAfter508Characters) {
  const struct {
    int length;
    std::size_t kept;
  } cases[] = {{0, 0}, {507, 507}, {508, 508}, {509, 508}, {600, 508}, {100000, 508}};
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::FormatString("%*s", c.length, ""), std::string(c.kept, ' ')) << c.length;
    EXPECT_EQ(FormatThroughList("%*s", c.length, ""), std::string(c.kept, ' ')) << c.length;
  }
  EXPECT_EQ(KZ::FormatString("%d:%s:%.2f", 7, "x", 1.5), "7:x:1.50");
}

// The printf functions have no defined behaviour for a null format, so it has to be caught before
// any formatting starts.
TEST(StringFormat, ANullFormatGivesAnEmptyText) {
  EXPECT_EQ(KZ::FormatString(kNone), "");
  EXPECT_EQ(FormatThroughList(kNone), "");
}

}  // namespace
