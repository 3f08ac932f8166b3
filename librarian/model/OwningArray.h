// Arrays that own their elements: they are read as plain pointers, but ownership moves in and out only as
// std::unique_ptr, so that no caller deletes or forgets an element. Copies clone every element. The patch arrays
// of the program and of the importer are made of them.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// E is a polymorphic element with `std::unique_ptr<E> Clone() const`. A slot may be empty (null) for a moment,
// while an edit takes an element out.
template <class E>
class TOwningArray {
  using Slots = std::vector<std::unique_ptr<E>>;

 public:
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using value_type = E*;
  using element_type = E;

  // The elements as pointers; the slots themselves cannot be written through it.
  class const_iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = E*;
    using difference_type = std::ptrdiff_t;
    using reference = E*;
    using pointer = void;

    const_iterator() = default;
    explicit const_iterator(typename Slots::const_iterator at) : mAt(at) {}

    E* operator*() const { return mAt->get(); }
    E* operator[](difference_type n) const { return mAt[n].get(); }
    const_iterator& operator++() { return ++mAt, *this; }
    const_iterator operator++(int) { return const_iterator(mAt++); }
    const_iterator& operator--() { return --mAt, *this; }
    const_iterator operator--(int) { return const_iterator(mAt--); }
    const_iterator& operator+=(difference_type n) { return mAt += n, *this; }
    const_iterator& operator-=(difference_type n) { return mAt -= n, *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.mAt - b.mAt; }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.mAt <=> b.mAt;
    }

   private:
    typename Slots::const_iterator mAt{};
  };
  using iterator = const_iterator;

  TOwningArray() = default;
  TOwningArray(const TOwningArray& other) { CloneFrom(other); }
  TOwningArray& operator=(const TOwningArray& other) {
    if (this != &other) {
      mSlots.clear();
      CloneFrom(other);
    }
    return *this;
  }
  TOwningArray(TOwningArray&&) noexcept = default;
  TOwningArray& operator=(TOwningArray&&) noexcept = default;
  ~TOwningArray() = default;

  size_type size() const { return mSlots.size(); }
  bool empty() const { return mSlots.empty(); }
  void reserve(size_type count) { mSlots.reserve(count); }

  E* operator[](size_type index) const { return mSlots[index].get(); }
  E* at(size_type index) const { return mSlots.at(index).get(); }
  E* front() const { return mSlots.front().get(); }
  E* back() const { return mSlots.back().get(); }
  const_iterator begin() const { return const_iterator(mSlots.begin()); }
  const_iterator end() const { return const_iterator(mSlots.end()); }

  void push_back(std::unique_ptr<E> element) { mSlots.push_back(std::move(element)); }
  // The elements go in before index `at` (at most the size), in their order.
  void Insert(size_type at, std::vector<std::unique_ptr<E>> elements) {
    mSlots.insert(mSlots.begin() + static_cast<difference_type>(at), std::make_move_iterator(elements.begin()),
                  std::make_move_iterator(elements.end()));
  }
  // The element takes the slot; the former one is handed back.
  std::unique_ptr<E> Replace(size_type index, std::unique_ptr<E> element) {
    return std::exchange(mSlots[index], std::move(element));
  }
  // The element leaves its slot, which stays, empty.
  std::unique_ptr<E> Release(size_type index) { return std::move(mSlots[index]); }
  // Deletes the elements of [first, last) and removes their slots.
  void Erase(size_type first, size_type last) {
    const auto begin = mSlots.begin();
    mSlots.erase(begin + static_cast<difference_type>(first), begin + static_cast<difference_type>(last));
  }
  void Erase(size_type index) { Erase(index, index + 1); }
  // Removes every empty slot, keeping the order of the others.
  void EraseEmpty() { std::erase(mSlots, nullptr); }
  void Exchange(size_type a, size_type b) { mSlots[a].swap(mSlots[b]); }
  void clear() { mSlots.clear(); }
  void swap(TOwningArray& other) noexcept { mSlots.swap(other.mSlots); }

 private:
  void CloneFrom(const TOwningArray& other) {
    mSlots.reserve(other.size());
    for (const E* element : other) mSlots.push_back(element ? element->Clone() : nullptr);
  }

  Slots mSlots;
};

// An owning array that makes its own new elements: the base of a patch array.
template <class E>
class TParameterArray : public TOwningArray<E> {
 public:
  using typename TOwningArray<E>::size_type;

  TParameterArray() = default;
  TParameterArray(const TParameterArray&) = default;
  TParameterArray& operator=(const TParameterArray&) = default;
  virtual ~TParameterArray() = default;

  // A new element, made as the array's element class makes it.
  virtual std::unique_ptr<E> NewParameter() const = 0;

  // Cuts the array at the end (deleting what is cut) or appends new elements, each prepared in index order.
  void Resize(size_type count) {
    if (count == this->size()) return;
    if (count < this->size()) {
      this->Erase(count, this->size());
      return;
    }
    this->reserve(count);
    while (this->size() < count) {
      this->push_back(NewParameter());
      PrepareNew(*this->back());
    }
  }

 protected:
  // What a new element of Resize gets once it is in the array.
  virtual void PrepareNew(E& /*element*/) const {}
};

// The array of one element class T, derived from a patch array Base.
template <class Base, class T>
class TConcreteParameterArray : public Base {
 public:
  using typename Base::size_type;

  std::unique_ptr<typename Base::element_type> NewParameter() const override { return std::make_unique<T>(); }
  // The element as its concrete class; null for an index past the end, an empty slot or another class.
  T* GetAt(size_type index) const { return index < this->size() ? dynamic_cast<T*>((*this)[index]) : nullptr; }
};
