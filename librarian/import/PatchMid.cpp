/*
 * Walks the length-prefixed blocks of a record with a bounded cursor and leaves the texts behind
 * them to CParameterMid.
 */
#include "librarian/import/PatchMid.h"

#include <algorithm>

#include "librarian/import/ParameterMid.h"

namespace KZPL {

// On false the patch may already hold the earlier blocks, so the caller should discard it.
bool CPatchMid::ConvertToPrm(const unsigned char* body, std::size_t size, CPatch& patch) {
  CParameterMid::CFileAccess access(body, size);
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    unsigned long length = 0;
    if (!access.Get4ByteValue(length) || length > access.GetLeft()) return false;
    const unsigned char* data = body + access.GetPosition();
    CBlock& block = patch.GetBlock(b);
    block.SetBlock(data, static_cast<int>(std::min<unsigned long>(length, block.GetSize())), false);
    // Skips the recorded length, not the stored one: for 20 bytes into a block of 16, the next
    // length is read after all 20.
    access.GetBytes(nullptr, length);
  }
  return CParameterMid::ConvertToPrm(access, patch);
}

bool CPatchMid::ConvertToFile(const CPatch& patch, std::vector<unsigned char>& body) {
  // GetFileFormatSize must match exactly what is written below, or the body ends in spare zeros or
  // a write fails.
  body.assign(static_cast<std::size_t>(patch.GetFileFormatSize()), 0);
  CParameterMid::CFileAccess access(body.data(), body.size());
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    const CBlock& block = patch.GetBlock(b);
    if (!access.Set4ByteValue(block.GetSize()) || !access.SetBytes(block.GetData(), block.GetSize())) return false;
  }
  return CParameterMid::ConvertToFile(patch, access);
}

}  // namespace KZPL
