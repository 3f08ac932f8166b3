// Reads arbitrary bytes as a ".kzl" file, and decodes them as one record body.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "librarian/import/FileDocument.h"
#include "librarian/import/PatchMid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream stream(bytes, std::ios::binary);
  KZPL::CFileDocument document;
  bool isKZ4 = false;
  if (document.ReadDocument(stream, &isKZ4)) {
    // Patch sizes are checked only when the document was accepted; after a refusal its contents
    // are not looked at.
    for (std::size_t i = 0; i < document.GetParameterArray().size(); ++i) {
      if (document.GetParameterArray().GetAt(i)->GetSize() != 880) __builtin_trap();
    }
  }
  // The decoder gets the raw input whether or not it was accepted as a file, and the patch must
  // keep its 880 bytes even for empty input.
  KZPL::CPatch patch;
  KZPL::CPatchMid::ConvertToPrm(data, size, patch);
  if (patch.GetSize() != 880) __builtin_trap();
  return 0;
}
