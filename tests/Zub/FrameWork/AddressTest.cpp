/*
 * Checks how a 32-bit address becomes a row of digit bytes, highest digit first, and how such
 * bytes become an address again. One pair of methods packs seven bits into each byte, as MIDI data
 * bytes require, the other a full eight. The tests run tables of values and expected digits, and
 * the last one uses the class like an ordinary unsigned number.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubAddress.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The size is held between one and four digits: 0 and -3 give one digit, 9 gives four. A smaller
// size keeps the low digits. For 242 the split is 1 * 128 + 114, hence 01H 72H.
TEST(Address, SevenBitDigitsMostSignificantFirst) {
  const struct {
    UInt32 address;
    long size;
    Bytes digits;
  } cases[] = {
      {0x00000000, 4, {0x00, 0x00, 0x00, 0x00}},
      {0x00000080, 4, {0x00, 0x00, 0x01, 0x00}},
      {0x02000000, 4, {0x10, 0x00, 0x00, 0x00}},  // user patch 1
      {0x02000000 + 242, 4, {0x10, 0x00, 0x01, 0x72}},
      {0x0C000000, 4, {0x60, 0x00, 0x00, 0x00}},  // temporary patch
      {0x0FFFFFFF, 4, {0x7F, 0x7F, 0x7F, 0x7F}},
      {0xF0000081, 4, {0x00, 0x00, 0x01, 0x01}},  // bits above 27 are lost
      {0x00000882, 4, {0x00, 0x00, 0x11, 0x02}},  // a size of 2178 bytes
      {0x001FFFFF, 3, {0x7F, 0x7F, 0x7F}},
      {0x00200001, 3, {0x00, 0x00, 0x01}},
      {0x00003FFF, 2, {0x7F, 0x7F}},
      {0x000000FF, 1, {0x7F}},
      {0x000000FF, 0, {0x7F}},
      {0x000000FF, -3, {0x7F}},
      {0x00000080, 9, {0x00, 0x00, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CZubAddress(c.address).GetNibbledAddress(c.size), c.digits) << std::hex << c.address << " " << c.size;
  }
}

TEST(Address, SevenBitDigitsReadBack) {
  const struct {
    Bytes digits;
    UInt32 address;
  } cases[] = {
      {{}, 0},
      {{0x00, 0x00, 0x01, 0x00}, 128},
      {{0x10, 0x00, 0x0F, 0x10}, 0x02000000 + 8 * 242},
      {{0x7F, 0x7F, 0x7F, 0x7F}, 0x0FFFFFFF},
      {{0x11, 0x02}, 2178},
      {{0x05}, 5},
  };
  for (const auto& c : cases) {
    // Starts from a value with bits set in every byte, so leftovers would show if the digits were
    // merged in or an empty list changed nothing.
    CZubAddress address(0xDEADBEEF);
    address.SetNibbledAddress(c.digits);
    EXPECT_EQ(address.GetValue(), c.address);
  }
}

TEST(Address, EightBitDigits) {
  const struct {
    UInt32 address;
    long size;
    Bytes digits;
  } cases[] = {
      {0x12345678, 4, {0x12, 0x34, 0x56, 0x78}},
      {0x12345678, 3, {0x34, 0x56, 0x78}},
      {0x12345678, 2, {0x56, 0x78}},
      {0x12345678, 1, {0x78}},
      {0xFFFFFFFF, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CZubAddress(c.address).GetAddress(c.size), c.digits);
    CZubAddress back;
    back.SetAddress(c.digits);
    // Four bytes are handled apart because shifting a 32-bit 1 by 32 is undefined. For three bytes
    // the mask is 0xFFFFFF and 0x345678 remains.
    EXPECT_EQ(back.GetValue(), c.size >= 4 ? c.address : c.address & ((1u << (8 * c.size)) - 1));
  }
}

TEST(Address, IsAPlainThirtyTwoBitValue) {
  CZubAddress address = 0x02000000;
  address = address + 242u;
  EXPECT_EQ(address.GetValue(), 0x020000F2u);
  address.SetValue(0xFFFFFFFFu);
  EXPECT_EQ(static_cast<UInt32>(address) + 1u, 0u);
}

}  // namespace
