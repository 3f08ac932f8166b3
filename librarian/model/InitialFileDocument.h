// The initial data file, whose first patch is the template of every new patch.
#pragma once

#include <string>

#include "librarian/model/FileDocument.h"

class CParameter;

class CInitialFileDocument {
 public:
  // Loads the file and accepts its first patch as the template when it has the patch layout.
  bool ReadInitialFile(const std::string& path);
  // The template patch; only valid while IsLoaded().
  const CParameter* GetInitialParameter(int mode) const;
  bool IsLoaded() const { return mLoaded; }

  CFileDocument& GetDocument() { return mDocument; }

 private:
  CFileDocument mDocument;
  bool mLoaded = false;
};

CInitialFileDocument& InitialFileDocument();
