// Icons from .icns and PNG data, the system's alert icons, and plotting them into the current port.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cstring>
#include <vector>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Icons.h"

// The object behind an IconRef. It starts with one reference that belongs to the caller,
// AcquireIconRef adds more, and the ReleaseIconRef that brings the count to zero deletes it.
struct OpaqueIconRef {
  QImage image;
  int retainCount = 1;
};

namespace {

// The array holds these eight bytes and a closing zero, so a comparison has to name the length 8
// and not use sizeof.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Each byte is widened before its shift, so that a first byte of 0x80 or more does not run into
// the sign of an int. The bytes 00 00 01 08 give 264. The caller makes sure that four bytes can be
// read.
UInt32 BigEndian32(const UInt8* bytes) {
  return (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | UInt32(bytes[3]);
}

// The size is tested first, so that memcmp does not read past the end of shorter data.
bool IsPng(const UInt8* data, std::size_t size) { return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0; }

// The run-length packed channels of the 32-bit icon elements: each channel on its own, a control byte below
// 0x80 copies that many + 1 bytes, one of 0x80 or more repeats the next byte (control - 125) times.
bool Unpack(const UInt8* data, std::size_t size, int pixels, std::vector<UInt8>* channels) {
  // The channels lie one after another: the value of pixel p in channel c is at c * pixels + p.
  // For a 16 by 16 icon that makes 768 bytes, with the second channel starting at 256.
  channels->assign(std::size_t(pixels) * 3, 0);
  std::size_t in = 0;
  for (int channel = 0; channel < 3; ++channel) {
    int out = 0;
    // Each channel has to be filled exactly. A run that would spill into the next channel makes
    // the whole element fail.
    while (out < pixels) {
      if (in >= size) {
        return false;
      }
      const UInt8 control = data[in++];
      if (control < 0x80) {
        const int count = control + 1;
        // Both ends are checked before the copy: the packed data must hold the run and the channel
        // must have room for it. Control 0x02, for example, needs three more bytes of each.
        if (in + std::size_t(count) > size || out + count > pixels) {
          return false;
        }
        for (int i = 0; i < count; ++i) {
          (*channels)[std::size_t(channel * pixels + out++)] = data[in++];
        }
      } else {
        // The shortest run is 3 (0x80, which is 128 - 125) and the longest 130 (0xFF).
        const int count = control - 125;
        if (in >= size || out + count > pixels) {
          return false;
        }
        const UInt8 value = data[in++];
        for (int i = 0; i < count; ++i) {
          (*channels)[std::size_t(channel * pixels + out++)] = value;
        }
      }
    }
  }
  // Bytes left over after the third channel are ignored.
  return true;
}

// One entry of an icon family. The data points into the family's own bytes, so an Element must not
// outlive them; the size leaves out the eight bytes of type and length.
struct Element {
  UInt32 type;
  const UInt8* data;
  std::size_t size;
};

// Walks the chain of type, length and data that follows the family's eight-byte header. Data
// without that header gives an empty list, and a broken entry ends the walk but keeps the entries
// found before it.
std::vector<Element> Elements(const UInt8* family, std::size_t size) {
  std::vector<Element> elements;
  if (size < 8 || BigEndian32(family) != FourCC("icns")) {
    return elements;
  }
  // The length in the header may differ from the number of bytes at hand; the smaller one bounds
  // the walk.
  const std::size_t total = std::min<std::size_t>(size, BigEndian32(family + 4));
  std::size_t at = 8;
  while (at + 8 <= total) {
    const UInt32 type = BigEndian32(family + at);
    const std::size_t length = BigEndian32(family + at + 4);
    // An entry's length counts its own eight-byte header. A smaller value would make the data size
    // wrap around, and zero would keep the loop on the same spot for good.
    if (length < 8 || at + length > total) {
      break;
    }
    elements.push_back({type, family + at + 8, length - 8});
    at += length;
  }
  return elements;
}

// Joins the three colour channels of one element with the separate mask element of the same icon
// size. Returns a null image when the channels do not unpack.
QImage PackedImage(const std::vector<Element>& elements, const Element& element, int side, UInt32 maskType) {
  // In an it32 element four bytes come before the packed channels.
  std::size_t skip = element.type == FourCC("it32") ? 4 : 0;
  if (element.size < skip) {
    return QImage();
  }
  std::vector<UInt8> channels;
  const int pixels = side * side;
  if (!Unpack(element.data + skip, element.size - skip, pixels, &channels)) {
    return QImage();
  }
  // The mask is unpacked, one alpha byte per pixel. Without one of sufficient size the icon is
  // fully opaque; of several, the last is taken.
  const UInt8* mask = nullptr;
  for (const Element& other : elements) {
    if (other.type == maskType && other.size >= std::size_t(pixels)) {
      mask = other.data;
    }
  }
  QImage image(side, side, QImage::Format_ARGB32);
  for (int i = 0; i < pixels; ++i) {
    // Pixels run row by row: with a side of 16, pixel 35 is at column 3 of row 2.
    image.setPixel(i % side, i / side,
                   qRgba(channels[std::size_t(i)], channels[std::size_t(pixels + i)],
                         channels[std::size_t(2 * pixels + i)], mask != nullptr ? mask[i] : 0xFF));
  }
  return image;
}

// Takes either a bare PNG file or an icon family, and from a family returns the widest image that
// can be decoded. The result is null when there is none.
QImage ImageFromFamily(const UInt8* family, std::size_t size) {
  if (IsPng(family, size)) {
    return QImage::fromData(family, int(size), "PNG");
  }
  QImage best;
  const std::vector<Element> elements = Elements(family, size);
  const auto consider = [&best](const QImage& image) {
    // A null image has width 0, so the first decoded one is taken; of two equally wide ones the
    // earlier stays.
    if (!image.isNull() && image.width() > best.width()) {
      best = image;
    }
  };
  for (const Element& element : elements) {
    // The content is tested before the type, so that PNG data is read whatever type its element
    // has. Elements that match no branch are passed over.
    if (IsPng(element.data, element.size)) {
      consider(QImage::fromData(element.data, int(element.size), "PNG"));
    } else if (element.type == FourCC("it32")) {
      consider(PackedImage(elements, element, 128, FourCC("t8mk")));
    } else if (element.type == FourCC("ih32")) {
      consider(PackedImage(elements, element, 48, FourCC("h8mk")));
    } else if (element.type == FourCC("il32")) {
      consider(PackedImage(elements, element, 32, FourCC("l8mk")));
    } else if (element.type == FourCC("is32")) {
      consider(PackedImage(elements, element, 16, FourCC("s8mk")));
    }
  }
  return best;
}

// An alert icon drawn by the layer when the style has none to give.
QImage DrawnAlertIcon(OSType type) {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 40, 40), 2));
  QString mark;
  if (type == kAlertCautionIcon) {
    QPainterPath triangle;
    triangle.moveTo(32, 4);
    triangle.lineTo(60, 58);
    triangle.lineTo(4, 58);
    triangle.closeSubpath();
    // The fill goes first, so that the outline drawn next lies on top of it.
    painter.fillPath(triangle, QColor(250, 200, 40));
    painter.drawPath(triangle);
    mark = QStringLiteral("!");
  } else if (type == kAlertStopIcon) {
    painter.setBrush(QColor(210, 40, 40));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    mark = QStringLiteral("\u00D7");
  } else {
    painter.setBrush(QColor(60, 110, 210));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    mark = QStringLiteral("i");
  }
  QFont font = painter.font();
  font.setPixelSize(34);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(type == kAlertCautionIcon ? QColor(40, 40, 40) : QColor(Qt::white));
  // The mark of the triangle is centred in a box moved down by 12, at height 44 instead of 32,
  // where the triangle is wide enough for it.
  painter.drawText(QRect(0, type == kAlertCautionIcon ? 12 : 0, 64, 64), Qt::AlignCenter, mark);
  return image;
}

