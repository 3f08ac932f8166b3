// Owning arrays of parameters: copies clone every element.
#pragma once

#include "librarian/model/OwningArray.h"
#include "librarian/model/Parameter.h"

class CParameterArray : public TParameterArray<CParameter> {
 public:
  CParameterArray() = default;
  CParameterArray(const CParameterArray& other) = default;
  CParameterArray& operator=(const CParameterArray& other);
  ~CParameterArray() override = default;

  // Exchanges the elements of two arrays without copying them.
  void SwapElements(CParameterArray& other) noexcept { swap(other); }

 protected:
  // A new element of Resize is initialised.
  void PrepareNew(CParameter& parameter) const override { parameter.Initialize(); }
};

// NewParameter makes an empty T; GetAt gives an element as a T.
template <class T>
using CConcreteParameterArray = TConcreteParameterArray<CParameterArray, T>;
