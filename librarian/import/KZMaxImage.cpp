/*
 * Builds the converters' default image at compile time and copies it into a chosen slot of a
 * caller's image array. The stored two-byte fields are plain 16-bit numbers, and InitPatchKZMax
 * splits each into 7-bit halves after the copy, so the slot then has the format that ReadPair
 * expects. Slot number and offset are not checked and must lie inside the caller's array.
 */
#include "librarian/import/KZMaxImage.h"

#include <cstring>

#include "librarian/import/Patch.h"

namespace KZPL {
namespace {

constexpr std::array<unsigned char, kKZMaxImageSize> MakeInitPatchKZMax() {
  std::array<unsigned char, kKZMaxImageSize> image{};
  const auto tables = CPatch::DefaultTables();
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    const auto& table = tables[static_cast<std::size_t>(b)];
    const int offset = kKZMaxBlockPlaces[static_cast<std::size_t>(b)].offset;
    for (int i = 0; i < table.size; ++i) image[static_cast<std::size_t>(offset + i)] = table.data[i];
  }
  // The converters start from a different reverb than a new patch.
  image[476] = 0x04;
  image[477] = 0x1B;
  image[482] = 0x08;
  // Two-byte fields are held as plain 16-bit numbers.
  for (int p : kKZMaxPairOffsets) {
    // The block defaults hold 7-bit halves: 3 and 16, for example, give 400, stored as 01H and
    // 90H.
    const int value = image[static_cast<std::size_t>(p)] * 128 + image[static_cast<std::size_t>(p + 1)];
    image[static_cast<std::size_t>(p)] = static_cast<unsigned char>(value >> 8);
    image[static_cast<std::size_t>(p + 1)] = static_cast<unsigned char>(value & 0xFF);
  }
  return image;
}

}  // namespace

constinit const std::array<unsigned char, kKZMaxImageSize> gaucInitPatchKZMax = MakeInitPatchKZMax();

void InitPatchKZMax(unsigned char* images, int n) {
  unsigned char* image = images + static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n;
  std::memcpy(image, gaucInitPatchKZMax.data(), gaucInitPatchKZMax.size());
  for (int p : kKZMaxPairOffsets) {
    const unsigned char hi = image[p];
    const unsigned char lo = image[p + 1];
    // The reverse step: 01H and 90H give 1 * 2 + 1 = 3 and 10H = 16 again.
    image[p] = static_cast<unsigned char>((hi * 2) | (lo >> 7));
    image[p + 1] = static_cast<unsigned char>(lo & 0x7F);
  }
}

void WriteOutPatches(unsigned char* images, int n, int offset, unsigned char value) {
  images[static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n + offset] = value;
}

unsigned char ReadOutPatches(const unsigned char* images, int n, int offset) {
  return images[static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n + offset];
}

}  // namespace KZPL
