/*
 * Reads single numbers, number pairs, number lists, hexadecimal bytes and comma-separated text
 * items from strings. The public overloads settle the null case and the argument type and leave
 * the work to one helper per result kind. List results are appended to the caller's vector, which
 * is not cleared first. When a number or byte list fails, the values read before the failure stay
 * in the vector, so a caller that needs all or nothing must pass a fresh one.
 */
#include "Library/KZ/Com/String.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "Library/KZ/Com/ItemEscapes.h"
#include "Library/KZ/Com/StringDetail.h"

namespace KZ {

namespace {

using StringDetail::HexDigitValue;
using StringDetail::ReadInteger;

// The result is written on success alone, so a caller's default survives a failed read. An
// overflow is not reported to the caller.
bool ParseOne(const char* text, int base, long& value) {
  if (text == nullptr) {
    return false;
  }
  long read = 0;
  bool overflow = false;
  if (!ReadInteger(text, base, read, overflow)) {
    return false;
  }
  value = read;
  return true;
}

// "%li,%li": the comma must follow the first number directly; the first is stored even when the second
// is missing.
bool ParseTwo(const char* text, long& value0, long& value1) {
  if (text == nullptr) {
    return false;
  }
  char* end = nullptr;
  // Base 0 lets strtol take 0x as hexadecimal and a leading 0 as octal. It skips blanks before the
  // number but not after it, so "12 ,34" fails at the comma test.
  const long first = std::strtol(text, &end, 0);
  if (end == text) {
    return false;
  }
  // "12;34" therefore stores 12, leaves value1 alone and returns false.
  value0 = first;
  if (*end != ',') {
    return false;
  }
  return ParseOne(end + 1, 0, value1);
}

// An empty text succeeds and adds nothing. A comma at the very end is accepted as well: after
// "1,2," the position equals the size and the loop stops with two values.
bool ParseLongList(std::string_view text, std::vector<long>& values) {
  constexpr std::size_t kPieceLimit = 1023;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t comma = text.find(',', position);
    const std::size_t pieceEnd = comma == std::string_view::npos ? text.size() : comma;
    const std::size_t pieceLength = pieceEnd - position;
    // The piece is copied because the number reader needs a zero-terminated string, which a part
    // of a string_view is not.
    const std::string piece(text.substr(position, std::min(pieceLength, kPieceLimit)));
    long value = 0;
    if (!ParseOne(piece.c_str(), 0, value)) {
      return false;
    }
    values.push_back(value);
    // A piece longer than the reader's buffer breaks the stream after its first part.
    if (pieceLength > kPieceLimit) {
      return false;
    }
    position = comma == std::string_view::npos ? text.size() : comma + 1;
  }
  return true;
}

// Blanks separate bytes but are not required between full pairs of digits and the end. "A 1F"
// gives the bytes 0AH and 1FH: a digit without a second one next to it is a byte of its own.
bool ParseHexBytes(std::string_view text, std::vector<unsigned char>& values) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const int high = HexDigitValue(text[i]);
    if (high < 0) {
      return false;
    }
    ++i;
    // The end of the text counts as a missing second digit. In the missing case the character at i
    // is not consumed, so the next round judges it: a blank is skipped, and another non-digit
    // fails.
    const int low = i < text.size() ? HexDigitValue(text[i]) : -1;
    if (low < 0) {
      values.push_back(static_cast<unsigned char>(high));
      continue;
    }
    ++i;
    values.push_back(static_cast<unsigned char>(high * 16 + low));
    // Three digits in a row are refused because their pairing would be unclear. "123" returns
    // false, though the byte 12H has already been added.
    if (i < text.size() && HexDigitValue(text[i]) >= 0) {
      return false;
    }
  }
  return true;
}

// Blanks and control characters. Bytes from 80H up are parts of non-ASCII characters and stay.
bool IsItemPadding(char c) { return static_cast<unsigned char>(c) <= 32; }

// Splits at commas, trims both ends of each piece and drops pieces that are then empty: " a b ,
// ,c" gives "a b" and "c". Blanks inside an item stay. There is no failing input.
void ParseItems(std::string_view text, std::vector<std::string>& values) {
  std::size_t position = 0;
  while (true) {
    const std::size_t comma = text.find(',', position);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    std::string_view piece = text.substr(position, end - position);
    while (!piece.empty() && IsItemPadding(piece.front())) {
      piece.remove_prefix(1);
    }
    while (!piece.empty() && IsItemPadding(piece.back())) {
      piece.remove_suffix(1);
    }
    if (!piece.empty()) {
      values.emplace_back(piece);
    }
    // The end is tested after the piece is handled, so that the text behind the last comma is not
    // lost. After a comma at the very end, substr starts at the size, which is allowed and gives
    // an empty piece.
    if (comma == std::string_view::npos) {
      return;
    }
    position = comma + 1;
  }
}

bool ParseEscapedItems(std::string_view text, std::vector<std::string>& values) {
  // Remembers where the new items start, so that strings the caller already had in the vector are
  // not resolved a second time.
  const std::size_t first = values.size();
  ParseItems(text, values);
  for (std::size_t i = first; i < values.size(); ++i) {
    // Escapes are resolved after splitting and trimming, so whatever an escape yields stays inside
    // its item. A comma written plainly in the text separates even behind a backslash.
    values[i] = ResolveItemEscapes(values[i]);
  }
  return true;
}

}  // namespace

// ---- Parsing

bool ParseString(const char* text, long& value) { return ParseOne(text, 0, value); }

bool ParseString(const std::string& text, long& value) { return ParseOne(text.c_str(), 0, value); }

bool ParseStringD(const char* text, long& value) { return ParseOne(text, 10, value); }

bool ParseStringD(const std::string& text, long& value) { return ParseOne(text.c_str(), 10, value); }

bool ParseString(const char* text, long& value0, long& value1) { return ParseTwo(text, value0, value1); }

bool ParseString(const std::string& text, long& value0, long& value1) { return ParseTwo(text.c_str(), value0, value1); }

bool ParseString(const char* text, std::pair<long, long>& values) {
  return ParseTwo(text, values.first, values.second);
}

bool ParseString(const std::string& text, std::pair<long, long>& values) {
  return ParseTwo(text.c_str(), values.first, values.second);
}

// The null test must come first, as a string_view cannot be built from a null pointer.
bool ParseString(const char* text, std::vector<long>& values) { return text != nullptr && ParseLongList(text, values); }

bool ParseString(const std::string& text, std::vector<long>& values) { return ParseLongList(text, values); }

bool ParseString(const char* text, std::vector<unsigned char>& values) {
  return text != nullptr && ParseHexBytes(text, values);
}

bool ParseString(const std::string& text, std::vector<unsigned char>& values) { return ParseHexBytes(text, values); }

bool ParseString(const char* text, std::vector<std::string>& values) {
  if (text == nullptr) {
    return false;
  }
  ParseItems(text, values);
  return true;
}

bool ParseString(const std::string& text, std::vector<std::string>& values) {
  ParseItems(text, values);
  return true;
}

bool ParseStringE(const char* text, std::vector<std::string>& values) {
  return text != nullptr && ParseEscapedItems(text, values);
}

bool ParseStringE(const std::string& text, std::vector<std::string>& values) { return ParseEscapedItems(text, values); }

}  // namespace KZ
