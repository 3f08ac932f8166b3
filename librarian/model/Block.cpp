/*
 * Copies bytes into a block within its bounds and counts the rest.
 */
#include "librarian/model/Block.h"

#include <algorithm>
#include <cstring>

int CBlock::SetBlock(const unsigned char* data, int size, int offset, bool resize) {
  if (size < 0) size = 0;
  if (resize && offset == 0 && data != nullptr) {
    assign(data, data + size);
    return 0;
  }
  if (resize) this->resize(static_cast<size_type>(size));
  const long blockSize = static_cast<long>(this->size());
  if (offset < 0 || offset >= blockSize || data == nullptr) return size;
  // In a block of 10 bytes, 5 bytes at offset 8 store 2 and return 3.
  const int stored = static_cast<int>(std::min<long>(size, blockSize - offset));
  if (stored > 0) std::memcpy(this->data() + offset, data, static_cast<size_t>(stored));
  return size - stored;
}
