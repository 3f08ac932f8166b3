// The unit's patch memory: 200 user patches and the temporary patch, each a 2178-byte image, at the unit's
// addresses. Not locked: its owner serialises the access.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "Platform/Toolbox/MacTypes.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace KZTool {

class CUnitMemory {
 public:
  static constexpr int kUserPatchCount = 200;
  static constexpr std::size_t kPatchSize = 2178;
  static constexpr UInt32 kUserBase = 0x02000000;
  static constexpr UInt32 kUserStride = 0x4000;
  static constexpr UInt32 kTemporaryBase = 0x0C000000;

  // Every patch starts with an image of its own (DefaultImage).
  CUnitMemory();

  static UInt32 UserPatchAddress(int number) { return kUserBase + UInt32(number) * kUserStride; }
  // A 7-bit image: the name padded with blanks to 16 characters, then bytes that differ from seed to seed and
  // from position to position.
  static Bytes PatchImage(const std::string& name, unsigned seed);
  // "EMU U01-1" ... "EMU U50-4" for user patch 0 to 199 (seed = number), "EMU TEMPORARY" (seed 1000).
  static Bytes DefaultUserImage(int number);
  static Bytes DefaultTemporaryImage();

  // Out-of-range numbers and images of another size are refused (false).
  bool SetUserPatch(int number, const Bytes& image);
  bool SetTemporaryPatch(const Bytes& image);
  // Empty for a number out of range.
  Bytes GetUserPatch(int number) const;
  Bytes GetTemporaryPatch() const { return Bytes(mTemporary.begin(), mTemporary.end()); }

  // Stores data from the address on; bytes past the end of the patch, and addresses outside every patch, are
  // dropped. The number of bytes stored.
  std::size_t Write(UInt32 address, const Bytes& data);
  // Up to size bytes from the address, no further than the end of its patch; empty outside every patch.
  Bytes Read(UInt32 address, std::size_t size) const;

 private:
  using Image = std::array<unsigned char, kPatchSize>;

  // The image holding the address and the offset in it; null outside every patch.
  const Image* Locate(UInt32 address, std::size_t& offset) const;
  Image* Locate(UInt32 address, std::size_t& offset);

  std::array<Image, kUserPatchCount> mUser;
  Image mTemporary;
};

}  // namespace KZTool
