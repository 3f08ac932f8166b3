// The preference file's own format: what the store writes, and how it reads what it finds.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/LibMac/Utility/PreferenceTestSupport.h"

namespace {

using PrefTest::P;
using PrefTest::PreferenceTest;
using PrefTest::Store;

// Pins the text format of the preference store from both sides: tables of operations with the
// exact text they must produce, and tables of texts with the values they must give. Each case
// loads its text into the static store, makes a section current with SeekTag and then uses getters
// or setters, which take a parameter name and a slot counted from 0. Setters change just the bytes
// of their slot, and getters leave the text as it was. The round-trip tests join both sides, so
// that arbitrary names come back unchanged and repeated saves do not let a line grow.
struct WriteCase {
  const char* what;
  std::string before;  // the text as loaded; "" with noText for a store without text
  std::function<void()> operations;
  std::string after;
  bool noText = false;
};

class PreferenceWrites : public PreferenceTest {};

TEST_F(PreferenceWrites, ProduceTheFileFormat) {
  const std::vector<WriteCase> cases = {
      {"a new section: tag line, parameter, one empty line", "",
       [] {
         // Creating the section makes the text itself, "[General Settings]\r\n\r\n"; the parameter
         // then goes between the tag line and the empty line.
         UPreference::SeekTag(P("General Settings"), true);
         UPreference::SetParamValue(P("DeviceID"), 16, 0);
       },
       "[General Settings]\r\nDeviceID = 16\r\n\r\n", true},
      {"new parameters stand in reverse order of creation", "",
       [] {
         UPreference::SeekTag(P("A"), true);
         UPreference::SetParamValue(P("first"), 1, 0);
         // Each new line is put right behind the tag line and pushes the earlier ones down.
         UPreference::SetParamValue(P("second"), 2, 0);
         UPreference::SetParamValue(P("third"), 3, 0);
       },
       "[A]\r\nthird = 3\r\nsecond = 2\r\nfirst = 1\r\n\r\n", true},
      {"a later section is appended after the empty line of the first", "",
       [] {
         UPreference::SeekTag(P("A"), true);
         UPreference::SetParamValue(P("x"), 1, 0);
         // A new section goes to the end of the whole text, so the empty line closing [A] becomes
         // the separator.
         UPreference::SeekTag(P("B"), true);
         UPreference::SetParamValue(P("y"), 2, 0);
       },
       "[A]\r\nx = 1\r\n\r\n[B]\r\ny = 2\r\n\r\n", true},
      {"slot 2 of a new parameter receives two empty slots first", "[A]\r\n\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // The new line starts as "n = " with slot 0 only; two commas are added to reach slot 2.
         UPreference::SetParamValue(P("n"), 5, 2);
       },
       "[A]\r\nn = , , 5\r\n\r\n"},
      {"slot 0 of a line with 1 and 2 changes only the first value", "[A]\r\nv = 1, 2\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // The replaced range ends at the comma, so ", 2" stays byte for byte.
         UPreference::SetParamValue(P("v"), 7, 0);
       },
       "[A]\r\nv = 7, 2\r\n"},
      {"slot 3 of a line with one value adds two empty slots before it", "[A]\r\nv = 1\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // Slot 3 lies behind three commas and the line has none; slots 1 and 2 come into being
         // empty.
         UPreference::SetParamValue(P("v"), 9, 3);
       },
       "[A]\r\nv = 1, , , 9\r\n"},
      {"an old value's text and trailing blanks go, the blanks before it stay", "[A]\r\nv =   old  ,x\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // The bytes from the "o" up to the comma are replaced: three blanks in front stay, two
         // behind go.
         UPreference::SetParamString(P("v"), P("new"), 0);
       },
       "[A]\r\nv =   new,x\r\n"},
      {"an empty string leaves the slot empty", "[A]\r\nv = a, b\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         UPreference::SetParamString(P("v"), P(""), 1);
         // A null string counts as an empty one and still creates the parameter.
         UPreference::SetParamString(P("w"), nullptr, 0);
       },
       "[A]\r\nw = \r\nv = a, \r\n"},
      {"a rectangle takes four slots, a point two", "[A]\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // The slots follow the field order of Rect: top, left, bottom, right.
         UPreference::SetParamRect(P("r"), Rect{10, 20, -30, 40}, 0);
         // Starting at slot 1 leaves slot 0 empty, then come v and h.
         UPreference::SetParamPoint(P("p"), Point{-1, 2}, 1);
       },
       "[A]\r\np = , -1, 2\r\nr = 10, 20, -30, 40\r\n"},
      {"numbers are 32-bit: no plus sign, no leading zeros", "[A]\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         UPreference::SetParamValue(P("n"), -2147483647L - 1, 0);
         // Cut to the low 32 bits: 0x100000005 is 2^32 + 5, so 5 is written.
         UPreference::SetParamValue(P("n"), 0x100000005L, 1);
         UPreference::SetParamValue(P("n"), 0, 2);
       },
       "[A]\r\nn = -2147483648, 5, 0\r\n"},
      {"raw bytes go in as they are", "[A]\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // The length is given, so no terminator is needed, and a tab inside the value does not
         // call for quotes.
         UPreference::SetParamData(P("d"), "a\tb", 3, 0);
       },
       "[A]\r\nd = a\tb\r\n"},
      {"lines the store does not understand stay as they are",
       "; note\r\n[A]\r\n  # kept = ?\r\njunk line\r\nv = 1\r\n\r\n[B]\r\nv = 2\r\n",
       [] {
         UPreference::SeekTag(P("B"), false);
         UPreference::SetParamValue(P("v"), 3, 0);
         // [A] stands in front of the current section [B], so the search must reach back to the
         // start of the text.
         UPreference::SeekTag(P("A"), false);
         UPreference::SetParamValue(P("v"), 4, 0);
       },
       "; note\r\n[A]\r\n  # kept = ?\r\njunk line\r\nv = 4\r\n\r\n[B]\r\nv = 3\r\n"},
      {"a tag inside a value starts a section: new parameters follow that line",
       "[A]\r\nnote = see [B] here\r\nq = 1\r\n",
       [] {
         // Found inside the value of note, so nothing is created; the section body begins on the
         // line after it.
         UPreference::SeekTag(P("B"), true);
         UPreference::SetParamValue(P("w"), 2, 0);
       },
       "[A]\r\nnote = see [B] here\r\nw = 2\r\nq = 1\r\n"},
      {"LF-only file: the tag line runs to the end, new parameters come after it on lines of their own", "[A]\nx = 1\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // Without a CR the tag line covers the whole file, and "x = 1" is part of it and no
         // parameter. The line is closed with CR LF and a second x is created behind it.
         UPreference::SetParamValue(P("x"), 5, 0);
         UPreference::SetParamValue(P("y"), 6, 0);
       },
       "[A]\nx = 1\n\r\ny = 6\r\nx = 5\r\n"},
      {"a last line without its line end is closed before a new section", "[A]\r\nx = 1",
       [] {
         // CR LF is added to "x = 1" first; otherwise the new tag would become part of that value.
         // No empty line is put between them.
         UPreference::SeekTag(P("B"), true);
         UPreference::SetParamValue(P("y"), 2, 0);
       },
       "[A]\r\nx = 1\r\n[B]\r\ny = 2\r\n\r\n"},
      {"a tag line without its line end is closed before a new parameter", "[A]",
       [] {
         UPreference::SeekTag(P("A"), false);
         UPreference::SetParamValue(P("y"), 2, 0);
       },
       "[A]\r\ny = 2\r\n"},
      {"a parameter is created in the section found first", "[A]\r\n[A]\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         UPreference::SetParamValue(P("v"), 1, 0);
       },
       "[A]\r\nv = 1\r\n[A]\r\n"},
      {"setters without text write nothing", "",
       [] {
         // Only SeekTag with create makes a text; setters on a store without one do nothing.
         UPreference::SetParamValue(P("v"), 1, 0);
         UPreference::SetValue(1, 0);
       },
       "", true},
      {"a too long tag or name is not created", "[A]\r\n",
       [] {
         EXPECT_FALSE(UPreference::SeekTag(P(std::string(250, 't')), true));
         // The refused SeekTag leaves no new section, so [A] is made current for the check of the
         // name.
         EXPECT_TRUE(UPreference::SeekTag(P("A"), false));
         EXPECT_FALSE(UPreference::SeekParam(P(std::string(251, 'n')), true));
         // The setter creates missing parameters by itself, so it has to respect the same length
         // limit.
         UPreference::SetParamValue(P(std::string(251, 'n')), 1, 0);
       },
       "[A]\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.noText) {
      // An empty text and no text are different states; SetContent would give the first, the case
      // asks for the second.
      UPreference::CleanUp();
    } else {
      Store::SetContent(c.before);
    }
    c.operations();
    EXPECT_EQ(Store::Content(), c.after);
    EXPECT_EQ(Store::Size(), static_cast<SInt32>(c.after.size()));
  }
}

