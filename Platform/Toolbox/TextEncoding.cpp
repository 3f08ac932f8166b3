/*
 * Converts text between Mac Roman or Japanese bytes and UTF-16, and between UTF-16 and UTF-8. The
 * byte conversions meet in EncodeText and DecodeText, which go character by character through a
 * CCodec that uses a table for Roman and iconv for Japanese. The Toolbox-style calls around them
 * check pointers, turn byte counts into units and copy the result into the caller's buffer, while
 * the whole-text functions run with fallbacks on and no size limit. An info object holds just its
 * encoding, so no conversion state is carried from one call to the next.
 */
#include "Platform/Toolbox/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "Platform/Unicode/UTF8.h"

// Two separate types with the same content, so that the compiler rejects an info passed to a
// conversion in the wrong direction.
struct OpaqueUnicodeToTextInfo {
  TextEncoding encoding = 0;
};
struct OpaqueTextToUnicodeInfo {
  TextEncoding encoding = 0;
};

namespace {

// Mac Roman 80H to FFH (the current mapping, with the euro sign at DBH).
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Fits in one UTF-16 unit, so the casts to char16_t below keep its value.
constexpr char32_t kReplacement = 0xFFFD;

enum class ECodec { None, Roman, Japanese };

// Looks at the base alone, so variant and format make no difference. Mac Japanese and Shift-JIS
// share one codec; any other base, Unicode included, gives None, which callers must reject or
// replace before they build a CCodec.
ECodec CodecOf(TextEncoding encoding) {
  switch (GetTextEncodingBase(encoding)) {
    case kTextEncodingMacRoman: return ECodec::Roman;
    case kTextEncodingMacJapanese:
    case kTextEncodingShiftJIS: return ECodec::Japanese;
    default: return ECodec::None;
  }
}

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// One iconv conversion, closed with its owner.
class CIconv {
 public:
  CIconv(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
  ~CIconv() {
    if (IsOpen()) {
      iconv_close(mHandle);
    }
  }
  // A copy would close the same iconv handle twice.
  CIconv(const CIconv&) = delete;
  CIconv& operator=(const CIconv&) = delete;

  // iconv_open reports failure as -1 cast to iconv_t, not as null.
  bool IsOpen() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

  // The whole input as one unit, or false when any of it does not convert.
  bool Convert(const char* input, std::size_t length, std::string& output) {
    output.clear();
    if (!IsOpen()) {
      return false;
    }
    // Puts the handle back into its initial state, since CCodec reuses it for one character after
    // another and the previous one may have failed halfway.
    iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    std::size_t inLeft = length;
    std::array<char, 32> buffer{};
    while (inLeft > 0) {
      char* out = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result = iconv(mHandle, &in, &inLeft, &out, &outLeft);
      output.append(buffer.data(), buffer.size() - outLeft);
      // E2BIG means that the 32-byte buffer is full: its content has been appended and the loop
      // goes on with an empty buffer. Other errors, such as an invalid or incomplete sequence,
      // fail the whole conversion; the output may then hold a part that callers must not use.
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        return false;
      }
    }
    // A call without input writes out whatever the converter still holds back to end the text
    // properly.
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(mHandle, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    output.append(buffer.data(), buffer.size() - outLeft);
    return true;
  }

 private:
  iconv_t mHandle;
};

// Code points from UTF-16; a lone surrogate is reported as malformed.
struct SCodePoint {
  char32_t value = 0;
  std::size_t units = 1;
  bool malformed = false;
};

// Needs at < length. For D83D DE00 the result is 10000H + (3DH << 10) + 200H = 1F600H with 2
// units. A surrogate without its partner takes 1 unit, so the caller resumes at the unit right
// after it.
SCodePoint NextCodePoint(const char16_t* text, std::size_t length, std::size_t at) {
  const char16_t first = text[at];
  if (first >= 0xD800 && first <= 0xDBFF) {
    if (at + 1 < length && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
      return {0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00), 2, false};
    }
    return {first, 1, true};
  }
  if (first >= 0xDC00 && first <= 0xDFFF) {
    return {first, 1, true};
  }
  return {first, 1, false};
}

// The reverse of NextCodePoint: 1F600H less 10000H is F600H, whose upper bits 3DH give D83D and
// whose lower ten bits 200H give DE00.
void AppendUTF16(char32_t value, std::u16string& out) {
  if (value >= 0x10000) {
    value -= 0x10000;
    out.push_back(char16_t(0xD800 + (value >> 10)));
    out.push_back(char16_t(0xDC00 + (value & 0x3FF)));
  } else {
    out.push_back(char16_t(value));
  }
}

// Writes the low byte first whatever the machine's own byte order, to match the "UTF-16LE" that
// the converter is opened with.
std::string UTF16LEBytes(char32_t value) {
  std::u16string units;
  AppendUTF16(value, units);
  std::string bytes;
  for (const char16_t unit : units) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes;
}

// Converters for one call: the iconv handles are opened only when Japanese text needs them.
class CCodec {
 public:
  explicit CCodec(ECodec codec) : mCodec(codec) {}