// The caller receives the icon with its single reference and has to release it.
IconRef NewIcon(QImage image) {
  auto* icon = new OpaqueIconRef;
  icon->image = std::move(image);
  return icon;
}

}  // namespace

// Loads the raw bytes of the file into a new handle without checking that they are an icon; that
// shows only when they are decoded. The output is set on success alone.
OSErr ReadIconFromFSRef(const FSRef* ref, IconFamilyHandle* outFamily) {
  if (ref == nullptr || outFamily == nullptr) {
    return paramErr;
  }
  UInt8 path[1024];
  if (FSRefMakePath(ref, path, sizeof(path)) != noErr) {
    return fnfErr;
  }
  QFile file(QString::fromUtf8(reinterpret_cast<const char*>(path)));
  if (!file.open(QIODevice::ReadOnly)) {
    // A file that is there but cannot be opened is an I/O error, a missing one is reported as not
    // found.
    return file.exists() ? OSErr(ioErr) : OSErr(fnfErr);
  }
  const QByteArray bytes = file.readAll();
  Handle family = nullptr;
  const OSErr status = PtrToHand(bytes.constData(), &family, long(bytes.size()));
  if (status != noErr) {
    return status;
  }
  *outFamily = family;
  return noErr;
}

OSErr GetIconRefFromIconFamilyPtr(IconFamilyPtr family, Size size, IconRef* outIcon) {
  if (family == nullptr || size <= 0 || outIcon == nullptr) {
    return paramErr;
  }
  QtToolbox::Ensure();
  QImage image = ImageFromFamily(static_cast<const UInt8*>(family), std::size_t(size));
  if (image.isNull()) {
    return noSuchIconErr;
  }
  *outIcon = NewIcon(std::move(image));
  return noErr;
}