TEST_F(PreferenceWrites, LongestTagAndNameFit) {
  // Both limits give pieces of 255 bytes: 249 with two brackets and two line ends (249 + 6), and
  // 250 with " = " and one line end (250 + 5).
  const std::string tag(249, 't');
  const std::string name(250, 'n');
  ASSERT_TRUE(UPreference::SeekTag(P(tag), true));
  UPreference::SetParamValue(P(name), 1, 0);
  EXPECT_EQ(Store::Content(), "[" + tag + "]\r\n" + name + " = 1\r\n\r\n");
}

// A value from outside (a MIDI device name, a file name) must not add lines or sections to the file: one that
// plain text would not carry is written between double quotes, with its line ends and "[" escaped.
TEST_F(PreferenceWrites, ValuesFromOutsideStayOnTheirLine) {
  struct Case {
    std::string value;
    std::string written;
  };
  // Quotes are used for a comma, a line end, a blank at either edge or a quote in front. Inside
  // them, quote and backslash get a backslash, and "[" becomes \x5B because a tag is found even
  // within a value. A quote or backslash further inside a plain value stays bare, as in the last
  // case.
  const std::vector<Case> cases = {
      {"Port\r\n[General Settings]\r\nDeviceID = 99",
       "\"Port\\x0D\\x0A\\x5BGeneral Settings]\\x0D\\x0ADeviceID = 99\""},
      {"a\rb", "\"a\\x0Db\""},
      {"a\nb", "\"a\\x0Ab\""},
      {"\r\n", "\"\\x0D\\x0A\""},
      {"Live, 2024.mid", "\"Live, 2024.mid\""},
      {" padded ", "\" padded \""},
      {"\"quoted\" \\ name", "\"\\\"quoted\\\" \\\\ name\""},
      {"plain name.mid", "plain name.mid"},
      {"12\" Remix \\ b]", "12\" Remix \\ b]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Store::SetContent("[General Settings]\r\nDeviceID = 16\r\n\r\n[CoreMIDI Settings]\r\n\r\n");
    ASSERT_TRUE(UPreference::SeekTag(P("CoreMIDI Settings"), false));
    // The string and the raw form must write the same bytes; Raw, created second, stands first.
    UPreference::SetParamString(P("InName0"), P(c.value), 0);
    UPreference::SetParamData(P("Raw"), c.value.data(), static_cast<long>(c.value.size()), 0);
    EXPECT_EQ(Store::Content(), "[General Settings]\r\nDeviceID = 16\r\n\r\n[CoreMIDI Settings]\r\nRaw = " + c.written +
                                    "\r\nInName0 = " + c.written + "\r\n\r\n");
    EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("InName0"), nullptr, 0)), c.value);
    // A line end let through from the first value would have started a second [General Settings]
    // with a DeviceID of 99.
    ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), false));
    EXPECT_EQ(UPreference::GetParamValue(P("DeviceID"), 0, 0), 16);
  }
}

