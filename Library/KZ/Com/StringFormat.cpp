/*
 * Formats printf-style text through a fixed stack buffer; a null format gives an empty string and
 * longer output is cut to kFormatStringLimit characters.
 */
#include "Library/KZ/Com/String.h"

#include <algorithm>
#include <cstdio>

namespace KZ {

// ---- Formatting

std::string FormatString(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormatStringV(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatStringV(const char* format, va_list arguments) {
  if (format == nullptr) {
    return std::string();
  }
  char buffer[kFormatStringLimit + 1];
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  // vsnprintf returns the length the whole text would have had, or a negative number on failure;
  // the clamp turns these into a cut text and an empty one.
  return std::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, kFormatStringLimit)));
}

}  // namespace KZ
