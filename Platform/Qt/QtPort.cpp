// Graphics ports: the current port, offscreen worlds, origin and coordinates, clip, pen and colour state.
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindowWidget.h"

namespace {

// The largest value of a signed 16-bit coordinate.
constexpr short kWideOpen = 32767;

// Keeps track of the ports. A port is in the live set from MakePort to ForgetPort, and the current
// one is either null or live, since SetPort checks it and ForgetPort clears it. The fallback is
// owned here; the other ports belong to whoever asked for them.
struct PortRegistry {
  std::unordered_set<const OpaqueGrafPtr*> live;
  OpaqueGrafPtr* current = nullptr;
  std::unique_ptr<OpaqueGrafPtr> fallback;
};

// Built on the first call, so it is ready however early a port is needed.
PortRegistry& Ports() {
  static PortRegistry registry;
  return registry;
}

// A pattern is eight rows of eight pixels, one byte to a row. Set bits stand for the foreground,
// so black is all ones and white all zeros.
constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
// Rows of 10101010 and 01010101 alternate, which sets half of the pixels in a checkerboard.
constexpr Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
// Two bits of each row are set, a quarter of the pixels.
constexpr Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
// Six bits of each row are set, three quarters of the pixels.
constexpr Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

// A null port, or one that is no longer live, stands for the current port, so the result can be
// used without a check.
OpaqueGrafPtr* Port(CGrafPtr port) {
  return port != nullptr && QtToolbox::IsLivePort(port) ? port : &QtToolbox::CurrentPort();
}

QRegion WideOpenRegion() { return QRegion(-kWideOpen, -kWideOpen, 2 * kWideOpen, 2 * kWideOpen); }

// A window's port has as many device pixels per pixel as the screens have at most (a scale between whole
// numbers is rounded up, and the window shows the image scaled down a little), so that text is drawn sharp.
int WindowScale() {
  const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  // The small deduction keeps a ratio just above a whole number from being rounded up: 2.005 gives
  // 2, while 1.25 gives 2 as well. The result stays within 1 to 4.
  return std::clamp(int(std::ceil(ratio - 0.01)), 1, 4);
}

// Width and height are in port pixels: 100 by 50 at scale 2 makes an image of 200 by 100. With the
// ratio set on the image, painters go on working in port pixels. A new QImage has undefined
// content, so it is filled at once.
QImage NewImage(int width, int height, int scale) {
  QImage image(width * scale, height * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  return image;
}

// Channels have 16 bits. Black and unknown values share the default.
RGBColor BasicColour(SInt32 colour) {
  switch (colour) {
    case whiteColor: return {0xFFFF, 0xFFFF, 0xFFFF};
    case redColor: return {0xDD6B, 0x08C2, 0x06A2};
    case greenColor: return {0x0000, 0x8000, 0x11B0};
    case blueColor: return {0x0000, 0x0000, 0xD400};
    case cyanColor: return {0x0241, 0xAB54, 0xEAFF};
    case magentaColor: return {0xF2D7, 0x0856, 0x84EC};
    case yellowColor: return {0xFC00, 0xF37D, 0x052F};
    default: return {0, 0, 0};
  }
}

}  // namespace

namespace QtToolbox {

// Gives a port at any time, so callers need no null check. With none set, a one-pixel port takes
// the drawing; it is made on the first need and then kept.
OpaqueGrafPtr& CurrentPort() {
  PortRegistry& ports = Ports();
  if (ports.current != nullptr) {
    return *ports.current;
  }
  if (!ports.fallback) {
    ports.fallback = MakePort(1, 1, nullptr);
  }
  return *ports.fallback;
}

// Makes and registers a port with the starting state of pen, patterns and clip. The caller owns it
// and must call ForgetPort before it is destroyed, or the live set would keep a dead address.
std::unique_ptr<OpaqueGrafPtr> MakePort(int width, int height, WindowRef window) {
  auto port = std::make_unique<OpaqueGrafPtr>();
  // Only window ports follow the screen's scale; offscreen ones have one device pixel per pixel.
  port->scale = window != nullptr ? WindowScale() : 1;
  // A QImage without width or height is null and cannot be painted on, hence the minimum of 1.
  port->image = NewImage(std::max(width, 1), std::max(height, 1), port->scale);
  port->clip = WideOpenRegion();
  port->pen = PenState{};
  port->pen.pnSize = Point{1, 1};
  port->pen.pnMode = patCopy;
  port->pen.pnPat = kBlack;
  port->backPattern = kWhite;
  port->window = window;
  // This is the address of the port itself, not of its pixels, so it must not be read as image
  // data.
  port->bitMap.baseAddr = reinterpret_cast<Ptr>(port.get());
  // The value is capped at 16383: a row 5000 pixels wide takes 20000 bytes and is given as 16383.
  // The real row length is the image's bytesPerLine.
  port->bitMap.rowBytes = SInt16(std::min<qsizetype>(port->image.bytesPerLine(), 0x3FFF));
  port->bitMap.bounds = Rect{0, 0, SInt16(height), SInt16(width)};
  Ports().live.insert(port.get());
  return port;
}

// Takes the port off the books without deleting it. If it was the current one, drawing goes to the
// fallback until another is set.
void ForgetPort(OpaqueGrafPtr* port) {
  PortRegistry& ports = Ports();
  ports.live.erase(port);
  if (ports.current == port) {
    ports.current = nullptr;
  }
}

// Compares the address without looking behind it, so it may be asked about a port that has been
// deleted.
bool IsLivePort(const OpaqueGrafPtr* port) { return port != nullptr && Ports().live.count(port) != 0; }

// The origin is the local coordinate of the image's top left pixel: with an origin of 100, a local
// 110 is column 10.
QPoint ToImage(const OpaqueGrafPtr& port, Point local) {
  return QPoint(local.h - port.origin.h, local.v - port.origin.v);
}

// An empty or reversed rectangle becomes a null one.
QRect ToImage(const OpaqueGrafPtr& port, const Rect& local) {
  if (local.right <= local.left || local.bottom <= local.top) {
    return QRect();
  }
  return QRect(local.left - port.origin.h, local.top - port.origin.v, local.right - local.left,
               local.bottom - local.top);
}

// The size is in port pixels, so the scale is divided out again.
QRect ImageRect(const OpaqueGrafPtr& port) {
  return QRect(0, 0, port.image.width() / port.scale, port.image.height() / port.scale);
}

QRect DevicePixels(const OpaqueGrafPtr& port, const QRect& rect) {
  return QRect(rect.left() * port.scale, rect.top() * port.scale, rect.width() * port.scale,
               rect.height() * port.scale);
}

// Where drawing may go, in image coordinates. The clip is kept in local coordinates and has to be
// shifted by the origin; the visible limit is already in image coordinates.
QRegion DrawableRegion(const OpaqueGrafPtr& port) {
  QRegion region = port.clip.translated(-port.origin.h, -port.origin.v) & QRegion(ImageRect(port));
  if (port.visLimit) {
    region &= *port.visLimit;
  }
  return region;
}

// Offscreen ports have nothing to show, so for them this does nothing.
void PortChanged(OpaqueGrafPtr& port) {
  if (port.window != nullptr && port.window->widget) {
    port.window->widget->ContentChanged();
  }
}

// Gives the port an image of the new size and keeps the content from the top left corner. Newly
// gained area is white; origin, clip and pen stay as they are.
void ResizePortImage(OpaqueGrafPtr& port, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (ImageRect(port).size() == QSize(width, height)) {
    return;
  }
  QImage image = NewImage(width, height, port.scale);
  // Both images have the same scale and format, so device pixels are copied row by row, as far as
  // the smaller of the two reaches in each direction.
  for (int y = 0; y < std::min(image.height(), port.image.height()); ++y) {
    std::copy_n(reinterpret_cast<const QRgb*>(port.image.constScanLine(y)), std::min(image.width(), port.image.width()),
                reinterpret_cast<QRgb*>(image.scanLine(y)));
  }
  port.image = std::move(image);
  port.bitMap.rowBytes = SInt16(std::min<qsizetype>(port.image.bytesPerLine(), 0x3FFF));
  port.bitMap.bounds = Rect{0, 0, SInt16(height), SInt16(width)};
}

}  // namespace QtToolbox

// ---- Ports ----------------------------------------------------------------------------------------------

void SetPort(GrafPtr port) { Ports().current = QtToolbox::IsLivePort(port) ? port : nullptr; }

void GetPort(GrafPtr* port) {
  if (port != nullptr) {
    *port = &QtToolbox::CurrentPort();
  }
}

// The former port is read before the switch. The result tells whether the port asked for differs
// from it.
Boolean QDSwapPort(CGrafPtr newPort, CGrafPtr* oldPort) {
  GrafPtr former = &QtToolbox::CurrentPort();
  if (oldPort != nullptr) {
    *oldPort = former;
  }
  SetPort(newPort);
  return former != newPort;
}

CGrafPtr GetQDGlobalsThePort() { return &QtToolbox::CurrentPort(); }

Boolean IsValidPort(CGrafPtr port) { return QtToolbox::IsLivePort(port); }

OSErr NewGWorld(GWorldPtr* offscreen, SInt16 /*pixelDepth*/, const Rect* bounds, void* /*cTable*/, void* /*device*/,
                UInt32 /*flags*/) {
  if (offscreen == nullptr || bounds == nullptr || EmptyRect(bounds)) {
    return paramErr;
  }
  QtToolbox::Ensure();
  // The caller gets the port by plain pointer and gives it back with DisposeGWorld.
  auto port = QtToolbox::MakePort(bounds->right - bounds->left, bounds->bottom - bounds->top, nullptr);
  // The bounds' top left corner becomes the origin, so drawing uses the coordinates of the bounds:
  // with a left of 20, local 20 is column 0.
  port->origin = Point{bounds->top, bounds->left};
  *offscreen = port.release();
  return noErr;
}

void DisposeGWorld(GWorldPtr offscreen) {
  // The live test has to come first, as it is what allows reading the window field. A window's
  // port is left alone.
  if (!QtToolbox::IsLivePort(offscreen) || offscreen->window != nullptr) {
    return;
  }
  // The port is unregistered while its address is still valid; if it was current, it no longer is.
  QtToolbox::ForgetPort(offscreen);
  delete offscreen;
}

// There are no graphics devices here, so the device is given as null.
void GetGWorld(CGrafPtr* port, void** device) {
  GetPort(port);
  if (device != nullptr) {
    *device = nullptr;
  }
}

void SetGWorld(CGrafPtr port, void* /*device*/) { SetPort(port); }

Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
  const OpaqueGrafPtr* p = Port(port);
  bounds->left = p->origin.h;
  bounds->top = p->origin.v;
  bounds->right = SInt16(p->origin.h + QtToolbox::ImageRect(*p).width());
  bounds->bottom = SInt16(p->origin.v + QtToolbox::ImageRect(*p).height());
  return bounds;
}

