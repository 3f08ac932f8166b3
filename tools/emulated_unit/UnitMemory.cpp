/*
 * Keeps the patches as flat byte images and maps unit addresses onto them. Read and Write both go
 * through Locate, which finds the image and offset, and then cut the length at the end of that
 * image, so no access runs into a neighbouring patch.
 */
#include "tools/emulated_unit/UnitMemory.h"

#include <algorithm>
#include <cstdio>

namespace KZTool {

namespace {

constexpr std::size_t kNameLength = 16;

}  // namespace

CUnitMemory::CUnitMemory() {
  // The arrays have no initial values of their own, so every image is filled here.
  for (int n = 0; n < kUserPatchCount; ++n) SetUserPatch(n, DefaultUserImage(n));
  SetTemporaryPatch(DefaultTemporaryImage());
}

Bytes CUnitMemory::PatchImage(const std::string& name, unsigned seed) {
  Bytes image(kPatchSize);
  for (std::size_t i = 0; i < kNameLength; ++i) {
    const char c = i < name.size() ? name[i] : ' ';
    // Names longer than 16 characters are cut, and anything outside printable ASCII becomes a
    // blank.
    image[i] = (c >= 0x20 && c < 0x7F) ? UInt8(c) : UInt8(' ');
  }
  // A different step per seed keeps neighbouring patches and neighbouring blocks apart.
  for (std::size_t i = kNameLength; i < kPatchSize; ++i) {
    // The mask keeps each value in 7 bits. Seed 1 at position 16 gives 31 + 16 * 4 + 0 = 95.
    image[i] = UInt8((seed * 31 + i * (seed % 7 + 3) + i / 242) & 0x7F);
  }
  return image;
}

Bytes CUnitMemory::DefaultUserImage(int number) {
  char name[32];
  // Four patches to a bank, both counted from 1: number 5 becomes "EMU U02-2".
  std::snprintf(name, sizeof name, "EMU U%02d-%d", number / 4 + 1, number % 4 + 1);
  return PatchImage(name, unsigned(number));
}

Bytes CUnitMemory::DefaultTemporaryImage() { return PatchImage("EMU TEMPORARY", 1000); }

bool CUnitMemory::SetUserPatch(int number, const Bytes& image) {
  if (number < 0 || number >= kUserPatchCount || image.size() != kPatchSize) return false;
  std::copy(image.begin(), image.end(), mUser[std::size_t(number)].begin());
  return true;
}

bool CUnitMemory::SetTemporaryPatch(const Bytes& image) {
  if (image.size() != kPatchSize) return false;
  std::copy(image.begin(), image.end(), mTemporary.begin());
  return true;
}

Bytes CUnitMemory::GetUserPatch(int number) const {
  if (number < 0 || number >= kUserPatchCount) return {};
  const Image& image = mUser[std::size_t(number)];
  return Bytes(image.begin(), image.end());
}

const CUnitMemory::Image* CUnitMemory::Locate(UInt32 address, std::size_t& offset) const {
  const Image* image = nullptr;
  UInt32 base = 0;
  if (address >= kUserBase && address < UserPatchAddress(kUserPatchCount)) {
    // Address 0x02004010 gives number 1, base 0x02004000 and offset 16.
    const UInt32 number = (address - kUserBase) / kUserStride;
    image = &mUser[number];
    base = UserPatchAddress(int(number));
  } else if (address >= kTemporaryBase) {
    image = &mTemporary;
    base = kTemporaryBase;
  }
  // The stride of 0x4000 is larger than a patch, so addresses in the gap after each image belong
  // to none. The offset is set only on success.
  if (image == nullptr || address - base >= kPatchSize) return nullptr;
  offset = address - base;
  return image;
}

CUnitMemory::Image* CUnitMemory::Locate(UInt32 address, std::size_t& offset) {
  // Casting const away is valid because this overload runs on a non-const object.
  return const_cast<Image*>(static_cast<const CUnitMemory&>(*this).Locate(address, offset));
}

std::size_t CUnitMemory::Write(UInt32 address, const Bytes& data) {
  std::size_t offset = 0;
  Image* const image = Locate(address, offset);
  if (image == nullptr) return 0;
  // Locate guarantees an offset below kPatchSize, so the subtraction cannot wrap. Writing 242
  // bytes at offset 2000 stores 178.
  const std::size_t count = std::min(data.size(), kPatchSize - offset);
  std::copy_n(data.begin(), count, image->begin() + long(offset));
  return count;
}

Bytes CUnitMemory::Read(UInt32 address, std::size_t size) const {
  std::size_t offset = 0;
  const Image* const image = Locate(address, offset);
  if (image == nullptr) return {};
  const std::size_t count = std::min(size, kPatchSize - offset);
  return Bytes(image->begin() + long(offset), image->begin() + long(offset + count));
}

}  // namespace KZTool