// Whatever a file or device is called comes back exactly, leaves the other values of its line alone, does not
// end its section or start another, and writing it again changes nothing.
TEST_F(PreferenceWrites, EveryNameRoundTripsExactly) {
  std::string everyByte;
  // Byte 0 is left out here; the name "nul\0byte" covers it, with its length given explicitly.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  // clang-format off
  const std::vector<std::string> names = {
      "Live, 2024.mid", "a, b.mql", "Synth, Port 1", ",", ",,", "  leading", "trailing  ", "\tTabbed\t", " ", "",
      "line\r\nend", "a\rb", "a\nb", "\r\n", "\n[General Settings]\n", "[General Settings]", "[", "]", "x]y[z",
      "\"quoted\"", "\"", "\"open", "end\"", "back\\slash", "\\", "\\x41", "\\\"", "= 5",
      "\x95\x5C\x8E\x9A.mid",                         // Shift-JIS whose second bytes are "\" and a letter
      "\x83\x5B\x83\x8B, \x83\x5D",                     // Shift-JIS with "[" and "]" as second bytes
      "\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x96, 2024",  // UTF-8
      std::string("nul\0byte", 8), "\x7F\x01\x1F", std::string(255, ','), everyByte.substr(0, 255),
      everyByte.substr(100, 155),
      // clang-format on
  };
  // The line has a second value and a neighbour, and another section follows, so damage on any of
  // these levels shows up.
  const std::string before = "[Default Location KZ3]\r\nName = old, tail\r\nVRefNum = -100\r\n\r\n"
                             "[General Settings]\r\nDeviceID = 16\r\n\r\n";
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    Store::SetContent(before);
    ASSERT_TRUE(UPreference::SeekTag(P("Default Location KZ3"), false));
    UPreference::SetParamString(P("Name"), P(name), 0);
    const std::string once = Store::Content();
    // The same number of CRs means the same number of lines: a CR in a name must be written as an
    // escape.
    EXPECT_EQ(std::count(once.begin(), once.end(), '\r'), std::count(before.begin(), before.end(), '\r'));

    ASSERT_TRUE(UPreference::SeekTag(P("Default Location KZ3"), false));
    EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), nullptr, 0)), name);
    // An unquoted comma in the name would push "tail" to a higher slot.
    EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), nullptr, 1)), "tail");
    EXPECT_EQ(UPreference::GetParamValue(P("VRefNum"), 0, 0), -100);
    ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), false));
    EXPECT_EQ(UPreference::GetParamValue(P("DeviceID"), 0, 0), 16);

    ASSERT_TRUE(UPreference::SeekTag(P("Default Location KZ3"), false));
    // The second write must see the quoted value as one slot; stopping at a comma inside it would
    // leave its rest behind.
    UPreference::SetParamString(P("Name"), P(name), 0);
    EXPECT_EQ(Store::Content(), once) << "a second save must not change the line";
  }
}