// Renames the coordinates and moves no pixels. The clip is kept in local coordinates, so it covers
// another part of the image afterwards.
void SetOrigin(SInt16 h, SInt16 v) { QtToolbox::CurrentPort().origin = Point{v, h}; }

// First removes the origin, then adds the place of the window's content: origin 0 and content left
// 200 turn 10 into 210. Without a window the result is a position in the port's image.
void LocalToGlobal(Point* point) {
  const OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  point->h = SInt16(point->h - port.origin.h);
  point->v = SInt16(point->v - port.origin.v);
  if (port.window != nullptr) {
    point->h = SInt16(point->h + port.window->content.left);
    point->v = SInt16(point->v + port.window->content.top);
  }
}

// The exact inverse of LocalToGlobal, with the steps in the opposite order.
void GlobalToLocal(Point* point) {
  const OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  if (port.window != nullptr) {
    point->h = SInt16(point->h - port.window->content.left);
    point->v = SInt16(point->v - port.window->content.top);
  }
  point->h = SInt16(point->h + port.origin.h);
  point->v = SInt16(point->v + port.origin.v);
}

OSStatus QDFlushPortBuffer(CGrafPtr port, RgnHandle /*region*/) {
  OpaqueGrafPtr* p = Port(port);
  if (p->window != nullptr && p->window->widget) {
    p->window->widget->ShowContentNow();
  }
  return noErr;
}

