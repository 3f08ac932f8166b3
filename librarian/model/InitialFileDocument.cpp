/*
 * Loads the template file and lends out its first patch, which CParameter::Initialize copies,
 * giving null until ReadInitialFile has succeeded and again after a failed read.
 */
#include "librarian/model/InitialFileDocument.h"

#include <cstddef>

CInitialFileDocument& InitialFileDocument() {
  static CInitialFileDocument document;
  return document;
}

namespace {

// One type of GetBlockTypeCount(), each with GetBlockCount(t) blocks of GetBlockSize(t) bytes.
bool HasOwnLayout(const CParameter& parameter) {
  const auto& types = parameter.GetBlockTypes();
  if (types.size() != static_cast<size_t>(parameter.GetBlockTypeCount())) return false;
  for (size_t t = 0; t < types.size(); ++t) {
    const int type = static_cast<int>(t);
    if (types[t].size() != static_cast<size_t>(parameter.GetBlockCount(type))) return false;
    for (const CBlock& block : types[t])
      if (block.size() != static_cast<size_t>(parameter.GetBlockSize(type))) return false;
  }
  return true;
}

}  // namespace

bool CInitialFileDocument::ReadInitialFile(const std::string& path) {
  // Cleared before reading, so that an Initialize run during the read finds no half-replaced
  // template and a failed read leaves none.
  mLoaded = false;
  if (!mDocument.ReadDocument(path)) return false;
  const auto& patches = *mDocument.GetParameterArray();
  // Initialize copies the template's blocks as they are, so a wrong count or size here would pass
  // into the copies.
  if (patches.empty() || patches.front() == nullptr || !HasOwnLayout(*patches.front())) return false;
  mLoaded = true;
  return true;
}

const CParameter* CInitialFileDocument::GetInitialParameter(int /*mode*/) const {
  if (!mLoaded) return nullptr;
  const auto& patches = *mDocument.GetParameterArray();
  return patches.empty() ? nullptr : patches.front();
}
