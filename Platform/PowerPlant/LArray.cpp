/*
 * Keeps items of one size as raw bytes in a single vector and finds them by 1-based position; a
 * comparator object supplies order and equality. Inserting and removing change the bytes and the
 * count, then tell the registered iterators, so a walk under way keeps its place. With mKeepSorted
 * set, an insert finds its position by binary search, which works only while mIsSorted holds;
 * swapping, moving or inserting zeroed items clears that flag, and Sort sets it again.
 */
#include "Platform/PowerPlant/LArray.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

bool IsShared(const LComparator* comparator) {
  // These two objects are shared, so SetComparator must not let one array own them and later
  // delete them.
  return comparator == LComparator::GetComparator() || comparator == LLongComparator::GetComparator();
}

}  // namespace

LArray::LArray(UInt32 itemSize, LComparator* comparator, Boolean keepSorted, Boolean ownsComparator)
    : mItemSize(itemSize), mKeepSorted(keepSorted) {
  SetComparator(comparator, ownsComparator);
}

LArray::~LArray() {
  // An iterator may outlive the array: with a null mArray its fetching calls return false instead
  // of reading freed memory.
  for (LArrayIterator* iterator : mIterators) iterator->mArray = nullptr;
  if (mOwnsComparator) delete mComparator;
}

LArray::LArray(const LArray& other)
    : mItemSize(other.mItemSize),
      mItemCount(other.mItemCount),
      mItems(other.mItems),
      mKeepSorted(other.mKeepSorted),
      mIsSorted(other.mIsSorted) {
  // An owned comparator is cloned; one that is not owned is shared.
  SetComparator(other.mOwnsComparator ? other.mComparator->Clone() : other.mComparator, other.mOwnsComparator);
}

LArray& LArray::operator=(const LArray& other) {
  if (this == &other) return *this;
  // Runs before mItemSize changes, because the removal computes byte offsets with the old size.
  RemoveItemsAt(static_cast<UInt32>(mItemCount), index_First);
  mItemSize = other.mItemSize;
  mItems = other.mItems;
  mItemCount = other.mItemCount;
  ItemsInserted(static_cast<UInt32>(mItemCount), index_First);
  mKeepSorted = other.mKeepSorted;
  mIsSorted = other.mIsSorted;
  // Comes last because it sorts when mKeepSorted is set, which needs the new bytes, count and size
  // in place.
  SetComparator(other.mOwnsComparator ? other.mComparator->Clone() : other.mComparator, other.mOwnsComparator);
  return *this;
}

UInt32 LArray::GetItemSize(ArrayIndexT) const { return mItemSize; }

Boolean LArray::ValidIndex(ArrayIndexT& ioIndex) const {
  // In an empty array index_Last turns into 0, which the range test then rejects.
  if (ioIndex == index_Last) ioIndex = mItemCount;
  return ioIndex >= index_First && ioIndex <= mItemCount;
}

const void* LArray::GetItemPtr(ArrayIndexT index) const {
  if (!ValidIndex(index)) return nullptr;
  // Position 1 is byte 0: with 4-byte items, position 3 starts at (3 - 1) * 4 = 8.
  return mItems.data() + static_cast<std::size_t>(index - 1) * mItemSize;
}

void* LArray::GetItemPtr(ArrayIndexT index) {
  return const_cast<void*>(static_cast<const LArray*>(this)->GetItemPtr(index));
}

Boolean LArray::FetchItemAt(ArrayIndexT index, void* outItem) const {
  UInt32 size = mItemSize;
  return FetchItemAt(index, outItem, size);
}

Boolean LArray::FetchItemAt(ArrayIndexT index, void* outItem, UInt32& ioSize) const {
  const void* item = GetItemPtr(index);
  if (!item) {
    ioSize = 0;
    return false;
  }
  ioSize = std::min(ioSize, mItemSize);
  if (ioSize > 0) std::memcpy(outItem, item, ioSize);
  return true;
}

