// An ordered array of items of one fixed size, stored by value, indexed from 1. It can keep itself sorted
// by a comparator. Items are copied byte-wise: they must be trivially copyable.
#pragma once

#include <memory>
#include <vector>

#include "Platform/PowerPlant/LComparator.h"
#include "Platform/PowerPlant/PPTypes.h"

class LArray {
 public:
  enum : ArrayIndexT { index_Bad = 0, index_First = 1, index_Last = 0x7FFFFFFF };

  // The array owns the comparator unless told otherwise (an object that compares the items itself).
  explicit LArray(UInt32 itemSize = sizeof(void*), LComparator* comparator = nullptr, Boolean keepSorted = false,
                  Boolean ownsComparator = true);
  virtual ~LArray();
  LArray(const LArray& other);
  LArray& operator=(const LArray& other);

  UInt32 GetItemSize(ArrayIndexT index = index_First) const;
  ArrayIndexT GetCount() const { return mItemCount; }
  Boolean ValidIndex(ArrayIndexT& ioIndex) const;  // index_Last becomes the last index

  // Copies the item into outItem (itemSize bytes); false for an invalid index.
  virtual Boolean FetchItemAt(ArrayIndexT index, void* outItem) const;
  // The same, copying at most ioSize bytes; ioSize receives the bytes copied (0 for an invalid index).
  virtual Boolean FetchItemAt(ArrayIndexT index, void* outItem, UInt32& ioSize) const;
  // The item's bytes in place, valid until the array changes; null for an invalid index.
  const void* GetItemPtr(ArrayIndexT index) const;
  void* GetItemPtr(ArrayIndexT index);

  // The index of the first item equal to it (by the comparator), index_Bad when none.
  virtual ArrayIndexT FetchIndexOf(const void* item, UInt32 itemSize = 0) const;
  virtual ArrayIndexT FetchIndexOfKey(const void* key) const;
  Boolean ContainsItem(const void* item) const { return FetchIndexOf(item) != index_Bad; }

  // Inserts count copies of item (or zero bytes for a null item) before atIndex (past the end: appends).
  // A sorted array puts one item where it sorts and ignores atIndex. Returns the index of the first one.
  virtual ArrayIndexT InsertItemsAt(UInt32 count, ArrayIndexT atIndex, const void* item, UInt32 itemSize = 0);
  virtual ArrayIndexT AddItem(const void* item, UInt32 itemSize = 0);
  virtual void RemoveItemsAt(UInt32 count, ArrayIndexT atIndex);
  virtual void Remove(const void* item, UInt32 itemSize = 0);
  virtual void RemoveAllItemsAfter(ArrayIndexT afterIndex);
  // Overwrites count items from atIndex with item; the array is re-sorted when it keeps itself sorted.
  virtual ArrayIndexT AssignItemsAt(UInt32 count, ArrayIndexT atIndex, const void* item, UInt32 itemSize = 0);
  virtual void SwapItems(ArrayIndexT index1, ArrayIndexT index2);
  virtual void MoveItem(ArrayIndexT fromIndex, ArrayIndexT toIndex);

  // Sorts once with the comparator (stable).
  virtual void Sort();
  Boolean IsKeptSorted() const { return mKeepSorted; }
  void SetKeepSorted(Boolean keepSorted);
  Boolean IsSorted() const { return mIsSorted; }
  LComparator* GetComparator() const { return mComparator; }
  // Null: the byte-wise one. The shared comparators are never owned.
  void SetComparator(LComparator* comparator, Boolean takeOwnership = true);

  class LArrayIterator;

 protected:
  SInt32 CompareItems(const void* a, const void* b) const;
  ArrayIndexT SortedIndexFor(const void* item) const;

  UInt32 mItemSize;
  ArrayIndexT mItemCount = 0;
  std::vector<UInt8> mItems;
  LComparator* mComparator = nullptr;
  bool mOwnsComparator = false;
  Boolean mKeepSorted = false;
  Boolean mIsSorted = true;

  // The iterators walking the array now, so that they follow insertions and removals.
  friend class LArrayIterator;
  mutable std::vector<LArrayIterator*> mIterators;
  void ItemsInserted(UInt32 count, ArrayIndexT atIndex);
  void ItemsRemoved(UInt32 count, ArrayIndexT atIndex);
};

// Walks an array forward or backward; items inserted or removed meanwhile are followed.
class LArray::LArrayIterator {
 public:
  enum : ArrayIndexT { from_Start = 0, from_End = 1 };

  explicit LArrayIterator(const LArray& array, ArrayIndexT position = from_Start);
  virtual ~LArrayIterator();
  LArrayIterator(const LArrayIterator&) = delete;
  LArrayIterator& operator=(const LArrayIterator&) = delete;

  void ResetTo(ArrayIndexT position);
  ArrayIndexT GetCurrentIndex() const { return mCurrentIndex; }
  Boolean Current(void* outItem);
  Boolean Next(void* outItem);
  Boolean Previous(void* outItem);

 private:
  friend class LArray;
  const LArray* mArray;
  ArrayIndexT mCurrentIndex = 0;
  bool mCurrentRemoved = false;
};

using LArrayIterator = LArray::LArrayIterator;
