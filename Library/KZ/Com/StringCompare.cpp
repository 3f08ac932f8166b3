/*
 * Compares, cuts, changes case and trims byte strings through a few string_view helpers to which
 * the public overloads hand their text. The const char* overloads go through View first, so null
 * acts as empty text, while the std::string overloads keep embedded zeros. Left, right and middle
 * cuts all end in Mid, which clamps positions instead of failing.
 */
#include "Library/KZ/Com/String.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "Library/KZ/Com/StringDetail.h"

namespace KZ {

namespace {

using StringDetail::View;

// The library promises only the sign of a comparison; this makes it exactly -1, 0 or 1.
int Sign(int comparison) { return (comparison > 0) - (comparison < 0); }

long SaturatingAdd(long a, long b) {
  long sum = 0;
  // A sum can overflow only when both operands have the same sign, so the sign of b tells which
  // limit was passed.
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? LONG_MAX : LONG_MIN;
  }
  return sum;
}

int Compare(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

int CompareN(std::string_view a, std::string_view b) {
  if (a == b) {
    return 0;
  }
  // Upper case decides first, which sorts '_' (95) after the letters (65 to 90). "abc" and "ABC"
  // tie here, and the byte comparison then gives 1, as 'a' is 97 and 'A' is 65.
  const int blind = Compare(ToUpper(a), ToUpper(b));
  return blind != 0 ? blind : Compare(a, b);
}

// Start and end are clamped separately, so a negative index uses up part of the count: index -2
// and count 5 on "abcdef" give "abc".
std::string Mid(std::string_view text, long index, long count) {
  const long length = static_cast<long>(text.size());
  const long first = std::clamp(index, 0L, length);
  const long last = std::clamp(SaturatingAdd(index, count), 0L, length);
  const auto from = static_cast<std::size_t>(first);
  // An end before the start, as from index 2 and count -1, selects the rest of the text: "cdef".
  if (last < first) {
    return std::string(text.substr(from));
  }
  return std::string(text.substr(from, static_cast<std::size_t>(last - first)));
}

// A count beyond the length gives a negative index that Mid clamps: 10 on "abcdef" starts at -4,
// ends at 6 and returns the whole text.
std::string Right(std::string_view text, long count) {
  const long length = static_cast<long>(text.size());
  long index = 0;
  if (__builtin_sub_overflow(length, count, &index)) {
    index = count > 0 ? LONG_MIN : LONG_MAX;
  }
  return Mid(text, index, count);
}

bool Trim(std::string_view in, std::string& out) {
  // A carriage return is not in this set, so it stays and also shields blanks before it.
  constexpr std::string_view kBlanks = " \t\n";
  const std::size_t first = in.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    out.clear();
    return false;
  }
  const std::size_t last = in.find_last_not_of(kBlanks);
  out.assign(in.substr(first, last - first + 1));
  return true;
}

}  // namespace

// ---- Comparing and cutting

int CompareString(const char* a, const char* b) { return Compare(View(a), View(b)); }

int CompareString(const std::string& a, const std::string& b) { return Compare(a, b); }

int CompareStringN(const char* a, const char* b) { return CompareN(View(a), View(b)); }

int CompareStringN(const std::string& a, const std::string& b) { return CompareN(a, b); }

// std::clamp requires its lower bound first; sorting a and b lets callers pass them in either
// order.
long Clip(long value, long a, long b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

std::string MidString(const char* text, long index, long count) { return Mid(View(text), index, count); }

std::string MidString(const std::string& text, long index, long count) { return Mid(text, index, count); }

std::string LeftString(const char* text, long count) { return Mid(View(text), 0, count); }

std::string LeftString(const std::string& text, long count) { return Mid(text, 0, count); }

std::string RightString(const char* text, long count) { return Right(View(text), count); }

std::string RightString(const std::string& text, long count) { return Right(text, count); }

std::string ToLowerString(const char* text) { return ToLower(View(text)); }

std::string ToLowerString(const std::string& text) { return ToLower(text); }

std::string ToUpperString(const char* text) { return ToUpper(View(text)); }

std::string ToUpperString(const std::string& text) { return ToUpper(text); }

bool TrimString(const char* in, std::string& out) { return Trim(View(in), out); }

bool TrimString(const std::string& in, std::string& out) { return Trim(in, out); }

std::string TrimString(const char* text) {
  std::string out;
  Trim(View(text), out);
  return out;
}

std::string TrimString(const std::string& text) {
  std::string out;
  Trim(text, out);
  return out;
}

}  // namespace KZ
