// Removing entries and the text primitives beneath every operation of the store.
#include <functional>
#include <string>
#include <vector>

#include "tests/LibMac/Utility/PreferenceTestSupport.h"

namespace {

using PrefTest::P;
using PrefTest::PreferenceTest;
using PrefTest::Store;

// Drives the removing operations and the low-level text functions of UPreference on a text set
// through Store, then compares the whole text and its size. The operations share static positions:
// SeekTag sets the current section, SeekParam the current parameter, and DeleteValue works on that
// parameter without being given a name. Each table case therefore seeks first and edits
// afterwards. The later tests pin down byte offsets, which the higher operations build on.
struct EditCase {
  const char* what;
  std::string before;
  std::function<void()> operations;
  std::string after;
};

class PreferenceEdits : public PreferenceTest {};

TEST_F(PreferenceEdits, RemoveSectionsParametersAndValues) {
  const auto inA = [](const char* name) {
    UPreference::SeekTag(P("A"), false);
    UPreference::SeekParam(P(name), false);
  };
  const std::vector<EditCase> cases = {
      {"a middle value goes with its comma, later values move down", "[A]\r\nv = 1, 2, 3\r\n",
       [&] {
         inA("v");
         UPreference::DeleteValue(1);
       },
       "[A]\r\nv = 1, 3\r\n"},
      {"value 0", "[A]\r\nv = 1, 2\r\n",
       [&] {
         inA("v");
         UPreference::DeleteValue(0);
       },
       "[A]\r\nv = 2\r\n"},
      {"a quoted value goes whole, commas inside it included", "[A]\r\nv = \"a, b\" , c, \"d,\"\r\n",
       [&] {
         inA("v");
         // The first removal moves the others down: c is now slot 0 and "d," slot 1, so the next
         // call empties the last value.
         UPreference::DeleteValue(0);
         UPreference::DeleteValue(1);
       },
       "[A]\r\nv = c, \r\n"},
      {"the last value loses only its text", "[A]\r\nv = 1, 2\r\n",
       [&] {
         inA("v");
         UPreference::DeleteValue(1);
       },
       "[A]\r\nv = 1, \r\n"},
      {"an empty last value and a missing slot leave the line", "[A]\r\nv = 1, \r\n",
       [&] {
         inA("v");
         UPreference::DeleteValue(1);
         // The line has slots 0 and 1 only; a slot beyond them must not add commas or cut
         // anything.
         UPreference::DeleteValue(5);
       },
       "[A]\r\nv = 1, \r\n"},
      {"every line of the name in the current section, each with its line end",
       "[A]\r\nv = 1\r\nw = 2\r\n  v = 3\r\n[B]\r\nv = 4\r\n",
       [] {
         UPreference::SeekTag(P("A"), false);
         // Limited to the section sought before, so the v of [B] stays.
         UPreference::DeleteParam(P("v"));
       },
       "[A]\r\nw = 2\r\n[B]\r\nv = 4\r\n"},
      {"each section of the tag up to the next [", "[A]\r\nv = 1\r\n[B]\r\nw = 2\r\n[A]\r\nx = 3\r\n",
       [] {
         // DeleteTag searches from the cursor on; from 0 it meets both [A] sections.
         Store::Cursor() = 0;
         UPreference::DeleteTag(P("A"));
       },
       "[B]\r\nw = 2\r\n"},
      {"sections before the cursor stay", "[A]\r\nv = 1\r\n[B]\r\n[A]\r\nx\r\n",
       [] {
         // Offset 5 lies just behind "[A]\r\n" (3 + 2 bytes), so the first tag is already passed.
         Store::Cursor() = 5;
         UPreference::DeleteTag(P("A"));
       },
       "[A]\r\nv = 1\r\n[B]\r\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Store::SetContent(c.before);
    c.operations();
    EXPECT_EQ(Store::Content(), c.after);
    EXPECT_EQ(Store::Size(), static_cast<SInt32>(c.after.size()));
  }
}

TEST_F(PreferenceEdits, InsertAndDeleteBounds) {
  Store::SetContent("abc");
  // A negative position, a null source and a length of 0 are refused without touching the text.
  EXPECT_FALSE(UPreference::Insert(-1, "x", 1));
  EXPECT_FALSE(UPreference::Insert(0, nullptr, 1));
  EXPECT_FALSE(UPreference::Insert(0, "x", 0));
  EXPECT_TRUE(UPreference::Insert(99, "d", 1));  // beyond the end: at the end
  EXPECT_TRUE(UPreference::Insert(0, "_", 1));
  EXPECT_EQ(Store::Content(), "_abcd");

  // Offsets 1 to 3 of "_abcd" are "abc", which leaves "_d".
  UPreference::Delete(3, 1);  // either order, both ends included
  EXPECT_EQ(Store::Content(), "_d");
  UPreference::Delete(1, 50);  // the higher end is cut to the last byte
  EXPECT_EQ(Store::Content(), "_");
  UPreference::Delete(5, 9);  // the lower end outside the text: nothing
  UPreference::Delete(-1, 0);
  EXPECT_EQ(Store::Content(), "_");
  EXPECT_EQ(Store::Size(), 1);
}

TEST_F(PreferenceEdits, InsertCreatesTheTextAndMayCopyFromIt) {
  ASSERT_FALSE(Store::HasText());
  ASSERT_TRUE(UPreference::Insert(0, "abc", 3));
  EXPECT_TRUE(Store::HasText());
  // A source inside the text itself.
  ASSERT_TRUE(UPreference::Insert(1, Store::Data(), 3));
  // The inserted bytes are those from before the insertion, "a" + "abc" + "bc", although the text
  // they come from grows and shifts meanwhile.
  EXPECT_EQ(Store::Content(), "aabcbc");
}

TEST_F(PreferenceEdits, CursorPrimitives) {
  // Offsets used below: "=" at 7, "," at 14, CR at 16, "next" from 18, its x at 20, and a size of
  // 22.
  Store::SetContent("  key \t= a b  ,c\r\nnext");
  SInt32& cursor = Store::Cursor();

  cursor = 0;
  UPreference::SkipWhiteSpace();
  EXPECT_EQ(cursor, 2);
  EXPECT_TRUE(UPreference::ReadTo('='));
  EXPECT_EQ(PrefTest::Text(Store::Work()), "key \t");  // trailing blanks go, the tab stays
  EXPECT_EQ(cursor, 8);
  UPreference::SkipWhiteSpace();
  EXPECT_TRUE(UPreference::ReadTo(','));
  EXPECT_EQ(PrefTest::Text(Store::Work()), "a b");
  EXPECT_FALSE(UPreference::ReadTo(','));  // stops on the CR
  EXPECT_EQ(PrefTest::Text(Store::Work()), "c");
  EXPECT_EQ(cursor, 16);

  cursor = 0;
  EXPECT_FALSE(UPreference::SkipTo('x'));  // gives up at the line end
  EXPECT_EQ(cursor, 16);
  cursor = 0;
  EXPECT_TRUE(UPreference::FindTo('x'));  // goes on past it
  // The cursor stops one past the character found, 20 + 1; only "t" is left for the next search.
  EXPECT_EQ(cursor, 21);
  EXPECT_FALSE(UPreference::FindTo('x'));
  EXPECT_EQ(cursor, Store::Size());

  cursor = 3;
  UPreference::SkipToNextLine();
  EXPECT_EQ(cursor, 18);
  UPreference::SkipToNextLine();
  EXPECT_EQ(cursor, Store::Size());
}

TEST_F(PreferenceEdits, PositionsFollowTheUsualOrder) {
  ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
  const SInt32 body = Store::TagPos();
  EXPECT_EQ(body, 5);
  ASSERT_TRUE(UPreference::SeekParam(P("name"), true));
  EXPECT_EQ(Store::TagPos(), body);
  // "name =" is 6 bytes long and starts at the section body, so the position is 5 + 6 = 11.
  EXPECT_EQ(Store::ParamPos(), body + 6);  // just after the "="
  // Value 1 in slot 2 first gives "name = , , 1"; value 2 then fills the empty slot 0.
  UPreference::SetParamValue(P("name"), 1, 2);
  UPreference::SetParamValue(P("name"), 2, 0);
  EXPECT_EQ(Store::Content(), "[A]\r\nname = 2, , 1\r\n\r\n");
}

TEST_F(PreferenceEdits, CleanUpForgetsTextAndPositions) {
  ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
  UPreference::SetParamValue(P("v"), 1, 0);
  UPreference::CleanUp();
  EXPECT_FALSE(Store::HasText());
  EXPECT_EQ(Store::Size(), 0);
  EXPECT_EQ(Store::TagPos(), 0);
  EXPECT_EQ(Store::ParamPos(), 0);
  EXPECT_EQ(Store::Cursor(), 0);
  // The default 7 comes back, not the 1 stored before, since no text is left to search.
  EXPECT_EQ(UPreference::GetParamValue(P("v"), 7, 0), 7);
}

}  // namespace
