/*
 * Reads numbers, hexadecimal bytes and comma-separated lists from text, and formats, trims,
 * replaces, quotes and changes the case of strings. The functions share no state and can be called
 * in any order. The parsers report success as a bool and deliver through reference parameters;
 * those that fill a vector append to it without clearing it first. Decimal, octal and hexadecimal
 * numbers go through the same scan format and are held to the 32-bit range, and the number list is
 * built on the single-number parser.
 */
#include "LibMac/Utility/Strings/StringFunctions.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "Library/KZ/Com/ItemEscapes.h"

namespace {

constexpr std::size_t kFormatBufferSize = 510;
constexpr std::size_t kMaxListPiece = 1023;

// The program's longs are 32 bits wide: a number read beyond that range stays at its nearest end.
long To32Bit(long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return value;
}

// A hexadecimal digit's value by the plain code ranges, unchecked; bytes from 80H up count as negative.
int DigitValue(char c) {
  const int code = static_cast<signed char>(c);
  if (code <= '9') return code - '0';
  if (code <= 'F') return code - 0x37;
  return code - 0x57;
}

// The comparison is signed, so bytes from 80H up count as negative and are trimmed like blanks and
// control characters.
bool IsTrimmedInList(char c) { return static_cast<signed char>(c) <= 32; }

std::string TrimListItem(const std::string& piece) {
  std::size_t first = 0;
  std::size_t last = piece.size();
  while (first < last && IsTrimmedInList(piece[first])) ++first;
  while (last > first && IsTrimmedInList(piece[last - 1])) --last;
  return piece.substr(first, last - first);
}

}  // namespace

std::string FormatString(const char* format, ...) {
  if (format == nullptr) return {};
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // A result too long for the buffer is not an error: vsnprintf then returns the full length, and
  // the text is cut to 509 characters.
  if (written < 0) return {};
  return buffer;
}

bool ParseString(const std::string& text, long& value) {
  long read = 0;
  // %li takes the base from the prefix, so "0x10" gives 16 and "010" gives 8. Leading blanks are
  // skipped and text after the number is ignored.
  if (std::sscanf(text.c_str(), "%li", &read) != 1) return false;
  value = To32Bit(read);
  return true;
}

bool ParseString(const std::string& text, long& first, long& second) {
  long a = 0;
  long b = 0;
  // The comma must directly follow the first number, while blanks may follow the comma. Neither
  // output changes unless both numbers are read.
  if (std::sscanf(text.c_str(), "%li,%li", &a, &b) != 2) return false;
  first = To32Bit(a);
  second = To32Bit(b);
  return true;
}

bool ParseString(const std::string& text, std::pair<long, long>& pair) {
  return ParseString(text, pair.first, pair.second);
}

bool ParseString(const std::string& text, std::vector<unsigned char>& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    int value = DigitValue(text[i]);
    // Digits pair up from the left, and a digit before a blank or the end stands alone: "1F 2"
    // gives 31 and 2, "123" gives 12H and 3.
    if (i + 1 < text.size() && text[i + 1] != ' ') {
      value = value * 16 + DigitValue(text[i + 1]);
      ++i;
    }
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  }
  return true;
}

bool ParseString(const std::string& text, std::vector<long>& values) {
  std::istringstream stream(text);
  std::string piece;
  while (true) {
    std::getline(stream, piece, ',');
    // An empty piece fails the list, be it an empty text, a doubled comma or a comma at the end.
    // Numbers read before it stay in values.
    if (piece.empty()) return false;
    if (piece.size() > kMaxListPiece) piece.resize(kMaxListPiece);
    long value = 0;
    if (!ParseString(piece, value)) return false;
    values.push_back(value);
    if (stream.eof()) return true;
  }
}

bool ParseString(const std::string& text, std::vector<std::string>& items) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = TrimListItem(text.substr(start, comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    // When no comma is left this moves start past the size and ends the loop.
    start = comma + 1;
  }
  return true;
}

bool ParseStringWithEscape(const std::string& text, std::vector<std::string>& items) {
  std::vector<std::string> pieces;
  ParseString(text, pieces);
  // Escapes are resolved after the split, so a comma or blank that one yields is neither split at
  // nor trimmed.
  for (const std::string& piece : pieces) items.push_back(KZ::ResolveItemEscapes(piece));
  return true;
}

std::string ToUpperString(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string ToLowerString(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool TrimString(const std::string& text, std::string& trimmed) {
  static constexpr const char* kBlanks = " \t\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  // For empty or all-blank text, trimmed keeps its former content.
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(kBlanks);
  trimmed = text.substr(first, last - first + 1);
  return true;
}

bool ReplaceString(const std::string& text, const std::string& from, const std::string& to, std::string& result) {
  result = text;
  if (from.empty()) return false;
  bool replaced = false;
  std::size_t pos = result.find(from);
  while (pos != std::string::npos) {
    result.replace(pos, from.size(), to);
    replaced = true;
    // Continues behind the inserted text, so a replacement that contains the search text does not
    // loop: "a" to "aa" turns "aba" into "aabaa".
    pos = result.find(from, pos + to.size());
  }
  return replaced;
}

// begin is both the start of the search and a result. For "x[a[1]]" the two iterators enclose
// a[1], because the inner pair only changes the depth. Without a match end is untouched, but begin
// may have moved behind a "[".
bool ExtractIndexString(const std::string& text, std::string::const_iterator& begin, std::string::const_iterator& end) {
  int depth = 0;
  for (auto it = begin; it != text.end(); ++it) {
    if (*it == '[') {
      if (++depth == 1) begin = it + 1;
    } else if (*it == ']') {
      if (depth-- == 1) {
        end = it;
        return true;
      }
    }
  }
  return false;
}

std::string QuoteString(const std::string& text, bool always) {
  std::string out;
  out.reserve(text.size() + 2);
  for (const char c : text) {
    // Quotes are escaped even when the text gets no surrounding quotes: a"b becomes a\"b.
    if (c == '"') out += '\\';
    out += c;
  }
  if (always || out.find_first_of(" \t\r\n") != std::string::npos) out = '"' + out + '"';
  return out;
}

std::string UnquoteString(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') continue;
    // Only a backslash before a double quote is dropped; others are kept. Skipping both bytes
    // keeps the escaped quote from being removed as a bare one.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}
