// The text primitives beneath the store: insertion and removal that never throw, the cursor's moves over
// the text's lines (a CR ends a line, an LF right after it belongs to that line end), and the two forms of a
// value, plain and quoted (see Preference.h).
#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "LibMac/Utility/Preference.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The -1 for any other byte is how QuotedValueEnd recognises a malformed \x escape; ReadValue
// relies on that check and does not test the digits again.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes that plain text would lose or take for something else.
bool NeedsQuotes(const char* bytes, long length) {
  // An empty value stays plain. This test must come first, because the next line reads the first
  // and the last byte.
  if (length == 0) return false;
  if (IsBlank(bytes[0]) || IsBlank(bytes[length - 1]) || bytes[0] == kQuote || bytes[length - 1] == kQuote) {
    return true;
  }
  return std::any_of(bytes, bytes + length, [](char c) { return c == ',' || c == kCR || c == kLF || c == '['; });
}

// Takes an unsigned char so that bytes from 80H up do not turn negative where char is signed and
// pass for control characters.
bool IsEscapedInQuotes(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F || c == '['; }

}  // namespace

// Inserts before pos; a pos past the end appends. The stored positions are not moved along, so a
// caller that inserts ahead of one has to adjust it.
bool UPreference::Insert(long pos, const void* data, long length) {
  if (pos < 0 || data == nullptr || length < 1) return false;
  // The size is kept in 32 bits, so a total beyond INT32_MAX is refused before anything changes.
  if (length > INT32_MAX - sDataSize) return false;
  const bool hadText = sDataH.has_value();
  try {
    if (!hadText) sDataH.emplace();
    std::vector<char>& text = *sDataH;
    const auto at = text.begin() + std::min<long>(pos, sDataSize);
    const char* bytes = static_cast<const char*>(data);
    if (bytes >= text.data() && bytes < text.data() + text.size()) {
      // Growing the vector may move the bytes being read, and a vector may not be given its own
      // range to insert.
      const std::vector<char> copy(bytes, bytes + length);  // the source lies inside the text itself
      text.insert(at, copy.begin(), copy.end());
    } else {
      text.insert(at, bytes, bytes + length);
    }
    sDataSize = static_cast<SInt32>(text.size());
    return true;
  } catch (const std::exception&) {
    // Without this a failed first insertion would leave an empty text where there was none.
    if (!hadText) sDataH.reset();
    return false;
  }
}

// Both ends are included and may come in either order: in "abcdef", Delete(3, 1) removes "bcd".
// The higher end is cut to the last byte; a lower end outside the text removes nothing.
void UPreference::Delete(long from, long to) {
  if (!sDataH) return;
  const long lower = std::min(from, to);
  const long higher = std::min<long>(std::max(from, to), sDataSize - 1);
  if (lower < 0 || lower >= sDataSize) return;
  std::vector<char>& text = *sDataH;
  text.erase(text.begin() + lower, text.begin() + higher + 1);
  sDataSize = static_cast<SInt32>(text.size());
}

// Insertions and removals can leave a position past the end. Clamping keeps the scans in bounds
// but does not find the section or parameter again.
void UPreference::ClampPositions() {
  sTagPos = std::clamp<SInt32>(sTagPos, 0, sDataSize);
  sParamPos = std::clamp<SInt32>(sParamPos, 0, sDataSize);
  sCurrPos = std::clamp<SInt32>(sCurrPos, 0, sDataSize);
}

// Unchecked: the caller makes sure that there is a text and that pos lies inside it.
char UPreference::At(SInt32 pos) { return (*sDataH)[static_cast<std::size_t>(pos)]; }

bool UPreference::ReadTo(char c) {
  sWorkString[0] = 0;
  bool found = false;
  if (sDataH) {
    ClampPositions();
    while (sCurrPos < sDataSize) {
      const char b = At(sCurrPos);
      if (b == c) {
        ++sCurrPos;
        found = true;
        break;
      }
      // The CR is not consumed, so the cursor stays on the line end and a further read on this
      // line finds nothing.
      if (b == kCR) break;
      // Bytes after the 255th are dropped, but the cursor still moves on to c or the line end.
      if (sWorkString[0] < 255) sWorkString[++sWorkString[0]] = static_cast<unsigned char>(b);
      ++sCurrPos;
    }
  }
  while (sWorkString[0] > 0 && sWorkString[sWorkString[0]] == ' ') --sWorkString[0];
  return found;
}

bool UPreference::SkipTo(char c) {
  if (!sDataH) return false;
  ClampPositions();
  while (sCurrPos < sDataSize) {
    const char b = At(sCurrPos);
    if (b == c) {
      ++sCurrPos;
      return true;
    }
    if (b == kCR) return false;
    ++sCurrPos;
  }
  return false;
}

// Unlike SkipTo, this runs across line ends; without a match the cursor is left at the end of the
// text.
bool UPreference::FindTo(char c) {
  if (!sDataH) return false;
  ClampPositions();
  while (sCurrPos < sDataSize) {
    if (At(sCurrPos++) == c) return true;
  }
  return false;
}

void UPreference::SkipWhiteSpace() {
  if (!sDataH) return;
  ClampPositions();
  while (sCurrPos < sDataSize && IsBlank(At(sCurrPos))) ++sCurrPos;
}

void UPreference::SkipToNextLine() {
  if (!sDataH) return;
  ClampPositions();
  while (sCurrPos < sDataSize && At(sCurrPos) != kCR) ++sCurrPos;
  // The last line may have no line end, and a CR may be the last byte, so each step checks the
  // size again.
  if (sCurrPos < sDataSize) ++sCurrPos;
  if (sCurrPos < sDataSize && At(sCurrPos) == kLF) ++sCurrPos;
}

