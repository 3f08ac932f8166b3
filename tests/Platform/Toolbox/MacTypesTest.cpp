#include "Platform/Toolbox/MacTypes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

TEST(MacTypes, FourCharCodesAreBigEndianLikeMultiCharLiterals) {
  EXPECT_EQ(FourCC("Rall"), 0x52616C6Cu);
  EXPECT_EQ(FourCC("asrt"), OSType('asrt'));
  EXPECT_EQ(FourCC("nilP"), OSType('nilP'));
}

// The compiler counts the length byte; the bytes after it, and the 0 a C literal ends with, are the text's.
TEST(MacTypes, PascalLiteralsCountTheirLengthAndKeepEveryByte) {
  constexpr auto& name = "Column Width"_pstr;
  static_assert(sizeof(name) == 14);
  EXPECT_EQ(name[0], 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1)), "Column Width");
  constexpr auto& empty = ""_pstr;
  EXPECT_EQ(sizeof(empty), 2u);
  EXPECT_EQ(empty[0], 0);
  // Bytes above 7FH (Shift-JIS) are kept as they stand.
  constexpr auto& japanese = "\x93\xFA\x96\x7B"_pstr;
  EXPECT_EQ((std::vector<unsigned>(std::begin(japanese), std::end(japanese))),
            (std::vector<unsigned>{4, 0x93, 0xFA, 0x96, 0x7B, 0}));
  constexpr auto& longest =
      "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789"
      "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF01234567"
      "89ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDE"_pstr;
  EXPECT_EQ(longest[0], 255);
}
