/*
 * Converts a linear address to and from digit lists through one shared pair of helpers, with only
 * the digit width differing between the two encodings.
 */
#include "Zub/FrameWork/ZubAddress.h"

#include <algorithm>

namespace {

// Digits of `bits` bits each, most significant first; the count is kept within 1 to 4.
std::vector<unsigned char> Digits(UInt32 value, long size, unsigned bits) {
  const long count = std::clamp(size, 1L, 4L);
  const UInt32 mask = (1u << bits) - 1;
  std::vector<unsigned char> digits(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    // Three 7-bit digits take shifts 14, 7 and 0, so 0x4000 gives 1, 0, 0.
    const unsigned shift = bits * static_cast<unsigned>(count - 1 - i);
    digits[static_cast<std::size_t>(i)] = static_cast<unsigned char>((value >> shift) & mask);
  }
  return digits;
}

UInt32 FromDigits(const std::vector<unsigned char>& digits, unsigned bits) {
  UInt32 value = 0;
  // Digits are added unmasked, so one wider than `bits` carries into those before it; an empty
  // list gives 0.
  for (const unsigned char digit : digits) value = (value << bits) + digit;
  return value;
}

}  // namespace

// Four digits carry 28 bits, so 0x10000000 comes out as all zeros.
std::vector<unsigned char> CZubAddress::GetNibbledAddress(long size) const { return Digits(mAddress, size, 7); }

void CZubAddress::SetNibbledAddress(const std::vector<unsigned char>& digits) { mAddress = FromDigits(digits, 7); }

std::vector<unsigned char> CZubAddress::GetAddress(long size) const { return Digits(mAddress, size, 8); }

// Four digits restore the full 32 bits.
void CZubAddress::SetAddress(const std::vector<unsigned char>& digits) { mAddress = FromDigits(digits, 8); }
