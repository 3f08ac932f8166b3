// Text encodings and the conversion between byte texts and Unicode (UTF-16).
//
// Two byte encodings are known: Mac Roman and Japanese (Shift-JIS, converted through iconv "CP932"). The
// system encoding is the one of the system script (Script.h). Byte texts of the program (resource strings,
// file contents, what QuickDraw draws) are decoded for display in the system encoding.
//
// Any thread: the converters hold no shared state.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Toolbox/Script.h"

using TextEncoding = UInt32;
using TextEncodingBase = UInt32;
using TextEncodingVariant = UInt32;
using TextEncodingFormat = UInt32;
using ByteCount = unsigned long;
using ByteOffset = unsigned long;
using OptionBits = UInt32;

enum : TextEncodingBase {
  kTextEncodingMacRoman = 0,
  kTextEncodingMacJapanese = 1,
  kTextEncodingUnicodeDefault = 0x0100,
  kTextEncodingShiftJIS = 0x0A01,
};
enum : TextEncodingVariant { kTextEncodingDefaultVariant = 0 };
enum : TextEncodingFormat { kTextEncodingDefaultFormat = 0, kUnicode16BitFormat = 0, kUnicodeUTF8Format = 2 };

enum : SInt16 {
  kTextScriptDontCare = -128,
  kTextLanguageDontCare = -128,
  kTextRegionDontCare = -128,
};

enum : OSStatus {
  kTextUnsupportedEncodingErr = -8738,
  kTextMalformedInputErr = -8739,
  kTextUndefinedElementErr = -8740,
  kTECPartialCharErr = -8753,
  kTECUnmappableElementErr = -8754,
  kTECUsedFallbacksStatus = -8783,
  kTECOutputBufferFullStatus = -8785,
};

// Control flags of the conversions.
enum : OptionBits {
  kUnicodeUseFallbacksMask = 1u << 0,  // from Unicode: a character without a code becomes '?'
  kUnicodeStringUnterminatedMask = 1u << 1,
};

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format);
TextEncodingBase GetTextEncodingBase(TextEncoding encoding);

// The encoding of a script, language and region. The script may be smSystemScript or smCurrentScript (both
// the system script) or kTextScriptDontCare (the system script too); the language and region must fit the
// script or be "don't care": Japanese with verJapan or langJapanese, Roman with any other. A region or
// language that belongs to another script gives paramErr. The font name is ignored and may be null.
OSStatus UpgradeScriptInfoToTextEncoding(ScriptCode script, LangCode language, RegionCode region,
                                         ConstStr255Param fontName, TextEncoding* encoding);
OSStatus RevertTextEncodingToScriptInfo(TextEncoding encoding, ScriptCode* script, LangCode* language,
                                        RegionCode* region);
// The encoding of the system script.
TextEncoding GetApplicationTextEncoding();

struct OpaqueUnicodeToTextInfo;
struct OpaqueTextToUnicodeInfo;
using UnicodeToTextInfo = OpaqueUnicodeToTextInfo*;
using TextToUnicodeInfo = OpaqueTextToUnicodeInfo*;

// kTextUnsupportedEncodingErr for an encoding other than Mac Roman and Japanese; paramErr for a null pointer.
OSStatus CreateUnicodeToTextInfoByEncoding(TextEncoding encoding, UnicodeToTextInfo* info);
OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo* info);
// Sets *info to null.
OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo* info);
OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo* info);

// UTF-16 (unicodeLength in bytes) to a length-prefixed string. kTECUnmappableElementErr when a character has
// no code in the encoding; kTECOutputBufferFullStatus when the text needs more than 255 bytes (the string
// then holds the characters that fit whole). A lone surrogate is malformed (kTextMalformedInputErr).
OSStatus ConvertFromUnicodeToPString(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* unicodeStr,
                                     Str255 pascalStr);
// A length-prefixed string to UTF-16; outputBufferLength and *unicodeLength are in bytes. Bytes that form no
// character (a lone lead byte) give kTextMalformedInputErr.
OSStatus ConvertFromPStringToUnicode(TextToUnicodeInfo info, ConstStr255Param pascalStr, ByteCount outputBufferLength,
                                     ByteCount* unicodeLength, UniChar* unicodeStr);
// The general forms. Offsets are not reported (*actualOffsetCount becomes 0 when given). Output that does
// not fit stops at a whole character with kTECOutputBufferFullStatus; *inputRead tells how far it got.
OSStatus ConvertFromUnicodeToText(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar* unicodeStr,
                                  OptionBits controlFlags, unsigned long offsetCount, const ByteOffset* offsetArray,
                                  unsigned long* actualOffsetCount, ByteOffset* outputOffsetArray,
                                  ByteCount outputBufferLength, ByteCount* inputRead, ByteCount* outputLength,
                                  void* outputStr);
OSStatus ConvertFromTextToUnicode(TextToUnicodeInfo info, ByteCount sourceLength, const void* sourceStr,
                                  OptionBits controlFlags, unsigned long offsetCount, const ByteOffset* offsetArray,
                                  unsigned long* actualOffsetCount, ByteOffset* outputOffsetArray,
                                  ByteCount outputBufferLength, ByteCount* sourceRead, ByteCount* unicodeLength,
                                  UniChar* unicodeStr);

// ---- Whole texts, for the layer's own code (drawing, widget texts, file names) ---------------------------

// Bytes that form no character become U+FFFD.
std::u16string TextToUTF16(std::string_view bytes, TextEncoding encoding);
std::string TextToUTF8(std::string_view bytes, TextEncoding encoding);
// Characters without a code become '?'; `lossless`, when given, tells whether none did. Invalid UTF-8
// counts as characters without a code.
std::string TextFromUTF16(std::u16string_view text, TextEncoding encoding, bool* lossless = nullptr);
std::string TextFromUTF8(std::string_view utf8, TextEncoding encoding, bool* lossless = nullptr);

// The same in the system encoding.
std::string SystemTextToUTF8(std::string_view bytes);
std::string SystemTextFromUTF8(std::string_view utf8, bool* lossless = nullptr);

// UTF-8 and UTF-16 of each other (invalid sequences become U+FFFD).
std::u16string UTF8ToUTF16(std::string_view utf8);
std::string UTF16ToUTF8(std::u16string_view text);
