/*
 * Implements immutable strings stored as UTF-16 units, with conversion to and from other encodings
 * at the edges. Creation functions decode into a new object that the caller owns; reading
 * functions first pass the reference through StringObject and return a neutral result if that
 * gives null. Strings made from a C string also keep their source bytes, which lets
 * CFStringGetCStringPtr return a pointer without converting. Lengths, indexes and ranges count
 * UTF-16 units, so a character outside the basic plane takes two.
 */
#include "Platform/CoreFoundation/CFString.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "Platform/CoreFoundation/CFStringEncoding.h"
#include "Platform/CoreFoundation/CFStringObject.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// Passes a failed decoding on as a null reference, so callers need no check of their own.
CFStringRef Make(std::optional<std::u16string> chars) {
  return chars ? new CFOpaqueString(std::move(*chars)) : nullptr;
}

bool IsUtf16(CFStringEncoding encoding) {
  return encoding == kCFStringEncodingUTF16 || encoding == kCFStringEncodingUTF16BE ||
         encoding == kCFStringEncodingUTF16LE;
}

// Encodings whose bytes 00H to 7FH are ASCII, so that an ASCII original serves them all.
bool IsAsciiCompatible(CFStringEncoding encoding) {
  // UTF-16 is excluded because it spends two bytes on an ASCII character. An encoding without an
  // iconv name is unknown and excluded as well.
  return !IsUtf16(encoding) && CFEncoding::IconvName(encoding) != nullptr;
}

bool IsAscii(const std::string& bytes) {
  // The cast matters where char is signed: byte E9H would be negative there and pass the
  // comparison.
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Folds only A to Z; accented and other letters keep their case.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

CFStringRef CreateStringFromUtf8(const std::string& text) { return new CFOpaqueString(CFEncoding::FromUtf8(text)); }

// A null reference gives an empty string, so optional arguments can be converted without a check.
std::string StringToUtf8(CFStringRef string) {
  const CFOpaqueString* object = StringObject(string);
  return object ? CFEncoding::ToUtf8(object->chars) : std::string();
}

CFTypeID CFStringGetTypeID() { return kCFTypeIDString; }

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding) {
  if (!cStr) return nullptr;
  const std::string bytes(cStr);
  // Make returns a pointer to const, but the object is new and nobody else holds it, so its source
  // bytes can still be filled in before it is handed out.
  auto* string = const_cast<CFOpaqueString*>(Make(CFEncoding::Decode(bytes, encoding)));
  if (string) {
    string->original = bytes;
    string->originalEncoding = encoding;
  }
  return string;
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param pStr, CFStringEncoding encoding) {
  if (!pStr) return nullptr;
  // The first byte is the length, 0 to 255, and the text follows without a terminator. The source
  // bytes are not kept, so CFStringGetCStringPtr gives null for such a string.
  return Make(CFEncoding::Decode(std::string(reinterpret_cast<const char*>(pStr + 1), pStr[0]), encoding));
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  std::string data(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(numBytes));
  // A byte order mark is looked for only in external data declared as plain UTF-16. FF FE 41 00
  // loses its mark and is decoded as little-endian, giving "A"; after FE FF the rest is decoded
  // with the encoding as given.
  if (isExternalRepresentation && encoding == kCFStringEncodingUTF16 && data.size() >= 2) {
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = static_cast<unsigned char>(data[1]);
    if (first == 0xFF && second == 0xFE) return Make(CFEncoding::Decode(data.substr(2), kCFStringEncodingUTF16LE));
    if (first == 0xFE && second == 0xFF) data.erase(0, 2);
  }
  return Make(CFEncoding::Decode(data, encoding));
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  // The units are copied unchecked, so an unpaired surrogate is kept as it is.
  return new CFOpaqueString(std::u16string(chars, chars + numChars));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef theString) {
  const CFOpaqueString* object = StringObject(theString);
  // Makes a separate object with its own count and does not carry over the source bytes of the
  // original.
  return object ? new CFOpaqueString(object->chars) : nullptr;
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef str, CFRange range) {
  const CFOpaqueString* object = StringObject(str);
  // The end of the range may equal the length: for "Hello", {5, 0} gives an empty string and {3,
  // 3} gives null. A cut can fall between the two halves of a surrogate pair.
  if (!object || range.location < 0 || range.length < 0 ||
      static_cast<std::size_t>(range.location + range.length) > object->chars.size()) {
    return nullptr;
  }
  return new CFOpaqueString(
      object->chars.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)));
}

