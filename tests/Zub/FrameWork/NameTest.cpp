// Dotted names: the part below a base name and the parts made of some of the components.
#include <gtest/gtest.h>

#include <vector>

#include "Zub/FrameWork/ZubName.h"

namespace {

TEST(NameTest, RelativeName) {
  struct Case {
    const char* name;
    const char* base;
    bool found;
    const char* relative;  // meaningful when found
  };
  const std::vector<Case> cases = {
      {"a.b.c", "a.b", true, "c"},  {"a.b.c", "a", true, "b.c"}, {"a.b.c", "a.b.c", true, ""},
      {"a.b.c", "a.bx", false, ""}, {"a.b.", "a.b", false, ""},  // a dot with nothing after it
      {"a.b.c", "x", false, ""},    {"a.bc", "a.b", false, ""},  // a prefix that does not end at a dot
      {"a", "a.b", false, ""},      {"", "", true, ""},          {"a.b", "", false, ""},
  };
  for (const Case& c : cases) {
    CZubName result("unchanged");
    EXPECT_EQ(CZubName(c.name).GetRelativeName(CZubName(c.base), result), c.found) << c.name << " / " << c.base;
    EXPECT_EQ(result.GetName(), c.found ? c.relative : "unchanged") << c.name << " / " << c.base;
  }
}

TEST(NameTest, SubName) {
  struct Case {
    const char* name;
    long first;
    long count;
    const char* sub;
  };
  const std::vector<Case> cases = {
      {"a.b.c", 1, 1, "b"},   {"a.b.c", 1, -1, "b.c"}, {"a.b.c", 0, 5, "a.b.c"}, {"a.b.c", 3, 1, ""},
      {"a.b.c", 0, 0, ""},    {"a.b.c", 0, 1, "a"},    {"a.b.c", 2, -1, "c"},    {"a.b.c", 0, -1, "a.b.c"},
      {"a.b.c", 1, 2, "b.c"}, {"a..c", 1, 1, ""},      {"a..c", 1, 2, ".c"},     {"single", 0, 1, "single"},
      {"a.b.c", -1, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CZubName(c.name).GetSubName(c.first, c.count).GetName(), c.sub)
        << c.name << " from " << c.first << " count " << c.count;
  }
}

TEST(NameTest, ConstructsFromEitherKindOfText) {
  EXPECT_EQ(CZubName(std::string("a.b")), CZubName("a.b"));
  EXPECT_TRUE(CZubName(static_cast<const char*>(nullptr)).IsEmpty());
}

}  // namespace