// An old value that opens a double quote but is no quoted value must keep reading as it did when a value is
// written behind it, whatever that value holds.
TEST_F(PreferenceWrites, AValueWrittenBehindAnOpenQuoteLeavesItAlone) {
  for (const std::string& value : {std::string(",,"), std::string("x\""), std::string("a, b"), std::string("\",")}) {
    // The last one is cut to 255 characters on reading, and a blank then ends what is read.
    for (const std::string& line : {std::string("v = \"open, old, last"), std::string("v = \"a b  , old"),
                                    "v = \"" + std::string(253, 'x') + " yz, old"}) {
      SCOPED_TRACE(line + " <- " + value);
      Store::SetContent("[A]\r\n" + line + "\r\n");
      ASSERT_TRUE(UPreference::SeekTag(P("A"), false));
      // Whatever the line gives now is the reference. The long value has 1 + 253 characters and a
      // blank as its 255th; the cut falls there and the blank goes, so 254 remain.
      const std::string first = PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 0));
      // Written plainly, x" behind "open, would close the old quote, and slot 0 would then read as
      // one value, open, x.
      UPreference::SetParamString(P("v"), P(value), 1);
      EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 0)), first);
      EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 1)), value);
    }
  }
}

// Lines of several values (window bounds, points) are written slot by slot; writing them again grows nothing.
TEST_F(PreferenceWrites, RepeatedWritesOfSeveralValuesGrowNothing) {
  ASSERT_TRUE(UPreference::SeekTag(P("Window Bounds"), true));
  UPreference::SetParamRect(P("Main"), Rect{40, 10, 500, 700}, 0);
  // Slot 0 of the new Name stays empty, and the comma inside the quotes must not count as a slot.
  UPreference::SetParamString(P("Name"), P("a, b"), 1);
  const std::string first = Store::Content();
  // Each round stands for one quit of the program, which stores the same bounds and name again.
  for (int quit = 0; quit < 3; ++quit) {
    UPreference::SetParamRect(P("Main"), Rect{40, 10, 500, 700}, 0);
    UPreference::SetParamString(P("Name"), P("a, b"), 1);
  }
  EXPECT_EQ(Store::Content(), first);
  EXPECT_EQ(first, "[Window Bounds]\r\nName = , \"a, b\"\r\nMain = 40, 10, 500, 700\r\n\r\n");
  Rect rect;
  UPreference::GetParamRect(P("Main"), rect, nullptr, 0);
  EXPECT_EQ(rect, (Rect{40, 10, 500, 700}));
}

