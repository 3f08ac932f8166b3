// Arrays of fixed-size items: insertion, removal, assignment, search, sorting by comparators, and iterators
// that follow changes made while they walk.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/PowerPlant/TArray.h"

namespace {

std::vector<SInt32> Items(const TArray<SInt32>& array) {
  std::vector<SInt32> items;
  for (ArrayIndexT i = 1; i <= array.GetCount(); ++i) items.push_back(array[i]);
  return items;
}

TArray<SInt32> Filled(std::initializer_list<SInt32> values, LComparator* comparator = nullptr, bool sorted = false) {
  TArray<SInt32> array(comparator, sorted);
  for (SInt32 value : values) array.AddItem(value);
  return array;
}

TEST(ArrayTest, InsertsRemovesAndAssignsByOneBasedIndex) {
  TArray<SInt32> array = Filled({10, 20, 30});
  struct SStep {
    const char* what;
    void (*apply)(TArray<SInt32>&);
    std::vector<SInt32> expected;
  };
  const SStep steps[] = {
      {"insert 2 before 2", [](TArray<SInt32>& a) { a.InsertItemsAt(2, 2, 15); }, {10, 15, 15, 20, 30}},
      {"insert past the end appends", [](TArray<SInt32>& a) { a.InsertItemsAt(1, 99, 40); }, {10, 15, 15, 20, 30, 40}},
      {"insert at index_Last appends",
       [](TArray<SInt32>& a) { a.InsertItemsAt(1, LArray::index_Last, 50); },
       {10, 15, 15, 20, 30, 40, 50}},
      {"remove 2 from 2", [](TArray<SInt32>& a) { a.RemoveItemsAt(2, 2); }, {10, 20, 30, 40, 50}},
      {"remove more than there are", [](TArray<SInt32>& a) { a.RemoveItemsAt(10, 4); }, {10, 20, 30}},
      {"remove at a bad index", [](TArray<SInt32>& a) { a.RemoveItemsAt(1, 0); }, {10, 20, 30}},
      {"assign 2 from 2", [](TArray<SInt32>& a) { a.AssignItemsAt(2, 2, 7); }, {10, 7, 7}},
      {"remove an item by value", [](TArray<SInt32>& a) { a.Remove(7); }, {10, 7}},
      {"swap", [](TArray<SInt32>& a) { a.SwapItems(1, 2); }, {7, 10}},
      {"move",
       [](TArray<SInt32>& a) {
         a.InsertItemsAt(1, 3, 1);
         a.MoveItem(3, 1);
       },
       {1, 7, 10}},
      {"remove all after 1", [](TArray<SInt32>& a) { a.RemoveAllItemsAfter(1); }, {1}},
  };
  for (const SStep& step : steps) {
    step.apply(array);
    EXPECT_EQ(Items(array), step.expected) << step.what;
  }
  SInt32 item = -1;
  EXPECT_FALSE(array.FetchItemAt(2, item));
  EXPECT_EQ(item, -1);
  EXPECT_EQ(array[5], 0);  // a bad index gives a value-initialised item
}

TEST(ArrayTest, FindsItemsByTheComparator) {
  TArray<SInt32> array = Filled({5, 8, 5});
  EXPECT_EQ(array.FetchIndexOf(5), 1);
  EXPECT_EQ(array.FetchIndexOf(8), 2);
  EXPECT_EQ(array.FetchIndexOf(9), LArray::index_Bad);
  EXPECT_TRUE(array.ContainsItem(8));
}

TEST(ArrayTest, KeepsItselfSortedStablyByItsComparator) {
  // Items compared by their low byte only, so that equal keys can be told apart.
  class CLowByte : public LComparator {
   public:
    SInt32 Compare(const void* a, const void* b, UInt32, UInt32) const override {
      SInt32 x = 0;
      SInt32 y = 0;
      std::memcpy(&x, a, 4);
      std::memcpy(&y, b, 4);
      return (x & 0xFF) - (y & 0xFF);
    }
  };
  TArray<SInt32> array(new CLowByte, true);
  for (SInt32 value : {0x103, 0x101, 0x203, 0x102, 0x303}) array.AddItem(value);
  EXPECT_EQ(Items(array), (std::vector<SInt32>{0x101, 0x102, 0x103, 0x203, 0x303}));
  // An assigned item moves to where it sorts now.
  EXPECT_EQ(array.AssignItemsAt(1, 1, 0x404), 5);
  EXPECT_EQ(Items(array), (std::vector<SInt32>{0x102, 0x103, 0x203, 0x303, 0x404}));
  // Copies keep their own comparator.
  TArray<SInt32> copy = array;
  copy.AddItem(0x100);
  EXPECT_EQ(copy[1], 0x100);
  EXPECT_EQ(array.GetCount(), 5);
}

TEST(ArrayTest, AComparatorItDoesNotOwnOutlivesIt) {
  // An object that orders the items itself (a table sorting its rows) keeps its comparator part.
  struct SDescending : LComparator {
    SInt32 Compare(const void* a, const void* b, UInt32, UInt32) const override {
      SInt32 x = 0;
      SInt32 y = 0;
      std::memcpy(&x, a, 4);
      std::memcpy(&y, b, 4);
      return y - x;
    }
  } descending;
  {
    TArray<SInt32> array(&descending, true, false);
    for (SInt32 value : {1, 3, 2}) array.AddItem(value);
    EXPECT_EQ(Items(array), (std::vector<SInt32>{3, 2, 1}));
    TArray<SInt32> copy(array);  // shares it
    EXPECT_EQ(copy.GetComparator(), &descending);
  }
  SInt32 a = 1;
  SInt32 b = 2;
  EXPECT_GT(descending.Compare(&a, &b, 4, 4), 0);
}

TEST(ArrayTest, SortsSignedNumbersWithTheLongComparator) {
  TArray<SInt32> array = Filled({3, -1, 2, -7}, LLongComparator::GetComparator());
  array.Sort();
  EXPECT_EQ(Items(array), (std::vector<SInt32>{-7, -1, 2, 3}));
  // The byte-wise default sorts by memory bytes, which for negative numbers is not their order.
  TArray<UInt8> bytes;
  for (UInt8 b : {UInt8(200), UInt8(7), UInt8(100)}) bytes.AddItem(b);
  bytes.Sort();
  EXPECT_EQ(bytes[1], 7);
  EXPECT_EQ(bytes[3], 200);
}

// Counts its comparisons; orders by the first byte only, so that items equal to it show whether a sort kept
// their order.
class CCountingComparator : public LComparator {
 public:
  SInt32 Compare(const void* a, const void* b, UInt32, UInt32) const override {
    ++mCount;
    return SInt32(*static_cast<const UInt8*>(a)) - SInt32(*static_cast<const UInt8*>(b));
  }
  mutable int mCount = 0;
};

TEST(ArrayTest, SortingAnArrayInOrderComparesEachItemOnceAndKeepsEqualItemsInPlace) {
  CCountingComparator comparator;
  TArray<UInt16> array(&comparator, false, false);
  // Little-endian: the low byte is compared; 0x0101 and 0x0201 are equal to it.
  for (UInt16 item : {UInt16(0x0001), UInt16(0x0201), UInt16(0x0101), UInt16(0x0005), UInt16(0x0009)}) {
    array.AddItem(item);
  }
  array.Sort();
  EXPECT_EQ(comparator.mCount, 4);
  EXPECT_EQ(array[2], 0x0201);
  EXPECT_EQ(array[3], 0x0101);
  // Out of order, it is sorted stably.
  array.AddItem(UInt16(0x0301));
  array.Sort();
  std::vector<UInt16> items;
  for (ArrayIndexT i = 1; i <= array.GetCount(); ++i) items.push_back(array[i]);
  EXPECT_EQ(items, (std::vector<UInt16>{0x0001, 0x0201, 0x0101, 0x0301, 0x0005, 0x0009}));
}

TEST(ComparatorTest, ComparesBytesThenLengths) {
  const LComparator& comparator = *LComparator::GetComparator();
  struct SCase {
    const char* a;
    const char* b;
    int sign;
  };
  for (const SCase& c : {SCase{"abc", "abd", -1}, SCase{"abc", "abc", 0}, SCase{"ab", "abc", -1}, SCase{"b", "abc", 1},
                         SCase{"\xFF", "\x01", 1}}) {
    const SInt32 result = comparator.Compare(c.a, c.b, std::strlen(c.a), std::strlen(c.b));
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(bool(comparator.IsEqualTo(c.a, c.b, std::strlen(c.a), std::strlen(c.b))), c.sign == 0);
  }
}

TEST(ArrayIteratorTest, FollowsRemovalsAndInsertionsWhileWalking) {
  TArray<SInt32> array = Filled({1, 2, 3, 4, 5});
  std::vector<SInt32> seen;
  TArrayIterator<SInt32> iterator(array);
  SInt32 item = 0;
  while (iterator.Next(item)) {
    seen.push_back(item);
    if (item == 2) array.Remove(2);                 // the current one goes: the next is still 3
    if (item == 3) array.InsertItemsAt(1, 1, 100);  // before the current one: not visited
    if (item == 4) array.AddItem(6);                // after it: visited
  }
  EXPECT_EQ(seen, (std::vector<SInt32>{1, 2, 3, 4, 5, 6}));

  std::vector<SInt32> backward;
  TArrayIterator<SInt32> reverse(array, LArrayIterator::from_End);
  while (reverse.Previous(item)) {
    backward.push_back(item);
    if (item == 5) array.Remove(4);  // the one before: skipped
  }
  EXPECT_EQ(backward, (std::vector<SInt32>{6, 5, 3, 1, 100}));
}

TEST(ArrayIteratorTest, OutlivingItsArrayIsSafe) {
  auto* array = new TArray<SInt32>(Filled({1}));
  TArrayIterator<SInt32> iterator(*array);
  delete array;
  SInt32 item = 0;
  EXPECT_FALSE(iterator.Next(item));
}

TEST(ArrayTest, HoldsFixedSizeTextItems) {
  // Items of a fixed size holding length-prefixed texts, as header views keep them.
  LArray texts(6);
  const unsigned char hello[6] = {5, 'h', 'e', 'l', 'l', 'o'};
  const unsigned char hi[6] = {2, 'h', 'i', 0, 0, 0};
  texts.InsertItemsAt(2, 1, nullptr);  // empty items
  texts.AssignItemsAt(1, 2, hello);
  texts.InsertItemsAt(1, 1, hi);
  unsigned char item[6] = {};
  UInt32 size = 6;
  ASSERT_TRUE(texts.FetchItemAt(3, item, size));
  EXPECT_EQ(std::memcmp(item, hello, 6), 0);
  ASSERT_TRUE(texts.FetchItemAt(2, item));
  EXPECT_EQ(item[0], 0);
  size = 3;
  texts.FetchItemAt(1, item, size);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(texts.FetchIndexOf(hello), 3);
}

}  // namespace
