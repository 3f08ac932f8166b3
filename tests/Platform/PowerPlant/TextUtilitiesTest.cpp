// Strings of bytes, key filters, text traits, the gray ramp and text drawing helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/PowerPlant/LString.h"
#include "Platform/PowerPlant/UGAColorRamp.h"
#include "Platform/PowerPlant/UKeyFilters.h"
#include "Platform/PowerPlant/UNewTextDrawing.h"
#include "Platform/PowerPlant/UTextTraits.h"
#include "Platform/WindowLayer/Fonts.h"
#include "tests/Platform/PowerPlant/ViewTestSupport.h"

namespace {

// Characters are counted from 1, as in Pascal strings. Text beyond the capacity is dropped without
// an error: TString<4> keeps "abcd" of "abcdef" and then takes nothing more.
TEST(StringTest, AssignsAndAppendsWithinItsCapacity) {
  LStr255 text("abc");
  text += "def";
  text += 'g';
  EXPECT_EQ(text, "abcdefg");
  EXPECT_EQ(text.Length(), 7);
  EXPECT_EQ(text[1], 'a');
  TString<4> small("abcdef");
  EXPECT_EQ(small, "abcd");
  small += "xy";
  EXPECT_EQ(small, "abcd");
  LStr255 number(SInt32(-1234));
  EXPECT_EQ(number, "-1234");
  EXPECT_EQ(SInt32(number), -1234);
  // The conversion reads the digits at the start and ignores what follows them; text without
  // leading digits gives 0.
  EXPECT_EQ(SInt32(LStr255("42abc")), 42);
  EXPECT_EQ(SInt32(LStr255("x")), 0);
  LStr255 copy = text;
  // Removes three characters from the second on, so "abcdefg" loses "bcd". The insertion below
  // then makes 'X' the new second character.
  copy.Remove(2, 3);
  EXPECT_EQ(copy, "aefg");
  copy.Insert("XY", 2, 2);
  EXPECT_EQ(copy, "aXYefg");
}

// EndsWith compares only the last characters of the name, so ".mql" in the middle of
// "patches.mql.bak" does not count. An ending longer than the name, as with "a", is simply no
// match.
TEST(StringTest, ComparesFindsAndMatchesEnds) {
  struct SCase {
    const char* name;
    const char* ending;
    bool exact;
    bool ignoringCase;
  };
  for (const SCase& c : {SCase{"PATCHES.MQL", ".mql", false, true}, SCase{"patches.mql", ".mql", true, true},
                         SCase{"patches.mql.bak", ".mql", false, false}, SCase{"a", ".mql", false, false},
                         SCase{"song.MiD", ".mid", false, true}}) {
    const LStr255 name(c.name);
    const auto length = static_cast<UInt8>(std::strlen(c.ending));
    EXPECT_EQ(bool(name.EndsWith(c.ending, length)), c.exact) << c.name;
    EXPECT_EQ(bool(name.EndsWith(c.ending, length, LString::CompareIgnoringCase)), c.ignoringCase) << c.name;
  }
  EXPECT_LT(LStr255("abc").CompareTo(LStr255("abd").ConstTextPtr()), 0);
  EXPECT_EQ(LStr255("ABC").CompareTo(LStr255("abc").ConstTextPtr(), LString::CompareIgnoringCase), 0);
  EXPECT_TRUE(LStr255("ab") < LStr255("abc"));
  // Shift-JIS 83 41 and 83 61 are two katakana: a trail byte that looks like a letter is not folded in Japanese text.
  const EQDTextScript script = GetQDTextScript();
  SetQDTextScript(EQDTextScript::Japanese);
  EXPECT_NE(LString::CompareIgnoringCase("\x83\x41", "\x83\x61", 2, 2), 0);
  // Folding resumes after the two-byte character: the single 'Z' and 'z' still count as equal.
  EXPECT_EQ(LString::CompareIgnoringCase("\x83\x41Z", "\x83\x41z", 3, 3), 0);
  SetQDTextScript(EQDTextScript::Roman);
  EXPECT_EQ(LString::CompareIgnoringCase("\x83\x41", "\x83\x61", 2, 2), 0);  // Mac Roman: two characters
  SetQDTextScript(script);
  const LStr255 path("a.b.c");
  // Positions count from 1, which leaves 0 to mean not found. The third argument is where the
  // search starts: from character 3 of "a.b.c" the next dot is at 4. ReverseFind searches from the
  // end but still counts from the start.
  EXPECT_EQ(path.Find(".", 1), 2);
  EXPECT_EQ(path.Find(".", 1, 3), 4);
  EXPECT_EQ(path.ReverseFind(".", 1), 4);
  EXPECT_EQ(path.Find("x", 1), 0);
  EXPECT_TRUE(path.BeginsWith("a.", 2));
}

// Runs each key through three filters. Editing and cursor keys get the same answer from all of
// them, and Return, Tab and Escape are passed up. The command key outweighs the character: 'c'
// alone would be input, but with cmdKey it is passed up.
TEST(KeyFilterTest, EachFilterSaysWhatAKeyDoesToTheText) {
  struct SCase {
    UInt16 keyCode;
    UInt16 charCode;
    UInt32 modifiers;
    EKeyStatus printing;
    EKeyStatus alphaNumeric;
    EKeyStatus integer;
  };
  const SCase cases[] = {
      {kVK_ANSI_A, 'a', 0, keyStatus_Input, keyStatus_Input, keyStatus_Reject},
      {kVK_ANSI_5, '5', 0, keyStatus_Input, keyStatus_Input, keyStatus_Input},
      {kVK_Space, ' ', 0, keyStatus_Input, keyStatus_Reject, keyStatus_Reject},
      {kVK_ANSI_Minus, '-', 0, keyStatus_Input, keyStatus_Reject, keyStatus_Reject},
      {0, 0x82, 0, keyStatus_Input, keyStatus_Reject, keyStatus_Reject},  // a Shift-JIS lead byte
      {kVK_Delete, kBackspaceCharCode, 0, keyStatus_TEDelete, keyStatus_TEDelete, keyStatus_TEDelete},
      {kVK_ForwardDelete, kDeleteCharCode, 0, keyStatus_TEDelete, keyStatus_TEDelete, keyStatus_TEDelete},
      {kVK_LeftArrow, kLeftArrowCharCode, 0, keyStatus_TECursor, keyStatus_TECursor, keyStatus_TECursor},
      {kVK_Return, kReturnCharCode, 0, keyStatus_PassUp, keyStatus_PassUp, keyStatus_PassUp},
      {kVK_Tab, kTabCharCode, 0, keyStatus_PassUp, keyStatus_PassUp, keyStatus_PassUp},
      {kVK_Escape, kEscapeCharCode, 0, keyStatus_PassUp, keyStatus_PassUp, keyStatus_PassUp},
      {kVK_ANSI_C, 'c', cmdKey, keyStatus_PassUp, keyStatus_PassUp, keyStatus_PassUp},
      {0, 1 /* control character */ + 6, 0, keyStatus_Reject, keyStatus_Reject, keyStatus_Reject},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.charCode);
    // The rows are const, so each one works on its own copy of the character code.
    UInt16 ch = c.charCode;
    EXPECT_EQ(UKeyFilters::PrintingCharField(nullptr, c.keyCode, ch, static_cast<EventModifiers>(c.modifiers)),
              c.printing);
    EXPECT_EQ(UKeyFilters::AlphaNumericField(nullptr, c.keyCode, ch, static_cast<EventModifiers>(c.modifiers)),
              c.alphaNumeric);
    EXPECT_EQ(UKeyFilters::IntegerField(nullptr, c.keyCode, ch, static_cast<EventModifiers>(c.modifiers)), c.integer);
  }
  // IntegerField rejects the same minus in the table above. No text is passed along, and the key
  // is still accepted.
  UInt16 minus = '-';
  EXPECT_EQ(UKeyFilters::NegativeIntegerField(nullptr, kVK_ANSI_Minus, minus, 0), keyStatus_Input);
  EXPECT_EQ(UKeyFilters::SelectTEKeyFilter(keyFilter_PrintingChar), &UKeyFilters::PrintingCharField);
  // No filter is a null pointer, not a function that accepts everything, so callers must test for
  // it before calling.
  EXPECT_EQ(UKeyFilters::SelectTEKeyFilter(keyFilter_None), nullptr);
}