struct ReadCase {
  const char* what;
  std::string text;
  // Runs with [A] current if the text starts with that tag; otherwise the check has to seek for
  // itself.
  std::function<void()> check;
};

class PreferenceReads : public PreferenceTest {};

TEST_F(PreferenceReads, FollowTheFileFormat) {
  const Rect defaultRect{1, 2, 3, 4};
  const std::vector<ReadCase> cases = {
      {"values by slot, blanks and tabs before a value skipped", "[A]\r\nv = 1,\t 2 ,3\r\n",
       [] {
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 0), 1);
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 1), 2);
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 2), 3);
         // Slot 3 does not exist and neither does w below; both give the default -1, which does
         // not occur in the text.
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 3), -1);
         EXPECT_EQ(UPreference::GetParamValue(P("w"), -1, 0), -1);
       }},
      {"an empty value: default number, empty text, top 0 of a rectangle", "[A]\r\nv = \r\n",
       [&] {
         // An empty slot still exists: a number falls back to the default, but a string gives the
         // empty text and not "dflt".
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 42, 0), 42);
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), P("dflt"), 0)), "");
         Rect rect;
         UPreference::GetParamRect(P("v"), rect, &defaultRect, 0);
         // Top comes from the existing empty slot and is 0; slots 1 to 3 are missing, so the other
         // three fields keep their defaults.
         EXPECT_EQ(rect, (Rect{0, 2, 3, 4}));
       }},
      {"a missing slot gives the default text", "[A]\r\nv = a\r\n",
       [] {
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), P("dflt"), 1)), "dflt");
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 1)), "");
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("w"), P("dflt"), 0)), "dflt");
       }},
      {"a rectangle with three values keeps the default right", "[A]\r\nr = 10, 20, 30\r\n",
       [&] {
         Rect rect;
         UPreference::GetParamRect(P("r"), rect, &defaultRect, 0);
         EXPECT_EQ(rect, (Rect{10, 20, 30, 4}));
         // Starting at slot 1, top is 20 and left 30; the two missing values become 0 without a
         // default rectangle.
         UPreference::GetParamRect(P("r"), rect, nullptr, 1);
         EXPECT_EQ(rect, (Rect{20, 30, 0, 0}));
         UPreference::GetParamRect(P("r"), rect, &defaultRect, 3);
         EXPECT_EQ(rect, defaultRect);
       }},
      {"rectangle and point coordinates are cut to 16 bits", "[A]\r\nr = 65537, -1, 32768, 5, 6\r\n",
       [] {
         Rect rect;
         UPreference::GetParamRect(P("r"), rect, nullptr, 0);
         // 65537 is 65536 + 1 and leaves 1; 32768 is one above the largest 16-bit number and turns
         // into -32768.
         EXPECT_EQ(rect, (Rect{1, -1, -32768, 5}));
         Point point;
         const Point defaultPoint{7, 8};
         UPreference::GetParamPoint(P("r"), point, &defaultPoint, 4);
         // Slot 4 gives v = 6; slot 5 is missing, so h is the default 8.
         EXPECT_EQ(point, (Point{6, 8}));
       }},
      {"trailing blanks after a name or value are ignored", "[A]\r\n  name   = text   \r\n",
       [] { EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("name"), nullptr, 0)), "text"); }},
      {"a trailing tab after a name makes it a different name", "[A]\r\nname\t= 1\r\n",
       [] {
         // Only blanks are cut from the end of a name, so the tab remains part of it.
         EXPECT_EQ(UPreference::GetParamValue(P("name"), -1, 0), -1);
         EXPECT_EQ(UPreference::GetParamValue(P("name\t"), -1, 0), 1);
       }},
      {"names compare with case", "[A]\r\nName = 1\r\n",
       [] { EXPECT_EQ(UPreference::GetParamValue(P("name"), -1, 0), -1); }},
      {"the first of two equal names wins", "[A]\r\nv = 1\r\nv = 2\r\n",
       [] { EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 0), 1); }},
      {"the section ends at a line whose first non-blank is [", "[A]\r\nx = 1\r\n \t[Other\r\ny = 2\r\n",
       [] {
         EXPECT_EQ(UPreference::GetParamValue(P("x"), -1, 0), 1);
         // The line needs no closing "]" to end the section.
         EXPECT_EQ(UPreference::GetParamValue(P("y"), -1, 0), -1);
       }},
      {"a tag inside a value is found as a section start", "[A]\r\nv = x[B]y\r\nw = 5\r\n[B]\r\nw = 6\r\n",
       [] {
         ASSERT_TRUE(UPreference::SeekTag(P("B"), false));
         // The tag inside the value comes first in the text, so the section starts at w = 5 and
         // the real [B] line is not reached.
         EXPECT_EQ(UPreference::GetParamValue(P("w"), -1, 0), 5);
       }},
      {"tags compare with case", "[general]\r\nv = 1\r\n",
       [] { EXPECT_FALSE(UPreference::SeekTag(P("General"), false)); }},
      {"LF-only line ends: the tag line runs to the end, every parameter is missing", "[A]\nv = 1\nw = 2\n",
       [] {
         ASSERT_TRUE(UPreference::SeekTag(P("A"), false));
         // The body begins at the end of the text, which leaves nothing to search for parameters.
         EXPECT_EQ(Store::TagPos(), Store::Size());
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 0), -1);
         EXPECT_EQ(UPreference::GetParamValue(P("w"), -1, 0), -1);
       }},
      {"a CR alone ends a line, an LF right after it belongs to it", "[A]\rv = 1\r\n\nw = 2\r",
       [] {
         ASSERT_TRUE(UPreference::SeekTag(P("A"), false));
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 0), 1);
         // The second LF is an ordinary character in front of the name.
         EXPECT_EQ(UPreference::GetParamValue(P("w"), -1, 0), -1);
         EXPECT_EQ(UPreference::GetParamValue(P("\nw"), -1, 0), 2);
       }},
      {"a missing section without create leaves the former section current", "[A]\r\nv = 1\r\n[B]\r\nv = 2\r\n",
       [] {
         ASSERT_TRUE(UPreference::SeekTag(P("B"), false));
         EXPECT_FALSE(UPreference::SeekTag(P("Missing"), false));
         // Falling back to the first section would give 1.
         EXPECT_EQ(UPreference::GetParamValue(P("v"), -1, 0), 2);
       }},
      {"numbers: optional sign, digits, the rest ignored; 32 bits wide", "[A]\r\nv = -12, +7, 3x, 4294967297, -\r\n",
       [] {
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 0, 0), -12);
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 0, 1), 7);
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 0, 2), 3);
         // 4294967297 is 2^32 + 1, of which the low 32 bits are 1.
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 0, 3), 1);
         // A sign without digits is a value, not an empty slot, so it counts as 0 and the default
         // 99 is not used.
         EXPECT_EQ(UPreference::GetParamValue(P("v"), 99, 4), 0);
       }},
      {"a value read is cut to 255 characters", "[A]\r\nv = " + std::string(300, 'x') + ",next\r\n",
       [] {
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 0)), std::string(255, 'x'));
         // The cut concerns the returned text only; the search still passes all 300 characters to
         // find the comma.
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), nullptr, 1)), "next");
       }},
      {"the buffer form copies at most its size less one", "[A]\r\nv = abcdef\r\n",
       [] {
         unsigned char buffer[4] = {9, 9, 9, 9};
         // Four bytes hold the length byte and three characters; the result is the number of
         // characters copied.
         EXPECT_EQ(UPreference::GetParamPString(P("v"), buffer, nullptr, sizeof buffer, 0), 3);
         EXPECT_EQ(PrefTest::Text(buffer), "abc");
         EXPECT_EQ(UPreference::GetParamPString(P("w"), buffer, P("de"), sizeof buffer, 0), 2);
         EXPECT_EQ(PrefTest::Text(buffer), "de");
       }},
      {"the default text may be the work string itself", "[A]\r\na = first\r\n",
       [] {
         const unsigned char* first = UPreference::GetParamString(P("a"), nullptr, 0);
         // first points into the work string, which the search for "missing" overwrites, so the
         // default must be saved before the search starts.
         EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("missing"), first, 0)), "first");
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store::SetContent(c.text);
    // A test for "starts with"; texts that begin with another tag are left without a current
    // section.
    if (c.text.rfind("[A]", 0) == 0) {
      ASSERT_TRUE(UPreference::SeekTag(P("A"), false));
    }
    c.check();
    EXPECT_EQ(Store::Content(), c.text) << "reading changed the text";
  }
}

