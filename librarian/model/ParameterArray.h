// Owning arrays of parameters: copies clone every element.
#pragma once

#include <vector>

#include "librarian/model/Parameter.h"

class CParameterArray : public std::vector<CParameter*> {
 public:
  CParameterArray() = default;
  CParameterArray(const CParameterArray& other);
  CParameterArray& operator=(const CParameterArray& other);
  virtual ~CParameterArray();

  // A new element that is not initialised yet.
  virtual CParameter* NewParameter() const = 0;

  // Cuts the array or appends initialised new elements.
  void Resize(unsigned long count);
  // Exchanges the elements of two arrays without copying them.
  void SwapElements(CParameterArray& other) noexcept { std::vector<CParameter*>::swap(other); }

 private:
  void DeleteAll();
  void CloneFrom(const CParameterArray& other);
};

template <class T>
class CConcreteParameterArray : public CParameterArray {
 public:
  CConcreteParameterArray() = default;
  CConcreteParameterArray(const CConcreteParameterArray&) = default;
  CConcreteParameterArray& operator=(const CConcreteParameterArray&) = default;
  ~CConcreteParameterArray() override = default;

  CParameter* NewParameter() const override { return new T; }
  // The element as its concrete class; null for an empty slot or an element of another class.
  T* GetAt(size_type index) const { return index < size() ? dynamic_cast<T*>((*this)[index]) : nullptr; }
};
