// The reader of the older librarians' ".kzl" files.
#pragma once

#include <istream>

#include "librarian/import/Document.h"
#include "librarian/import/Domain.h"

namespace KZPL {

class CFileDocument : public CDocument {
 public:
  // 23 characters and 9 spaces each, compared in full.
  static const char sHeaderStringKZ4[33];
  static const char sHeaderStringKZM[33];

  // Reads the header and every record into the array; isKZ4 (may be null) tells whether the file held
  // KZ-4 patches, which arrive converted into the KZ-MAX layout. Failures queue message 3 or 4.
  bool ReadDocument(std::istream& stream, bool* isKZ4);
  // Reads count records, replacing what the array held, and converts them by mode.
  bool ReadPatch(std::istream& stream, unsigned long count, CDomain::EConvertMode mode);

  // The 4-byte big-endian number at bytes; from the stream, 0 when it cannot be read.
  static unsigned long GetParamSize(const unsigned char* bytes);
  static unsigned long ReadParamSize(std::istream& stream);
};

}  // namespace KZPL