TEST_F(PreferenceReads, WithoutTextEveryGetterGivesItsDefault) {
  const Rect defaultRect{1, 2, 3, 4};
  const Point defaultPoint{5, 6};
  EXPECT_FALSE(UPreference::SeekTag(P("A"), false));
  // Unlike SeekTag, SeekParam does not make a text even when asked to create.
  EXPECT_FALSE(UPreference::SeekParam(P("v"), true));
  EXPECT_EQ(UPreference::GetParamValue(P("v"), 42, 0), 42);
  EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("v"), P("dflt"), 0)), "dflt");
  // Filled with 9 so that a getter that leaves the rectangle untouched is noticed.
  Rect rect{9, 9, 9, 9};
  UPreference::GetParamRect(P("v"), rect, &defaultRect, 0);
  EXPECT_EQ(rect, defaultRect);
  UPreference::GetParamRect(P("v"), rect, nullptr, 0);
  EXPECT_EQ(rect, Rect{});
  Point point;
  UPreference::GetParamPoint(P("v"), point, &defaultPoint, 0);
  EXPECT_EQ(point, defaultPoint);
  EXPECT_FALSE(Store::HasText());
}

TEST_F(PreferenceReads, ValuesWrittenReadBack) {
  ASSERT_TRUE(UPreference::SeekTag(P("Window Bounds"), true));
  UPreference::SetParamRect(P("Main"), Rect{40, 10, 500, 700}, 0);
  UPreference::SetParamString(P("Name"), P("Folder, with comma"), 0);
  // Gives "Count = , -3", read back from slot 1 below.
  UPreference::SetParamValue(P("Count"), -3, 1);
  ASSERT_TRUE(UPreference::SeekTag(P("Window Bounds"), false));
  Rect rect;
  UPreference::GetParamRect(P("Main"), rect, nullptr, 0);
  EXPECT_EQ(rect, (Rect{40, 10, 500, 700}));
  EXPECT_EQ(UPreference::GetParamValue(P("Count"), 0, 1), -3);
  EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), nullptr, 0)), "Folder, with comma");
  // The comma is inside quotes, so the name fills slot 0 alone and slot 1 is missing.
  EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), P("none"), 1)), "none");
}

