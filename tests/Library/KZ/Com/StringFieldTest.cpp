/*
 * Checks how CStringField cuts a text into fields at a single character, at one of several
 * characters or at separator strings, while quoted and escaped stretches stay whole. The first
 * tests run tables through the constructors and compare the list that Fields collects with the
 * expected one. The later tests reuse an object: Parse replaces the fields but works with the
 * separators given at construction, so a copy has to carry the separator along as well as the
 * fields.
 */
#include "Library/KZ/Com/StringField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using KZ::CStringField;

namespace {

// Get receives a null default, so an index that GetCount promises but Get does not know cannot
// pass quietly as an empty field.
std::vector<std::string> Fields(const CStringField& field) {
  std::vector<std::string> fields;
  for (int i = 0; i < field.GetCount(); ++i) {
    fields.emplace_back(field.Get(i, nullptr));
  }
  return fields;
}

struct SCharCase {
  std::string text;
  // True treats a run of separators as one.
  bool join;
  std::vector<std::string> fields;
};

// Joining merges a run but does not drop it at the ends: ",,," still parts an empty field before
// it from an empty one behind it, hence two fields. Without joining, n separators give n + 1
// fields, so even the empty text has one.
TEST(StringField, SplitsAtOneCharacter) {
  const SCharCase cases[] = {
      {"a,,b", false, {"a", "", "b"}},
      {"a,,b", true, {"a", "b"}},
      {"", false, {""}},
      {"a", false, {"a"}},
      {"a,", false, {"a", ""}},
      {",a", false, {"", "a"}},
      {",,,", true, {"", ""}},
      {"a,b,c", true, {"a", "b", "c"}},
  };
  for (const SCharCase& c : cases) {
    EXPECT_EQ(Fields(CStringField(c.text, ',', c.join)), c.fields) << c.text << " join " << c.join;
    EXPECT_EQ(Fields(CStringField(c.text.c_str(), ',', c.join)), c.fields) << c.text;
  }
}

// Quotes and backslashes only decide whether a separator counts; they are copied into the field
// unchanged. A quote may open in the middle of a field, as in x"y,z"w. In "a""b,c" the quote right
// after the closing one opens a new stretch, so the comma stays hidden; in "a"\",b the backslash
// escapes that quote, nothing opens and the comma separates.
TEST(StringField, QuotesAndEscapesHideSeparatorsAndStayInTheFields) {
  const SCharCase cases[] = {
      {"\"a,b\",c", false, {"\"a,b\"", "c"}},
      {"x\"y,z\"w,v", false, {"x\"y,z\"w", "v"}},
      {"\"a\\\",b\",c", false, {"\"a\\\",b\"", "c"}},  // an escaped quote does not close
      {"\"a\\\\\",b", false, {"\"a\\\\\"", "b"}},      // an escaped backslash does not escape the quote
      {"a\\\",b", false, {"a\\\"", "b"}},              // an escaped quote opens nothing
      {"a\\\\,b", false, {"a\\\\", "b"}},
      {"a\\,b", false, {"a\\", "b"}},  // a backslash escapes only quotes and backslashes
      {"\"a,b", false, {"\"a,b"}},     // an open quote runs to the end
      {"\"a\",,b", true, {"\"a\"", "b"}},
      // The byte after a closing quote is looked at like any other.
      {"\"a\"\"b,c\"", false, {"\"a\"\"b,c\""}},
      {"\"a\"\\\",b", false, {"\"a\"\\\"", "b"}},
  };
  for (const SCharCase& c : cases) {
    EXPECT_EQ(Fields(CStringField(c.text, ',', c.join)), c.fields) << c.text;
  }
}

struct SStringsCase {
  std::string text;
  std::vector<std::string> separators;
  bool join;
  std::vector<std::string> fields;
};

// At each position the first separator in the list that matches wins. Joining also merges a run of
// different separators, as in "a,;b". In "a:::b" the first two colons are one separator, and the
// single colon left over is not a whole one, so it begins the next field.
TEST(StringField, SeparatorStringsAreTriedInTheirOrder) {
  const SStringsCase cases[] = {
      {"1abc2", {"ab", "abc"}, false, {"1", "c2"}},  // the longer one after its prefix never matches
      {"1abc2", {"abc", "ab"}, false, {"1", "2"}},
      {"a,b;c", {",", ";"}, false, {"a", "b", "c"}},
      {"a,;b", {",", ";"}, true, {"a", "b"}},
      {"a,;b", {",", ";"}, false, {"a", "", "b"}},
      {"a::b:c", {"::"}, false, {"a", "b:c"}},
      {"a::::b", {"::"}, true, {"a", "b"}},
      {"a:::b", {"::"}, true, {"a", ":b"}},
      {"ab:", {"::"}, false, {"ab:"}},  // a separator cut by the end does not match
      {"a,b", {""}, false, {"a,b"}},    // an empty separator never matches
      {"a,b", {}, false, {"a,b"}},
      {"\"x::y\"::z", {"::"}, false, {"\"x::y\"", "z"}},
  };
  for (const SStringsCase& c : cases) {
    EXPECT_EQ(Fields(CStringField(c.text, c.separators, c.join)), c.fields) << c.text;
    EXPECT_EQ(Fields(CStringField(c.text.c_str(), c.separators, c.join)), c.fields) << c.text;
  }
}

TEST(StringField, TheOtherSeparatorForms) {
  EXPECT_EQ(Fields(CStringField("a::b", std::string("::"))), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Fields(CStringField(std::string("a::b"), std::string("::"))), (std::vector<std::string>{"a", "b"}));
  // Each character of the vector is a separator of its own, while a std::string counts as one
  // separator as a whole.
  const std::vector<char> chars = {'/', ':'};
  EXPECT_EQ(Fields(CStringField("a/b:c", chars)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Fields(CStringField(std::string("a//b"), chars, true)), (std::vector<std::string>{"a", "b"}));
}

// The literal is in two parts because b is a hexadecimal digit and would otherwise belong to the
// escape. Where char is signed, '\xFF' is -1, so comparing it with the unsigned byte 255 would
// miss the separator.
TEST(StringField, TheByteFFCanBeASeparatorCharacter) {
  EXPECT_EQ(Fields(CStringField("a\xFF"
                                "b",
                                '\xFF')),
            (std::vector<std::string>{"a", "b"}));
}

TEST(StringField, ANullTextIsOneEmptyField) {
  const char* none = nullptr;
  CStringField field(none, ',');
  EXPECT_EQ(Fields(field), (std::vector<std::string>{""}));
  field.Parse("x,y");
  // The two fields of "x,y" must give way to a single empty one; a null text does not leave the
  // former fields standing.
  field.Parse(none);
  EXPECT_EQ(field.GetCount(), 1);
}

TEST(StringField, GetGivesTheDefaultOutsideTheFields) {
  const CStringField field("a,b", ',');
  const char* fallback = "fallback";
  EXPECT_STREQ(field.Get(1, fallback), "b");
  // EXPECT_EQ compares the pointers here, so Get has to hand back the very default it was given, a
  // null one included.
  EXPECT_EQ(field.Get(2, fallback), fallback);
  EXPECT_EQ(field.Get(-1, fallback), fallback);
  EXPECT_EQ(field.Get(2, nullptr), nullptr);
  EXPECT_STREQ(field.Get(7), "");
}

TEST(StringField, ParseReplacesTheFormerFields) {
  CStringField field("a,b,c", ',');
  field.Parse(std::string("x"));
  EXPECT_EQ(Fields(field), (std::vector<std::string>{"x"}));
  field.Parse("p,q");
  EXPECT_EQ(Fields(field), (std::vector<std::string>{"p", "q"}));
}

TEST(StringField, ACopyOwnsItsFields) {
  auto original = std::make_unique<CStringField>("a,b", ',');
  CStringField copy(*original);
  // A different separator is used here so that the last Parse can tell whether the assignment
  // brought the comma along: with ';' kept, "c;d,e" would give "c" and "d,e".
  CStringField assigned("z", ';');
  assigned = *original;
  // With the original destroyed, a copy that still pointed into its memory would show up in the
  // checks below.
  original.reset();
  EXPECT_EQ(Fields(copy), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Fields(assigned), (std::vector<std::string>{"a", "b"}));
  // The copy keeps the separator too.
  assigned.Parse("c;d,e");
  EXPECT_EQ(Fields(assigned), (std::vector<std::string>{"c;d", "e"}));
}

TEST(StringField, AMoveKeepsTheFields) {
  CStringField source("a,b", ',');
  // Only the destination is checked; what a moved-from object still holds is left open.
  CStringField moved(std::move(source));
  EXPECT_EQ(Fields(moved), (std::vector<std::string>{"a", "b"}));
  CStringField target("x", ',');
  target = std::move(moved);
  EXPECT_EQ(Fields(target), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
