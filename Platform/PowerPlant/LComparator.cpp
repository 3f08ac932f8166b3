/*
 * Compares raw item bytes and derives equality from the ordering, so a subclass that overrides
 * Compare or CompareToKey gets the matching equality test with it.
 */
#include "Platform/PowerPlant/LComparator.h"

#include <algorithm>
#include <cstring>

SInt32 LComparator::Compare(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const {
  // The shared length decides first and the size breaks a tie: bytes 1 2 against 1 2 3 match over
  // two bytes, so the shorter item gives -1.
  const int result = std::memcmp(item1, item2, std::min(size1, size2));
  if (result != 0) return result < 0 ? -1 : 1;
  if (size1 == size2) return 0;
  return size1 < size2 ? -1 : 1;
}

Boolean LComparator::IsEqualTo(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const {
  return Compare(item1, item2, size1, size2) == 0;
}

SInt32 LComparator::CompareToKey(const void*, UInt32, const void*) const { return 0; }

Boolean LComparator::IsEqualToKey(const void* item, UInt32 size, const void* key) const {
  return CompareToKey(item, size, key) == 0;
}

LComparator* LComparator::Clone() const { return new LComparator; }

LComparator* LComparator::GetComparator() {
  static LComparator comparator;
  return &comparator;
}

SInt32 LLongComparator::Compare(const void* item1, const void* item2, UInt32, UInt32) const {
  SInt32 a = 0;
  SInt32 b = 0;
  // The sizes are ignored, so each item must hold at least four bytes; copying also works at
  // unaligned addresses.
  std::memcpy(&a, item1, sizeof a);
  std::memcpy(&b, item2, sizeof b);
  return a < b ? -1 : (a > b ? 1 : 0);
}

LComparator* LLongComparator::Clone() const { return new LLongComparator; }

LLongComparator* LLongComparator::GetComparator() {
  static LLongComparator comparator;
  return &comparator;
}
