// The parts of QuickDraw that need no port: rectangle and point arithmetic, and the text script that byte
// text is decoded in.
#include "Platform/Toolbox/QuickDraw.h"
#include "Platform/Toolbox/Script.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Holds no value until SetQDTextScript is first called; until then GetQDTextScript falls back to
// the locale's script.
std::optional<EQDTextScript>& ChosenTextScript() {
  static std::optional<EQDTextScript> script;
  return script;
}

EQDTextScript LocaleTextScript() { return IsJapaneseLocale() ? EQDTextScript::Japanese : EQDTextScript::Roman; }

const char* ScriptEncoding(EQDTextScript script) { return script == EQDTextScript::Japanese ? "CP932" : "MACINTOSH"; }

// Converts with iconv; a sequence that cannot be converted becomes '?' and the conversion goes on after
// `skip(input)` bytes.
template <typename Skip>
std::string Convert(const char* to, const char* from, std::string_view input, Skip skip) {
  // Every encoding here is ASCII below 80H: most texts need no converter at all.
  if (std::all_of(input.begin(), input.end(), [](char c) { return UInt8(c) < 0x80; })) {
    return std::string(input);
  }
  // iconv_open takes the target encoding first and the source second. When there is no such
  // converter, the bytes are returned unchanged.
  iconv_t converter = iconv_open(to, from);
  if (converter == iconv_t(-1)) {
    return std::string(input);
  }
  std::string output;
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof(buffer);
    // iconv moves in and inLeft past what it converted and out past what it wrote. E2BIG only
    // means that the buffer is full: its bytes are kept and the next pass goes on from in, so the
    // output may be longer than 256 bytes.
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    output.append(buffer, std::size_t(out - buffer));
    if (result == std::size_t(-1) && errno != E2BIG) {
      // Invalid or incomplete input: one replacement character, then on.
      output.push_back('?');
      // iconv leaves in at the start of the sequence it rejected. Both skip functions return at
      // least 1, so each failure uses up input and the loop ends.
      const std::size_t step = std::min(inLeft, skip(std::string_view(in, inLeft)));
      in += step;
      inLeft -= step;
      // Puts the converter back into its initial state before the next sequence.
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(converter);
  return output;
}

// Takes the length from the lead byte, so that a character the text script lacks gives one '?' and
// not one per byte: F0 9F 98 80 is skipped as 4 bytes. A stray continuation byte counts as 1, and
// a sequence cut off by the end of the text is limited to what is left. The text must not be
// empty.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = UInt8(text.front());
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::max<std::size_t>(1, std::min(length, text.size()));
}

}  // namespace

void SetQDTextScript(EQDTextScript script) { ChosenTextScript() = script; }

EQDTextScript GetQDTextScript() { return ChosenTextScript().value_or(LocaleTextScript()); }

std::string QDTextToUTF8(std::string_view bytes) {
  // Only one byte is skipped after a failure, since the byte after it may begin a valid character.
  return Convert("UTF-8", ScriptEncoding(GetQDTextScript()), bytes, [](std::string_view) { return std::size_t{1}; });
}

std::string QDTextFromUTF8(std::string_view utf8) {
  return Convert(ScriptEncoding(GetQDTextScript()), "UTF-8", utf8, Utf8SequenceLength);
}

void SetRect(Rect* rect, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
}

// The sums are cut back to 16 bits, so 32767 moved by 1 becomes -32768.
void OffsetRect(Rect* rect, SInt16 dh, SInt16 dv) {
  rect->left = SInt16(rect->left + dh);
  rect->right = SInt16(rect->right + dh);
  rect->top = SInt16(rect->top + dv);
  rect->bottom = SInt16(rect->bottom + dv);
}

// Negative values enlarge the rectangle. Insetting 0..10 by 6 would give 6..4, which is empty, so
// all four sides become zero.
void InsetRect(Rect* rect, SInt16 dh, SInt16 dv) {
  rect->left = SInt16(rect->left + dh);
  rect->right = SInt16(rect->right - dh);
  rect->top = SInt16(rect->top + dv);
  rect->bottom = SInt16(rect->bottom - dv);
  if (EmptyRect(rect)) {
    *rect = Rect{};
  }
}

// The section is built in a local, so result may point to a or b.
Boolean SectRect(const Rect* a, const Rect* b, Rect* result) {
  Rect section;
  section.left = std::max(a->left, b->left);
  section.top = std::max(a->top, b->top);
  section.right = std::min(a->right, b->right);
  section.bottom = std::min(a->bottom, b->bottom);
  if (EmptyRect(&section)) {
    *result = Rect{};
    return false;
  }
  *result = section;
  return true;
}

// An empty rectangle adds nothing: the other one is copied as it is, and its position does not
// stretch the union.
void UnionRect(const Rect* a, const Rect* b, Rect* result) {
  if (EmptyRect(a)) {
    *result = *b;
    return;
  }
  if (EmptyRect(b)) {
    *result = *a;
    return;
  }
  Rect both;
  both.left = std::min(a->left, b->left);
  both.top = std::min(a->top, b->top);
  both.right = std::max(a->right, b->right);
  both.bottom = std::max(a->bottom, b->bottom);
  *result = both;
}

Boolean EqualRect(const Rect* a, const Rect* b) { return *a == *b; }

// Reversed sides count as empty too, not just zero width or height.
Boolean EmptyRect(const Rect* rect) { return rect->right <= rect->left || rect->bottom <= rect->top; }

// The right and bottom edges lie outside: a rectangle from 0 to 10 contains 9 but not 10.
Boolean PtInRect(Point point, const Rect* rect) {
  return point.h >= rect->left && point.h < rect->right && point.v >= rect->top && point.v < rect->bottom;
}

// The points may be any two opposite corners: h 5, v 2 and h 1, v 8 give left 1, top 2, right 5,
// bottom 8.
void Pt2Rect(Point a, Point b, Rect* rect) {
  rect->left = std::min(a.h, b.h);
  rect->right = std::max(a.h, b.h);
  rect->top = std::min(a.v, b.v);
  rect->bottom = std::max(a.v, b.v);
}

void SetPt(Point* point, SInt16 h, SInt16 v) {
  point->h = h;
  point->v = v;
}

void AddPt(Point source, Point* destination) {
  destination->h = SInt16(destination->h + source.h);
  destination->v = SInt16(destination->v + source.v);
}

// Subtracts source from destination, not the other way round.
void SubPt(Point source, Point* destination) {
  destination->h = SInt16(destination->h - source.h);
  destination->v = SInt16(destination->v - source.v);
}

Boolean EqualPt(Point a, Point b) { return a == b; }
