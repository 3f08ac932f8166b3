/*
 * Implements the operations of length-prefixed strings, where byte 0 holds the length and the text
 * runs from byte 1. Growth goes through the two-argument Assign and Append, which cut at the
 * capacity; the other overloads and Insert rely on them for that. Comparison, prefix, suffix and
 * search methods take a compare function and treat 0 as a match, so the same scan works with or
 * without regard to case. Positions count from 1, which leaves 0 free to mean not found.
 */
#include "Platform/PowerPlant/LString.h"

#include <algorithm>
#include <cstring>

#include "Platform/WindowLayer/QuickDrawPort.h"

namespace {

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// The two ranges in which a byte starts a double-byte Japanese character; the byte after it may
// fall among the ASCII letters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// Null text gives an empty string whatever the length.
LString& LString::Assign(const void* text, std::size_t length) {
  const std::size_t count = text ? std::min<std::size_t>(length, mMaxLength) : 0;
  // The source may be part of this same string, so the move has to allow overlap, and the length
  // byte is written only afterwards.
  if (count > 0) std::memmove(mString + 1, text, count);
  mString[0] = static_cast<unsigned char>(count);
  return *this;
}

LString& LString::Assign(const char* text) { return Assign(text, text ? std::strlen(text) : 0); }

LString& LString::Assign(SInt32 number) { return Assign(std::to_string(number)); }

// Only the room left is filled: with capacity 31 and length 30, appending 5 bytes stores 1.
LString& LString::Append(const void* text, std::size_t length) {
  const std::size_t count = text ? std::min<std::size_t>(length, mMaxLength - mString[0]) : 0;
  if (count > 0) std::memmove(mString + 1 + mString[0], text, count);
  mString[0] = static_cast<unsigned char>(mString[0] + count);
  return *this;
}

LString::operator SInt32() const {
  const std::string_view text = View();
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  SInt64 value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at 2^31 on each digit keeps a long run of digits from overflowing. The cap is one
    // above the largest SInt32 so that -2147483648 still comes out exactly, while a positive
    // 2147483648 is clamped to 2147483647 below.
    value = std::min<SInt64>(value * 10 + (text[i] - '0'), SInt64(1) << 31);
  }
  value = negative ? -value : value;
  return static_cast<SInt32>(std::clamp<SInt64>(value, INT32_MIN, INT32_MAX));
}

SInt16 LString::CompareBytes(const void* text1, const void* text2, UInt8 length1, UInt8 length2) {
  const int result = std::memcmp(text1, text2, std::min(length1, length2));
  if (result != 0) return result < 0 ? -1 : 1;
  // With the shared bytes equal, the shorter text sorts first.
  return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
}

// Letters are ordered by their lower-case values, so '_' (0x5F) sorts before 'A' (taken as 0x61),
// the reverse of CompareBytes.
SInt16 LString::CompareIgnoringCase(const void* text1, const void* text2, UInt8 length1, UInt8 length2) {
  const auto* a = static_cast<const unsigned char*>(text1);
  const auto* b = static_cast<const unsigned char*>(text2);
  const bool japanese = GetQDTextScript() == EQDTextScript::Japanese;
  bool trail = false;  // the byte before was a lead byte in both texts
  for (UInt8 i = 0; i < std::min(length1, length2); ++i) {
    const unsigned char x = trail ? a[i] : Lower(a[i]);
    const unsigned char y = trail ? b[i] : Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    // Reached only when both bytes matched, so testing one text is enough. A byte just taken as a
    // trail byte cannot itself start a character, hence the !trail.
    trail = !trail && japanese && IsLeadByte(a[i]);
  }
  return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
}

SInt16 LString::CompareTo(const void* text, UInt8 length, CompareFunc compare) const {
  return compare(mString + 1, text, mString[0], length);
}

Boolean LString::BeginsWith(const void* text, UInt8 length, CompareFunc compare) const {
  if (length > mString[0]) return false;
  return compare(mString + 1, text, length, length) == 0;
}

Boolean LString::EndsWith(const void* text, UInt8 length, CompareFunc compare) const {
  if (length > mString[0]) return false;
  // For a 9-byte string and a 4-byte ending, the comparison starts at position 6.
  return compare(mString + 1 + (mString[0] - length), text, length, length) == 0;
}

UInt8 LString::Find(const void* text, UInt8 length, UInt8 startPos, CompareFunc compare) const {
  if (startPos < 1) startPos = 1;
  // An int position can pass 255 without wrapping, so the loop ends even on a full 255-byte
  // string.
  for (int pos = startPos; pos + length - 1 <= mString[0]; ++pos) {
    if (compare(mString + pos, text, length, length) == 0) return static_cast<UInt8>(pos);
  }
  return 0;
}

UInt8 LString::ReverseFind(const void* text, UInt8 length, CompareFunc compare) const {
  // Starts at the last place where the text fits, such as 8 for 3 bytes in 10; a longer text
  // starts below 1 and is not found.
  for (int pos = mString[0] - length + 1; pos >= 1; --pos) {
    if (compare(mString + pos, text, length, length) == 0) return static_cast<UInt8>(pos);
  }
  return 0;
}

void LString::Remove(UInt8 startPos, UInt8 count) {
  if (startPos < 1 || startPos > mString[0]) return;
  // A count reaching past the end removes just the rest. Removing 3 bytes at 2 from "abcdef" moves
  // the 2 bytes "ef" down and leaves "aef".
  count = std::min<UInt8>(count, static_cast<UInt8>(mString[0] - startPos + 1));
  std::memmove(mString + startPos, mString + startPos + count, mString[0] - startPos - count + 1);
  mString[0] = static_cast<unsigned char>(mString[0] - count);
}

void LString::Insert(const void* text, UInt8 length, UInt8 atPos) {
  if (atPos < 1) atPos = 1;
  if (atPos > mString[0] + 1) atPos = static_cast<UInt8>(mString[0] + 1);
  // The tail is copied out because appending the new text overwrites it. At capacity 5, inserting
  // "XY" at 3 into "abcd" gives "abXYc": the tail is what gets cut.
  const std::string tail(reinterpret_cast<const char*>(mString + atPos), mString[0] - atPos + 1);
  mString[0] = static_cast<unsigned char>(atPos - 1);
  Append(text, length);
  Append(tail.data(), tail.size());
}

// The destination needs maxLength + 1 bytes, for the length byte; a null source makes it empty.
void LString::CopyPStr(ConstStringPtr source, StringPtr destination, UInt8 maxLength) {
  const UInt8 count = source ? std::min(source[0], maxLength) : 0;
  if (count > 0) std::memmove(destination + 1, source + 1, count);
  destination[0] = count;
}

// The length byte decides the size, so zero bytes within the text are kept.
std::string LString::PToCStr(ConstStringPtr text) {
  return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

void LString::CToPStr(const char* text, Str255 outText) {
  const std::size_t count = text ? std::min<std::size_t>(std::strlen(text), 255) : 0;
  if (count > 0) std::memcpy(outText + 1, text, count);
  outText[0] = static_cast<unsigned char>(count);
}
