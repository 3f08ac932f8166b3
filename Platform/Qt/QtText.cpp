// Text state of the port, drawing and measuring byte text (decoded in the text script) and UTF-8 text.
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Fonts.h"

namespace {

// Draws and measures text with the font, size, face and mode stored in the current port. Byte
// strings, Pascal strings, single characters and UTF-8 are all turned into a QString first and
// then meet in Draw or Width. Both take the font from a small cache keyed by the port's settings,
// so the setters merely store a value and the next call picks up the matching entry. Draw moves
// the pen by the very width that Width reports, which keeps measured layouts and drawn text in
// step.
bool& OutlinePreferred() {
  static bool preferred = true;
  return preferred;
}

// The font of a port's text state with its metrics and the widths of the texts measured in it lately: a
// table draws the same font cell after cell, and measures a text before it draws it.
struct SFontEntry {
  SInt16 number = 0;
  SInt16 size = 0;
  Style face = normal;
  QFont font;
  // QFontMetricsF has no default constructor, so it starts from a default font until PortFontEntry
  // assigns the real metrics.
  QFontMetricsF metrics{QFont()};
  QHash<QString, SInt16> widths;
};

// The entry is the port font's cache too: its widths fill as texts are measured.
SFontEntry& PortFontEntry(const OpaqueGrafPtr& port) {
  // Entries are held by pointer so that references to them survive when the vector grows or
  // shifts. A reference is good until its entry is dropped.
  static std::vector<std::unique_ptr<SFontEntry>> entries;
  for (const auto& entry : entries) {
    if (entry->number == port.textFont && entry->size == port.textSize && entry->face == port.textFace) {
      return *entry;
    }
  }
  constexpr std::size_t kFonts = 8;
  if (entries.size() >= kFonts) {
    // Drops the entry made longest ago, even if it was used recently. Its widths go with it.
    entries.erase(entries.begin());
  }
  auto entry = std::make_unique<SFontEntry>();
  entry->number = port.textFont;
  entry->size = port.textSize;
  entry->face = port.textFace;
  entry->font = QtToolbox::FontFor(port.textFont, port.textSize, port.textFace);
  entry->metrics = QFontMetricsF(entry->font);
  entries.push_back(std::move(entry));
  return *entries.back();
}

// Looks the text up in the font's own table and measures only on a miss. The key is the decoded
// text, so byte text and UTF-8 text that decode alike share one width.
SInt16 Width(const OpaqueGrafPtr& port, const QString& text) {
  SFontEntry& entry = PortFontEntry(port);
  const auto known = entry.widths.constFind(text);
  if (known != entry.widths.constEnd()) {
    return *known;
  }
  constexpr qsizetype kWidths = 1024;
  // A full table is emptied at once instead of tracking the age of each text; the widths are
  // simply measured again when needed.
  if (entry.widths.size() >= kWidths) {
    entry.widths.clear();
  }
  // Rounded to the nearest pixel, because the pen moves in whole pixels: 41.6 becomes 42.
  const auto width = SInt16(std::lround(entry.metrics.horizontalAdvance(text)));
  entry.widths.insert(text, width);
  return width;
}

void Draw(const QString& text) {
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  if (text.isEmpty()) {
    return;
  }
  const SFontEntry& entry = PortFontEntry(port);
  const QFont& font = entry.font;
  const QFontMetricsF& metrics = entry.metrics;
  // Width looks up the same font settings and so finds the entry already held. No new entry is
  // made in between, which keeps the references above valid.
  const SInt16 width = Width(port, text);
  // The pen marks the left end of the baseline, not the top of the text. The position is taken
  // before the pen moves on at the end.
  const QPoint base = QtToolbox::ToImage(port, port.pen.pnLoc);
  const QRegion drawable = QtToolbox::DrawableRegion(port);
  // With nothing drawable the painting is skipped, but the pen still advances, so later text lands
  // in the same place whether or not this part was visible.
  if (!drawable.isEmpty()) {
    QPainter painter(&port.image);
    painter.setClipRegion(drawable);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Copy mode paints the text's cell in the back colour first. With the baseline at 50, ascent
    // 12 and descent 4, it fills 16 rows starting at 38.
    if (port.textMode == srcCopy) {
      painter.fillRect(QRectF(base.x(), base.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                       QColor(QtToolbox::ToQRgb(port.backColour)));
    }
    if (port.textMode == srcXor || port.textMode == patXor) {
      // XOR with white inverts a fully covered pixel: a channel of 0x20 becomes 0xDF, and drawing
      // again brings it back. The port's fore colour plays no part in this mode.
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.setPen(QColor(Qt::white));
    } else if (port.textMode == srcBic || port.textMode == patBic) {
      // These modes clear pixels, which here means writing the letters in the back colour.
      painter.setPen(QColor(QtToolbox::ToQRgb(port.backColour)));
    } else {
      painter.setPen(QColor(QtToolbox::ToQRgb(port.foreColour)));
    }
    painter.setFont(font);
    painter.drawText(QPointF(base), text);
    // The painter is ended before PortChanged runs, so the image is no longer being painted on
    // when the change is announced.
    painter.end();
    QtToolbox::PortChanged(port);
  }
  port.pen.pnLoc.h = SInt16(port.pen.pnLoc.h + width);
}

// Takes count bytes starting at offset first. A null buffer or a count of 0 or less gives an empty
// string, which measures 0 and draws nothing.
QString Bytes(const void* buffer, SInt16 first, SInt16 count) {
  if (buffer == nullptr || count <= 0) {
    return QString();
  }
  return QtToolbox::TextToQString(std::string_view(static_cast<const char*>(buffer) + first, std::size_t(count)));
}

// The first byte holds the length and the text follows it: the bytes 3, 'a', 'b', 'c' give "abc".
// No terminating zero is needed, and the length cannot exceed 255.
QString Pascal(ConstStr255Param text) { return text != nullptr ? Bytes(text + 1, 0, text[0]) : QString(); }

}  // namespace

namespace QtToolbox {

QFont FontFor(SInt16 fontNumber, SInt16 size, Style face) {
  QFont font(FamilyOf(fontNumber));
  // The size is in pixels, not points, so text does not change with the screen's resolution. A
  // size of 0 or less selects the default size.
  font.setPixelSize(size > 0 ? size : GetDefFontSize());
  font.setBold((face & bold) != 0);
  font.setItalic((face & italic) != 0);
  font.setUnderline((face & underline) != 0);
  // Condensed wins when both width bits are set, since a font has a single stretch value.
  if ((face & condense) != 0) {
    font.setStretch(QFont::Condensed);
  } else if ((face & extend) != 0) {
    font.setStretch(QFont::Expanded);
  }
  return font;
}

QString TextToQString(std::string_view bytes) { return QString::fromStdString(QDTextToUTF8(bytes)); }

}  // namespace QtToolbox

// Affects later drawing and measuring only; text already in the image stays as it is.
void TextFont(SInt16 font) { QtToolbox::CurrentPort().textFont = font; }

void TextSize(SInt16 size) { QtToolbox::CurrentPort().textSize = size; }

void TextFace(StyleParameter face) { QtToolbox::CurrentPort().textFace = Style(face); }

void TextMode(SInt16 mode) { QtToolbox::CurrentPort().textMode = mode; }

SInt16 GetPortTextFont(CGrafPtr port) {
  // A port that is not live, as IsLivePort judges it, is not read; the current port answers
  // instead. The three getters below follow the same rule.
  return (QtToolbox::IsLivePort(port) ? *port : QtToolbox::CurrentPort()).textFont;
}

SInt16 GetPortTextSize(CGrafPtr port) {
  return (QtToolbox::IsLivePort(port) ? *port : QtToolbox::CurrentPort()).textSize;
}

Style GetPortTextFace(CGrafPtr port) {
  return (QtToolbox::IsLivePort(port) ? *port : QtToolbox::CurrentPort()).textFace;
}

SInt16 GetPortTextMode(CGrafPtr port) {
  return (QtToolbox::IsLivePort(port) ? *port : QtToolbox::CurrentPort()).textMode;
}

void DrawString(ConstStr255Param text) { Draw(Pascal(text)); }

void DrawText(const void* textBuffer, SInt16 firstByte, SInt16 byteCount) {
  Draw(Bytes(textBuffer, firstByte, byteCount));
}

void DrawChar(SInt16 character) {
  // Only the low byte is used: 0x0141 draws the same character as 0x41.
  const char byte = char(character);
  Draw(Bytes(&byte, 0, 1));
}

// Measures without moving the pen; a DrawString of the same text under the same settings advances
// by this amount.
SInt16 StringWidth(ConstStr255Param text) { return Width(QtToolbox::CurrentPort(), Pascal(text)); }

SInt16 TextWidth(const void* textBuffer, SInt16 firstByte, SInt16 byteCount) {
  return Width(QtToolbox::CurrentPort(), Bytes(textBuffer, firstByte, byteCount));
}

SInt16 CharWidth(SInt16 character) {
  const char byte = char(character);
  return Width(QtToolbox::CurrentPort(), Bytes(&byte, 0, 1));
}

void GetFontInfo(FontInfo* info) {
  // Reading the metrics through the cache means that a font asked about here is ready for the
  // drawing that follows.
  const QFontMetricsF& metrics = PortFontEntry(QtToolbox::CurrentPort()).metrics;
  info->ascent = SInt16(std::lround(metrics.ascent()));
  info->descent = SInt16(std::lround(metrics.descent()));
  info->widMax = SInt16(std::lround(metrics.maxWidth()));
  // Some fonts report a negative leading; it is raised to 0 so that a line height summed from
  // these fields is not less than ascent plus descent.
  info->leading = SInt16(std::max(0L, std::lround(metrics.leading())));
}

void SetOutlinePreferred(Boolean preferred) { OutlinePreferred() = preferred != 0; }

Boolean GetOutlinePreferred() { return OutlinePreferred(); }

// Decodes UTF-8 directly and so bypasses the text script that byte text goes through. Mode,
// colours and pen movement are those of DrawString.
void QDDrawUTF8(std::string_view text) { Draw(QString::fromUtf8(text.data(), qsizetype(text.size()))); }

SInt16 QDWidthUTF8(std::string_view text) {
  return Width(QtToolbox::CurrentPort(), QString::fromUtf8(text.data(), qsizetype(text.size())));
}
