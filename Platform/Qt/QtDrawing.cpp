// Lines, rectangles, ovals, rounded rectangles and regions drawn with patterns in the transfer modes, and
// copying pixels between ports. Shapes become pixel regions first, so that every pixel is drawn once: a
// shape drawn twice in patXor leaves the image as it was.
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "Platform/Qt/QtToolboxInternal.h"

namespace {

// Covers red, green and blue but not alpha, so an xor flips the colour and keeps the pixel opaque:
// 0xFF102030 becomes 0xFFEFDFCF, and a second xor brings it back.
constexpr QRgb kInvertMask = 0x00FFFFFF;

// The right and bottom edges are exclusive: left 10 and right 15 give a width of 5, columns 10 to
// 14. An empty rectangle gives an empty region, for which Draw does nothing.
QRegion LocalRect(const Rect& rect) {
  if (EmptyRect(&rect)) {
    return QRegion();
  }
  return QRegion(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

QRegion Oval(const Rect& rect) {
  if (EmptyRect(&rect)) {
    return QRegion();
  }
  return QRegion(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, QRegion::Ellipse);
}

// The oval's width and height are whole diameters, while Qt wants radii, hence the halves: an oval
// width of 16 gives a corner radius of 8. The curve is flattened to a polygon with whole-number
// corners before it becomes a region.
QRegion RoundRect(const Rect& rect, SInt16 ovalWidth, SInt16 ovalHeight) {
  if (EmptyRect(&rect)) {
    return QRegion();
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), ovalWidth / 2.0,
                      ovalHeight / 2.0);
  return QRegion(path.toFillPolygon().toPolygon());
}

// The pixels within the pen's width along the inside of a shape.
QRegion Outline(const QRegion& shape, const Point& penSize) {
  const int w = std::max<int>(penSize.h, 0);
  const int h = std::max<int>(penSize.v, 0);
  if (w == 0 || h == 0) {
    return QRegion();
  }
  // A pixel stays in the inner part only if the shape also covers the pixels up to w to its left
  // and right and up to h above and below. For columns 0 to 9 and a pen 1 wide, the shifted copies
  // leave columns 1 to 8, so columns 0 and 9 are the outline.
  QRegion inner = shape;
  for (int dx = 1; dx <= w; ++dx) {
    inner &= shape.translated(dx, 0) & shape.translated(-dx, 0);
  }
  for (int dy = 1; dy <= h; ++dy) {
    inner &= shape.translated(0, dy) & shape.translated(0, -dy);
  }
  return shape - inner;
}

// Takes the rectangle inset by the pen away from the whole one. When the pen is too thick for a
// hole the inset rectangle is empty and the frame is the full rectangle: width 3 and pen 2 give an
// inner left of 2 and right of 1.
QRegion FrameOfRect(const Rect& rect, const Point& penSize) {
  if (EmptyRect(&rect) || penSize.h <= 0 || penSize.v <= 0) {
    return QRegion();
  }
  Rect inner = rect;
  inner.left = SInt16(inner.left + penSize.h);
  inner.right = SInt16(inner.right - penSize.h);
  inner.top = SInt16(inner.top + penSize.v);
  inner.bottom = SInt16(inner.bottom - penSize.v);
  return LocalRect(rect) - LocalRect(inner);
}

// Draws a shape given in local coordinates.
void Draw(OpaqueGrafPtr& port, const QRegion& localShape, const Pattern& pattern, SInt16 mode) {
  // The port's origin is subtracted to get from local to image coordinates: with origin.h at 100,
  // local column 120 is image column 20. The clipping must follow the shift, as the drawable
  // region is in image coordinates.
  const QRegion pixels = localShape.translated(-port.origin.h, -port.origin.v) & QtToolbox::DrawableRegion(port);
  if (pixels.isEmpty()) {
    return;
  }
  QtToolbox::ApplyPattern(port, pixels, pattern, mode);
  QtToolbox::PortChanged(port);
}

// A positive penHidden suppresses the drawing only. What the caller did to the pen before, such as
// LineTo moving it, stands.
void DrawWithPen(const QRegion& localShape) {
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  if (port.penHidden > 0) {
    return;
  }
  Draw(port, localShape, port.pen.pnPat, port.pen.pnMode);
}

// Uses the background pattern in copy mode, so neither the pen's pattern and mode nor penHidden
// has a say; the same goes for Invert and Fill.
void Erase(const QRegion& localShape) {
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  Draw(port, localShape, port.backPattern, patCopy);
}

void Invert(const QRegion& localShape) {
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  Pattern black;
  GetQDGlobalsBlack(&black);
  Draw(port, localShape, black, patXor);
}

void Fill(const QRegion& localShape, const Pattern* pattern) {
  if (pattern != nullptr) {
    Draw(QtToolbox::CurrentPort(), localShape, *pattern, patCopy);
  }
}

// The pixels the pen covers on its way from one point to another (both ends included).
QRegion PenPath(Point from, Point to, Point penSize) {
  const int w = penSize.h;
  const int h = penSize.v;
  if (w <= 0 || h <= 0) {
    return QRegion();
  }
  // A level or upright line is one rectangle, with the pen hanging to the right of and below its
  // position. From column 2 to column 6 with a pen 1 wide, the width is 4 + 1 = 5, so both ends
  // are covered.
  if (from.v == to.v || from.h == to.h) {
    const int left = std::min(from.h, to.h);
    const int top = std::min(from.v, to.v);
    return QRegion(left, top, std::abs(to.h - from.h) + w, std::abs(to.v - from.v) + h);
  }
  QRegion path;
  int x = from.h;
  int y = from.v;
  const int dx = std::abs(to.h - from.h);
  const int dy = -std::abs(to.v - from.v);
  const int sx = from.h < to.h ? 1 : -1;
  const int sy = from.v < to.v ? 1 : -1;
  // Bresenham's walk: dx is kept positive and dy negative, and error tells which axis to step on
  // next, possibly both. From (0,0) to (3,1) error starts at 3 - 1 = 2 and the pen visits (0,0),
  // (1,0), (2,1) and (3,1).
  int error = dx + dy;
  for (;;) {
    path |= QRegion(x, y, w, h);
    if (x == to.h && y == to.v) {
      break;
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  return path;
}

// In this port layer baseAddr holds the address of the port itself, not of pixel memory. The
// pointer is checked against the live ports before anything reads through it, and null is returned
// when it is not one.
OpaqueGrafPtr* PortOfBitMap(const BitMap* bitMap) {
  if (bitMap == nullptr) {
    return nullptr;
  }
  auto* port = reinterpret_cast<OpaqueGrafPtr*>(bitMap->baseAddr);
  return QtToolbox::IsLivePort(port) ? port : nullptr;
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

}  // namespace

namespace QtToolbox {

QRgb ToQRgb(const RGBColor& colour) { return qRgb(colour.red >> 8, colour.green >> 8, colour.blue >> 8); }

// Multiplying by 0x101 repeats the byte in both halves, so 0xFF becomes 0xFFFF and 0x80 becomes
// 0x8080. ToQRgb keeps the high byte, so a pixel survives the trip there and back.
RGBColor FromQRgb(QRgb pixel) {
  return RGBColor{UInt16(qRed(pixel) * 0x101), UInt16(qGreen(pixel) * 0x101), UInt16(qBlue(pixel) * 0x101)};
}

// Expects a region in image coordinates that is already clipped, as Draw passes it: the loops
// write straight into the scan lines without a bounds check. The caller also has to report the
// change with PortChanged.
void ApplyPattern(OpaqueGrafPtr& port, const QRegion& pixels, const Pattern& pattern, SInt16 mode) {
  const QRgb fore = ToQRgb(port.foreColour);
  const QRgb back = ToQRgb(port.backColour);
  // The two low bits choose the operation and the bit of value 4 inverts the pattern. patXor is
  // 10, so 10 & 3 = 2 is xor and 10 & 4 = 0 leaves the pattern as it is.
  const int operation = mode & 3;  // copy, or, xor, bic
  const bool inverted = (mode & 4) != 0;
  // A pattern of one bit everywhere (black or white, the usual case) is one colour, or no change, per pixel.
  const bool allSet =
      std::all_of(std::begin(pattern.pat), std::end(pattern.pat), [](UInt8 row) { return row == 0xFF; });
  const bool allClear = std::all_of(std::begin(pattern.pat), std::end(pattern.pat), [](UInt8 row) { return row == 0; });
  if (allSet || allClear) {
    // An inverting mode swaps the two plain patterns: an all-clear pattern then counts as all set.
    const bool bit = allSet != inverted;
    if (!bit && operation != 0) {
      return;  // or, xor and bic leave the pixels of a clear bit alone
    }
    for (const QRect& pixelRect : pixels) {
      const QRect rect = QtToolbox::DevicePixels(port, pixelRect);
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* first = reinterpret_cast<QRgb*>(port.image.scanLine(y)) + rect.left();
        auto* last = first + rect.width();
        if (operation == 2) {
          for (QRgb* pixel = first; pixel != last; ++pixel) *pixel ^= kInvertMask;
        } else {
          // A clear bit gets this far only in copy mode, so or can write the foreground and bic
          // the background without looking at the bit.
          std::fill(first, last, operation == 0 ? (bit ? fore : back) : operation == 1 ? fore : back);
        }
      }
    }
    return;
  }
  // A pattern's bit covers the device pixels of one pixel of the port.
  const int scale = port.scale;
  for (const QRect& pixelRect : pixels) {
    const QRect rect = QtToolbox::DevicePixels(port, pixelRect);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(port.image.scanLine(y));
      // The pattern repeats every 8 port pixels counted from the image's corner, not from the
      // shape's, so neighbouring shapes join without a seam. At scale 2, device row 18 is port row
      // 9 and uses pattern row 1.
      const UInt8 row = pattern.pat[(y / scale) & 7];
      for (int x = rect.left(); x <= rect.right(); ++x) {
        // The highest bit of a row is its leftmost pixel: port column 2 shifts by 5.
        const bool bit = (((row >> (7 - ((x / scale) & 7))) & 1) != 0) != inverted;
        QRgb& pixel = line[x];
        switch (operation) {
          case 0: pixel = bit ? fore : back; break;
          case 1:
            if (bit) {
              pixel = fore;
            }
            break;
          case 2:
            if (bit) {
              pixel ^= kInvertMask;
            }
            break;
          default:
            if (bit) {
              pixel = back;
            }
            break;
        }
      }
    }
  }
}

}  // namespace QtToolbox

void LineTo(SInt16 h, SInt16 v) {
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  const Point from = port.pen.pnLoc;
  const Point to{v, h};
  // The pen moves before the drawing, so its position advances even when the pen is hidden or the
  // line is clipped away.
  port.pen.pnLoc = to;
  DrawWithPen(PenPath(from, to, port.pen.pnSize));
}

void Line(SInt16 dh, SInt16 dv) {
  const Point from = QtToolbox::CurrentPort().pen.pnLoc;
  LineTo(SInt16(from.h + dh), SInt16(from.v + dv));
}

// The rectangle, oval and round rectangle calls read through rect at once, so it must not be null.
// The region calls further down ignore a null region.
void FrameRect(const Rect* rect) { DrawWithPen(FrameOfRect(*rect, QtToolbox::CurrentPort().pen.pnSize)); }

void PaintRect(const Rect* rect) { DrawWithPen(LocalRect(*rect)); }

void EraseRect(const Rect* rect) { Erase(LocalRect(*rect)); }

void InvertRect(const Rect* rect) { Invert(LocalRect(*rect)); }

void FillRect(const Rect* rect, const Pattern* pattern) { Fill(LocalRect(*rect), pattern); }

void FrameOval(const Rect* rect) { DrawWithPen(Outline(Oval(*rect), QtToolbox::CurrentPort().pen.pnSize)); }

void PaintOval(const Rect* rect) { DrawWithPen(Oval(*rect)); }

void EraseOval(const Rect* rect) { Erase(Oval(*rect)); }

void FrameRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight) {
  DrawWithPen(Outline(RoundRect(*rect, ovalWidth, ovalHeight), QtToolbox::CurrentPort().pen.pnSize));
}

void PaintRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight) {
  DrawWithPen(RoundRect(*rect, ovalWidth, ovalHeight));
}

void EraseRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight) {
  Erase(RoundRect(*rect, ovalWidth, ovalHeight));
}

void FrameRgn(RgnHandle region) {
  if (region != nullptr) {
    DrawWithPen(Outline(region->region, QtToolbox::CurrentPort().pen.pnSize));
  }
}

void PaintRgn(RgnHandle region) {
  if (region != nullptr) {
    DrawWithPen(region->region);
  }
}

void EraseRgn(RgnHandle region) {
  if (region != nullptr) {
    Erase(region->region);
  }
}

void InvertRgn(RgnHandle region) {
  if (region != nullptr) {
    Invert(region->region);
  }
}

void FillRgn(RgnHandle region, const Pattern* pattern) {
  if (region != nullptr) {
    Fill(region->region, pattern);
  }
}

void CopyBits(const BitMap* source, const BitMap* destination, const Rect* sourceRect, const Rect* destRect,
              SInt16 mode, RgnHandle mask) {
  OpaqueGrafPtr* from = PortOfBitMap(source);
  OpaqueGrafPtr* to = PortOfBitMap(destination);
  if (from == nullptr || to == nullptr || sourceRect == nullptr || destRect == nullptr || EmptyRect(sourceRect) ||
      EmptyRect(destRect)) {
    return;
  }
  const QRect sourcePixels = QtToolbox::DevicePixels(*from, QtToolbox::ToImage(*from, *sourceRect));
  const QRect destPixels = QtToolbox::DevicePixels(*to, QtToolbox::ToImage(*to, *destRect));
  // Taking a copy first lets source and destination overlap in the same port: no pixel is read
  // after it has been overwritten.
  QImage piece = from->image.copy(sourcePixels);
  if (piece.size() != destPixels.size()) {
    // Qt's default scaling picks the nearest pixel and does not blend, so no new colours arise.
    piece = piece.scaled(destPixels.size());
  }
  QRegion pixels = QRegion(QtToolbox::ToImage(*to, *destRect)) & QtToolbox::DrawableRegion(*to);
  // The mask is given in the destination's local coordinates, so it needs the same origin shift as
  // a shape in Draw.
  if (mask != nullptr) {
    pixels &= mask->region.translated(-to->origin.h, -to->origin.v);
  }
  const QRgb fore = QtToolbox::ToQRgb(to->foreColour);
  const QRgb back = QtToolbox::ToQRgb(to->backColour);
  for (const QRect& pixelRect : pixels) {
    const QRect rect = QtToolbox::DevicePixels(*to, pixelRect);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(to->image.scanLine(y));
      // Source positions count from the unclipped destination rectangle, so clipping cuts the
      // picture instead of moving it: with destPixels.left() at 10 and drawing starting at 14, the
      // first column read is 4.
      const auto* sourceLine = reinterpret_cast<const QRgb*>(piece.constScanLine(y - destPixels.top()));
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QRgb sourcePixel = sourceLine[x - destPixels.left()] | 0xFF000000;
        // Outside copy mode the source acts as a one-bit image: dark pixels are the set bits, or
        // light ones when the mode inverts. Copy mode takes the colours themselves and ignores
        // fore and back.
        const bool dark = IsDark(sourcePixel) != ((mode & 4) != 0);
        switch (mode & 3) {
          case 0: line[x] = (mode & 4) != 0 ? (sourcePixel ^ kInvertMask) : sourcePixel; break;
          case 1:
            if (dark) {
              line[x] = fore;
            }
            break;
          case 2:
            if (dark) {
              line[x] ^= kInvertMask;
            }
            break;
          default:
            if (dark) {
              line[x] = back;
            }
            break;
        }
      }
    }
  }
  QtToolbox::PortChanged(*to);
}
