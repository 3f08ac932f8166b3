/*
 * Reads a librarian file into the source document, has RunPatchTail build the target patches from
 * it, then empties the source.
 */
#include "librarian/import/KZMImporter.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "librarian/import/PatchTail.h"

bool CKZMImporter::Convert(const std::string& path) {
  // A folder or a pipe is no librarian file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  bool isKZ4 = false;
  try {
    if (mSource.ReadDocument(stream, &isKZ4)) {
      KZPL::RunPatchTail(mSource.GetParameterArray(), *mTarget.GetParameterArray(), true);
      mSource.GetParameterArray().Resize(0);
      return true;
    }
  } catch (const std::bad_alloc&) {
    mTarget.GetParameterArray()->Resize(0);
  }
  // A read that fails part-way leaves the records before the bad one in the source.
  mSource.GetParameterArray().Resize(0);
  return false;
}