  // The bytes of one code point; false when it has no code.
  bool Encode(char32_t value, std::string& bytes) {
    bytes.clear();
    // ASCII is passed through for both codecs, without the table or iconv; Decode does the same,
    // so these bytes survive a round trip.
    if (value < 0x80) {
      bytes.push_back(char(value));
      return true;
    }
    if (mCodec == ECodec::Roman) {
      // The position in the table gives the byte: U+00E9 stands at index 14, so its code is 80H +
      // 14 = 8EH.
      const auto found = std::find(kMacRomanHigh.begin(), kMacRomanHigh.end(), value);
      if (found == kMacRomanHigh.end()) {
        return false;
      }
      bytes.push_back(char(0x80 + (found - kMacRomanHigh.begin())));
      return true;
    }
    // Whatever is not Roman is handled as Japanese from here on, which is why None must not reach
    // this class. The converter is opened at the first character that needs it and kept for the
    // rest of the call.
    if (!mToJapanese) {
      mToJapanese = std::make_unique<CIconv>("CP932", "UTF-16LE");
    }
    const std::string units = UTF16LEBytes(value);
    // A conversion that succeeds without producing a byte counts as unmappable too; otherwise the
    // character would vanish unnoticed.
    return mToJapanese->Convert(units.data(), units.size(), bytes) && !bytes.empty();
  }

  enum class EDecoded { Ok, Partial, Invalid };
  // One character from the bytes at `at`: its code point and length.
  EDecoded Decode(const unsigned char* bytes, std::size_t length, std::size_t at, std::u16string& units,
                  std::size_t& used) {
    // Needs at < length. Units stay empty unless the result is Ok, and `used` is then 1, so a
    // caller that substitutes a replacement moves on by a single byte.
    units.clear();
    const unsigned char first = bytes[at];
    used = 1;
    if (first < 0x80) {
      units.push_back(first);
      return EDecoded::Ok;
    }
    if (mCodec == ECodec::Roman) {
      units.push_back(kMacRomanHigh[first - 0x80]);
      return EDecoded::Ok;
    }
    if (IsLeadByte(first)) {
      // The text ends after a lead byte. This is told apart from Invalid because the missing byte
      // may follow in the caller's next piece.
      if (at + 1 >= length) {
        return EDecoded::Partial;
      }
      used = 2;
    }
    if (!mFromJapanese) {
      mFromJapanese = std::make_unique<CIconv>("UTF-16LE", "CP932");
    }
    std::string output;
    if (!mFromJapanese->Convert(reinterpret_cast<const char*>(bytes + at), used, output) || output.size() < 2) {
      // Gives up the first byte alone, so that the second is looked at again on its own: 81 20
      // with fallbacks becomes U+FFFD and a space, and the space is not swallowed.
      used = 1;
      return EDecoded::Invalid;
    }
    // Joins pairs of bytes, low byte first, into units.
    for (std::size_t i = 0; i + 1 < output.size(); i += 2) {
      units.push_back(char16_t(UInt8(output[i]) | (UInt8(output[i + 1]) << 8)));
    }
    return EDecoded::Ok;
  }

