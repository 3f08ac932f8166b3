// Owning arrays of the importer's parameters; copies are deep.
#pragma once

#include "librarian/import/Parameter.h"
#include "librarian/model/OwningArray.h"

namespace KZPL {

// NewParameter makes an element holding the defaults; Resize appends such elements as they are.
using CParameterArray = TParameterArray<CParameter>;

// NewParameter makes a T; GetAt gives an element as a T.
template <class T>
using CConcreteParameterArray = TConcreteParameterArray<CParameterArray, T>;

}  // namespace KZPL
