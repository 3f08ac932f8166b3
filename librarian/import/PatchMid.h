// The codec between a ".kzl" record body and an older patch.
#pragma once

#include <cstddef>
#include <vector>

#include "librarian/import/Patch.h"

namespace KZPL {

class CPatchMid {
 public:
  // Decodes a record body of size bytes into an initialised patch: 43 block entries (a 4-byte length
  // and that many bytes, taken without resizing the block), then the four texts. False when an entry
  // or a text runs past the end of the body; nothing beyond the body is read.
  static bool ConvertToPrm(const unsigned char* body, std::size_t size, CPatch& patch);
  // Encodes a patch as a record body: block lengths as they are, then the texts.
  static bool ConvertToFile(const CPatch& patch, std::vector<unsigned char>& body);
};

}  // namespace KZPL
