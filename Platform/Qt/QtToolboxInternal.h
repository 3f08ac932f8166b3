// The records behind the toolbox's opaque references on Qt, shared by the backend's source files; not for
// users of the toolbox.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/QuickDrawPort.h"
#include "Platform/WindowLayer/Windows.h"

class CQtWindowWidget;
class QMenuBar;

struct OpaqueRgnHandle {
  QRegion region;
};

struct OpaqueGrafPtr {
  // RGB32 of the port's size times `scale` device pixels each way, with that device pixel ratio, so that
  // painters draw in the port's coordinates; its first pixel lies at the origin.
  QImage image;
  int scale = 1;                    // device pixels per pixel: the screen's for a window, 1 offscreen
  Point origin;                     // local coordinates of the image's top left
  QRegion clip;                     // local coordinates
  std::optional<QRegion> visLimit;  // image coordinates: the update region while an update runs
  PenState pen;
  int penHidden = 0;
  Pattern backPattern;
  RGBColor foreColour{0, 0, 0};
  RGBColor backColour{0xFFFF, 0xFFFF, 0xFFFF};
  SInt16 textFont = 0;  // the system font
  SInt16 textSize = 0;
  Style textFace = normal;
  SInt16 textMode = srcOr;
  WindowRef window = nullptr;  // null for an offscreen world
  BitMap bitMap;               // what CopyBits receives for this port; baseAddr names the port
};

struct OpaqueWindowPtr {
  UInt32 id = 0;
  WindowClass windowClass = kDocumentWindowClass;
  WindowAttributes attributes = kWindowNoAttributes;
  Rect content;       // global
  std::string title;  // UTF-8
  bool visible = false;
  bool active = false;
  bool collapsed = false;
  bool modified = false;
  SInt32 refCon = 0;
  void* object = nullptr;
  EventTargetRef target = nullptr;
  std::unique_ptr<OpaqueGrafPtr> port;
  QRegion update;  // image coordinates of the port
  bool hasProxyFile = false;
  FSSpec proxyFile;
  bool hasProxyType = false;
  OSType proxyCreator = 0;
  OSType proxyType = 0;
  QPointer<CQtWindowWidget> widget;
  QPointer<QMenuBar> menuBar;
};

namespace QtToolbox {

// Makes the application object, installs the event loop backend, the event routing and the update pump once.
void Ensure();
// Does nothing; calling it links in the leak checker's suppressions (QtLeakSuppressions.cpp).
void KeepLeakSuppressions();

// ---- Ports (QtPort.cpp) ----
// The current port; a port made on demand when none was set, so that drawing never writes nowhere.
OpaqueGrafPtr& CurrentPort();
std::unique_ptr<OpaqueGrafPtr> MakePort(int width, int height, WindowRef window);
void ForgetPort(OpaqueGrafPtr* port);
bool IsLivePort(const OpaqueGrafPtr* port);
// Local point or rectangle to image coordinates (the port's pixels, whatever its scale).
QPoint ToImage(const OpaqueGrafPtr& port, Point local);
QRect ToImage(const OpaqueGrafPtr& port, const Rect& local);
// The whole image in image coordinates, and a rectangle of them in the image's device pixels.
QRect ImageRect(const OpaqueGrafPtr& port);
QRect DevicePixels(const OpaqueGrafPtr& port, const QRect& rect);
// Where drawing may reach, in image coordinates: clip, image bounds and the update limit.
QRegion DrawableRegion(const OpaqueGrafPtr& port);
// The window shows the port's image again.
void PortChanged(OpaqueGrafPtr& port);
// Resizes the image keeping what it shows.
void ResizePortImage(OpaqueGrafPtr& port, int width, int height);

// ---- Drawing (QtDrawing.cpp) ----
// Applies the pattern in the transfer mode to the pixels of the region (image coordinates, already limited).
void ApplyPattern(OpaqueGrafPtr& port, const QRegion& pixels, const Pattern& pattern, SInt16 mode);
QRgb ToQRgb(const RGBColor& colour);
RGBColor FromQRgb(QRgb pixel);

// ---- Text (QtText.cpp, QtFonts.cpp) ----
QString FamilyOf(SInt16 fontNumber);
QFont FontFor(SInt16 fontNumber, SInt16 size, Style face);
QString TextToQString(std::string_view bytes);

// ---- Windows (QtWindowManager.cpp) ----
// Every live window, front to back.
std::vector<OpaqueWindowPtr*>& WindowOrder();
OpaqueWindowPtr* LiveWindow(WindowRef window);
// The frame's thickness on each side, by class and menu bar.
Rect FrameWidths(const OpaqueWindowPtr& window);
Rect StructureOf(const OpaqueWindowPtr& window);
// Puts the native window where the record says.
void PlaceWidget(OpaqueWindowPtr& window);
// The native window was moved or resized by the desktop: the record follows (content, global).
void NativeBoundsChanged(OpaqueWindowPtr& window, const Rect& content);
void SendWindowEvent(OpaqueWindowPtr& window, EventKind kind);
bool IsFloatingClass(WindowClass windowClass);
// The app-modal windows, innermost last.
std::vector<WindowRef>& ModalStack();

// ---- Updates (QtWindowUpdate.cpp) ----
void RunUpdates();

// ---- Events (QtEventRouting.cpp) ----
void InstallRouting();
// The state of mouse and keys as the events seen so far left it.
struct InputState {
  Point mouse;  // global
  bool buttonDown = false;
  UInt32 modifiers = 0;
  UInt32 keys[4] = {};
  UInt32 testKeys[4] = {};
  WindowRef captureWindow = nullptr;  // where the button went down
};
InputState& Input();
// Takes the mouse and modifier state of a mouse or keyboard event.
void NoteEvent(EventRef event);

// ---- Cursor (QtCursor.cpp) ----
void InstallCursorObserver();
void ApplyCursor(QWidget& widget);

}  // namespace QtToolbox
