// The importer's process-wide object: the KZ-4 patch-file reader and the layout conversions.
#pragma once

#include <memory>
#include <string>

#include "librarian/import/Data.h"

namespace KZPL {

class CReader;

class CDomain {
 public:
  enum EConvertMode {
    kConvertKeep = 0,
    kConvertKZ4ToKZMax = 1,
    kConvertKZMaxToKZ4 = 2,
  };

  CDomain();
  CDomain(const CDomain&) = delete;
  CDomain& operator=(const CDomain&) = delete;
  ~CDomain();

  // Deletes the reader, if any.
  void Initialize();
  // "KZ-MAX": the name of MIDI input and output 2.
  static const std::string& GetTargetName();
  // Converts every patch of array in place.
  static void ConvertToEach(CConcreteParameterArray<CPatch>& array, EConvertMode mode);
  // Gives MIDI input 0 and MIDI output 0 the model ID 00 00 06 when the model selector is not 0, else
  // 00 00 0B.
  void SetModelId() const;
  CReader* GetReader() const { return mReader.get(); }
  void SetReader(std::unique_ptr<CReader> reader);

  int GetModelSelector() const { return mModelSelector; }
  void SetModelSelector(int selector) { mModelSelector = selector; }

 private:
  int mModelSelector = 0;
  std::unique_ptr<CReader> mReader;
};

CDomain& Domain();

}  // namespace KZPL
