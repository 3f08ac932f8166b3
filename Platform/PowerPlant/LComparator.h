// Orders the items of an array: byte-wise by default; subclasses compare their own item types.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

class LComparator {
 public:
  LComparator() = default;
  virtual ~LComparator() = default;

  // Negative, zero or positive as item 1 sorts before, with or after item 2.
  virtual SInt32 Compare(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const;
  virtual Boolean IsEqualTo(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const;

  // Comparison with a key that is not an item (a search by key); the default compares nothing: 0.
  virtual SInt32 CompareToKey(const void* item, UInt32 size, const void* key) const;
  virtual Boolean IsEqualToKey(const void* item, UInt32 size, const void* key) const;

  virtual LComparator* Clone() const;

  // A shared instance of the byte-wise comparator.
  static LComparator* GetComparator();
};

// Compares items as 32-bit signed integers.
class LLongComparator : public LComparator {
 public:
  SInt32 Compare(const void* item1, const void* item2, UInt32 size1, UInt32 size2) const override;
  LComparator* Clone() const override;
  static LLongComparator* GetComparator();
};