TEST(TextTraitsTest, LoadsTraitsFromTheirResourceOrTheSystemsDefaults) {
  // The traits are read from the test bundle, so it has to be in place before the first load.
  PPTest::StTestBundle bundle;
  TextTraitsRecord traits;
  UTextTraits::LoadTextTraits(3000, traits);
  EXPECT_EQ(traits.size, 14);
  EXPECT_EQ(traits.style, bold);
  EXPECT_EQ(traits.justification, teCenter);
  EXPECT_EQ(traits.mode, srcOr);
  EXPECT_EQ(traits.color, (RGBColor{65535, 0, 0}));
  EXPECT_EQ(traits.fontNumber, 1);
  // The record still holds the values of traits 3000 on the first pass, so the zeros show that
  // loading overwrites the old contents even when the ID has no traits of its own.
  for (ResIDT id : {ResIDT(0), ResIDT(3999)}) {
    UTextTraits::LoadTextTraits(id, traits);
    EXPECT_EQ(traits.size, 0) << id;
    EXPECT_EQ(traits.fontNumber, 0) << id;
    EXPECT_EQ(traits.color, (RGBColor{0, 0, 0})) << id;
  }
  // Set into a port: the port takes font, size and style; the justification is the result.
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 20, 20};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved = nullptr;
  // SetPortTextTraits works on the current port, so the new world has to be current before the
  // call.
  QDSwapPort(world, &saved);
  UTextTraits::LoadTextTraits(3000, traits);
  EXPECT_EQ(UTextTraits::SetPortTextTraits(&traits), teCenter);
  EXPECT_EQ(GetPortTextSize(world), 14);
  EXPECT_EQ(GetPortTextFace(world), bold);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(fore, (RGBColor{65535, 0, 0}));
  // The old port comes back before the world is disposed of; otherwise the current port would be
  // one that no longer exists.
  QDSwapPort(saved, nullptr);
  DisposeGWorld(world);
}

