/*
 * Text passes through iconv as UTF-16LE bytes, which are the bridge between an encoding's bytes
 * and std::u16string. Decode names the encoding as the source and Encode names it as the target;
 * both open a converter for the one call and return null when IconvName or iconv does not know the
 * encoding. Decoding is all or nothing, while encoding can substitute a byte or stop early.
 * FromUtf8 and ToUtf8 build on these two and give a string for malformed text too.
 */
#include "Platform/CoreFoundation/CFStringEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace CFEncoding {

namespace {

// One conversion descriptor, closed with its owner.
class CIconv {
 public:
  CIconv(const char* to, const char* from) : mHandle(::iconv_open(to, from)) {}
  ~CIconv() {
    if (IsOpen()) ::iconv_close(mHandle);
  }
  // A copy would close the same descriptor a second time.
  CIconv(const CIconv&) = delete;
  CIconv& operator=(const CIconv&) = delete;

  // iconv_open reports failure as -1 cast to the handle type, so a test against null would miss
  // it.
  bool IsOpen() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nothing.
  std::optional<std::string> Convert(const std::string& input) {
    ::iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
    std::string output;
    // The size is only a first guess at the expansion; a result that needs more room is collected
    // over several rounds.
    std::vector<char> buffer(4 * input.size() + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (true) {
      char* out = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result =
          inLeft ? ::iconv(mHandle, &in, &inLeft, &out, &outLeft) : ::iconv(mHandle, nullptr, nullptr, &out, &outLeft);
      // This comes before the result is examined, because a round that ends with E2BIG has still
      // written valid bytes.
      output.append(buffer.data(), buffer.size() - outLeft);
      if (result != static_cast<std::size_t>(-1)) {
        if (inLeft == 0) break;
        continue;
      }
      // E2BIG means only that the buffer is full, so the loop goes on from where `in` now stands.
      // Other errors, such as an invalid or cut-off sequence, discard what was gathered.
      if (errno != E2BIG) return std::nullopt;
    }
    return output;
  }

 private:
  iconv_t mHandle;
};

// Low byte first whatever the host's byte order, to match the "UTF-16LE" given to iconv: 0x3042
// becomes 42 30.
std::string Utf16LeBytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string FromUtf16Bytes(const std::string& bytes, bool bigEndian) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
  }
  return text;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

// UTF-16 gets a name with a fixed byte order, since plain "UTF-16" would make iconv write a
// byte-order mark. kCFStringEncodingUnicode has the same value as kCFStringEncodingUTF16 and so
// needs no case.
const char* IconvName(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman: return "MACINTOSH";
    case kCFStringEncodingMacJapanese:
    case kCFStringEncodingShiftJIS:
    case kCFStringEncodingDOSJapanese: return "CP932";
    case kCFStringEncodingISOLatin1: return "ISO-8859-1";
    case kCFStringEncodingWindowsLatin1: return "CP1252";
    case kCFStringEncodingASCII: return "ASCII";
    case kCFStringEncodingUTF8: return "UTF-8";
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16BE: return "UTF-16BE";
    case kCFStringEncodingUTF16LE: return "UTF-16LE";
    default: return nullptr;
  }
}

// For example, the Shift-JIS bytes 82 A0 come out of iconv as 42 30 and are joined to 0x3042.
std::optional<std::u16string> Decode(const std::string& bytes, CFStringEncoding encoding) {
  const char* name = IconvName(encoding);
  if (!name) return std::nullopt;
  CIconv converter("UTF-16LE", name);
  if (!converter.IsOpen()) return std::nullopt;
  const std::optional<std::string> converted = converter.Convert(bytes);
  if (!converted) return std::nullopt;
  return FromUtf16Bytes(*converted, false);
}

std::optional<SEncoded> Encode(const std::u16string& text, CFStringEncoding encoding, UInt8 lossByte) {
  const char* name = IconvName(encoding);
  if (!name) return std::nullopt;
  CIconv converter(name, "UTF-16LE");
  if (!converter.IsOpen()) return std::nullopt;
  SEncoded result;
  // The common case in one pass; character by character only when something has no code.
  if (const std::optional<std::string> whole = converter.Convert(Utf16LeBytes(text))) {
    result.bytes = *whole;
    result.converted = text.size();
    return result;
  }
  // With "a", U+1F600, "b" to ASCII, a loss byte of '?' gives "a?b" and converted = 4; a loss byte
  // of 0 gives "a" and converted = 1.
  for (std::size_t i = 0; i < text.size();) {
    // Both halves of a surrogate pair must go in together, as iconv rejects either one alone. An
    // unpaired half has width 1 and is handled as a character without a code.
    const std::size_t width = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    if (const std::optional<std::string> one = converter.Convert(Utf16LeBytes(text.substr(i, width)))) {
      result.bytes += *one;
    } else if (lossByte != 0) {
      result.bytes.push_back(static_cast<char>(lossByte));
    } else {
      break;
    }
    i += width;
    // Set only once the piece is dealt with, so after a break it is the index of the character
    // that stopped the conversion.
    result.converted = i;
  }
  return result;
}

std::u16string FromUtf8(const std::string& text) {
  if (std::optional<std::u16string> decoded = Decode(text, kCFStringEncodingUTF8)) return *decoded;
  std::u16string replaced;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Once the whole text has failed, only ASCII bytes survive; each other byte becomes its own
    // U+FFFD, even within a valid sequence.
    const std::optional<std::u16string> one = Decode(text.substr(i, 1), kCFStringEncodingASCII);
    replaced += one ? *one : u"\uFFFD";
  }
  return replaced;
}

std::string ToUtf8(const std::u16string& text) {
  // UTF-8 has a form for everything except unpaired surrogates, so those are what turn into '?'.
  const std::optional<SEncoded> encoded = Encode(text, kCFStringEncodingUTF8, '?');
  return encoded ? encoded->bytes : std::string();
}

}  // namespace CFEncoding
