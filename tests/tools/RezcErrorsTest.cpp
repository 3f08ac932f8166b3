// Mistakes in a source stop the compiler with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/RezcTestSupport.h"

namespace {

// Feeds the resource compiler short faulty sources and checks that the error starts with the file
// and line and contains the expected wording. Each row of the three tables below becomes a test of
// its own, run by the one TEST_P. A row holds bare pointers, so generated sources are kept in
// constants at namespace scope that outlive the run. Lines count from 1, and localization selects
// both the alternatives of a string and the character set it is converted to.
struct SErrorCase {
  const char* source;
  const char* localization;
  const char* message;  // the message after "test.rdef:<line>: "
  int line;
};

std::string Body(const char* body) { return std::string("resource 'TEST' 1 {\n") + body + "\n}\n"; }

class RezcErrors : public testing::TestWithParam<SErrorCase> {};

TEST_P(RezcErrors, NameTheMistakeAndItsLine) {
  const SErrorCase& c = GetParam();
  const std::string error = RezcTest::CompileError(c.source, c.localization);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check; anything else gives npos.
  EXPECT_EQ(error.rfind("test.rdef:" + std::to_string(c.line) + ": ", 0), 0u) << error;
  // A match anywhere is enough, so a row may quote just the part of the message that sets it
  // apart.
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// One character more than the 255 that the length byte of a Pascal string can express. It must
// stay above kLongString, because constants in a file are initialised in order.
const std::string kLongText(256, 'x');
const std::string kLongString = Body(("pstring \"" + kLongText + "\"").c_str());

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}
// 256 elements do not fit a count byte.
const std::string kFullByteList = Body(("list byte { " + Repeat("byte 0 ", 256) + "}").c_str());

// The numbers sit one step outside their range: 256 for a byte, which may be signed or unsigned,
// -32769 for a short and 4294967296, which is 2 to the 32nd, for a long. The first bits16 row
// fails on its length, the second on a character that is not allowed. The hex row has three
// digits, which leaves half a byte over.
INSTANTIATE_TEST_SUITE_P(
    Values, RezcErrors,
    testing::Values(
        SErrorCase{"resource 'TEST' 1 {\n  byte 256\n}", "English", "a byte out of range -128..255", 2},
        SErrorCase{"resource 'TEST' 1 {\n  short -32769\n}", "English", "a short out of range", 2},
        SErrorCase{"resource 'TEST' 1 {\n  long 4294967296\n}", "English", "a long out of range", 2},
        SErrorCase{"resource 'TEST' 1 {\n  ostype 'abc'\n}", "English", "four characters in single quotes", 2},
        SErrorCase{"resource 'TEST' 1 {\n  byte 'ab'\n}", "English", "a byte out of range", 2},
        SErrorCase{"resource 'TEST' 1 {\n  bool 2\n}", "English", "expected true or false", 2},
        SErrorCase{"resource 'TEST' 1 {\n  rect {1, 2, 3}\n}", "English", "expected ','", 2},
        SErrorCase{"resource 'TEST' 1 {\n  word 1\n}", "English", "unknown value type 'word'", 2},
        SErrorCase{"resource 'TEST' 1 {\n  item { }\n}", "English", "'item' belongs in a list", 2},
        SErrorCase{"resource 'TEST' 1 {\n  bits16 \"XX\"\n}", "English", "a bit row of 16 bits has 2", 2},
        SErrorCase{"resource 'TEST' 1 {\n  bits16 \"XXXXXXXXXXXXXXX-\"\n}", "English", "not '-'", 2},
        SErrorCase{"resource 'TEST' 1 {\n  hex \"ABC\"\n}", "English", "even number of digits", 2},
        SErrorCase{"resource 'TEST' 1 {\n  list word { }\n}", "English", "counted with byte, short or long", 2},
        SErrorCase{kFullByteList.c_str(), "English", "too many list elements for the count", 2}));

INSTANTIATE_TEST_SUITE_P(
    Strings, RezcErrors,
    testing::Values(
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"ファイル\"\n}", "English",
                   "\"ファイル\" cannot be written in MACINTOSH (English)", 2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"©\"\n}", "Japanese", "cannot be written in CP932 (Japanese)", 2},
        // The alternative of another localisation is not converted, so only the chosen one must fit.
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"ファイル\" ja:\"x\"\n}", "English",
                   "cannot be written in MACINTOSH", 2},
        SErrorCase{kLongString.c_str(), "English", "a string of 256 bytes is longer than 255", 2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring[3] \"abc\"\n}", "English", "a string of 3 bytes is longer than 2",
                   2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"x\" fr:\"y\"\n}", "English", "unknown localisation tag 'fr'", 2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring ja:\"はい\"\n}", "English", "no value for the localisation English",
                   2},
        SErrorCase{"resource 'TEST' 1 {\n  cstring \"a\\0b\"\n}", "English", "a zero-terminated string holds no \\0",
                   2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"abc\n}", "English", "unterminated string", 2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"\\q\"\n}", "English", "unknown escape \\q", 2},
        SErrorCase{"resource 'TEST' 1 {\n  pstring \"\\u{D800}\"\n}", "English", "is no character", 2}));

INSTANTIATE_TEST_SUITE_P(
    Structure, RezcErrors,
    testing::Values(
        SErrorCase{"resource 'TEST' 1 {\n  short 1\n", "English", "missing '}'", 3},
        SErrorCase{"resource 'TEST' 70000 { }", "English", "a resource ID out of range", 1},
        SErrorCase{"resource 'TES' 1 { }", "English", "expected a resource type", 1},
        SErrorCase{"resourse 'TEST' 1 { }", "English", "expected 'resource'", 1},
        SErrorCase{"resource 'TEST' 1 { }\n\nresource 'TEST' 1 { }", "English", "a second resource of this type and ID",
                   3},
        SErrorCase{"resource 'TEST' 1 {\n  object 'view' { }\n}", "English", "'object' belongs in a 'PPob' stream", 2},
        SErrorCase{"resource 'PPob' 1 {\n  long 1\n}", "English", "values belong inside an object of the stream", 2},
        SErrorCase{"resource 'PPob' 1 {\n  subpanes { }\n}", "English", "'subpanes' follows the object they belong to",
                   2},
        SErrorCase{"resource 'PPob' 1 {\n  object 'view' {\n    object 'pane' { }\n  }\n}", "English",
                   "'object' belongs in a 'PPob' stream, outside object data", 3},
        SErrorCase{"resource 'TEST' 1 {\n  /* open\n\n", "English", "unterminated comment", 2},
        SErrorCase{"resource 'TEST' 1 {\n  short 1 $\n}", "English", "unexpected character '$'", 2}));

}  // namespace