// Files written before values could be quoted read as they always did, a quote of their own included; the next
// write of a value leaves the others of its line alone, and a line that grew before grows no further.
TEST_F(PreferenceReads, FilesWrittenBeforeReadAsTheyDid) {
  const struct {
    const char* what;
    std::string values;
    // The text expected from each slot in turn; the slot after the last must be missing.
    std::vector<std::string> slots;
  } cases[] = {
      {"a comma splits a plain value", "Live, 2024.mid", {"Live", "2024.mid"}},
      {"a name with a comma, grown at every quit",
       "Synth, Port 1, Port 1, Port 1",
       {"Synth", "Port 1", "Port 1", "Port 1"}},
      {"blanks and tabs around plain values", " \t a b  ,\t c\t", {"a b", "c\t"}},
      {"a quote inside a plain value", "12\" Remix.mid, x", {"12\" Remix.mid", "x"}},
      {"a quote that does not close", "\"open, end\"x", {"\"open", "end\"x"}},
      {"a quoted text with more behind it", "\"a\"b, c", {"\"a\"b", "c"}},
      {"a backslash that escapes nothing", "\"a\\qb\", c", {"\"a\\qb\"", "c"}},
      {"an escape cut short", "\"a\\x4\"", {"\"a\\x4\""}},
      {"escapes in a plain value", "a\\x2Cb\\\"", {"a\\x2Cb\\\""}},
      {"numbers", "-12, 7", {"-12", "7"}},
      {"empty values", ", ,", {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = "[A]\r\nName = " + c.values + "\r\n";
    Store::SetContent(text);
    ASSERT_TRUE(UPreference::SeekTag(P("A"), false));
    for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
      const auto index = static_cast<unsigned short>(slot);
      // The default cannot be confused with a stored value, so an empty slot is told from a
      // missing one.
      EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), P("<missing>"), index)), c.slots[slot]) << slot;
    }
    const auto after = static_cast<unsigned short>(c.slots.size());
    EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), P("<missing>"), after)), "<missing>");
    EXPECT_EQ(Store::Content(), text) << "reading changed the text";

    // Replaces slot 0 only: the grown line becomes "Synth, Port 1" in quotes, followed by the same
    // three Port 1 values.
    UPreference::SetParamString(P("Name"), P("Synth, Port 1"), 0);
    const std::string written = Store::Content();
    UPreference::SetParamString(P("Name"), P("Synth, Port 1"), 0);
    // An unquoted comma would add one more value at this second write.
    EXPECT_EQ(Store::Content(), written);
    EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), nullptr, 0)), "Synth, Port 1");
    for (std::size_t slot = 1; slot < c.slots.size(); ++slot) {
      const auto index = static_cast<unsigned short>(slot);
      // The old values behind slot 0 must read as before, whether or not they hold stray quotes or
      // backslashes.
      EXPECT_EQ(PrefTest::Text(UPreference::GetParamString(P("Name"), nullptr, index)), c.slots[slot]) << slot;
    }
  }
}

}  // namespace