 private:
  ECodec mCodec;
  std::unique_ptr<CIconv> mToJapanese;
  std::unique_ptr<CIconv> mFromJapanese;
};

// UTF-16 to bytes, at most maxOutput of them, stopping at a whole character.
OSStatus EncodeText(ECodec codec, const char16_t* text, std::size_t length, bool fallback, std::size_t maxOutput,
                    std::string& output, std::size_t& read) {
  // The converter lives for this one call, so concurrent calls share no iconv handle.
  CCodec converter(codec);
  output.clear();
  read = 0;
  OSStatus status = noErr;
  std::string bytes;
  while (read < length) {
    const SCodePoint point = NextCodePoint(text, length, read);
    // A lone surrogate is never offered to the converter; it goes straight to the fallback or the
    // error.
    bool mapped = !point.malformed && converter.Encode(point.value, bytes);
    if (!mapped) {
      if (!fallback) {
        // Output and `read` keep what was converted before the offending character, so the caller
        // can see where it stands.
        return point.malformed ? kTextMalformedInputErr : kTECUnmappableElementErr;
      }
      bytes.assign(1, '?');
      status = kTECUsedFallbacksStatus;
    }
    // Checked before anything is added, so a two-byte character is never cut in half. `read` still
    // points at the character that did not fit, and a caller can resume there. This status
    // replaces an earlier kTECUsedFallbacksStatus.
    if (output.size() + bytes.size() > maxOutput) {
      return kTECOutputBufferFullStatus;
    }
    output += bytes;
    read += point.units;
  }
  return status;
}

// Bytes to UTF-16, at most maxOutput units, stopping at a whole character.
OSStatus DecodeText(ECodec codec, const unsigned char* bytes, std::size_t length, bool fallback, std::size_t maxOutput,
                    std::u16string& output, std::size_t& read) {
  CCodec converter(codec);
  output.clear();
  read = 0;
  OSStatus status = noErr;
  std::u16string units;
  while (read < length) {
    std::size_t used = 1;
    // Sets `used` for failures too, so the loop below always advances when fallbacks are on.
    const CCodec::EDecoded result = converter.Decode(bytes, length, read, units, used);
    if (result != CCodec::EDecoded::Ok) {
      if (!fallback) {
        return result == CCodec::EDecoded::Partial ? kTECPartialCharErr : kTextMalformedInputErr;
      }
      units = std::u16string(1, char16_t(kReplacement));
      status = kTECUsedFallbacksStatus;
    }
    // maxOutput counts UTF-16 units here, not bytes; the callers halve their buffer lengths.
    if (output.size() + units.size() > maxOutput) {
      return kTECOutputBufferFullStatus;
    }
    output += units;
    read += used;
  }
  return status;
}

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

}  // namespace

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format) {
  // Base in bits 0 to 15, variant in bits 16 to 25, format in bits 26 to 31; excess bits are cut
  // off. Base 0100H with format 2 gives 08000100H.
  return (base & 0xFFFF) | ((variant & 0x3FF) << 16) | ((format & 0x3F) << 26);
}

TextEncodingBase GetTextEncodingBase(TextEncoding encoding) { return encoding & 0xFFFF; }

OSStatus UpgradeScriptInfoToTextEncoding(ScriptCode script, LangCode language, RegionCode region,
                                         ConstStr255Param /*fontName*/, TextEncoding* encoding) {
  if (encoding == nullptr) {
    return paramErr;
  }
  if (script == smSystemScript || script == smCurrentScript || script == kTextScriptDontCare) {
    script = static_cast<ScriptCode>(GetScriptManagerVariable(smSysScript));
  }
  const bool japaneseLanguage = language == langJapanese;
  const bool japaneseRegion = region == verJapan;
  if (script == smJapanese) {
    if ((language != kTextLanguageDontCare && !japaneseLanguage) ||
        (region != kTextRegionDontCare && !japaneseRegion)) {
      return paramErr;
    }
    *encoding = kTextEncodingMacJapanese;
    return noErr;
  }
  if (script == smRoman) {
    if (japaneseLanguage || japaneseRegion) {
      return paramErr;
    }
    *encoding = kTextEncodingMacRoman;
    return noErr;
  }
  return paramErr;
}

