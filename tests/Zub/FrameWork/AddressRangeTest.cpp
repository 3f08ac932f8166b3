/*
 * Checks address ranges that include their begin but not their end. The tests cover size and
 * containment, then overlap and hull of two ranges. Addresses are compared as signed 32-bit
 * numbers throughout, which decides the order of values from 80000000H up.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubAddress.h"

namespace {

CZubAddressRange Range(UInt32 begin, UInt32 end) { return CZubAddressRange(begin, end); }

TEST(AddressRange, SizeAndContainment) {
  const auto range = Range(0x10, 0x20);
  EXPECT_EQ(range.GetSize(), 0x10);
  // A reversed range keeps its negative size; it is not cut to 0.
  EXPECT_EQ(Range(0x20, 0x10).GetSize(), -0x10);

  const struct {
    UInt32 address;
    bool inside;
  } addresses[] = {{0x0F, false}, {0x10, true}, {0x1F, true}, {0x20, false}, {0x80000010, false}};
  for (const auto& a : addresses) EXPECT_EQ(range.Contains(CZubAddress(a.address)), a.inside) << std::hex << a.address;

  // An empty range counts as contained when it lies within the bounds, as 18H to 18H does.
  const struct {
    CZubAddressRange other;
    bool inside;
  } ranges[] = {
      {Range(0x10, 0x20), true},  {Range(0x12, 0x18), true}, {Range(0x0F, 0x18), false},
      {Range(0x12, 0x21), false}, {Range(0x18, 0x18), true},
  };
  for (const auto& r : ranges) EXPECT_EQ(range.Contains(r.other), r.inside);
}

// The 32-bit values compare as signed numbers: 80000000H lies below 0.
TEST(AddressRange, ComparesSigned) {
  // Runs from the lowest signed value up through -1 and 0 to 0FH. Its size, 10H - 80000000H, does
  // not fit a signed 32-bit number and wraps to a negative one.
  const auto range = Range(0x80000000, 0x00000010);
  EXPECT_TRUE(range.Contains(CZubAddress(0xFFFFFFFF)));
  EXPECT_TRUE(range.Contains(CZubAddress(0x00000000)));
  EXPECT_FALSE(range.Contains(CZubAddress(0x7FFFFFFF)));
  EXPECT_EQ(range.GetSize(), static_cast<SInt32>(0x80000010u));
}

TEST(AddressRange, IntersectAndUnion) {
  // The overlap runs from the larger begin to the smaller end and is stored even when there is
  // none: 0 to 10 and 11 to 20 give 11 to 10, reversed. FFFFFFF0H counts as -16, so the last pair
  // overlaps from 0 to 5.
  const struct {
    CZubAddressRange r1, r2;
    bool intersects;
    UInt32 overlapBegin, overlapEnd;
    bool gap;
    UInt32 hullBegin, hullEnd;
  } cases[] = {
      {Range(0, 10), Range(5, 15), true, 5, 10, false, 0, 15},
      {Range(0, 10), Range(10, 20), false, 10, 10, false, 0, 20},  // touching: no overlap, no gap
      {Range(0, 10), Range(11, 20), false, 11, 10, true, 0, 20},
      {Range(11, 20), Range(0, 10), false, 11, 10, true, 0, 20},
      {Range(0, 30), Range(10, 20), true, 10, 20, false, 0, 30},
      {Range(0xFFFFFFF0, 5), Range(0, 8), true, 0, 5, false, 0xFFFFFFF0, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Intersects(c.r1, c.r2), c.intersects);
    CZubAddressRange overlap;
    EXPECT_EQ(overlap.Intersect(c.r1, c.r2), c.intersects);
    EXPECT_EQ(overlap.GetBegin().GetValue(), c.overlapBegin);
    EXPECT_EQ(overlap.GetEnd().GetValue(), c.overlapEnd);
    CZubAddressRange hull;
    // Union returns true when a gap lies between the ranges; the hull then covers the gap as well.
    EXPECT_EQ(hull.Union(c.r1, c.r2), c.gap);
    CZubAddress begin, end;
    hull.GetAddress(begin, end);
    EXPECT_EQ(begin.GetValue(), c.hullBegin);
    EXPECT_EQ(end.GetValue(), c.hullEnd);
  }
}

TEST(AddressRange, UnionIntoOneOfItsOwnOperands) {
  auto range = Range(0, 10);
  // The target is also the first operand, so both must be read before anything is stored. With the
  // end already set to 30, the gap between 10 and 20 would go unseen.
  EXPECT_TRUE(range.Union(range, Range(20, 30)));
  EXPECT_EQ(range.GetBegin().GetValue(), 0u);
  EXPECT_EQ(range.GetEnd().GetValue(), 30u);
}

}  // namespace
