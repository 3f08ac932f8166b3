// Sources of every resource type the class library reads compile to the classic layout of that type.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/RezcTestSupport.h"

namespace {

using RezcTest::Hex;
using RezcTest::ToHex;

struct SLayoutCase {
  const char* name;
  const char* source;
  const char* localization;
  const char* expected;
};

class RezcLayouts : public testing::TestWithParam<SLayoutCase> {};

TEST_P(RezcLayouts, MatchTheirLayout) {
  const SLayoutCase& c = GetParam();
  const auto resources = RezcTest::Compile(c.source, c.localization);
  ASSERT_EQ(resources.size(), 1u);
  EXPECT_EQ(ToHex(resources[0].data), ToHex(Hex(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Types, RezcLayouts,
    testing::Values(
        // Count, then the strings.
        SLayoutCase{"StringList", "resource 'STR#' 200 { list short { pstring \"Progress\" pstring \"\" } }", "English",
                    "0002 08 50726F6772657373 00"},
        SLayoutCase{"StringListJapanese", "resource 'STR#' 200 { list short { pstring \"Progress\" ja:\"進行状況\" } }",
                    "Japanese", "0001 08 9069 8D73 8FF3 8BB5"},
        // ID, width, height, definition, reserved, enable flags, title, items (text, icon, key, mark, style), 0.
        SLayoutCase{"Menu",
                    "resource 'MENU' 300 {\n"
                    "  short 300 short 0 short 0 short 0 short 0 long 0xFFFFFFFB pstring \"Edit\"\n"
                    "  pstring \"Undo\" byte 0 byte 'Z' byte 0 byte 0\n"
                    "  pstring \"-\" byte 0 byte 0 byte 0 byte 0\n"
                    "  byte 0\n"
                    "}",
                    "English",
                    "012C 0000 0000 0000 0000 FFFFFFFB 04 45646974"
                    " 04 556E646F 00 5A 00 00"
                    " 01 2D 00 00 00 00"
                    " 00"},
        // The command of each item.
        SLayoutCase{"MenuCommands", "resource 'Mcmd' 300 { list short { long 'Eund' long 0 long -1 } }", "English",
                    "0003 45756E64 00000000 FFFFFFFF"},
        // Items - 1, then per item: reserved, rectangle, type, text padded to an even length.
        SLayoutCase{"ItemList",
                    "resource 'DITL' 11001 {\n"
                    "  list short -1 {\n"
                    "    item { long 0 rect {10, 10, 28, 210} byte 5 pstring \"Show\" align 2 }\n"
                    "    item { long 0 rect {0, 0, 16, 16} byte 136 pstring \"abc\" align 2 }\n"
                    "  }\n"
                    "}",
                    "English",
                    "0001"
                    " 00000000 000A 000A 001C 00D2 05 04 53686F77"
                    " 00000000 0000 0000 0010 0010 88 03 616263 00"},
        // Size, style, justification, mode, colour, font number, font name.
        SLayoutCase{"TextTraits",
                    "resource 'Txtr' 130 {\n"
                    "  short 12 short 1 short -1 short 1 rgb {0xFFFF, 0, 0x1234} short 1 pstring \"IPAGothic\"\n"
                    "}",
                    "English", "000C 0001 FFFF 0001 FFFF 0000 1234 0001 09 49504147 6F746869 63"},
        // 16 rows of image, 16 of mask, the hot spot.
        SLayoutCase{"Cursor",
                    "resource 'CURS' 1 {\n"
                    "  bits16 \"X...............\" bits16 \".X..............\" fill 28\n"
                    "  bits16 \"XX..............\" bits16 \"XXX.............\" fill 28\n"
                    "  point {0, 1}\n"
                    "}",
                    "English",
                    "8000 4000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
                    " C000 E000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
                    " 0000 0001"},
        // Version 2; objects as 'objd', length (class ID and data), class ID, data; sub-panes between 'begs'
        // and 'ends'; 'end.' at the end.
        SLayoutCase{"ViewStream",
                    "resource 'PPob' 500 {\n"
                    "  object 'view' { long 1 }\n"
                    "  subpanes {\n"
                    "    object 'pane' { short 2 }\n"
                    "    object 'stxt' { }\n"
                    "    subpanes { object 'push' { byte 3 } }\n"
                    "  }\n"
                    "}",
                    "English",
                    "0002"
                    " 6F626A64 00000008 76696577 00000001"
                    " 62656773"
                    " 6F626A64 00000006 70616E65 0002"
                    " 6F626A64 00000004 73747874"
                    " 62656773 6F626A64 00000005 70757368 03 656E6473"
                    " 656E6473"
                    " 656E642E"}),
    [](const testing::TestParamInfo<SLayoutCase>& info) { return info.param.name; });

}  // namespace

namespace {

// The examples of Resources/FORMAT.md compile as they stand: resources as they are, objects inside a view
// stream, values inside a resource.
TEST(FormatDocument, ExamplesCompile) {
  const std::string text = KZTest::ReadText(KZTest::SourceDir() / "Resources" / "FORMAT.md");
  std::vector<std::string> blocks;
  std::string block;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind("    ", 0) == 0) {
      block += line.substr(4) + "\n";
    } else if (!line.empty() && !block.empty()) {
      blocks.push_back(block);
      block.clear();
    }
    start = end + 1;
  }
  if (!block.empty()) blocks.push_back(block);

  int compiled = 0;
  for (const std::string& example : blocks) {
    // What the example is, by its first line that is no comment.
    std::size_t first = 0;
    while (example.compare(first, 2, "//") == 0) first = example.find('\n', first) + 1;
    const std::string head = example.substr(first);
    std::string source;
    if (head.rfind("resource ", 0) == 0)
      source = example;
    else if (head.rfind("object ", 0) == 0)
      source = "resource 'PPob' 1 {\n" + example + "}\n";
    else if (head.rfind("list ", 0) == 0 || head.rfind("pstring ", 0) == 0)
      source = "resource 'TEST' 1 {\n" + example + "}\n";
    else
      continue;
    for (const char* localization : {"English", "Japanese"}) {
      EXPECT_EQ(RezcTest::CompileError(source, localization), "") << example;
    }
    ++compiled;
  }
  EXPECT_EQ(compiled, 5);
}

}  // namespace
