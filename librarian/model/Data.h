// Holder of one patch array: the data of a window, of the undo copy, of the template and of the clipboard.
#pragma once

#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"

class CData {
 public:
  CData() = default;
  CData(const CData&) = default;
  CData& operator=(const CData&) = default;
  virtual ~CData() = default;

  // The held array, whatever the type.
  CConcreteParameterArray<CPatch>* GetParameterArray(int type = 1);
  const CConcreteParameterArray<CPatch>* GetParameterArray(int type = 1) const;

 private:
  CConcreteParameterArray<CPatch> mArray;
};
