// LArray of a typed item.
#pragma once

#include <type_traits>

#include "Platform/PowerPlant/LArray.h"

// Puts a typed face on LArray, which stores items as raw bytes: the constructor fixes the item
// size at sizeof(T), and each typed method passes the item's address on to the base. Items go in
// and come out as copies, so changing a fetched item leaves the array alone until it is written
// back with AssignItemsAt.
template <class T>
class TArray : public LArray {
  // A type with its own copy constructor or destructor, such as std::string, is rejected here
  // because byte copies would bypass both.
  static_assert(std::is_trivially_copyable_v<T>, "array items are copied byte-wise");

 public:
  explicit TArray(LComparator* comparator = nullptr, Boolean keepSorted = false, Boolean ownsComparator = true)
      : LArray(sizeof(T), comparator, keepSorted, ownsComparator) {}

  Boolean FetchItemAt(ArrayIndexT index, T& outItem) const { return LArray::FetchItemAt(index, &outItem); }
  using LArray::FetchItemAt;
  // The item, or a value-initialised one for an invalid index.
  T operator[](ArrayIndexT index) const {
    // Value-initialising makes the result for an invalid index defined, for example null for a
    // pointer type.
    T item{};
    LArray::FetchItemAt(index, &item);
    return item;
  }
  ArrayIndexT FetchIndexOf(const T& item) const { return LArray::FetchIndexOf(&item, sizeof(T)); }
  ArrayIndexT InsertItemsAt(UInt32 count, ArrayIndexT atIndex, const T& item) {
    return LArray::InsertItemsAt(count, atIndex, &item, sizeof(T));
  }
  ArrayIndexT AddItem(const T& item) { return LArray::AddItem(&item, sizeof(T)); }
  ArrayIndexT AssignItemsAt(UInt32 count, ArrayIndexT atIndex, const T& item) {
    return LArray::AssignItemsAt(count, atIndex, &item, sizeof(T));
  }
  void Remove(const T& item) { LArray::Remove(&item, sizeof(T)); }
  Boolean ContainsItem(const T& item) const { return FetchIndexOf(item) != index_Bad; }
};

// Typing the output parameter ensures that the base iterator, which takes an untyped address, gets
// a buffer of the array's item type.
template <class T>
class TArrayIterator : public LArray::LArrayIterator {
 public:
  explicit TArrayIterator(const TArray<T>& array, ArrayIndexT position = from_Start)
      : LArrayIterator(array, position) {}
  Boolean Current(T& outItem) { return LArrayIterator::Current(&outItem); }
  Boolean Next(T& outItem) { return LArrayIterator::Next(&outItem); }
  Boolean Previous(T& outItem) { return LArrayIterator::Previous(&outItem); }
};