// The bitmap is part of the port, so the pointer is good only as long as the port is.
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port) { return &Port(port)->bitMap; }

void GetCPixel(SInt16 h, SInt16 v, RGBColor* colour) {
  const OpaqueGrafPtr& port = QtToolbox::CurrentPort();
  // Positions outside the image read as white. Inside, the scale leads to the top left device
  // pixel of the block that makes up one port pixel.
  const QPoint pixel = QtToolbox::ToImage(port, Point{v, h});
  *colour = QtToolbox::ImageRect(port).contains(pixel) ? QtToolbox::FromQRgb(port.image.pixel(pixel * port.scale))
                                                       : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

// ---- Clip -----------------------------------------------------------------------------------------------

void ClipRect(const Rect* rect) {
  // An empty rectangle gives an empty clip, which stops all drawing; it does not lift the clip.
  QtToolbox::CurrentPort().clip =
      EmptyRect(rect) ? QRegion() : QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void GetClip(RgnHandle region) {
  if (region != nullptr) {
    region->region = QtToolbox::CurrentPort().clip;
  }
}

void SetClip(RgnHandle region) {
  if (region != nullptr) {
    QtToolbox::CurrentPort().clip = region->region;
  }
}

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle region) {
  if (region != nullptr) {
    region->region = Port(port)->clip;
  }
  return region;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle region) {
  if (region != nullptr) {
    Port(port)->clip = region->region;
  }
}

// The part of the image that can be seen, moved back into local coordinates. The clip plays no
// part in it.
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle region) {
  if (region != nullptr) {
    const OpaqueGrafPtr* p = Port(port);
    QRegion visible(QtToolbox::ImageRect(*p));
    if (p->visLimit) {
      visible &= *p->visLimit;
    }
    region->region = visible.translated(p->origin.h, p->origin.v);
  }
  return region;
}