// Equal text yields the same object for the whole run, and null shares the entry of the empty
// string. The caller does not own the result.
CFStringRef CFStringMakeConstantString(const char* cStr) {
  static std::mutex mutex;
  static auto* constants = new std::map<std::string, CFOpaqueString*>;
  const std::string key(cStr ? cStr : "");
  // Held over both lookup and creation, so two threads asking for the same new text cannot each
  // make an object.
  const std::lock_guard lock(mutex);
  CFOpaqueString*& string = (*constants)[key];
  if (!string) {
    string = new CFOpaqueString(CFEncoding::FromUtf8(key));
    string->original = key;
    string->originalEncoding = kCFStringEncodingUTF8;
    string->MakeImmortal();
  }
  return string;
}

CFIndex CFStringGetLength(CFStringRef theString) {
  const CFOpaqueString* object = StringObject(theString);
  return object ? static_cast<CFIndex>(object->chars.size()) : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  const CFOpaqueString* object = StringObject(theString);
  // An index outside the string gives 0, which cannot be told apart from a stored zero unit.
  if (!object || idx < 0 || static_cast<std::size_t>(idx) >= object->chars.size()) return 0;
  return object->chars[static_cast<std::size_t>(idx)];
}

// The buffer needs room for range.length units, and no terminator is added. An invalid range
// leaves the buffer untouched.
void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
  const CFOpaqueString* object = StringObject(theString);
  if (!object || !buffer || range.location < 0 || range.length < 0 ||
      static_cast<std::size_t>(range.location + range.length) > object->chars.size()) {
    return;
  }
  std::copy_n(object->chars.begin() + range.location, range.length, buffer);
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  if (!buffer || bufferSize <= 0) return false;
  // Emptied before anything can fail, so after a false result the buffer holds an empty string
  // instead of old contents.
  buffer[0] = 0;
  const CFOpaqueString* object = StringObject(theString);
  if (!object) return false;
  const std::optional<CFEncoding::SEncoded> encoded = CFEncoding::Encode(object->chars, encoding, 0);
  // All or nothing: every unit must convert, and the bytes plus the terminating zero must fit.
  // "abc" in an ASCII-compatible encoding needs a bufferSize of 4.
  if (!encoded || encoded->converted != object->chars.size() ||
      encoded->bytes.size() + 1 > static_cast<std::size_t>(bufferSize)) {
    return false;
  }
  std::memcpy(buffer, encoded->bytes.data(), encoded->bytes.size());
  buffer[encoded->bytes.size()] = 0;
  return true;
}

Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize,
                                CFStringEncoding encoding) {
  if (!buffer || bufferSize <= 0) return false;
  buffer[0] = 0;
  const CFOpaqueString* object = StringObject(theString);
  if (!object) return false;
  const std::optional<CFEncoding::SEncoded> encoded = CFEncoding::Encode(object->chars, encoding, 0);
  // One byte goes to the length, which itself cannot exceed 255. A bufferSize of 64 leaves room
  // for 63 bytes, 300 is cut to 255, and 1 allows only an empty string.
  const std::size_t room = static_cast<std::size_t>(std::min<CFIndex>(bufferSize, 256)) - 1;
  if (!encoded || encoded->converted != object->chars.size() || encoded->bytes.size() > room) return false;
  buffer[0] = static_cast<unsigned char>(encoded->bytes.size());
  std::memcpy(buffer + 1, encoded->bytes.data(), encoded->bytes.size());
  return true;
}

// The pointer belongs to the string object and is valid only while that object lives. Null means
// no stored bytes suit the encoding, and the caller should convert with CFStringGetCString.
const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding) {
  const CFOpaqueString* object = StringObject(theString);
  if (!object || !object->original) return nullptr;
  if (object->originalEncoding == encoding) return object->original->c_str();
  // Pure ASCII reads the same in both encodings: a string made from "abc" as MacRoman can be
  // returned for UTF-8 too.
  if (IsAscii(*object->original) && IsAsciiCompatible(object->originalEncoding) && IsAsciiCompatible(encoding)) {
    return object->original->c_str();
  }
  return nullptr;
}

CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
  if (usedBufLen) *usedBufLen = 0;
  const CFOpaqueString* object = StringObject(theString);
  if (!object || range.location < 0 || range.length < 0 ||
      static_cast<std::size_t>(range.location + range.length) > object->chars.size()) {
    return 0;
  }
  const std::u16string part =
      object->chars.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
  std::string bom;
  if (isExternalRepresentation && encoding == kCFStringEncodingUTF16) bom = "\xFE\xFF";
  // Without a buffer there is no limit, so a first call can measure the size through usedBufLen
  // before a second one fills the buffer.
  const std::size_t limit = buffer ? static_cast<std::size_t>(std::max<CFIndex>(maxBufLen, 0)) : SIZE_MAX;
  // The mark takes up buffer space and counts in usedBufLen, but not in the returned number of
  // units.
  if (bom.size() > limit) return 0;
  // Character by character, so that the count stops at the last one that fits whole.
  std::string bytes = bom;
  CFIndex converted = 0;
  for (std::size_t i = 0; i < part.size();) {
    // Both halves of a surrogate pair must be encoded together, since neither is a character
    // alone. A high surrogate at the end of the range goes alone.
    const std::size_t width = part[i] >= 0xD800 && part[i] < 0xDC00 && i + 1 < part.size() ? 2 : 1;
    const std::optional<CFEncoding::SEncoded> one = CFEncoding::Encode(part.substr(i, width), encoding, lossByte);
    if (!one || one->converted != width) break;
    // For "aé" in UTF-8 with maxBufLen 2, "a" takes one byte and "é" would bring the total to
    // three, so the call returns 1 with one byte used. The caller can continue from that unit.
    if (bytes.size() + one->bytes.size() > limit) break;
    bytes += one->bytes;
    i += width;
    converted = static_cast<CFIndex>(i);
  }
  if (buffer) std::memcpy(buffer, bytes.data(), bytes.size());
  if (usedBufLen) *usedBufLen = static_cast<CFIndex>(bytes.size());
  return converted;
}

// An upper bound for any text of this length, without a terminator or byte order mark. In UTF-8
// one unit takes at most 3 bytes; a surrogate pair takes 4, within the 6 allowed for its two
// units.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF8) return length * 3;
  if (IsUtf16(encoding)) return length * 2;
  if (CFEncoding::IconvName(encoding) && std::strcmp(CFEncoding::IconvName(encoding), "CP932") == 0) return length * 2;
  return length;
}

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding) { return CFEncoding::IconvName(encoding) != nullptr; }

CFStringEncoding CFStringGetSystemEncoding() {
  // Follows the localisation setting at each call, so the answer can change during a run.
  return GetBundleLocalization() == "Japanese" ? kCFStringEncodingMacJapanese : kCFStringEncodingMacRoman;
}

// Orders by the numeric value of the units, not by the rules of a language: "Z" comes before "a"
// unless case is ignored. A null reference compares like an empty string.
CFComparisonResult CFStringCompare(CFStringRef theString1, CFStringRef theString2,
                                   CFStringCompareFlags compareOptions) {
  const CFOpaqueString* a = StringObject(theString1);
  const CFOpaqueString* b = StringObject(theString2);
  const std::u16string empty;
  const std::u16string& left = a ? a->chars : empty;
  const std::u16string& right = b ? b->chars : empty;
  const bool fold = (compareOptions & kCFCompareCaseInsensitive) != 0;
  const std::size_t common = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t x = fold ? FoldCase(left[i]) : left[i];
    const char16_t y = fold ? FoldCase(right[i]) : right[i];
    if (x != y) return x < y ? kCFCompareLessThan : kCFCompareGreaterThan;
  }
  // The common part is equal here, so the shorter string comes first: "ab" before "abc".
  if (left.size() == right.size()) return kCFCompareEqualTo;
  return left.size() < right.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix) {
  const CFOpaqueString* a = StringObject(theString);
  const CFOpaqueString* b = StringObject(prefix);
  // Case-sensitive. An empty prefix matches every string, but a null reference on either side
  // gives false; CFStringHasSuffix follows the same rules.
  return a && b && a->chars.starts_with(b->chars);
}

Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix) {
  const CFOpaqueString* a = StringObject(theString);
  const CFOpaqueString* b = StringObject(suffix);
  return a && b && a->chars.ends_with(b->chars);
}
