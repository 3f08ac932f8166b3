// Imports a KZ-3 bulk dump (a Standard MIDI File) as KZ-500 patches.
#pragma once

#include <string>

#include "librarian/import/FileDocument.h"
#include "librarian/model/FileDocument.h"

namespace KZPL {

class CKZ3Importer {
 public:
  CKZ3Importer() = default;
  CKZ3Importer(const CKZ3Importer&) = delete;
  CKZ3Importer& operator=(const CKZ3Importer&) = delete;
  virtual ~CKZ3Importer() = default;

  // True when the target holds the converted patches; false for an unreadable or empty file and for a
  // dump without usable data. The target's memos stay empty.
  bool Convert(const std::string& path);

  ::CFileDocument& GetTarget() { return mTarget; }
  CFileDocument& GetSource() { return mSource; }

 private:
  CFileDocument mSource;
  ::CFileDocument mTarget;
};

}  // namespace KZPL