// The file's bytes go through the same decoding as a family in memory, so an empty file gives
// paramErr and one without a usable image noSuchIconErr.
OSErr GetIconRefFromPath(const char* path, IconRef* outIcon) {
  if (path == nullptr || outIcon == nullptr) {
    return paramErr;
  }
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) {
    return file.exists() ? OSErr(ioErr) : OSErr(fnfErr);
  }
  const QByteArray bytes = file.readAll();
  return GetIconRefFromIconFamilyPtr(bytes.constData(), Size(bytes.size()), outIcon);
}

// Knows just the three alert icons of the system creator. Each call makes a new icon, which the
// caller releases.
OSErr GetIconRef(SInt16 /*vRefNum*/, OSType creator, OSType iconType, IconRef* outIcon) {
  if (outIcon == nullptr) {
    return paramErr;
  }
  if (creator != kSystemIconsCreator ||
      (iconType != kAlertStopIcon && iconType != kAlertNoteIcon && iconType != kAlertCautionIcon)) {
    return noSuchIconErr;
  }
  QtToolbox::Ensure();
  const QStyle::StandardPixmap which = iconType == kAlertStopIcon      ? QStyle::SP_MessageBoxCritical
                                       : iconType == kAlertCautionIcon ? QStyle::SP_MessageBoxWarning
                                                                       : QStyle::SP_MessageBoxInformation;
  // A style may have no pixmap for this icon. The image is then null and DrawnAlertIcon supplies
  // one of the same 64 by 64 size.
  QImage image = QApplication::style()->standardIcon(which).pixmap(64, 64).toImage();
  *outIcon = NewIcon(image.isNull() ? DrawnAlertIcon(iconType) : image);
  return noErr;
}

OSErr AcquireIconRef(IconRef icon) {
  if (icon == nullptr) {
    return invalidIconRefErr;
  }
  ++icon->retainCount;
  return noErr;
}

OSErr ReleaseIconRef(IconRef icon) {
  if (icon == nullptr) {
    return invalidIconRefErr;
  }
  // After the last release the pointer is dead, so each holder must release just once.
  if (--icon->retainCount == 0) {
    delete icon;
  }
  return noErr;
}

// Gives the size of the stored image, not of a plotted one, and 0 by 0 for a null icon. Both
// outputs must be valid pointers.
void GetIconRefImageSize(IconRef icon, SInt16* width, SInt16* height) {
  *width = icon != nullptr ? SInt16(icon->image.width()) : SInt16(0);
  *height = icon != nullptr ? SInt16(icon->image.height()) : SInt16(0);
}

OSErr PlotIconRef(const Rect* rect, IconAlignmentType align, IconTransformType transform,
                  IconServicesUsageFlags /*usage*/, IconRef icon) {
  if (icon == nullptr) {
    return invalidIconRefErr;
  }
  // Having nothing to draw counts as success.
  if (rect == nullptr || EmptyRect(rect) || icon->image.isNull()) {
    return noErr;
  }
  OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  const QRect frame = QtToolbox::ToImage(port, *rect);
  // The icon is scaled up or down to the largest size that fits with its proportions kept: a 32 by
  // 32 icon in a frame 64 wide and 16 high becomes 16 by 16.
  QSize size = icon->image.size().scaled(frame.size(), Qt::KeepAspectRatio);
  int x = frame.left();
  int y = frame.top();
  // The alignment packs two choices, the horizontal one in bits 0x0C and the vertical one in bits
  // 0x03. In the example above, horizontal centring moves the icon right by (64 - 16) / 2 = 24;
  // values not listed keep it at the left or top edge.
  switch (align & 0x0C) {
    case kAlignHorizontalCenter: x += (frame.width() - size.width()) / 2; break;
    case kAlignRight: x += frame.width() - size.width(); break;
    default: break;
  }
  switch (align & 0x03) {
    case kAlignVerticalCenter: y += (frame.height() - size.height()) / 2; break;
    case kAlignBottom: y += frame.height() - size.height(); break;
    default: break;
  }
  QPainter painter(&port.image);
  painter.setClipRegion(QtToolbox::DrawableRegion(port));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if ((transform & kTransformDisabled) != 0) {
    painter.setOpacity(0.5);
  }
  painter.drawImage(QRect(QPoint(x, y), size), icon->image);
  if ((transform & kTransformSelected) != 0) {
    // This replaces the 0.5 of a disabled icon instead of multiplying with it, so selection
    // darkens both kinds by the same amount.
    painter.setOpacity(0.35);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(x, y), size), Qt::black);
  }
  // The painter lets go of the port's image before the window hears of the change.
  painter.end();
  QtToolbox::PortChanged(port);
  return noErr;
}
