/*
 * Turns byte texts into UTF-8 lines and draws or measures them with the font of the current port.
 * BreakLines serves both drawing and measuring, so the two agree on where lines end, and
 * TruncateToWidth serves the case of a single line. Widths and heights come from the port, so its
 * font, size and style must be set before these calls.
 */
#include "Platform/PowerPlant/UTextDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/PowerPlant/UNewTextDrawing.h"

namespace {

// The length of the UTF-8 sequence that starts with this byte.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // A byte that cannot start a sequence counts as one character, so the loop in Characters moves
  // on over malformed text too.
  return 1;
}

std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < utf8.size();) {
    // The minimum keeps a sequence that is cut off at the end of the text inside it: a three-byte
    // lead with one byte left gives n = 1.
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    characters.push_back(utf8.substr(i, n));
    i += n;
  }
  return characters;
}

SInt16 LineStart(const Rect& rect, SInt16 lineWidth, SInt16 justification) {
  const SInt16 room = static_cast<SInt16>(rect.right - rect.left);
  switch (justification) {
    case teCenter: return static_cast<SInt16>(rect.left + (room - lineWidth) / 2);
    case teFlushRight: return static_cast<SInt16>(rect.right - lineWidth);
    default: return rect.left;
  }
}

SInt16 LineHeight(const FontInfo& info) { return static_cast<SInt16>(info.ascent + info.descent + info.leading); }

// Draws within the rectangle only, leaving the clip as it was.
class StClipToRect {
 public:
  explicit StClipToRect(const Rect& rect) {
    GetClip(mSaved);
    StQDRegion area;
    RectRgn(area, &rect);
    StQDRegion clip;
    // The new clip is the overlap with the old one, so drawing cannot reach outside a clip the
    // caller has set.
    SectRgn(mSaved, area, clip);
    SetClip(clip);
  }
  ~StClipToRect() { SetClip(mSaved); }
  StClipToRect(const StClipToRect&) = delete;
  StClipToRect& operator=(const StClipToRect&) = delete;

 private:
  StQDRegion mSaved;
};

}  // namespace

