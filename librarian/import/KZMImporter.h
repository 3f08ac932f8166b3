// Imports a ".kzl" librarian file of KZ-MAX or KZ-4 patches as KZ-500 patches.
#pragma once

#include <string>

#include "librarian/import/FileDocument.h"
#include "librarian/model/FileDocument.h"

class CKZMImporter {
 public:
  CKZMImporter() = default;
  CKZMImporter(const CKZMImporter&) = delete;
  CKZMImporter& operator=(const CKZMImporter&) = delete;
  virtual ~CKZMImporter() = default;

  // True when the target holds the converted patches, with their memos. On false the reader has queued
  // its own message and the target is untouched.
  bool Convert(const std::string& path);

  CFileDocument& GetTarget() { return mTarget; }
  KZPL::CFileDocument& GetSource() { return mSource; }

 private:
  KZPL::CFileDocument mSource;
  CFileDocument mTarget;
};
