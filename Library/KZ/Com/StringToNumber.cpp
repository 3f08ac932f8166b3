/*
 * Reads long, int, short and double values from text. The integer types share ReadSignedLong and
 * differ in how they narrow: int stops at its limits, short keeps the low bits. The bool forms go
 * through StoreIfRead and write the target on success alone; the forms returning a value give 0 on
 * failure. The std::string overloads pass c_str(), so reading cannot go past the first zero byte.
 */
#include "Library/KZ/Com/String.h"

#include <locale.h>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Library/KZ/Com/StringDetail.h"

namespace KZ {

namespace {

using StringDetail::HexDigitValue;
using StringDetail::ReadInteger;

// A fixed set that does not depend on the locale; std::isspace would also need protection from
// negative char values. The terminating zero is not in the set, which ends SkipWhiteSpace.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* SkipWhiteSpace(const char* p) {
  while (IsWhiteSpace(*p)) {
    ++p;
  }
  return p;
}

// A leading "-" is taken before the conversion, so "--5" reads 5. The most negative value is kept instead
// of coming back one short of it.
bool ReadSignedLong(const char* text, long& value) {
  const char* p = SkipWhiteSpace(text);
  const bool negative = (*p == '-');
  if (negative) {
    ++p;
  }
  long read = 0;
  bool overflow = false;
  if (!ReadInteger(p, 0, read, overflow)) {
    return false;
  }
  if (negative) {
    // With a 64-bit long, the digits of "-9223372036854775808" exceed LONG_MAX by one, so they
    // arrive as LONG_MAX with the overflow flag. The flag tells them from "-9223372036854775807",
    // which is negated normally.
    if (read == LONG_MAX && overflow) {
      read = LONG_MIN;
    } else if (read == LONG_MIN) {
      // Happens after a second minus sign; negating LONG_MIN would overflow, so the nearest value
      // is taken.
      read = LONG_MAX;
    } else {
      read = -read;
    }
  }
  value = read;
  return true;
}

// With a 64-bit long, "3000000000" reads as 2147483647 and still counts as success.
bool ReadSignedInt(const char* text, int& value) {
  long read = 0;
  if (!ReadSignedLong(text, read)) {
    return false;
  }
  // The 32-bit conversion saturates at the range of int.
  value = static_cast<int>(std::clamp<long>(read, INT_MIN, INT_MAX));
  return true;
}

// The conversion "%lf" in the C locale, so that a decimal point is a point whatever the process locale is.
bool ReadFloating(const char* text, double& value) {
  // The locale object lives for one call. If it cannot be created, strtod below reads with the
  // process locale instead.
  const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t());
  char* end = nullptr;
  double read = 0.0;
  if (cLocale != locale_t()) {
    read = strtod_l(text, &end, cLocale);
    freelocale(cLocale);
  } else {
    read = std::strtod(text, &end);
  }
  // The end pointer has not moved when no number was found; the caller's value then stays as it
  // was.
  if (end == text) {
    return false;
  }
  value = read;
  return true;
}

// Hexadecimal digits after "0x": an integer part of any length and up to 7 fraction digits, the fraction
// counted in units of 2 to the power -28.
bool ReadHexFixed(const char* p, double& value) {
  // At least one digit must stand before the point, so ".8" after the prefix is refused.
  if (HexDigitValue(*p) < 0) {
    return false;
  }
  double integer = 0.0;
  for (; HexDigitValue(*p) >= 0; ++p) {
    integer = integer * 16.0 + HexDigitValue(*p);
  }
  unsigned long fraction = 0;
  if (*p == '.') {
    ++p;
    int digits = 0;
    for (; digits < 7 && HexDigitValue(*p) >= 0; ++digits, ++p) {
      fraction = fraction * 16 + static_cast<unsigned long>(HexDigitValue(*p));
    }
    // Moves a short fraction up to seven digits. For "1.8" one digit was read, so 8 is shifted by
    // 24 bits to 134217728, which divided by 268435456 is 0.5, and the value is 1.5. Digits after
    // the seventh are ignored.
    fraction <<= 4 * (7 - digits);
  }
  value = integer + static_cast<double>(fraction) / 268435456.0;
  return true;
}

bool ReadDouble(const char* text, double& value) {
  const char* p = SkipWhiteSpace(text);
  const bool negative = (*p == '-');
  if (negative) {
    ++p;
  }
  double read = 0.0;
  // The prefix is tested before strtod gets the text, because strtod has its own hexadecimal form
  // with an exponent. A "0x" without digits fails rather than reading as 0. Since the minus sign
  // is already taken, "-0x1.8" gives -1.5.
  const bool ok = (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) ? ReadHexFixed(p + 2, read) : ReadFloating(p, read);
  if (!ok) {
    return false;
  }
  value = negative ? -read : read;
  return true;
}

// Reads into a local, so a failed read leaves the target alone. A null target is allowed and
// merely asks whether the text can be read; a null text fails.
template <typename T, typename Reader>
bool StoreIfRead(const char* text, T* value, Reader reader) {
  if (text == nullptr) {
    return false;
  }
  T read{};
  if (!reader(text, read)) {
    return false;
  }
  if (value != nullptr) {
    *value = read;
  }
  return true;
}

bool ReadShort(const char* text, short& value) {
  long read = 0;
  if (!ReadSignedLong(text, read)) {
    return false;
  }
  // Keeps the low 16 bits instead of stopping at the range as int does: "65535" gives -1 and
  // "40000" gives -25536.
  value = static_cast<short>(static_cast<unsigned short>(read));
  return true;
}

}  // namespace

// ---- Numbers from text

bool ToLong(const char* text, long* value) { return StoreIfRead(text, value, ReadSignedLong); }

bool ToLong(const std::string& text, long* value) { return ToLong(text.c_str(), value); }

long ToLong(const char* text) {
  long value = 0;
  // The 0 of a failure looks like a text of "0"; callers that must tell them apart need the bool
  // form.
  return ToLong(text, &value) ? value : 0;
}

long ToLong(const std::string& text) { return ToLong(text.c_str()); }

bool ToInt(const char* text, int* value) { return StoreIfRead(text, value, ReadSignedInt); }

bool ToInt(const std::string& text, int* value) { return ToInt(text.c_str(), value); }

int ToInt(const char* text) {
  int value = 0;
  return ToInt(text, &value) ? value : 0;
}

int ToInt(const std::string& text) { return ToInt(text.c_str()); }

bool ToShort(const char* text, short* value) { return StoreIfRead(text, value, ReadShort); }

bool ToShort(const std::string& text, short* value) { return ToShort(text.c_str(), value); }

short ToShort(const char* text) {
  short value = 0;
  return ToShort(text, &value) ? value : 0;
}

short ToShort(const std::string& text) { return ToShort(text.c_str()); }

bool ToDouble(const char* text, double* value) { return StoreIfRead(text, value, ReadDouble); }

bool ToDouble(const std::string& text, double* value) { return ToDouble(text.c_str(), value); }

double ToDouble(const char* text) {
  double value = 0.0;
  return ToDouble(text, &value) ? value : 0.0;
}

double ToDouble(const std::string& text) { return ToDouble(text.c_str()); }

}  // namespace KZ