OSStatus RevertTextEncodingToScriptInfo(TextEncoding encoding, ScriptCode* script, LangCode* language,
                                        RegionCode* region) {
  // Each output may be null when the caller does not want it, and none is written for an
  // unsupported encoding. Shift-JIS and Mac Japanese give the same answer, so upgrading it again
  // yields Mac Japanese.
  const ECodec codec = CodecOf(encoding);
  if (codec == ECodec::None) {
    return kTextUnsupportedEncodingErr;
  }
  const bool japanese = codec == ECodec::Japanese;
  if (script != nullptr) {
    *script = japanese ? smJapanese : ScriptCode(smRoman);
  }
  if (language != nullptr) {
    *language = japanese ? langJapanese : langEnglish;
  }
  if (region != nullptr) {
    *region = japanese ? verJapan : verUS;
  }
  return noErr;
}

TextEncoding GetApplicationTextEncoding() {
  // Asks for the script at each call, so the result follows the locale.
  return GetScriptManagerVariable(smSysScript) == smJapanese ? kTextEncodingMacJapanese : kTextEncodingMacRoman;
}

OSStatus CreateUnicodeToTextInfoByEncoding(TextEncoding encoding, UnicodeToTextInfo* info) {
  if (info == nullptr) {
    return paramErr;
  }
  // Refused here, so the conversions can rely on an info made by this function having a codec. The
  // caller owns the new object and frees it with DisposeUnicodeToTextInfo.
  if (CodecOf(encoding) == ECodec::None) {
    *info = nullptr;
    return kTextUnsupportedEncodingErr;
  }
  *info = new OpaqueUnicodeToTextInfo{encoding};
  return noErr;
}

OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo* info) {
  if (info == nullptr) {
    return paramErr;
  }
  if (CodecOf(encoding) == ECodec::None) {
    *info = nullptr;
    return kTextUnsupportedEncodingErr;
  }
  *info = new OpaqueTextToUnicodeInfo{encoding};
  return noErr;
}

OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo* info) {
  if (info == nullptr) {
    return paramErr;
  }
  // Deleting null does nothing, so a second call with the same variable, which is null by then,
  // returns noErr.
  delete *info;
  *info = nullptr;
  return noErr;
}

OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo* info) {
  if (info == nullptr) {
    return paramErr;
  }
  delete *info;
  *info = nullptr;
  return noErr;
}

OSStatus ConvertFromUnicodeToText(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* unicodeStr,
                                  OptionBits controlFlags, unsigned long /*offsetCount*/,
                                  const ByteOffset* /*offsetArray*/, unsigned long* actualOffsetCount,
                                  ByteOffset* /*outputOffsetArray*/, ByteCount outputBufferLength, ByteCount* inputRead,
                                  ByteCount* outputLength, void* outputStr) {
  // A null text or buffer is accepted when its length is 0.
  if (info == nullptr || (unicodeStr == nullptr && unicodeLength > 0) ||
      (outputStr == nullptr && outputBufferLength > 0)) {
    return paramErr;
  }
  if (actualOffsetCount != nullptr) {
    *actualOffsetCount = 0;
  }
  std::string output;
  std::size_t read = 0;
  // The length in bytes is halved, so an odd last byte is ignored. The limit passed on is the
  // caller's buffer size, which keeps the copy below within the buffer.
  const OSStatus status =
      EncodeText(CodecOf(info->encoding), reinterpret_cast<const char16_t*>(unicodeStr), unicodeLength / 2,
                 (controlFlags & kUnicodeUseFallbacksMask) != 0, outputBufferLength, output, read);
  // What was converted before an error is still copied and counted, so the outputs are meaningful
  // with any status from EncodeText.
  if (!output.empty()) {
    std::memcpy(outputStr, output.data(), output.size());
  }
  if (inputRead != nullptr) {
    *inputRead = read * 2;
  }
  if (outputLength != nullptr) {
    *outputLength = output.size();
  }
  return status;
}

