/*
 * Checks a table that keeps two separate sets of texts, English and Japanese, each looked up by an
 * integer code. Every fixture test starts from the same four entries, and the table's current page
 * decides which set a lookup without a page reads. Lookups return references, so several tests
 * compare addresses as well as contents. The last test builds its own tables from lists of codes
 * and asks whether the pages match.
 */
#include "Library/KZ/Com/TextCodeTable.h"

#include <gtest/gtest.h>

#include <vector>

using KZ::CTextCodeTable;

namespace {

class TextCodeTableTest : public ::testing::Test {
 protected:
  // Code 1 is on both pages, 2 only on the English one and -7 only on the Japanese one, so a
  // lookup that reads the wrong page shows up as a wrong or an empty text.
  TextCodeTableTest() {
    table.Add(CTextCodeTable::PageEnglish, 1, "One");
    table.Add(CTextCodeTable::PageJapanese, 1, "Ichi");
    table.Add(CTextCodeTable::PageEnglish, 2, "Two");
    table.Add(CTextCodeTable::PageJapanese, -7, "Minus");
  }

  CTextCodeTable table;
};

TEST_F(TextCodeTableTest, StartsOnTheEnglishPage) {
  EXPECT_EQ(CTextCodeTable().GetPage(), CTextCodeTable::PageEnglish);
  EXPECT_EQ(table.ToText(1), "One");
}

TEST_F(TextCodeTableTest, MissingCodesGiveOneSharedEmptyTextOnEitherPage) {
  const std::string& english = table.ToText(CTextCodeTable::PageEnglish, 99);
  const std::string& japanese = table.ToText(CTextCodeTable::PageJapanese, 2);
  EXPECT_TRUE(english.empty());
  EXPECT_TRUE(japanese.empty());
  // Addresses are compared, not contents: a miss returns a reference to one empty string. The next
  // check gets the same address from a different table, so that string belongs to no single table.
  EXPECT_EQ(&english, &japanese);
  EXPECT_EQ(&english, &CTextCodeTable().ToText(0));
}

TEST_F(TextCodeTableTest, TheCurrentPageHasNoFallBackToTheOther) {
  table.SetPage(CTextCodeTable::PageJapanese);
  EXPECT_EQ(table.GetPage(), CTextCodeTable::PageJapanese);
  EXPECT_EQ(table.ToText(1), "Ichi");
  // Code 2 exists on the English page, yet the miss stays a miss while the Japanese page is
  // current. Naming the page, as two lines below, reaches it without switching.
  EXPECT_EQ(table.ToText(2), "");
  EXPECT_EQ(table.ToText(-7), "Minus");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageEnglish, 2), "Two");
}

TEST_F(TextCodeTableTest, AddReplacesOnlyOnItsOwnPage) {
  table.Add(CTextCodeTable::PageEnglish, 1, "Uno");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageEnglish, 1), "Uno");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageJapanese, 1), "Ichi");
}

TEST_F(TextCodeTableTest, TheTableKeepsItsOwnCopyOfATextAdded) {
  std::string text = "Three";
  table.Add(CTextCodeTable::PageEnglish, 3, text);
  text = "changed";
  EXPECT_EQ(table.ToText(3), "Three");
}

TEST_F(TextCodeTableTest, InitializeEmptiesBothPagesButKeepsTheCurrentPage) {
  table.SetPage(CTextCodeTable::PageJapanese);
  table.Initialize();
  EXPECT_EQ(table.GetPage(), CTextCodeTable::PageJapanese);
  // The three codes cover all four entries of the fixture; each is looked up on both pages.
  for (const int code : {1, 2, -7}) {
    EXPECT_EQ(table.ToText(CTextCodeTable::PageEnglish, code), "") << code;
    EXPECT_EQ(table.ToText(CTextCodeTable::PageJapanese, code), "") << code;
  }
}

TEST_F(TextCodeTableTest, RemoveTakesOnlyTheCodeOfThatPage) {
  table.Remove(CTextCodeTable::PageJapanese, 1);
  table.Remove(CTextCodeTable::PageJapanese, 12345);  // absent: nothing happens
  EXPECT_EQ(table.ToText(CTextCodeTable::PageJapanese, 1), "");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageEnglish, 1), "One");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageJapanese, -7), "Minus");
}

TEST_F(TextCodeTableTest, APageOutsideTheTwoIsNeverStoredNorRead) {
  const auto beyond = static_cast<CTextCodeTable::EPage>(CTextCodeTable::PageCount);
  const auto negative = static_cast<CTextCodeTable::EPage>(-1);
  table.Add(beyond, 1, "beyond");
  table.Add(negative, 1, "negative");
  table.Remove(beyond, 1);
  // SetPage ignores a page out of range, so the current page stays English instead of becoming
  // unusable for later lookups.
  table.SetPage(beyond);
  EXPECT_EQ(table.GetPage(), CTextCodeTable::PageEnglish);
  EXPECT_EQ(table.ToText(beyond, 1), "");
  EXPECT_EQ(table.ToText(negative, 1), "");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageEnglish, 1), "One");
  EXPECT_EQ(table.ToText(CTextCodeTable::PageJapanese, 1), "Ichi");
}

// The codes put on each page and the answer expected; the name labels a failure.
struct SEquivalenceCase {
  const char* name;
  std::vector<int> english;
  std::vector<int> japanese;
  bool equivalent;
};

// The comparison runs one way only: {1} against {1, 2, 3} is equivalent, while {1, 2} against {1}
// is not, because 2 has no Japanese entry.
TEST(TextCodeTableEquivalence, EveryEnglishCodeMustHaveAJapaneseText) {
  const SEquivalenceCase cases[] = {
      {"both empty", {}, {}, true},
      {"empty English page", {}, {1, 2}, true},
      {"same codes", {1, 2}, {2, 1}, true},
      {"more Japanese codes", {1}, {1, 2, 3}, true},
      {"one English code missing", {1, 2}, {1}, false},
      {"disjoint", {5}, {6}, false},
  };
  for (const SEquivalenceCase& c : cases) {
    CTextCodeTable table;
    for (const int code : c.english) {
      table.Add(CTextCodeTable::PageEnglish, code, "E");
    }
    for (const int code : c.japanese) {
      // The texts themselves are not compared, so an empty one counts.
      table.Add(CTextCodeTable::PageJapanese, code, "");
    }
    EXPECT_EQ(table.ArePagesEquivalent(), c.equivalent) << c.name;
  }
}

}  // namespace