// ---- Pen ------------------------------------------------------------------------------------------------

void PenSize(SInt16 width, SInt16 height) { QtToolbox::CurrentPort().pen.pnSize = Point{height, width}; }

void PenMode(SInt16 mode) { QtToolbox::CurrentPort().pen.pnMode = mode; }

void PenPat(const Pattern* pattern) {
  if (pattern != nullptr) {
    QtToolbox::CurrentPort().pen.pnPat = *pattern;
  }
}

// Resets size, mode and pattern only. The pen's position, its hidden count and the colours are
// kept.
void PenNormal() {
  PenState& pen = QtToolbox::CurrentPort().pen;
  pen.pnSize = Point{1, 1};
  pen.pnMode = patCopy;
  pen.pnPat = kBlack;
}

void GetPenState(PenState* state) { *state = QtToolbox::CurrentPort().pen; }

void SetPenState(const PenState* state) { QtToolbox::CurrentPort().pen = *state; }

// This is a count and not a switch, so nested calls work: after two HidePen calls it takes two
// ShowPen calls to get back.
void HidePen() { ++QtToolbox::CurrentPort().penHidden; }

void ShowPen() { --QtToolbox::CurrentPort().penHidden; }

void GetPen(Point* location) { *location = QtToolbox::CurrentPort().pen.pnLoc; }

void MoveTo(SInt16 h, SInt16 v) { QtToolbox::CurrentPort().pen.pnLoc = Point{v, h}; }

// Moves relative to the present position; nothing is drawn.
void Move(SInt16 dh, SInt16 dv) {
  Point& location = QtToolbox::CurrentPort().pen.pnLoc;
  location.h = SInt16(location.h + dh);
  location.v = SInt16(location.v + dv);
}

Point* GetPortPenSize(CGrafPtr port, Point* size) {
  *size = Port(port)->pen.pnSize;
  return size;
}

SInt32 GetPortPenMode(CGrafPtr port) { return Port(port)->pen.pnMode; }

Point* GetPortPenLocation(CGrafPtr port, Point* location) {
  *location = Port(port)->pen.pnLoc;
  return location;
}

void SetPortPenSize(CGrafPtr port, Point size) { Port(port)->pen.pnSize = size; }

// The port stores the mode in 16 bits, so the upper half of the argument is dropped.
void SetPortPenMode(CGrafPtr port, SInt32 mode) { Port(port)->pen.pnMode = SInt16(mode); }

// A null pattern leaves the present one in place, as with PenPat.
void BackPat(const Pattern* pattern) {
  if (pattern != nullptr) {
    QtToolbox::CurrentPort().backPattern = *pattern;
  }
}

Pattern* GetPortBackPattern(CGrafPtr port, Pattern* pattern) {
  *pattern = Port(port)->backPattern;
  return pattern;
}

// Like the four functions after it, this copies the constant into the caller's pattern, so
// changing the result does not affect others.
Pattern* GetQDGlobalsBlack(Pattern* pattern) {
  *pattern = kBlack;
  return pattern;
}

Pattern* GetQDGlobalsWhite(Pattern* pattern) {
  *pattern = kWhite;
  return pattern;
}

Pattern* GetQDGlobalsGray(Pattern* pattern) {
  *pattern = kGray;
  return pattern;
}

Pattern* GetQDGlobalsLightGray(Pattern* pattern) {
  *pattern = kLightGray;
  return pattern;
}

Pattern* GetQDGlobalsDarkGray(Pattern* pattern) {
  *pattern = kDarkGray;
  return pattern;
}

// ---- Colour ---------------------------------------------------------------------------------------------

void RGBForeColor(const RGBColor* colour) { QtToolbox::CurrentPort().foreColour = *colour; }

void RGBBackColor(const RGBColor* colour) { QtToolbox::CurrentPort().backColour = *colour; }

void GetForeColor(RGBColor* colour) { *colour = QtToolbox::CurrentPort().foreColour; }

void GetBackColor(RGBColor* colour) { *colour = QtToolbox::CurrentPort().backColour; }

// The old colour constants are turned into RGB at once, so GetForeColor returns the RGB value and
// not the constant.
void ForeColor(SInt32 colour) { QtToolbox::CurrentPort().foreColour = BasicColour(colour); }

void BackColor(SInt32 colour) { QtToolbox::CurrentPort().backColour = BasicColour(colour); }
