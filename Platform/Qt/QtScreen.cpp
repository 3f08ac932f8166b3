// The screens as Qt knows them.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Screen.h"

// Answers questions about screens through handles that each stand for one QScreen. Every lookup
// from handle to screen goes through ScreenOf, which falls back to the primary screen when the
// handle is null or its screen is no longer connected. Bounds are then read from Qt at the time of
// the call, unless a test has set a main screen, which takes precedence for the primary one.
struct OpaqueGDHandle {
  QScreen* screen = nullptr;
};

namespace {

// One record per screen, kept for the whole run so that handles stay valid.
GDHandle DeviceOf(QScreen* screen) {
  // The records are allocated one by one, and the same screen pointer gets the same handle each
  // time, so handles can be compared.
  static std::map<QScreen*, std::unique_ptr<OpaqueGDHandle>> devices;
  auto& device = devices[screen];
  if (!device) {
    device = std::make_unique<OpaqueGDHandle>();
    device->screen = screen;
  }
  return device.get();
}

Rect ToRect(const QRect& rect) {
  // Bottom and right lie one past the last pixel: top 0 and height 1080 give bottom 1080, where
  // QRect::bottom() would say 1079.
  return Rect{SInt16(rect.top()), SInt16(rect.left()), SInt16(rect.top() + rect.height()),
              SInt16(rect.left() + rect.width())};
}

// The main screen a test has set: its whole bounds and its available part.
struct STestScreen {
  Rect bounds;
  Rect available;
};
// Empty means that the real screens are used.
std::optional<STestScreen>& TestScreen() {
  static std::optional<STestScreen> screen;
  return screen;
}

QScreen* ScreenOf(GDHandle device) {
  QtToolbox::Ensure();
  // Only the address is compared with the connected screens. The stored pointer is not followed
  // before that, because Qt deletes a QScreen when its screen is unplugged.
  if (device != nullptr && device->screen != nullptr && QGuiApplication::screens().contains(device->screen)) {
    return device->screen;
  }
  return QGuiApplication::primaryScreen();
}

}  // namespace

GDHandle GetMainDevice() {
  QtToolbox::Ensure();
  return DeviceOf(QGuiApplication::primaryScreen());
}

GDHandle GetDeviceList() { return GetMainDevice(); }

// Walks the primary screen first, then the others in Qt's order, and ends with null. If Qt lists
// A, B, C and B is primary, the walk is B, A, C.
GDHandle GetNextDevice(GDHandle device) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* current = ScreenOf(device);
  QList<QScreen*> others;
  for (QScreen* screen : screens) {
    if (screen != QGuiApplication::primaryScreen()) {
      others.push_back(screen);
    }
  }
  if (current == QGuiApplication::primaryScreen()) {
    return others.isEmpty() ? nullptr : DeviceOf(others.front());
  }
  const qsizetype index = others.indexOf(const_cast<QScreen*>(current));
  return index >= 0 && index + 1 < others.size() ? DeviceOf(others.at(index + 1)) : nullptr;
}

Rect* GetDeviceBounds(GDHandle device, Rect* bounds) {
  const QScreen* screen = ScreenOf(device);
  // A test screen replaces the primary screen only; other devices keep their real bounds. With no
  // screen at all the answer is 1024 wide and 768 high.
  if (TestScreen() && screen == QGuiApplication::primaryScreen()) {
    *bounds = TestScreen()->bounds;
    return bounds;
  }
  *bounds = screen != nullptr ? ToRect(screen->geometry()) : Rect{0, 0, 768, 1024};
  return bounds;
}

OSStatus GetAvailableWindowPositioningBounds(GDHandle device, Rect* availableRect) {
  const QScreen* screen = ScreenOf(device);
  if (TestScreen() && screen == QGuiApplication::primaryScreen()) {
    *availableRect = TestScreen()->available;
    return noErr;
  }
  *availableRect = screen != nullptr ? ToRect(screen->availableGeometry()) : Rect{0, 0, 768, 1024};
  return noErr;
}

BitMap* GetQDGlobalsScreenBits(BitMap* screenBits) {
  // No pixel memory is offered here; only the bounds carry information.
  screenBits->baseAddr = nullptr;
  screenBits->rowBytes = 0;
  GetDeviceBounds(GetMainDevice(), &screenBits->bounds);
  return screenBits;
}

SInt16 GetMBarHeight() {
  if (TestScreen()) {
    return SInt16(TestScreen()->available.top - TestScreen()->bounds.top);
  }
  const QScreen* screen = ScreenOf(nullptr);
  if (screen == nullptr) {
    return 0;
  }
  // The menu bar is taken to be the strip between the screen's top and its available area.
  // Subtracting the screen's own top matters when it does not start at 0: available top 130 on a
  // screen starting at 100 gives 30.
  return SInt16(std::max(0, screen->availableGeometry().top() - screen->geometry().top()));
}

void SetMainScreenForTesting(const Rect* bounds, SInt16 menuBarHeight) {
  if (bounds == nullptr) {
    TestScreen().reset();
    return;
  }
  Rect available = *bounds;
  // The height is held between 0 and the screen's own height. Bounds from 0 to 600 with a height
  // of 700 give an available top of 600, an empty area, not an inverted one.
  available.top = SInt16(std::min<int>(bounds->top + std::max<SInt16>(menuBarHeight, 0), bounds->bottom));
  TestScreen() = STestScreen{*bounds, available};
}
