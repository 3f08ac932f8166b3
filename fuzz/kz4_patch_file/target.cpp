// Reads arbitrary bytes as a KZ-4 patch file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/import/ParameterAddress.h"
#include "librarian/import/Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CZubMidiOut out;
  out.mVenderId = 0x41;
  out.mDeviceId = 0x10;
  KZPL::CReader reader;
  // The reader keeps only this pointer, so the output is declared first and outlives it.
  reader.mMidiOut = &out;
  KZPL::CConcreteParameterArray<KZPL::CPatch> array;
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
  reader.ReadSmf(stream, array);
  // No success test comes first: malformed or empty input must also leave one patch per import
  // index, and the loop below holds each to 880 bytes.
  if (array.size() != KZPL::CParameterAddress::mImportIndexes.size()) __builtin_trap();
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array.GetAt(i)->GetSize() != 880) __builtin_trap();
  }
  return 0;
}