SInt32 LArray::CompareItems(const void* a, const void* b) const {
  return mComparator->Compare(a, b, mItemSize, mItemSize);
}

ArrayIndexT LArray::FetchIndexOf(const void* item, UInt32) const {
  if (!item) return index_Bad;
  for (ArrayIndexT index = index_First; index <= mItemCount; ++index) {
    if (mComparator->IsEqualTo(GetItemPtr(index), item, mItemSize, mItemSize)) return index;
  }
  return index_Bad;
}

ArrayIndexT LArray::FetchIndexOfKey(const void* key) const {
  for (ArrayIndexT index = index_First; index <= mItemCount; ++index) {
    if (mComparator->IsEqualToKey(GetItemPtr(index), mItemSize, key)) return index;
  }
  return index_Bad;
}

// After the last item that sorts before or with it, so that equal items keep the order they came in.
ArrayIndexT LArray::SortedIndexFor(const void* item) const {
  // The answer lies in low..high, and high starts one past the last item so that appending is
  // possible. For 10, 20, 20, 30 and a new 20: middle 3 holds 20, so low becomes 4; middle 4 holds
  // 30, so high becomes 4, and the result is 4.
  ArrayIndexT low = index_First;
  ArrayIndexT high = mItemCount + 1;
  while (low < high) {
    const ArrayIndexT middle = low + (high - low) / 2;
    if (CompareItems(GetItemPtr(middle), item) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

ArrayIndexT LArray::InsertItemsAt(UInt32 count, ArrayIndexT atIndex, const void* item, UInt32) {
  if (count == 0) return index_Bad;
  // After a swap or move mIsSorted is false, so the caller's atIndex counts again until Sort has
  // run; a null item has nothing to compare and also goes to atIndex.
  if (mKeepSorted && mIsSorted && item) {
    atIndex = SortedIndexFor(item);
  } else if (atIndex < index_First || atIndex > mItemCount) {
    atIndex = mItemCount + 1;
  }
  // The copies are built before mItems changes, so item may point into this array; the insert
  // could move or free those bytes.
  std::vector<UInt8> block(static_cast<std::size_t>(count) * mItemSize, 0);
  if (item) {
    for (UInt32 i = 0; i < count; ++i) std::memcpy(block.data() + i * mItemSize, item, mItemSize);
  }
  mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(atIndex - 1) * mItemSize, block.begin(), block.end());
  mItemCount += static_cast<ArrayIndexT>(count);
  if (mKeepSorted && !item) mIsSorted = false;
  ItemsInserted(count, atIndex);
  return atIndex;
}

ArrayIndexT LArray::AddItem(const void* item, UInt32 itemSize) { return InsertItemsAt(1, index_Last, item, itemSize); }

void LArray::RemoveItemsAt(UInt32 count, ArrayIndexT atIndex) {
  if (!ValidIndex(atIndex) || count == 0) return;
  // Clamped to the items that exist: 5 items from position 8 of 10 become 10 - 8 + 1 = 3.
  count = std::min<UInt32>(count, static_cast<UInt32>(mItemCount - atIndex + 1));
  const auto first = mItems.begin() + static_cast<std::ptrdiff_t>(atIndex - 1) * mItemSize;
  mItems.erase(first, first + static_cast<std::ptrdiff_t>(count) * mItemSize);
  mItemCount -= static_cast<ArrayIndexT>(count);
  ItemsRemoved(count, atIndex);
}

void LArray::Remove(const void* item, UInt32 itemSize) {
  const ArrayIndexT index = FetchIndexOf(item, itemSize);
  if (index != index_Bad) RemoveItemsAt(1, index);
}

void LArray::RemoveAllItemsAfter(ArrayIndexT afterIndex) {
  // A negative index counts as 0 and empties the array; an index at or past the last item removes
  // nothing.
  if (afterIndex < 0) afterIndex = 0;
  if (afterIndex < mItemCount) RemoveItemsAt(static_cast<UInt32>(mItemCount - afterIndex), afterIndex + 1);
}

ArrayIndexT LArray::AssignItemsAt(UInt32 count, ArrayIndexT atIndex, const void* item, UInt32) {
  if (!ValidIndex(atIndex) || count == 0) return index_Bad;
  count = std::min<UInt32>(count, static_cast<UInt32>(mItemCount - atIndex + 1));
  for (UInt32 i = 0; i < count; ++i) {
    void* target = GetItemPtr(atIndex + static_cast<ArrayIndexT>(i));
    if (item) {
      std::memmove(target, item, mItemSize);
    } else {
      std::memset(target, 0, mItemSize);
    }
  }
  if (mKeepSorted) {
    // The assigned item moves to where it sorts now.
    if (count == 1 && item) {
      // The bytes are saved first since item may lie in mItems, where the erase shifts or drops
      // them.
      std::vector<UInt8> copy(static_cast<const UInt8*>(item), static_cast<const UInt8*>(item) + mItemSize);
      mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(atIndex - 1) * mItemSize,
                   mItems.begin() + static_cast<std::ptrdiff_t>(atIndex) * mItemSize);
      // The count must match the shortened vector, because SortedIndexFor searches up to
      // mItemCount. Assigning 40 to position 1 of 10, 20, 30 leaves 20, 30, and the new position
      // is 3.
      --mItemCount;
      const ArrayIndexT newIndex = SortedIndexFor(copy.data());
      mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(newIndex - 1) * mItemSize, copy.begin(), copy.end());
      ++mItemCount;
      return newIndex;
    }
    Sort();
  }
  return atIndex;
}

