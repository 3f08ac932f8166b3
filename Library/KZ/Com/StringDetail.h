#pragma once

// What the sections of the string functions (String.h) share; not for use outside them.

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace KZ::StringDetail {

inline std::string_view View(const char* text) { return text == nullptr ? std::string_view() : std::string_view(text); }

inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// One integer as the conversion "%li" reads it (strtol with base 0), saturating at the range of long.
inline bool ReadInteger(const char* text, int base, long& value, bool& overflow) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, base);
  overflow = (errno == ERANGE);
  return end != text;
}

}  // namespace KZ::StringDetail