// There is at least one line in the result: an empty text gives one empty line, and "a" followed
// by a return gives "a" and an empty line. A negative length counts as 0.
std::vector<std::string> UTextDrawing::BreakLines(const void* text, SInt32 length, SInt16 width, Boolean wrap) {
  std::vector<std::string> lines;
  const std::string bytes(static_cast<const char*>(text), static_cast<std::size_t>(std::max<SInt32>(length, 0)));
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find('\r', start);
    const std::string paragraph = QDTextToUTF8(bytes.substr(start, end == std::string::npos ? end : end - start));
    if (!wrap) {
      lines.push_back(paragraph);
    } else {
      // Break after the last blank that fits; a word wider than the line breaks between characters.
      std::string line;
      std::size_t lastBlank = std::string::npos;
      for (const std::string& character : Characters(paragraph)) {
        std::string longer = line + character;
        // The first character of a line is taken even when it alone is too wide; otherwise a
        // narrow width would yield empty lines.
        if (!line.empty() && QDWidthUTF8(longer) > width) {
          // A blank that no longer fits ends the line and is dropped, so the next line does not
          // start with it.
          if (character == " ") {
            lines.push_back(line);
            line.clear();
            lastBlank = std::string::npos;
            continue;
          }
          // With "ab cd" on the line and "e" too wide, lastBlank is 2: "ab" is finished and "cde"
          // goes on. The blank itself belongs to neither line.
          if (lastBlank != std::string::npos) {
            lines.push_back(line.substr(0, lastBlank));
            longer = line.substr(lastBlank + 1) + character;
          } else {
            lines.push_back(line);
            longer = character;
          }
          // What is carried over follows the last blank, so it holds none itself.
          lastBlank = std::string::npos;
        }
        line = std::move(longer);
        if (character == " ") lastBlank = line.size() - 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void UTextDrawing::DrawWithJustification(const void* text, SInt32 length, const Rect& rect, SInt16 justification,
                                         Boolean wrap) {
  if (!text || length <= 0) return;
  FontInfo info;
  GetFontInfo(&info);
  const StClipToRect clip(rect);
  SInt16 top = rect.top;
  for (const std::string& line : BreakLines(text, length, static_cast<SInt16>(rect.right - rect.left), wrap)) {
    // Only a line that starts below the rectangle ends the loop; one that is partly inside is
    // drawn and clipped.
    if (top >= rect.bottom) break;
    // MoveTo sets the baseline, which lies the ascent below the line's top.
    MoveTo(LineStart(rect, QDWidthUTF8(line), justification), static_cast<SInt16>(top + info.ascent));
    QDDrawUTF8(line);
    top = static_cast<SInt16>(top + LineHeight(info));
  }
}

std::string UTextDrawing::TruncateToWidth(const std::string& utf8, SInt16 width) {
  if (QDWidthUTF8(utf8) <= width) return utf8;
  // Blanks at the end draw nothing: a text that fits without them is not cut.
  const std::string text = utf8.substr(0, utf8.find_last_not_of(' ') + 1);
  if (text.size() < utf8.size() && QDWidthUTF8(text) <= width) return text;
  static const std::string kEllipsis = "\xE2\x80\xA6";
  const std::vector<std::string> characters = Characters(text);
  const auto prefix = [&characters](std::size_t count) {
    std::string cut;
    for (std::size_t i = 0; i < count; ++i) cut += characters[i];
    return cut + kEllipsis;
  };
  // The most characters that fit with the ellipsis, found by halving (a longer prefix is never narrower).
  std::size_t fits = 0;
  // All characters plus the ellipsis cannot fit, since the text alone was already too wide, so
  // fits stays below tooMany. With 5 characters of which 3 fit, middle is 2, 3 and then 4, leaving
  // fits = 3 and tooMany = 4.
  std::size_t tooMany = characters.size();
  while (tooMany - fits > 1) {
    const std::size_t middle = fits + (tooMany - fits) / 2;
    if (QDWidthUTF8(prefix(middle)) <= width) {
      fits = middle;
    } else {
      tooMany = middle;
    }
  }
  // The search never measures the ellipsis with no characters before it, so that is done here;
  // when even this is too wide the result is empty.
  if (fits > 0 || QDWidthUTF8(kEllipsis) <= width) return prefix(fits);
  return std::string();
}

void UTextDrawing::DrawTruncatedWithJust(ConstStringPtr text, const Rect& rect, SInt16 justification,
                                         Boolean eraseFirst) {
  // Erasing comes before the test for an empty text, so that an empty text still clears what was
  // there.
  if (eraseFirst) EraseRect(&rect);
  if (!text || text[0] == 0) return;
  FontInfo info;
  GetFontInfo(&info);
  // The first byte of the Pascal string is its length and the characters follow it.
  const std::string line = TruncateToWidth(QDTextToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0])),
                                           static_cast<SInt16>(rect.right - rect.left));
  const StClipToRect clip(rect);
  MoveTo(LineStart(rect, QDWidthUTF8(line), justification), static_cast<SInt16>(rect.top + info.ascent));
  QDDrawUTF8(line);
}

// Each channel becomes the mean of text and background: black on a white of 65535 gives 32767. The
// sums are made as int and do not overflow.
void UTextDrawing::DimTextColor(RGBColor& ioColor) {
  RGBColor back;
  GetBackColor(&back);
  ioColor.red = static_cast<UInt16>((ioColor.red + back.red) / 2);
  ioColor.green = static_cast<UInt16>((ioColor.green + back.green) / 2);
  ioColor.blue = static_cast<UInt16>((ioColor.blue + back.blue) / 2);
}

void UNewTextDrawing::MeasureWithJustification(const void* text, SInt32 length, const Rect& rect, SInt16 justification,
                                               Rect& outTextRect, Boolean wrap) {
  FontInfo info;
  GetFontInfo(&info);
  SInt16 widest = 0;
  SInt32 count = 0;
  if (text && length > 0) {
    for (const std::string& line :
         UTextDrawing::BreakLines(text, length, static_cast<SInt16>(rect.right - rect.left), wrap)) {
      widest = std::max(widest, QDWidthUTF8(line));
      ++count;
    }
  }
  // The widest line is placed as a whole, so the result encloses all lines. The height is not
  // limited by the rectangle: three lines of 12 from top 10 end at 46. Without text the result has
  // no width or height.
  const SInt16 left = LineStart(rect, widest, justification);
  outTextRect = Rect{rect.top, left, static_cast<SInt16>(rect.top + count * LineHeight(info)),
                     static_cast<SInt16>(left + widest)};
}