void LArray::SwapItems(ArrayIndexT index1, ArrayIndexT index2) {
  if (!ValidIndex(index1) || !ValidIndex(index2) || index1 == index2) return;
  auto* a = static_cast<UInt8*>(GetItemPtr(index1));
  auto* b = static_cast<UInt8*>(GetItemPtr(index2));
  std::swap_ranges(a, a + mItemSize, b);
  if (mKeepSorted) mIsSorted = false;
}

void LArray::MoveItem(ArrayIndexT fromIndex, ArrayIndexT toIndex) {
  if (!ValidIndex(fromIndex) || !ValidIndex(toIndex) || fromIndex == toIndex) return;
  const auto* item = static_cast<const UInt8*>(GetItemPtr(fromIndex));
  std::vector<UInt8> copy(item, item + mItemSize);
  mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(fromIndex - 1) * mItemSize,
               mItems.begin() + static_cast<std::ptrdiff_t>(fromIndex) * mItemSize);
  // toIndex is the item's final position, counted after its removal: moving 1 to 3 in A B C D
  // gives B C A D.
  mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(toIndex - 1) * mItemSize, copy.begin(), copy.end());
  if (mKeepSorted) mIsSorted = false;
}

void LArray::Sort() {
  // An array that is in order already (a list rebuilt in the order it is kept in) stays as it is, after one
  // comparison per item.
  bool inOrder = true;
  for (ArrayIndexT index = index_First + 1; inOrder && index <= mItemCount; ++index) {
    inOrder = CompareItems(GetItemPtr(index - 1), GetItemPtr(index)) <= 0;
  }
  if (inOrder) {
    mIsSorted = true;
    return;
  }
  // The item size is known only at run time, so std::stable_sort orders 1-based positions instead
  // of the bytes, and the items are then copied in that order. For 30, 10, 20 the order becomes 2,
  // 3, 1. mItems must stay unchanged until the copy is complete, since the comparison reads from
  // it.
  std::vector<ArrayIndexT> order(static_cast<std::size_t>(mItemCount));
  std::iota(order.begin(), order.end(), ArrayIndexT{index_First});
  std::stable_sort(order.begin(), order.end(),
                   [this](ArrayIndexT a, ArrayIndexT b) { return CompareItems(GetItemPtr(a), GetItemPtr(b)) < 0; });
  std::vector<UInt8> sorted;
  sorted.reserve(mItems.size());
  for (ArrayIndexT index : order) {
    const auto* item = static_cast<const UInt8*>(GetItemPtr(index));
    sorted.insert(sorted.end(), item, item + mItemSize);
  }
  mItems = std::move(sorted);
  mIsSorted = true;
}