OSStatus ConvertFromTextToUnicode(TextToUnicodeInfo info, ByteCount sourceLength, const void* sourceStr,
                                  OptionBits controlFlags, unsigned long /*offsetCount*/,
                                  const ByteOffset* /*offsetArray*/, unsigned long* actualOffsetCount,
                                  ByteOffset* /*outputOffsetArray*/, ByteCount outputBufferLength,
                                  ByteCount* sourceRead, ByteCount* unicodeLength, UniChar* unicodeStr) {
  if (info == nullptr || (sourceStr == nullptr && sourceLength > 0) ||
      (unicodeStr == nullptr && outputBufferLength > 0)) {
    return paramErr;
  }
  if (actualOffsetCount != nullptr) {
    *actualOffsetCount = 0;
  }
  std::u16string output;
  std::size_t read = 0;
  // The same flag turns on U+FFFD in this direction. Without it, a lead byte at the end gives
  // kTECPartialCharErr with *sourceRead stopping in front of it, so the caller can put that byte
  // before its next piece.
  const OSStatus status =
      DecodeText(CodecOf(info->encoding), static_cast<const unsigned char*>(sourceStr), sourceLength,
                 (controlFlags & kUnicodeUseFallbacksMask) != 0, outputBufferLength / 2, output, read);
  if (!output.empty()) {
    std::memcpy(unicodeStr, output.data(), output.size() * 2);
  }
  if (sourceRead != nullptr) {
    *sourceRead = read;
  }
  if (unicodeLength != nullptr) {
    *unicodeLength = output.size() * 2;
  }
  return status;
}

OSStatus ConvertFromUnicodeToPString(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* unicodeStr,
                                     Str255 pascalStr) {
  if (info == nullptr || pascalStr == nullptr || (unicodeStr == nullptr && unicodeLength > 0)) {
    return paramErr;
  }
  std::string output;
  std::size_t read = 0;
  // The limit of 255 lets the size fit into the length byte. Fallbacks are off, so an unmappable
  // character ends the string with an error instead of becoming '?'.
  const OSStatus status = EncodeText(CodecOf(info->encoding), reinterpret_cast<const char16_t*>(unicodeStr),
                                     unicodeLength / 2, false, 255, output, read);
  pascalStr[0] = static_cast<unsigned char>(output.size());
  std::memcpy(pascalStr + 1, output.data(), output.size());
  return status;
}

OSStatus ConvertFromPStringToUnicode(TextToUnicodeInfo info, ConstStr255Param pascalStr, ByteCount outputBufferLength,
                                     ByteCount* unicodeLength, UniChar* unicodeStr) {
  if (info == nullptr || pascalStr == nullptr || (unicodeStr == nullptr && outputBufferLength > 0)) {
    return paramErr;
  }
  std::u16string output;
  std::size_t read = 0;
  OSStatus status =
      DecodeText(CodecOf(info->encoding), pascalStr + 1, pascalStr[0], false, outputBufferLength / 2, output, read);
  // A length-prefixed string is complete in itself and no further piece can supply the missing
  // byte, so a cut character is malformed.
  if (status == kTECPartialCharErr) {
    status = kTextMalformedInputErr;
  }
  if (!output.empty()) {
    std::memcpy(unicodeStr, output.data(), output.size() * 2);
  }
  if (unicodeLength != nullptr) {
    *unicodeLength = output.size() * 2;
  }
  return status;
}