bool UPreference::AtLineStart(SInt32 pos) {
  if (pos <= 0) return true;
  const char before = At(pos - 1);
  // An LF counts only as the second half of CR LF; a lone LF does not start a line.
  return before == kCR || (before == kLF && pos >= 2 && At(pos - 2) == kCR);
}

std::vector<char> UPreference::EncodeValue(const char* bytes, long length) {
  if (!NeedsQuotes(bytes, length)) return std::vector<char>(bytes, bytes + length);
  static const char kHex[] = "0123456789ABCDEF";
  std::vector<char> quoted;
  quoted.reserve(static_cast<std::size_t>(length) + 2);
  quoted.push_back(kQuote);
  for (const char* b = bytes; b != bytes + length; ++b) {
    const auto c = static_cast<unsigned char>(*b);
    if (c == kQuote || c == kEscape) {
      quoted.push_back(kEscape);
      quoted.push_back(*b);
    } else if (IsEscapedInQuotes(c)) {
      // A CR (0DH) has the halves 0 and 13 and becomes \x0D; "[" (5BH) becomes \x5B.
      quoted.insert(quoted.end(), {kEscape, 'x', kHex[c >> 4], kHex[c & 0x0F]});
    } else {
      quoted.push_back(*b);
    }
  }
  quoted.push_back(kQuote);
  return quoted;
}

void UPreference::QuoteOpenValuesBefore(unsigned short index) {
  if (!sDataH) return;
  ClampPositions();
  sCurrPos = sParamPos;
  for (unsigned short slot = 0; slot < index; ++slot) {
    SkipWhiteSpace();
    const SInt32 start = sCurrPos;
    // Example: slot 0 holds "a with no closing quote and ,x is to be written behind it as ",x".
    // The line "a, ",x" would then give slot 0 a closing quote right before a comma, and it would
    // read as quoted.
    if (start < sDataSize && At(start) == kQuote && QuotedValueEnd(start) < 0) {
      // Quoted as a reader takes it: up to the next "," or the line end, cut to 255 characters, without
      // trailing blanks.
      const SInt32 end = ReadTo(',') ? sCurrPos - 1 : sCurrPos;
      std::vector<char> quoted;
      try {
        quoted = EncodeValue(reinterpret_cast<const char*>(sWorkString + 1), sWorkString[0]);
      } catch (const std::exception&) {
        return;
      }
      // The new form goes in behind the old one before the old one is removed, so a failed
      // insertion leaves the line as it was.
      if (!Insert(end, quoted.data(), static_cast<long>(quoted.size()))) return;
      Delete(start, end - 1);
      // Back to the start of the new form, so that SkipValue passes over it and its comma as one
      // value.
      sCurrPos = start;
    }
    if (!SkipValue()) return;
  }
}

SInt32 UPreference::QuotedValueEnd(SInt32 pos) {
  if (!sDataH || pos < 0 || pos >= sDataSize || At(pos) != kQuote) return -1;
  SInt32 i = pos + 1;
  while (i < sDataSize) {
    const char c = At(i);
    if (c == kCR) return -1;
    if (c == kQuote) break;
    if (c != kEscape) {
      ++i;
    } else if (i + 1 < sDataSize && (At(i + 1) == kQuote || At(i + 1) == kEscape)) {
      i += 2;
    } else if (i + 3 < sDataSize && At(i + 1) == 'x' && HexDigit(At(i + 2)) >= 0 && HexDigit(At(i + 3)) >= 0) {
      // The size test covers all four bytes of the escape, so a text that ends inside one makes
      // the value plain.
      i += 4;
    } else {
      return -1;
    }
  }
  if (i >= sDataSize) return -1;
  const SInt32 end = i + 1;
  SInt32 after = end;
  while (after < sDataSize && IsBlank(At(after))) ++after;
  // Other text behind the closing quote makes the whole value plain: "a" b is read with its
  // quotes.
  return after == sDataSize || At(after) == ',' || At(after) == kCR ? end : -1;
}

bool UPreference::ReadValue() {
  SkipWhiteSpace();
  const SInt32 end = QuotedValueEnd(sCurrPos);
  if (end < 0) return ReadTo(',');
  sWorkString[0] = 0;
  // Stops before the closing quote. QuotedValueEnd has checked the escapes, so the bytes after a
  // backslash are there; \x2C gives 2 * 16 + 12 = 44, a comma.
  for (SInt32 i = sCurrPos + 1; i < end - 1;) {
    char c = At(i++);
    if (c == kEscape) {
      c = At(i++);
      if (c == 'x') {
        c = static_cast<char>(HexDigit(At(i)) * 16 + HexDigit(At(i + 1)));
        i += 2;
      }
    }
    if (sWorkString[0] < 255) sWorkString[++sWorkString[0]] = static_cast<unsigned char>(c);
  }
  sCurrPos = end;
  // Only blanks and tabs can lie between the closing quote and the comma or line end.
  return SkipTo(',');
}

bool UPreference::SkipValue() {
  SkipWhiteSpace();
  const SInt32 end = QuotedValueEnd(sCurrPos);
  if (end >= 0) sCurrPos = end;
  return SkipTo(',');
}

SInt32 UPreference::FindBytes(SInt32 from, const char* bytes, SInt32 length) {
  if (!sDataH || length <= 0 || from < 0 || from > sDataSize) return -1;
  const auto begin = sDataH->begin() + from;
  const auto found = std::search(begin, sDataH->end(), bytes, bytes + length);
  // The result counts from the start of the text, not from the given start.
  return found == sDataH->end() ? -1 : static_cast<SInt32>(found - sDataH->begin());
}
