/*
 * Encodes one code point as one to four bytes, lead byte first, after whatever the string already
 * holds.
 */
#include "Platform/Unicode/UTF8.h"

namespace Unicode {

void AppendUTF8(char32_t value, std::string& out) {
  if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
    // Replaced before the length is chosen, so it takes the three-byte branch: EF BF BD.
    value = 0xFFFD;
  }
  if (value < 0x80) {
    out.push_back(char(value));
  } else if (value < 0x800) {
    out.push_back(char(0xC0 | (value >> 6)));
    out.push_back(char(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    out.push_back(char(0xE0 | (value >> 12)));
    out.push_back(char(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(char(0x80 | (value & 0x3F)));
  } else {
    // The check above caps the value at 10FFFFH, so the lead byte is at most F4.
    out.push_back(char(0xF0 | (value >> 18)));
    out.push_back(char(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(char(0x80 | (value & 0x3F)));
  }
}

}  // namespace Unicode
