#include "Platform/Toolbox/MacTypes.h"

#include <gtest/gtest.h>

TEST(MacTypes, FourCharCodesAreBigEndianLikeMultiCharLiterals) {
  EXPECT_EQ(FourCC("Rall"), 0x52616C6Cu);
  EXPECT_EQ(FourCC("asrt"), OSType('asrt'));
  EXPECT_EQ(FourCC("nilP"), OSType('nilP'));
}