TEST(TextDrawingTest, TruncatesAtTheEndAndBreaksLinesAtBlanks) {
  GWorldPtr world = nullptr;
  // A Rect lists top, left, bottom, right, so this world is 100 high and 300 wide. It serves as
  // the current port, whose font and size decide each width measured below.
  const Rect bounds{0, 0, 100, 300};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved = nullptr;
  QDSwapPort(world, &saved);
  TextFont(applFont);
  TextSize(12);
  const std::string text = "Patch name that is long";
  const SInt16 full = QDWidthUTF8(text);
  // A text exactly as wide as the limit fits and stays uncut.
  EXPECT_EQ(UTextDrawing::TruncateToWidth(text, full), text);
  const std::string cut = UTextDrawing::TruncateToWidth(text, static_cast<SInt16>(full / 2));
  EXPECT_LE(QDWidthUTF8(cut), full / 2);
  // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the result.
  EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");  // an ellipsis at the end
  // With no room even for the ellipsis the result is empty.
  EXPECT_EQ(UTextDrawing::TruncateToWidth("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 0), "");
  // Blanks at the end do not make a text too wide: a padded name that fits without them is not cut.
  const SInt16 name = QDWidthUTF8("Lead 97");
  // The blanks are also left out of the result, not just out of the measuring.
  EXPECT_EQ(UTextDrawing::TruncateToWidth("Lead 97         ", static_cast<SInt16>(name + 1)), "Lead 97");
  // One pixel less than the bare name needs, so now the name itself has to be cut.
  const std::string cutName = UTextDrawing::TruncateToWidth("Lead 97         ", static_cast<SInt16>(name - 1));
  EXPECT_EQ(cutName.substr(cutName.size() - 3), "\xE2\x80\xA6");
  // Of a long text as many characters stay as fit with the ellipsis.
  const std::string memo(255, 'w');
  const std::string cutMemo = UTextDrawing::TruncateToWidth(memo, 100);
  EXPECT_LE(QDWidthUTF8(cutMemo), 100);
  // One more 'w' would exceed the limit, which shows that the text was not cut shorter than
  // necessary.
  EXPECT_GT(QDWidthUTF8(cutMemo + "w"), 100);

  const std::string words = "one two three";
  // The limit is one pixel more than "one two" needs, so the third word moves to the next line.
  // The blank at the break belongs to neither line.
  const auto lines = UTextDrawing::BreakLines(words.data(), static_cast<SInt32>(words.size()),
                                              static_cast<SInt16>(QDWidthUTF8("one two") + 1), true);
  EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three"}));
  const std::string paragraphs = "a\rb";
  // A return ends a line even with the last argument false and plenty of room left.
  EXPECT_EQ(UTextDrawing::BreakLines(paragraphs.data(), 3, 300, false), (std::vector<std::string>{"a", "b"}));

  FontInfo info;
  GetFontInfo(&info);
  Rect measured;
  // The frame is 200 wide and holds the words on a single line. Flush right puts the right edge of
  // the measured box on the frame's 210, and its height is that of one line in the port's font.
  UNewTextDrawing::MeasureWithJustification(words.data(), static_cast<SInt32>(words.size()), Rect{10, 10, 90, 210},
                                            teFlushRight, measured, true);
  EXPECT_EQ(measured.right, 210);
  EXPECT_EQ(measured.bottom - measured.top, info.ascent + info.descent + info.leading);
  QDSwapPort(saved, nullptr);
  DisposeGWorld(world);
}

// The steps expected here are 0x1111 apart: gray 3 is 0xFFFF - 3 * 0x1111 = 0xCCCC, gray 12 is
// 0x3333.
TEST(ColorRampTest, RunsFromWhiteToBlack) {
  EXPECT_EQ(UGAColorRamp::GetColor(colorRamp_White), (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(UGAColorRamp::GetColor(colorRamp_Gray3), (RGBColor{0xCCCC, 0xCCCC, 0xCCCC}));
  EXPECT_EQ(UGAColorRamp::GetColor(colorRamp_Gray12), (RGBColor{0x3333, 0x3333, 0x3333}));
  EXPECT_EQ(UGAColorRamp::GetBlackColor(), (RGBColor{0, 0, 0}));
  // Each entry must be brighter than the one after it. The loop stops before black because it also
  // reads entry i + 1.
  for (SInt16 i = colorRamp_White; i < colorRamp_Black; ++i) {
    EXPECT_GT(UGAColorRamp::GetColor(i).red, UGAColorRamp::GetColor(static_cast<SInt16>(i + 1)).red) << i;
  }
}

}  // namespace
