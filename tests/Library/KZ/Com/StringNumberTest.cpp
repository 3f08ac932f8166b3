#include "Library/KZ/Com/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct SLongCase {
  const char* text;
  bool ok;
  long value;
};

// The minus sign is taken off first and the rest is converted with its own sign and prefix, so
// "--5" is -(-5) = 5. Overflow saturates and still counts as success. The digits of LONG_MIN
// without their sign are one beyond LONG_MAX, yet "-9223372036854775808" must give LONG_MIN
// exactly. With two signs the rest reads as LONG_MIN, whose negation fits no long, hence LONG_MAX.
TEST(StringToLong, ReadsOneIntegerWithItsOwnMinusSign) {
  const SLongCase cases[] = {
      {"  -0x1F", true, -31},
      {"0x1F", true, 31},
      {"017", true, 15},
      {"+7", true, 7},
      {"12abc", true, 12},
      {"--5", true, 5},   // the conversion takes a second sign itself
      {"- 5", true, -5},  // ...and white space after the first
      {"-9223372036854775808", true, LONG_MIN},
      {"9223372036854775808", true, LONG_MAX},
      {"-99999999999999999999", true, LONG_MIN},
      {"--9223372036854775808", true, LONG_MAX},
      {"abc", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
  };
  for (const SLongCase& c : cases) {
    long value = 12345;
    EXPECT_EQ(KZ::ToLong(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;  // untouched on failure
    // The returning form cannot tell a failure from a parsed zero: both give 0.
    EXPECT_EQ(KZ::ToLong(std::string(c.text)), c.value) << c.text;
  }
}

TEST(StringToLong, ANullValuePointerOnlyReportsSuccess) {
  EXPECT_TRUE(KZ::ToLong("42", nullptr));
  EXPECT_FALSE(KZ::ToLong("x", nullptr));
  EXPECT_TRUE(KZ::ToInt("42", nullptr));
  EXPECT_TRUE(KZ::ToShort("42", nullptr));
  EXPECT_TRUE(KZ::ToDouble("4.2", nullptr));
}

TEST(StringToLong, ANullTextFailsWithZero) {
  const char* none = nullptr;
  long longValue = 9;
  int intValue = 9;
  short shortValue = 9;
  double doubleValue = 9.0;
  EXPECT_FALSE(KZ::ToLong(none, &longValue));
  EXPECT_FALSE(KZ::ToInt(none, &intValue));
  EXPECT_FALSE(KZ::ToShort(none, &shortValue));
  EXPECT_FALSE(KZ::ToDouble(none, &doubleValue));
  EXPECT_EQ(longValue, 9);
  EXPECT_EQ(KZ::ToLong(none), 0);
  EXPECT_EQ(KZ::ToInt(none), 0);
  EXPECT_EQ(KZ::ToShort(none), 0);
  EXPECT_EQ(KZ::ToDouble(none), 0.0);
}

// Values beyond an int are held at its limits and do not wrap: 0xFFFFFFFF is 4294967295 and gives
// INT_MAX, not -1. -0x80000000 is exactly INT_MIN and needs no limiting.
TEST(StringToInt, SaturatesAtThe32BitRange) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"-0x1F", -31},           {"2147483647", INT_MAX},  {"2147483648", INT_MAX},  {"0xFFFFFFFF", INT_MAX},
      {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"-0x80000000", INT_MIN},
  };
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_TRUE(KZ::ToInt(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(KZ::ToInt(std::string(c.text)), c.value) << c.text;
  }
  EXPECT_FALSE(KZ::ToInt(std::string("z"), nullptr));
}

// Unlike ToInt, ToShort keeps the low 16 bits of the long. 32768 is 0x8000 and becomes -32768,
// 0x12345 leaves 0x2345, and -0x8001 is -32769, which wraps to -32769 + 65536 = 32767, or 0x7FFF.
TEST(StringToShort, CutsTheLongTo16Bits) {
  const struct {
    const char* text;
    short value;
  } cases[] = {
      {"-1", -1}, {"32767", 32767}, {"32768", -32768}, {"65535", -1}, {"0x12345", 0x2345}, {"-0x8001", 0x7FFF},
  };
  for (const auto& c : cases) {
    short value = 0;
    EXPECT_TRUE(KZ::ToShort(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(KZ::ToShort(std::string(c.text)), c.value) << c.text;
  }
}

struct SDoubleCase {
  const char* text;
  bool ok;
  double value;
};

// After 0x each fraction digit is worth a sixteenth of the one before it, so 0x1.8 is 1 + 8/16 =
// 1.5. A hexadecimal number needs a digit before the point: "0x.8" fails although the decimal "
// +.5" is accepted. Reading stops at the first character that does not fit, so "0x1g" is 1.
TEST(StringToDouble, ReadsDecimalAndHexadecimalFixedPoint) {
  // The weight of the seventh fraction digit, as seven digits of four bits make 28 bits.
  // 0x0.FFFFFFF is therefore one unit below 1, and the eighth digit of 0x1.00000018 is dropped,
  // not rounded up.
  const double unit = std::ldexp(1.0, -28);
  const SDoubleCase cases[] = {
      {"0x1.8", true, 1.5},
      {"-2.5", true, -2.5},
      {"  -0x1.8", true, -1.5},
      {"0X10", true, 16.0},
      {"0xff.", true, 255.0},
      {"0x1.0000001", true, 1.0 + unit},
      {"0x1.00000018", true, 1.0 + unit},  // only seven fraction digits count
      {"0x0.FFFFFFF", true, 1.0 - unit},
      {"0x100000000", true, 4294967296.0},  // beyond 32 bits
      {"0x1g", true, 1.0},
      {"1e3", true, 1000.0},
      {" +.5", true, 0.5},
      {"--2", true, 2.0},
      {"0x", false, 0.0},
      {"0x.8", false, 0.0},
      {"-0x", false, 0.0},
      {"abc", false, 0.0},
      {"", false, 0.0},
      {"-", false, 0.0},
  };
  for (const SDoubleCase& c : cases) {
    double value = 77.0;
    EXPECT_EQ(KZ::ToDouble(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 77.0) << c.text;
    EXPECT_EQ(KZ::ToDouble(std::string(c.text)), c.value) << c.text;
  }
}

// Leading zeros must not use up any digit limit. Twenty F digits are 2^80 - 1, which needs 80
// bits; a double holds 53, so the nearest value is 2^80.
TEST(StringToDouble, AHexadecimalIntegerPartHasNoLengthLimit) {
  const std::string text = "0x" + std::string(200, '0') + "1.8";
  EXPECT_EQ(KZ::ToDouble(text), 1.5);
  EXPECT_EQ(KZ::ToDouble("0x" + std::string(20, 'F')), std::ldexp(1.0, 80));
}

struct SIntegerTextCase {
  long value;
  KZ::EStringFormat format;
  const char* text;
};

// The plain hexadecimal form writes a negative number as 32-bit two's complement although long is
// wider: -255 becomes 2^32 - 255, or 0xFFFFFF01. The signed form writes a minus and the magnitude.
// A format value outside the known ones, such as StringFormatCount or -1, gives an empty text.
TEST(StringToStringInteger, HexTextOfNegativesIs32BitWide) {
  const SIntegerTextCase cases[] = {
      {255, KZ::StringFormatDec, "255"},
      {-255, KZ::StringFormatDec, "-255"},
      {-255, KZ::StringFormatSignedHex, "-0xFF"},
      {-255, KZ::StringFormatHex, "0xFFFFFF01"},
      {-1, KZ::StringFormatHex, "0xFFFFFFFF"},
      {0, KZ::StringFormatHex, "0x0"},
      {0, KZ::StringFormatSignedHex, "0x0"},
      {255, KZ::StringFormatSignedHex, "0xFF"},
      {INT_MIN, KZ::StringFormatHex, "0x80000000"},
      {INT_MIN, KZ::StringFormatSignedHex, "-0x80000000"},
      {INT_MAX, KZ::StringFormatHex, "0x7FFFFFFF"},
      {5, KZ::StringFormatCount, ""},
      {5, static_cast<KZ::EStringFormat>(-1), ""},
  };
  for (const SIntegerTextCase& c : cases) {
    EXPECT_EQ(KZ::ToString(c.value, c.format), c.text) << c.value << " " << c.format;
    // The values in the table all fit an int, so this overload has to give the same text.
    EXPECT_EQ(KZ::ToString(static_cast<int>(c.value), c.format), c.text) << c.value << " " << c.format;
  }
}

// The short is widened before it is written, so -255 shows eight digits and not the four of
// 0xFF01.
TEST(StringToStringInteger, ShortsAreFormattedAsLongs) {
  EXPECT_EQ(KZ::ToString(static_cast<short>(-255), KZ::StringFormatHex), "0xFFFFFF01");
  EXPECT_EQ(KZ::ToString(static_cast<short>(-1), KZ::StringFormatSignedHex), "-0x1");
  EXPECT_EQ(KZ::ToString(static_cast<short>(-32768), KZ::StringFormatDec), "-32768");
}

TEST(StringToStringInteger, LongsBeyond32BitsKeepAllTheirDigits) {
  EXPECT_EQ(KZ::ToString(0x100000000L, KZ::StringFormatHex), "0x100000000");
  // The magnitude 2^63 does not fit a long, so negating the value as a long would overflow.
  EXPECT_EQ(KZ::ToString(LONG_MIN, KZ::StringFormatSignedHex), "-0x8000000000000000");
  EXPECT_EQ(KZ::ToString(LONG_MIN, KZ::StringFormatDec), "-9223372036854775808");
}

struct SDoubleTextCase {
  double value;
  KZ::EStringFormat format;
  int precision;
  // An int, because a row may combine several flags with |; the calls cast it back to the
  // enumeration.
  int flags;
  const char* text;
};

// StringTruncateZeroInt acts only when the whole fraction is zero: "2.000" becomes "2", but
// "2.500" stays. StringTruncateZeroText takes off trailing zeros one after another, so "2.500"
// becomes "2.5". The flags ending in 1 leave one zero behind the point. Zeros before the point
// must survive: "20.00" becomes "20", not "2", and 100 without a fraction stays "100". A precision
// of -1 gives the six digits that printf uses by default.
TEST(StringToStringDouble, PrecisionAndZeroTruncation) {
  using namespace KZ;
  const SDoubleTextCase cases[] = {
      {2.5, StringFormatDec, 3, StringTruncateZeroText, "2.5"},
      {2.0, StringFormatDec, 3, StringTruncateZeroInt, "2"},
      {2.0, StringFormatDec, 3, StringTruncateZeroInt1, "2.0"},
      {2.0, StringFormatDec, 3, StringTruncateZeroText, "2"},
      {2.0, StringFormatDec, 3, StringTruncateZeroText1, "2.0"},
      {2.5, StringFormatDec, 3, StringTruncateZeroInt, "2.500"},
      {2.0, StringFormatDec, 3, StringTruncateZeroNone, "2.000"},
      {2.0, StringFormatDec, 0, StringTruncateZeroText1, "2"},  // a precision below 1 truncates nothing
      {20.0, StringFormatDec, 2, StringTruncateZeroInt | StringTruncateZeroText, "20"},
      {100.0, StringFormatDec, 0, StringTruncateZeroText, "100"},
      {-0.5, StringFormatDec, 1, StringTruncateZeroNone, "-0.5"},
      {2.5, StringFormatDec, -1, StringTruncateZeroNone, "2.500000"},
      {1e20, StringFormatDec, 1, StringTruncateZeroNone, "100000000000000000000.0"},
      {2.5, StringFormatCount, 3, StringTruncateZeroNone, ""},
  };
  for (const SDoubleTextCase& c : cases) {
    EXPECT_EQ(ToString(c.value, c.format, c.precision, static_cast<EStringTruncateZero>(c.flags)), c.text)
        << c.value << " precision " << c.precision << " flags " << c.flags;
  }
}

// At most seven fraction digits are written, even for a precision of 12, and the rest is cut, not
// rounded: 0.1 is 0x0.19999999 and so on, where rounding would end in A. In the plain form -1.5 is
// 2^32 - 1.5 = 4294967294.5, which is 0xFFFFFFFE.8, so the fraction belongs to the complement as
// well.
TEST(StringToStringDouble, HexadecimalFixedPoint) {
  using namespace KZ;
  // Infinity has no digits to write, so both hexadecimal forms give the word without a 0x prefix,
  // with a minus where needed.
  const double infinity = std::numeric_limits<double>::infinity();
  const SDoubleTextCase cases[] = {
      {1.5, StringFormatHex, 7, StringTruncateZeroNone, "0x1.8000000"},
      {1.5, StringFormatHex, 2, StringTruncateZeroNone, "0x1.80"},
      {1.5, StringFormatHex, 12, StringTruncateZeroNone, "0x1.8000000"},
      {1.5, StringFormatHex, 7, StringTruncateZeroText, "0x1.8"},
      {1.5, StringFormatHex, 0, StringTruncateZeroNone, "0x1"},
      {16.0, StringFormatHex, 3, StringTruncateZeroInt, "0x10"},
      {16.0, StringFormatHex, 3, StringTruncateZeroText1, "0x10.0"},
      {0.1, StringFormatHex, 7, StringTruncateZeroNone, "0x0.1999999"},
      {-1.5, StringFormatSignedHex, 7, StringTruncateZeroNone, "-0x1.8000000"},
      {-1.5, StringFormatSignedHex, 0, StringTruncateZeroNone, "-0x1"},
      // Negatives in the plain form: the 32-bit two's complement, as for the integers.
      {-1.5, StringFormatHex, 7, StringTruncateZeroNone, "0xFFFFFFFE.8000000"},
      {-1.0, StringFormatHex, 0, StringTruncateZeroNone, "0xFFFFFFFF"},
      {-255.0, StringFormatHex, 0, StringTruncateZeroNone, "0xFFFFFF01"},
      {-2147483648.0, StringFormatHex, 0, StringTruncateZeroNone, "0x80000000"},
      {-3e9, StringFormatHex, 0, StringTruncateZeroNone, "-0xB2D05E00"},  // beyond 32 bits: signed
      {1e20, StringFormatHex, 0, StringTruncateZeroNone, "0x56BC75E2D63100000"},
      {infinity, StringFormatHex, 2, StringTruncateZeroNone, "inf"},
      {-infinity, StringFormatSignedHex, 0, StringTruncateZeroNone, "-inf"},
  };
  for (const SDoubleTextCase& c : cases) {
    EXPECT_EQ(ToString(c.value, c.format, c.precision, static_cast<EStringTruncateZero>(c.flags)), c.text)
        << c.value << " format " << c.format << " precision " << c.precision;
  }
}

TEST(StringToStringDouble, SignedHexadecimalTextReadsBack) {
  for (const double value : {1.5, -1.5, 3.25, -0.0625, 255.0, 0.0}) {
    const std::string text = KZ::ToString(value, KZ::StringFormatSignedHex, 7, KZ::StringTruncateZeroNone);
    EXPECT_EQ(KZ::ToDouble(text), value) << text;
  }
}

}  // namespace
