#include "librarian/import/KZMImporter.h"

#include <fstream>

#include "librarian/import/PatchTail.h"

bool CKZMImporter::Convert(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  bool isKZ4 = false;
  if (!mSource.ReadDocument(stream, &isKZ4)) {
    mSource.GetParameterArray().Resize(0);
    return false;
  }
  KZPL::RunPatchTail(mSource.GetParameterArray(), *mTarget.GetParameterArray(), true);
  mSource.GetParameterArray().Resize(0);
  return true;
}