std::u16string TextToUTF16(std::string_view bytes, TextEncoding encoding) {
  ECodec codec = CodecOf(encoding);
  // An unknown encoding is read as Mac Roman, in which each byte has a character, so the text
  // still comes out as something.
  if (codec == ECodec::None) {
    codec = ECodec::Roman;
  }
  std::u16string output;
  std::size_t read = 0;
  // The status can be dropped: with fallbacks and no limit, it could only tell whether
  // replacements were made.
  DecodeText(codec, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true, kUnlimited, output, read);
  return output;
}

std::string TextToUTF8(std::string_view bytes, TextEncoding encoding) {
  return UTF16ToUTF8(TextToUTF16(bytes, encoding));
}

std::string TextFromUTF16(std::u16string_view text, TextEncoding encoding, bool* lossless) {
  ECodec codec = CodecOf(encoding);
  if (codec == ECodec::None) {
    codec = ECodec::Roman;
  }
  std::string output;
  std::size_t read = 0;
  // Loss is judged by the status and not by looking for '?', so a question mark in the original
  // text does not count.
  const OSStatus status = EncodeText(codec, text.data(), text.size(), true, kUnlimited, output, read);
  if (lossless != nullptr) {
    *lossless = status == noErr;
  }
  return output;
}

std::string TextFromUTF8(std::string_view utf8, TextEncoding encoding, bool* lossless) {
  const std::u16string text = UTF8ToUTF16(utf8);
  std::string output = TextFromUTF16(text, encoding, lossless);
  // UTF8ToUTF16 has already turned invalid bytes into U+FFFD, which would pass as an ordinary
  // character if the encoding had a code for it. When the input does not contain EF BF BD, the
  // UTF-8 form of U+FFFD, it can only stand for invalid bytes and the text was not lossless.
  if (lossless != nullptr && *lossless && text.find(char16_t(kReplacement)) != std::u16string::npos &&
      utf8.find("\xEF\xBF\xBD") == std::string_view::npos) {
    *lossless = false;
  }
  return output;
}

std::string SystemTextToUTF8(std::string_view bytes) { return TextToUTF8(bytes, GetApplicationTextEncoding()); }

std::string SystemTextFromUTF8(std::string_view utf8, bool* lossless) {
  return TextFromUTF8(utf8, GetApplicationTextEncoding(), lossless);
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
  std::u16string output;
  std::size_t at = 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  while (at < utf8.size()) {
    const unsigned char first = byte(at);
    // The number of continuation bytes expected after the first; the first byte's remaining bits
    // start the value. C0H and C1H could only begin overlong forms and fall through to the
    // replacement, as do stray continuation bytes.
    std::size_t count = 0;
    char32_t value = 0;
    if (first < 0x80) {
      value = first;
    } else if (first >= 0xC2 && first <= 0xDF) {
      count = 1;
      value = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
      count = 2;
      value = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
      count = 3;
      value = first & 0x07;
    } else {
      AppendUTF16(kReplacement, output);
      ++at;
      continue;
    }
    // Makes sure that the whole sequence lies within the text before its bytes are read.
    bool valid = at + count < utf8.size();
    for (std::size_t i = 1; valid && i <= count; ++i) {
      if ((byte(at + i) & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 82H to 20ACH, the euro
        // sign.
        value = (value << 6) | (byte(at + i) & 0x3F);
      }
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if (valid && ((count == 2 && value < 0x800) || (count == 3 && (value < 0x10000 || value > 0x10FFFF)) ||
                  (value >= 0xD800 && value <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) {
      AppendUTF16(kReplacement, output);
      // Skips one byte and not the expected length, so a valid character after a broken sequence
      // is kept: E2 82 41 becomes U+FFFD, U+FFFD and "A".
      ++at;
      continue;
    }
    AppendUTF16(value, output);
    at += count + 1;
  }
  return output;
}

std::string UTF16ToUTF8(std::u16string_view text) {
  std::string output;
  std::size_t at = 0;
  while (at < text.size()) {
    const SCodePoint point = NextCodePoint(text.data(), text.size(), at);
    // A lone surrogate is replaced here, since UTF-8 has no valid form for it.
    Unicode::AppendUTF8(point.malformed ? kReplacement : point.value, output);
    at += point.units;
  }
  return output;
}
