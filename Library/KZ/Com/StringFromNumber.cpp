/*
 * Turns integers and doubles into decimal text or into hexadecimal text with a 0x prefix. The
 * integer overloads widen their value and share IntegerToString. The double overload first settles
 * the number of places, then writes the text through DecimalText or HexText, and last strips
 * trailing zeros if the flags ask for it. A format that is none of the three handled here gives an
 * empty string.
 */
#include "Library/KZ/Com/String.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace KZ {

namespace {

// The minimum digit count pads with leading zeros, which a fraction needs to keep its place value:
// 1/256 is 100000H units of 2 to the power -28 and must read 0100000.
std::string HexDigits(unsigned long long value, int minimumDigits = 1) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%0*llX", minimumDigits, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

// The hexadecimal digits of a non-negative whole number of any size a double holds.
std::string HexDigitsOfWhole(double whole) {
  // This is 2 to the power 64, the first double that no longer fits unsigned long long; converting
  // it or anything larger would be undefined, so those values are taken apart digit by digit.
  if (whole < 18446744073709551616.0) {
    return HexDigits(static_cast<unsigned long long>(whole));
  }
  std::string digits;
  while (whole >= 1.0) {
    digits += "0123456789ABCDEF"[static_cast<int>(std::fmod(whole, 16.0))];
    whole = std::floor(whole / 16.0);
  }
  // The loop produced the lowest digit first.
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string IntegerToString(long long value, EStringFormat format) {
  const bool fits32 = value >= INT_MIN && value <= INT_MAX;
  switch (format) {
    case StringFormatDec: return std::to_string(value);
    case StringFormatHex:
      // A negative value shows its 32-bit two's complement, as the 32-bit stored values do.
      if (value < 0 && fits32) {
        // So -1 reads 0xFFFFFFFF. A value below INT_MIN takes the next return and shows 64 bits.
        return "0x" + HexDigits(static_cast<std::uint32_t>(value));
      }
      return "0x" + HexDigits(static_cast<unsigned long long>(value));
    case StringFormatSignedHex:
      if (value < 0) {
        // The negation is done unsigned because the most negative long long has no positive
        // counterpart. -255 reads -0xFF.
        return "-0x" + HexDigits(0ULL - static_cast<unsigned long long>(value));
      }
      return "0x" + HexDigits(static_cast<unsigned long long>(value));
    default: return std::string();
  }
}

std::string DecimalText(double value, int precision) {
  // printf takes a negative precision as none given.
  if (precision < 0) {
    precision = 6;
  }
  // The largest double has 309 digits before the point, so 330 characters plus the precision also
  // hold the sign and the point, and to_chars does not run out of room.
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, precision);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return text;
}

std::string HexText(double value, EStringFormat format, int precision) {
  // A negative value in the plain form is written as its 32-bit two's complement, like the integers.
  if (format == StringFormatHex && value < 0.0 && value >= -2147483648.0) {
    // -1.5 becomes 4294967294.5 and, with precision 7, reads 0xFFFFFFFE.8000000. Smaller values
    // than the 32-bit range keep a minus sign instead.
    value += 4294967296.0;
  }
  const bool negative = value < 0.0;
  const double magnitude = std::fabs(value);
  const double whole = std::floor(magnitude);
  std::string text = (negative ? "-0x" : "0x") + HexDigitsOfWhole(whole);
  if (precision >= 1) {
    // 268435456 is 2 to the power 28, which is seven hexadecimal digits. A fraction of 0.5 gives
    // 8000000, and precision 2 leaves ".80". Digits past the precision are cut, not rounded, and a
    // precision above 7 still gives seven.
    const auto fraction = static_cast<unsigned long long>((magnitude - whole) * 268435456.0);
    text += '.';
    text += HexDigits(fraction, 7).substr(0, static_cast<std::size_t>(std::min(precision, 7)));
  }
  return text;
}

// Without a point the text is left alone, or "100" would shrink to "1". The point also stops the
// loop. "2.000" becomes "2.0" with keepOne and "2" without; "1.500" becomes "1.5" either way.
void TruncateZeros(std::string& text, bool keepOne) {
  if (text.find('.') == std::string::npos) {
    return;
  }
  while (text.back() == '0') {
    text.pop_back();
  }
  if (text.back() == '.') {
    if (keepOne) {
      text += '0';
    } else {
      text.pop_back();
    }
  }
}

}  // namespace

// ---- Text from numbers

std::string ToString(long value, EStringFormat format) { return IntegerToString(value, format); }

std::string ToString(int value, EStringFormat format) { return IntegerToString(value, format); }

std::string ToString(short value, EStringFormat format) { return IntegerToString(value, format); }

std::string ToString(double value, EStringFormat format, int precision, EStringTruncateZero flags) {
  const bool keepOne = (flags & StringTruncateZero1) != 0;
  const int requested = precision;
  double whole = 0.0;
  // A whole value drops its places before formatting: 3.0 with precision 4 gives "3", or "3.0"
  // when StringTruncateZero1 is set.
  if (requested >= 1 && (flags & StringTruncateZeroInt) != 0 && std::modf(value, &whole) == 0.0) {
    precision = keepOne ? 1 : 0;
  }
  std::string text;
  if (format == StringFormatDec ||
      ((format == StringFormatHex || format == StringFormatSignedHex) && !std::isfinite(value))) {
    // Infinity and not-a-number have no hexadecimal digits; they read as in the decimal form.
    text = DecimalText(value, precision);
  } else if (format == StringFormatHex || format == StringFormatSignedHex) {
    text = HexText(value, format, precision);
  } else {
    return std::string();
  }
  // Tests the precision the caller asked for, since the whole-value case above may have lowered
  // the working one.
  if (requested >= 1 && (flags & StringTruncateZeroText) != 0) {
    TruncateZeros(text, keepOne);
  }
  return text;
}

}  // namespace KZ
