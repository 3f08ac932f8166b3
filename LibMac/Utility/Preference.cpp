// Sections, parameters and values of the preference text. Every lookup scans the text itself: there is
// no parsed copy to go stale, and lines the store does not understand survive untouched.
#include "LibMac/Utility/Preference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr char kCR = '\r';
constexpr unsigned char kMaxTagLength = 249;   // "[" tag "]" CR LF in 255 characters
constexpr unsigned char kMaxNameLength = 250;  // name " = " CR LF in 255 characters

const unsigned char kEmpty[1] = {0};

void CopyPString(const unsigned char* from, unsigned char* to) {
  const unsigned char* source = from == nullptr ? kEmpty : from;
  std::memmove(to, source, std::size_t(source[0]) + 1);
}

bool SamePString(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// A line built for insertion: at most what fits the work string, plus a line end to close an open line.
class LineBuffer {
 public:
  void Add(const void* bytes, std::size_t length) {
    std::memcpy(mBytes + mLength, bytes, length);
    mLength += length;
  }
  void Add(const char* text) { Add(text, std::strlen(text)); }
  void Add(const unsigned char* pstring) { Add(pstring + 1, pstring[0]); }
  const char* Data() const { return mBytes; }
  long Length() const { return static_cast<long>(mLength); }

 private:
  char mBytes[260] = {};
  std::size_t mLength = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Sections and parameters

bool UPreference::SeekTag(const unsigned char* tag, bool create) {
  if (tag == nullptr) return false;
  char pattern[258];
  pattern[0] = '[';
  std::memcpy(pattern + 1, tag + 1, tag[0]);
  pattern[tag[0] + 1] = ']';
  const SInt32 patternLength = tag[0] + 2;

  if (const SInt32 match = FindBytes(0, pattern, patternLength); match >= 0) {
    sCurrPos = match + patternLength;
    SkipToNextLine();
    sTagPos = sCurrPos;
    return true;
  }
  if (!create || tag[0] > kMaxTagLength) return false;

  // A last line without its line end is closed first, so that the tag does not join it.
  LineBuffer line;
  if (sDataH && !AtLineStart(sDataSize)) line.Add("\r\n");
  line.Add(pattern, static_cast<std::size_t>(patternLength));
  line.Add("\r\n");
  const SInt32 bodyStart = sDataSize + static_cast<SInt32>(line.Length());
  line.Add("\r\n");
  if (!Insert(sDataSize, line.Data(), line.Length())) return false;
  sTagPos = bodyStart;
  return true;
}

bool UPreference::SeekParam(const unsigned char* name, bool create) {
  if (name == nullptr || !sDataH) return false;
  ClampPositions();
  sCurrPos = sTagPos;
  while (true) {
    SkipWhiteSpace();
    if (sCurrPos >= sDataSize || At(sCurrPos) == '[') break;
    if (ReadTo('=') && SamePString(sWorkString, name)) {
      sParamPos = sCurrPos;
      return true;
    }
    SkipToNextLine();
  }
  if (!create || name[0] > kMaxNameLength) return false;

  // A tag line that runs to the end of the text (no line end of its own) is closed first, so that the
  // new parameter stands on a line of the section's body and is found again on the next start.
  LineBuffer line;
  const bool closeTagLine = !AtLineStart(sTagPos);
  if (closeTagLine) line.Add("\r\n");
  line.Add(name);
  line.Add(" = \r\n");
  if (!Insert(sTagPos, line.Data(), line.Length())) return false;
  if (closeTagLine) sTagPos += 2;
  sParamPos = sTagPos + name[0] + 2;
  return true;
}

bool UPreference::SeekValue(unsigned short index, bool create) {
  if (!sDataH) return false;
  ClampPositions();
  sCurrPos = sParamPos;
  for (unsigned short slot = 0; slot < index; ++slot) {
    if (SkipValue()) continue;
    if (!create || !Insert(sCurrPos, ", ", 2)) return false;
    sCurrPos += 2;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Reading values

bool UPreference::ReadNumber(long& value) {
  // Optional sign, then digits; what follows them does not count. Kept to 32 bits like the file's numbers.
  const unsigned char length = sWorkString[0];
  if (length == 0) return false;
  unsigned i = 1;
  const bool negative = sWorkString[1] == '-';
  if (sWorkString[1] == '-' || sWorkString[1] == '+') ++i;
  UInt32 magnitude = 0;
  for (; i <= length && sWorkString[i] >= '0' && sWorkString[i] <= '9'; ++i) {
    magnitude = magnitude * 10u + UInt32(sWorkString[i] - '0');
  }
  value = static_cast<SInt32>(negative ? 0u - magnitude : magnitude);
  return true;
}

long UPreference::GetValue(long defaultValue, unsigned short index) {
  if (!SeekValue(index, false)) return defaultValue;
  ReadValue();
  long value = 0;
  return ReadNumber(value) ? value : defaultValue;
}

const unsigned char* UPreference::GetString(const unsigned char* defaultText, unsigned short index) {
  Str255 fallback;
  CopyPString(defaultText, fallback);  // the default may be the work string itself
  if (!SeekValue(index, false)) {
    CopyPString(fallback, sWorkString);
    return sWorkString;
  }
  ReadValue();
  return sWorkString;
}

unsigned char UPreference::GetPString(unsigned char* text, const unsigned char* defaultText, unsigned char bufferSize,
                                      unsigned short index) {
  const unsigned char* value = GetString(defaultText, index);
  if (text == nullptr || bufferSize == 0) return 0;
  const unsigned char length = std::min<unsigned char>(value[0], bufferSize - 1);
  std::memmove(text + 1, value + 1, length);
  text[0] = length;
  return length;
}

void UPreference::ReadCoordinates(short* const* coordinates, int count, unsigned short index) {
  if (!SeekValue(index, false)) return;
  for (int i = 0; i < count; ++i) {
    const bool more = ReadValue();
    long value = 0;
    ReadNumber(value);
    *coordinates[i] = static_cast<short>(value);
    if (!more) break;
  }
}

void UPreference::GetRect(Rect& rect, const Rect* defaultRect, unsigned short index) {
  rect = defaultRect != nullptr ? *defaultRect : Rect{};
  short* const coordinates[] = {&rect.top, &rect.left, &rect.bottom, &rect.right};
  ReadCoordinates(coordinates, 4, index);
}

void UPreference::GetPoint(Point& point, const Point* defaultPoint, unsigned short index) {
  point = defaultPoint != nullptr ? *defaultPoint : Point{};
  short* const coordinates[] = {&point.v, &point.h};
  ReadCoordinates(coordinates, 2, index);
}

long UPreference::GetParamValue(const unsigned char* name, long defaultValue, unsigned short index) {
  return SeekParam(name, false) ? GetValue(defaultValue, index) : defaultValue;
}

const unsigned char* UPreference::GetParamString(const unsigned char* name, const unsigned char* defaultText,
                                                 unsigned short index) {
  Str255 fallback;
  CopyPString(defaultText, fallback);
  if (!SeekParam(name, false)) {
    CopyPString(fallback, sWorkString);
    return sWorkString;
  }
  return GetString(fallback, index);
}

unsigned char UPreference::GetParamPString(const unsigned char* name, unsigned char* text,
                                           const unsigned char* defaultText, unsigned char bufferSize,
                                           unsigned short index) {
  Str255 fallback;
  CopyPString(defaultText, fallback);
  if (!SeekParam(name, false)) {
    CopyPString(fallback, sWorkString);
    if (text == nullptr || bufferSize == 0) return 0;
    const unsigned char length = std::min<unsigned char>(fallback[0], bufferSize - 1);
    std::memmove(text + 1, fallback + 1, length);
    text[0] = length;
    return length;
  }
  return GetPString(text, fallback, bufferSize, index);
}

void UPreference::GetParamRect(const unsigned char* name, Rect& rect, const Rect* defaultRect, unsigned short index) {
  if (SeekParam(name, false)) {
    GetRect(rect, defaultRect, index);
  } else {
    rect = defaultRect != nullptr ? *defaultRect : Rect{};
  }
}

void UPreference::GetParamPoint(const unsigned char* name, Point& point, const Point* defaultPoint,
                                unsigned short index) {
  if (SeekParam(name, false)) {
    GetPoint(point, defaultPoint, index);
  } else {
    point = defaultPoint != nullptr ? *defaultPoint : Point{};
  }
}

// ---------------------------------------------------------------------------------------------------
// Writing values

void UPreference::SetData(const void* data, long length, unsigned short index) {
  if (!sDataH || length < 0 || length > INT32_MAX / 4 || (length > 0 && data == nullptr)) return;
  // A value from outside (a device or file name) may hold anything; what plain text would not carry goes in
  // quoted, so that it stays one value on its line and starts no section.
  std::vector<char> value;
  try {
    value = EncodeValue(static_cast<const char*>(data), length);
  } catch (const std::exception&) {
    return;
  }

  QuoteOpenValuesBefore(index);
  if (!SeekValue(index, true)) return;
  SkipWhiteSpace();
  const SInt32 start = sCurrPos;
  // The old value, quoted or plain, with the blanks after it.
  SInt32 end = std::max(start, QuotedValueEnd(start));
  while (end < sDataSize && At(end) != ',' && At(end) != kCR) ++end;
  // The new text goes in before the old one goes out, so a failed insertion leaves the value as it was.
  if (!value.empty() && !Insert(end, value.data(), static_cast<long>(value.size()))) return;
  if (end > start) Delete(start, end - 1);
}

void UPreference::SetValue(long value, unsigned short index) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SInt32>(value)));
  SetData(text, length, index);
}

void UPreference::SetString(const unsigned char* text, unsigned short index) {
  if (text == nullptr) {
    SetData(nullptr, 0, index);
  } else {
    SetData(text + 1, text[0], index);
  }
}

void UPreference::SetRect(const Rect& rect, unsigned short index) {
  const Rect copy = rect;
  SetValue(copy.top, index);
  SetValue(copy.left, static_cast<unsigned short>(index + 1));
  SetValue(copy.bottom, static_cast<unsigned short>(index + 2));
  SetValue(copy.right, static_cast<unsigned short>(index + 3));
}

void UPreference::SetPoint(const Point& point, unsigned short index) {
  const Point copy = point;
  SetValue(copy.v, index);
  SetValue(copy.h, static_cast<unsigned short>(index + 1));
}

void UPreference::SetParamValue(const unsigned char* name, long value, unsigned short index) {
  if (SeekParam(name, true)) SetValue(value, index);
}

void UPreference::SetParamString(const unsigned char* name, const unsigned char* text, unsigned short index) {
  Str255 copy;
  CopyPString(text, copy);  // the text may be the work string, which the look-up overwrites
  if (SeekParam(name, true)) SetString(copy, index);
}

void UPreference::SetParamRect(const unsigned char* name, const Rect& rect, unsigned short index) {
  if (SeekParam(name, true)) SetRect(rect, index);
}

void UPreference::SetParamPoint(const unsigned char* name, const Point& point, unsigned short index) {
  if (SeekParam(name, true)) SetPoint(point, index);
}

void UPreference::SetParamData(const unsigned char* name, const void* data, long length, unsigned short index) {
  if (SeekParam(name, true)) SetData(data, length, index);
}

// ---------------------------------------------------------------------------------------------------
// Removing

void UPreference::DeleteTag(const unsigned char* tag) {
  if (tag == nullptr || !sDataH) return;
  char pattern[258];
  pattern[0] = '[';
  std::memcpy(pattern + 1, tag + 1, tag[0]);
  pattern[tag[0] + 1] = ']';
  const SInt32 patternLength = tag[0] + 2;
  ClampPositions();
  SInt32 from = sCurrPos;
  while (true) {
    const SInt32 match = FindBytes(from, pattern, patternLength);
    if (match < 0) break;
    const SInt32 next = FindBytes(match + patternLength, "[", 1);
    Delete(match, next < 0 ? sDataSize - 1 : next - 1);
    from = match;
  }
  ClampPositions();
}

void UPreference::DeleteParam(const unsigned char* name) {
  if (name == nullptr || !sDataH) return;
  ClampPositions();
  sCurrPos = sTagPos;
  while (true) {
    const SInt32 lineStart = sCurrPos;
    SkipWhiteSpace();
    if (sCurrPos >= sDataSize || At(sCurrPos) == '[') break;
    const bool matches = ReadTo('=') && SamePString(sWorkString, name);
    SkipToNextLine();
    if (matches) {
      Delete(lineStart, sCurrPos - 1);
      sCurrPos = lineStart;
    }
  }
  ClampPositions();
}

void UPreference::DeleteValue(unsigned short index) {
  if (!SeekValue(index, false)) return;
  const SInt32 slotStart = sCurrPos;
  SkipWhiteSpace();
  const SInt32 textStart = sCurrPos;
  if (SkipValue()) {
    Delete(slotStart, sCurrPos - 1);  // the value with the "," after it: later values move down
  } else if (sCurrPos > textStart) {
    Delete(textStart, sCurrPos - 1);  // the last value loses its text, its slot stays
  }
  ClampPositions();
}
