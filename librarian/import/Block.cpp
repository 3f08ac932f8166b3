/*
 * Fills a byte block from raw memory; a negative size counts as zero, and nothing is copied past
 * the block's end.
 */
#include "librarian/import/Block.h"

#include <algorithm>
#include <cstring>

namespace KZPL {

void CBlock::SetBlock(const unsigned char* data, int size, bool resize) {
  const std::size_t count = size > 0 ? static_cast<std::size_t>(size) : 0;
  if (resize) mBytes.resize(count);
  const std::size_t taken = std::min(count, mBytes.size());
  if (taken > 0) std::memcpy(mBytes.data(), data, taken);
}

}  // namespace KZPL
