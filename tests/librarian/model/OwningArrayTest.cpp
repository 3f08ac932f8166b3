// The owning array under the patch arrays: every element it takes is deleted exactly once, whatever the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "librarian/model/OwningArray.h"

namespace {

// Counts the live elements, so that a leak or a second delete shows in the count.
class CElement {
 public:
  explicit CElement(std::string name) : mName(std::move(name)) { ++sLive; }
  // A copy gets a quote mark on its name, so the tests can tell clones from moved elements: "a"
  // becomes "a'".
  CElement(const CElement& other) : mName(other.mName + "'") { ++sLive; }
  virtual ~CElement() { --sLive; }
  virtual std::unique_ptr<CElement> Clone() const { return std::make_unique<CElement>(*this); }

  std::string mName;
  static inline int sLive = 0;
};

class COther : public CElement {
 public:
  using CElement::CElement;
  // Without this override a COther would be cloned as a plain CElement and the copy would lose its
  // class.
  std::unique_ptr<CElement> Clone() const override { return std::make_unique<COther>(*this); }
};

using CArray = TOwningArray<CElement>;

std::unique_ptr<CElement> Make(const char* name) { return std::make_unique<CElement>(name); }

CArray Of(std::initializer_list<const char*> names) {
  CArray array;
  for (const char* name : names) array.push_back(Make(name));
  return array;
}

// Puts a blank after each name and writes an empty slot as "-", so one string shows order, length
// and gaps: a, empty, c reads "a - c ".
std::string Names(const CArray& array) {
  std::string names;
  for (const CElement* element : array) names += (element ? element->mName : std::string("-")) + " ";
  return names;
}

class OwningArrayTest : public ::testing::Test {
 protected:
  // The arrays are locals of the test bodies and are gone by now, so a positive count means a leak
  // and a negative one a second delete.
  void TearDown() override { EXPECT_EQ(CElement::sLive, 0) << "elements leaked or deleted twice"; }
};

// Runs each edit on a fresh array of a, b and c and compares the names that are left.
TEST_F(OwningArrayTest, EditsMoveOwnershipInAndOut) {
  const struct {
    const char* name;
    void (*edit)(CArray&);
    const char* after;
  } cases[] = {
      {"push_back", [](CArray& a) { a.push_back(Make("d")); }, "a b c d "},
      {"insert in the middle",
       [](CArray& a) {
         std::vector<std::unique_ptr<CElement>> more;
         more.push_back(Make("x"));
         more.push_back(Make("y"));
         a.Insert(1, std::move(more));
       },
       "a x y b c "},
      {"insert at the end",
       [](CArray& a) {
         std::vector<std::unique_ptr<CElement>> more;
         more.push_back(Make("x"));
         a.Insert(a.size(), std::move(more));
       },
       "a b c x "},
      {"replace hands back the former", [](CArray& a) { EXPECT_EQ(a.Replace(1, Make("x"))->mName, "b"); }, "a x c "},
      {"release leaves the slot empty", [](CArray& a) { EXPECT_EQ(a.Release(0)->mName, "a"); }, "- b c "},
      {"erase one", [](CArray& a) { a.Erase(1); }, "a c "},
      {"erase a range", [](CArray& a) { a.Erase(0, 2); }, "c "},
      {"erase the empty slots",
       [](CArray& a) {
         // Release leaves the slot in place, so index 2 still means c. The returned owners are
         // dropped here, which deletes a and c.
         a.Release(0);
         a.Release(2);
         a.EraseEmpty();
       },
       "b "},
      {"exchange", [](CArray& a) { a.Exchange(0, 2); }, "c b a "},
      {"clear", [](CArray& a) { a.clear(); }, ""},
  };
  for (const auto& c : cases) {
    CArray array = Of({"a", "b", "c"});
    c.edit(array);
    EXPECT_EQ(Names(array), c.after) << c.name;
  }
}

TEST_F(OwningArrayTest, CopiesCloneEveryElementAndKeepEmptySlots) {
  CArray array = Of({"a", "b"});
  array.push_back(std::make_unique<COther>("c"));
  // Leaves an empty slot in the middle, which the copy has to keep at the same index.
  array.Release(1);
  const CArray copy(array);
  EXPECT_EQ(Names(copy), "a' - c' ");
  EXPECT_NE(copy[0], array[0]);
  EXPECT_NE(dynamic_cast<COther*>(copy[2]), nullptr);

  // The target is longer than the source, so the assignment has to shorten it and delete all four
  // old elements.
  CArray assigned = Of({"x", "y", "z", "w"});
  assigned = array;
  EXPECT_EQ(Names(assigned), "a' - c' ");
  // The reference lets the array be assigned to itself. Single quote marks afterwards show that
  // nothing was cloned again.
  const CArray& self = assigned;
  assigned = self;
  EXPECT_EQ(Names(assigned), "a' - c' ");

  // Moving and swapping pass the pointers on, so the names gain no further mark.
  CArray moved(std::move(assigned));
  EXPECT_EQ(Names(moved), "a' - c' ");
  CArray other = Of({"o"});
  moved.swap(other);
  EXPECT_EQ(Names(moved), "o ");
  EXPECT_EQ(Names(other), "a' - c' ");
}

TEST_F(OwningArrayTest, ReadsAsPointers) {
  const CArray array = Of({"a", "b", "c"});
  EXPECT_EQ(array.size(), 3u);
  EXPECT_EQ(array.front()->mName, "a");
  EXPECT_EQ(array.back()->mName, "c");
  EXPECT_EQ(array.at(1)->mName, "b");
  // Index 3 is one past the last element; at checks the range and throws.
  EXPECT_THROW((void)array.at(3), std::out_of_range);
  const auto found = std::find_if(array.begin(), array.end(), [](const CElement* e) { return e->mName == "b"; });
  EXPECT_EQ(found - array.begin(), 1);
  EXPECT_EQ(array.begin()[2], array[2]);
  EXPECT_EQ(*(array.end() - 1), array.back());
  EXPECT_TRUE(std::is_sorted(array.begin(), array.end(),
                             [](const CElement* x, const CElement* y) { return x->mName < y->mName; }));
  EXPECT_TRUE(CArray().empty());
}

// A patch array of elements that count how often they were prepared.
class CPrepared : public CElement {
 public:
  CPrepared() : CElement("new") {}
  std::unique_ptr<CElement> Clone() const override { return std::make_unique<CPrepared>(*this); }
};

class CPreparingArray : public TParameterArray<CElement> {
 protected:
  // The suffix tells elements made by Resize from those handed in, such as "kept".
  void PrepareNew(CElement& element) const override { element.mName += " prepared"; }
};

using CConcrete = TConcreteParameterArray<CPreparingArray, CPrepared>;

TEST_F(OwningArrayTest, ResizeCutsOrAppendsPreparedNewElements) {
  CConcrete array;
  array.Resize(2);
  EXPECT_EQ(Names(array), "new prepared new prepared ");
  array.Replace(0, Make("kept"));
  // The size is already 2, so neither the replaced element nor the prepared one may be touched.
  array.Resize(2);
  EXPECT_EQ(Names(array), "kept new prepared ");
  array.Resize(1);
  EXPECT_EQ(Names(array), "kept ");
  array.Resize(0);
  EXPECT_TRUE(array.empty());
}

// A plain CElement, an empty slot and an index past the end all give null, so a caller needs just
// one check.
TEST_F(OwningArrayTest, GetAtGivesOnlyElementsOfTheConcreteClass) {
  CConcrete array;
  array.Resize(1);
  array.push_back(Make("plain"));
  array.push_back(nullptr);
  EXPECT_NE(array.GetAt(0), nullptr);
  EXPECT_EQ(array.GetAt(1), nullptr);
  EXPECT_EQ(array.GetAt(2), nullptr);
  EXPECT_EQ(array.GetAt(3), nullptr);
}

}  // namespace
