// Each typed value of the resource sources becomes exactly its big-endian bytes.
#include <gtest/gtest.h>

#include "tests/tools/RezcTestSupport.h"

namespace {

using RezcTest::CompileBody;
using RezcTest::Hex;
using RezcTest::ToHex;

// One row of a table below: `body` is what stands between the braces of a single resource, and
// `expected` is its data in hex, with blanks placed freely to show the fields.
struct SValueCase {
  const char* body;
  const char* localization;
  const char* expected;
};

class RezcValues : public testing::TestWithParam<SValueCase> {};

TEST_P(RezcValues, CompileToTheirBytes) {
  const SValueCase& c = GetParam();
  // Both sides pass through ToHex, so a mismatch prints as evenly spaced hex and the grouping used
  // in the table does not matter.
  EXPECT_EQ(ToHex(CompileBody(c.body, c.localization)), ToHex(Hex(c.expected))) << c.body;
}

// A width takes both its signed and its unsigned range: byte 255 and byte -1 are both FF, and
// short -2 is 65536 - 2 = FFFE. A quoted character stands for its code, four of them for a long.
INSTANTIATE_TEST_SUITE_P(Integers, RezcValues,
                         testing::Values(SValueCase{"byte 255 byte -1 byte 'A'", "English", "FF FF 41"},
                                         SValueCase{"short -2 short 0x1234 short 65535", "English", "FFFE 1234 FFFF"},
                                         SValueCase{"long -1 long 4294967295 long 70000", "English",
                                                    "FFFFFFFF FFFFFFFF 00011170"},
                                         SValueCase{"long 'Dupl' ostype 'PPob'", "English", "4475706C 50506F62"},
                                         SValueCase{"bool true bool false bool 1 bool 0", "English", "01 00 01 00"}));

// Each number takes two bytes in the order written, so -3 becomes FFFD. Colour parts reach up to
// 65535, which as a signed number would be out of range.
INSTANTIATE_TEST_SUITE_P(Geometry, RezcValues,
                         testing::Values(SValueCase{"rect {1, 2, -3, 4}", "English", "0001 0002 FFFD 0004"},
                                         SValueCase{"point {7, -8}", "English", "0007 FFF8"},
                                         SValueCase{"rgb {65535, 0, 0x8000}", "English", "FFFF 0000 8000"}));

// The length byte counts encoded bytes, not characters: "Save As…" is 7 + 1 = 8 in Mac Roman but 7
// + 2 = 9 in Shift-JIS, and eleven Japanese characters give 22 = 16 hex. The size in pstring[6]
// includes the length byte: 1 + 2 + 3 zeros.
INSTANTIATE_TEST_SUITE_P(Strings, RezcValues,
                         testing::Values(SValueCase{"pstring \"abc\" pstring \"\"", "English", "03 616263 00"},
                                         SValueCase{"pstring[6] \"ab\"", "English", "02 6162 000000"},
                                         SValueCase{"cstring \"ab\" text \"cd\"", "English", "6162 00 6364"},
                                         SValueCase{"pstring \"a\\x00b\\\\\"", "English", "04 61 00 62 5C"},
                                         SValueCase{"pstring \"\\u{2026}\\t\"", "English", "02 C9 09"},
                                         // The localisation's encoding: Mac Roman, Shift-JIS.
                                         SValueCase{"pstring \"Save As…\"", "English", "08 53617665204173 C9"},
                                         SValueCase{"pstring \"Save As…\"", "Japanese", "09 53617665204173 8163"},
                                         SValueCase{"pstring \"©®€\"", "English", "03 A9 A8 DB"},
                                         SValueCase{"pstring \"すべての書類を選択可能\"", "Japanese",
                                                    "16 82B7 82D7 82C4 82CC 8F91 97DE 82F0 9149 91F0 89C2 945C"}));

// A prefixed alternative replaces just the value before it: in "short 10 ja:20 short 1" Japanese
// gets 20 = 0014, and the following 1 stays in both languages. English takes the unprefixed value
// or the one marked en.
INSTANTIATE_TEST_SUITE_P(
    Alternatives, RezcValues,
    testing::Values(SValueCase{"pstring \"Cancel\" ja:\"キャンセル\"", "English", "06 43616E63656C"},
                    SValueCase{"pstring \"Cancel\" ja:\"キャンセル\"", "Japanese", "0A 834C 8383 8393 835A 838B"},
                    SValueCase{"pstring en:\"Yes\" ja:\"はい\"", "English", "03 596573"},
                    SValueCase{"pstring en:\"Yes\" ja:\"はい\"", "Japanese", "04 82CD 82A2"},
                    SValueCase{"short 10 ja:20 short 1", "English", "000A 0001"},
                    SValueCase{"short 10 ja:20 short 1", "Japanese", "0014 0001"},
                    SValueCase{"rect {0, 0, 1, 1} ja:{0, 0, 2, 2}", "Japanese", "0000 0000 0002 0002"},
                    SValueCase{"bool false ja:true", "Japanese", "01"}));

// In bit rows 1, #, x and X set a bit, 0 and the dot clear it, and blanks only group: 0101 1111
// 0000 1110 is 5F0E. Alignment pads with zeros up to the next multiple and adds nothing when
// already there, as the first "align 2" after a short shows.
INSTANTIATE_TEST_SUITE_P(Raw, RezcValues,
                         testing::Values(SValueCase{"hex \"0A 1b ff\"", "English", "0A 1B FF"},
                                         SValueCase{"bits16 \"X..............X\"", "English", "8001"},
                                         SValueCase{"bits16 \"0101 #### .... 1xX.\"", "English", "5F0E"},
                                         SValueCase{"bits32 \"...X.... ........ ........ .......X\"", "English",
                                                    "10000001"},
                                         SValueCase{"byte 1 align 4 byte 2", "English", "01 000000 02"},
                                         SValueCase{"short 1 align 2 byte 2 align 2", "English", "0001 02 00"},
                                         SValueCase{"fill 3 fill 2 0xAA fill 0", "English", "000000 AAAA"}));

// The number after the width is added to the count: two items with -1 store 1, none store FFFF,
// and one item with 1 stores 2. An item groups several values into one element, and a nested list
// counts as one element of the outer list.
INSTANTIATE_TEST_SUITE_P(
    Lists, RezcValues,
    testing::Values(SValueCase{"list short { pstring \"a\" pstring \"b\" }", "English", "0002 0161 0162"},
                    SValueCase{"list short -1 { item { byte 1 byte 2 } item { byte 3 } }", "English", "0001 0102 03"},
                    SValueCase{"list short -1 { }", "English", "FFFF"},
                    SValueCase{"list byte { } list long 1 { short 5 }", "English", "00 00000002 0005"},
                    SValueCase{"list short { list byte { byte 7 byte 8 } long 9 }", "English",
                               "0002 02 07 08 00000009"}));

// Comments, blanks and line ends are free between values; a resource may carry a name.
TEST(RezcSource, CommentsAndNames) {
  // No localisation is passed, so this compiles as English.
  const auto resources = RezcTest::Compile("/* a list\n   of strings */\n"
                                           "resource 'STR#' 200 \"Progress dialog\" {  // the name\n"
                                           "  list short {\n"
                                           "    pstring \"Progress\"   // 1\n"
                                           "  }\n"
                                           "}\n"
                                           "resource 'STR#' -5 { list short { } }\n");
  // Stops the test here on a wrong count, since the lines below index both resources.
  ASSERT_EQ(resources.size(), 2u);
  // The four characters of the type packed with the first one highest: S 53, T 54, R 52, # 23.
  EXPECT_EQ(resources[0].type, 0x53545223u);
  EXPECT_EQ(resources[0].id, 200);
  EXPECT_EQ(resources[0].name, "Progress dialog");
  EXPECT_EQ(ToHex(resources[0].data), "00 01 08 50 72 6F 67 72 65 73 73");
  EXPECT_EQ(resources[1].id, -5);
  EXPECT_EQ(resources[1].name, "");
}

}  // namespace
