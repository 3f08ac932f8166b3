// Holder of one array of older patches.
#pragma once

#include "librarian/import/ParameterArray.h"
#include "librarian/import/Patch.h"

namespace KZPL {

class CData {
 public:
  CData() = default;
  virtual ~CData() = default;

  CConcreteParameterArray<CPatch>& GetParameterArray() { return mArray; }
  const CConcreteParameterArray<CPatch>& GetParameterArray() const { return mArray; }

 private:
  CConcreteParameterArray<CPatch> mArray;
};

}  // namespace KZPL