void LArray::SetKeepSorted(Boolean keepSorted) {
  mKeepSorted = keepSorted;
  if (keepSorted && !mIsSorted) Sort();
  if (keepSorted) mIsSorted = true;
}

void LArray::SetComparator(LComparator* comparator, Boolean takeOwnership) {
  // Setting the comparator already in use must not delete it; a null argument drops an owned one
  // and falls back to the shared one.
  if (mOwnsComparator && comparator != mComparator) delete mComparator;
  mComparator = comparator ? comparator : LComparator::GetComparator();
  mOwnsComparator = takeOwnership && !IsShared(mComparator);
  if (mKeepSorted) Sort();
}

void LArray::ItemsInserted(UInt32 count, ArrayIndexT atIndex) {
  for (LArrayIterator* iterator : mIterators) {
    // An iterator on position 3 goes to 5 when two items are inserted at 3 and so stays on its
    // item; an insert at 4 leaves it alone, and Next reaches the new items.
    if (atIndex <= iterator->mCurrentIndex) iterator->mCurrentIndex += static_cast<ArrayIndexT>(count);
  }
}

void LArray::ItemsRemoved(UInt32 count, ArrayIndexT atIndex) {
  const auto n = static_cast<ArrayIndexT>(count);
  for (LArrayIterator* iterator : mIterators) {
    ArrayIndexT& current = iterator->mCurrentIndex;
    // Removing two items at 3 takes an iterator from 6 to 4; one on 3 or 4 is set to 3 and
    // flagged.
    if (current >= atIndex + n) {
      current -= n;
    } else if (current >= atIndex) {
      // The current item is gone: the item after it takes its place and comes next.
      current = atIndex;
      iterator->mCurrentRemoved = true;
    }
  }
}

// ---- Iterator ---------------------------------------------------------------------------------------------

LArray::LArrayIterator::LArrayIterator(const LArray& array, ArrayIndexT position) : mArray(&array) {
  mArray->mIterators.push_back(this);
  ResetTo(position);
}

LArray::LArrayIterator::~LArrayIterator() {
  if (mArray) std::erase(mArray->mIterators, this);
}

void LArray::LArrayIterator::ResetTo(ArrayIndexT position) {
  mCurrentRemoved = false;
  // Both starts lie outside the items, at 0 or one past the end, so that the first Next or
  // Previous can land on an item.
  mCurrentIndex = (position == from_End && mArray) ? mArray->GetCount() + 1 : index_Bad;
}

Boolean LArray::LArrayIterator::Current(void* outItem) {
  return mArray && !mCurrentRemoved && mArray->FetchItemAt(mCurrentIndex, outItem);
}

Boolean LArray::LArrayIterator::Next(void* outItem) {
  if (!mArray) return false;
  // After a removal the following item already sits at mCurrentIndex, so stepping on would skip
  // it. A failed call leaves the position unchanged, so a walk that stopped on the last item still
  // reaches items appended later.
  const ArrayIndexT index = mCurrentRemoved ? mCurrentIndex : mCurrentIndex + 1;
  if (index > mArray->GetCount()) return false;
  mCurrentRemoved = false;
  mCurrentIndex = index;
  return mArray->FetchItemAt(index, outItem);
}

Boolean LArray::LArrayIterator::Previous(void* outItem) {
  if (!mArray) return false;
  const ArrayIndexT index = mCurrentIndex - 1;
  if (index < index_First) return false;
  mCurrentRemoved = false;
  mCurrentIndex = index;
  return mArray->FetchItemAt(index, outItem);
}
