// Conversions between the text encodings CoreFoundation knows and UTF-16, through iconv.
#pragma once

#include <optional>
#include <string>

#include "Platform/CoreFoundation/CFString.h"

namespace CFEncoding {

// The iconv name of an encoding; null when it is not known.
const char* IconvName(CFStringEncoding encoding);

// Null when the bytes are not valid in the encoding.
std::optional<std::u16string> Decode(const std::string& bytes, CFStringEncoding encoding);

struct SEncoded {
  std::string bytes;
  // Characters (UTF-16 units) converted; fewer than asked when one had no code and no loss byte was given.
  std::size_t converted = 0;
};
// Characters without a code in the encoding become lossByte, or end the conversion when it is 0.
std::optional<SEncoded> Encode(const std::u16string& text, CFStringEncoding encoding, UInt8 lossByte);

// Plain UTF-8 and UTF-16 of the program's own texts (invalid input is replaced by U+FFFD).
std::u16string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u16string& text);

}  // namespace CFEncoding
