// Owning arrays of the importer's parameters; copies are deep.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "librarian/import/Parameter.h"

namespace KZPL {

class CParameterArray : public std::vector<CParameter*> {
 public:
  CParameterArray() = default;
  CParameterArray(const CParameterArray& other);
  CParameterArray& operator=(const CParameterArray& other);
  virtual ~CParameterArray();

  // One new element, holding the defaults.
  virtual std::unique_ptr<CParameter> NewParameter() const = 0;

  // Cuts at the end (deleting what is cut) or appends new elements.
  void Resize(std::size_t count);
  // Takes ownership of parameter and appends it.
  void Append(std::unique_ptr<CParameter> parameter);
  // Deletes every element and empties the array.
  void DeleteAll();

 protected:
  void CloneFrom(const CParameterArray& other);
};

template <class T>
class CConcreteParameterArray : public CParameterArray {
 public:
  CConcreteParameterArray() = default;
  CConcreteParameterArray(const CConcreteParameterArray& other) : CParameterArray(other) {}
  CConcreteParameterArray& operator=(const CConcreteParameterArray& other) {
    CParameterArray::operator=(other);
    return *this;
  }
  ~CConcreteParameterArray() override = default;

  std::unique_ptr<CParameter> NewParameter() const override { return std::make_unique<T>(); }

  // Every element of this array is a T: NewParameter and the elements' Clone make nothing else.
  T& GetPatch(std::size_t index) const { return static_cast<T&>(*at(index)); }
};

}  // namespace KZPL
