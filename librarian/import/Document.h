// A document of the importer: one array of older patches.
#pragma once

#include "librarian/import/Data.h"

namespace KZPL {

class CDocument {
 public:
  CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;
  virtual ~CDocument() = default;

  CData& GetData() { return mData; }
  const CData& GetData() const { return mData; }
  CConcreteParameterArray<CPatch>& GetParameterArray() { return mData.GetParameterArray(); }
  const CConcreteParameterArray<CPatch>& GetParameterArray() const { return mData.GetParameterArray(); }

 private:
  CData mData;
};

}  // namespace KZPL
