// Showing the toolbox cursor state on the program's windows, and hiding the cursor.
#include <QBitmap>
#include <QCursor>

#include <array>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindowWidget.h"
#include "Platform/Toolbox/Cursor.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// Turns the toolbox's cursor state into a Qt cursor and sets it on the program's windows. A
// change, whether reported to the observer or made by HideCursor and ShowCursor, ends in
// ShowEverywhere, which works the cursor out once and gives it to the windows that have a widget.
// The hide count held here overrides the toolbox state while it is above zero.
int& HiddenCount() {
  static int count = 0;
  return count;
}

Qt::CursorShape ThemeShape(SInt32 theme, bool animated) {
  switch (theme) {
    case kThemeIBeamCursor: return Qt::IBeamCursor;
    case kThemeCrossCursor:
    case kThemePlusCursor: return Qt::CrossCursor;
    case kThemeWatchCursor: return animated ? Qt::BusyCursor : Qt::WaitCursor;
    case kThemeClosedHandCursor: return Qt::ClosedHandCursor;
    case kThemeOpenHandCursor: return Qt::OpenHandCursor;
    case kThemePointingHandCursor: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

// A 'CURS' resource: 16 rows of image, 16 rows of mask (big-endian words), then the hot spot (v, h).
QCursor ResourceCursor(SInt16 id) {
  Handle resource = GetResource(FourCC("CURS"), id);
  // The 68 bytes are 32 of image, 32 of mask and two 2-byte coordinates; a missing or shorter
  // resource gives the arrow.
  if (resource == nullptr || GetHandleSize(resource) < 68) {
    return QCursor(Qt::ArrowCursor);
  }
  const auto* bytes = reinterpret_cast<const uchar*>(*resource);
  std::array<uchar, 32> image{};
  std::array<uchar, 32> mask{};
  std::copy_n(bytes, 32, image.begin());
  std::copy_n(bytes + 32, 32, mask.begin());
  // Bytes 00 07 give 7; the cast to SInt16 keeps the sign, so FF FF gives -1.
  const int hotV = SInt16((bytes[64] << 8) | bytes[65]);
  const int hotH = SInt16((bytes[66] << 8) | bytes[67]);
  // Format_Mono takes the leftmost pixel from the highest bit; the default format of fromData
  // would mirror each byte. Qt wants the horizontal hot spot first, while the resource stores it
  // last.
  return QCursor(QBitmap::fromData(QSize(16, 16), image.data(), QImage::Format_Mono),
                 QBitmap::fromData(QSize(16, 16), mask.data(), QImage::Format_Mono), hotH, hotV);
}

QCursor CurrentCursor() {
  if (HiddenCount() > 0) {
    return QCursor(Qt::BlankCursor);
  }
  const CursorState state = GetCursorState();
  if (state.source == CursorState::ESource::Resource) {
    return ResourceCursor(SInt16(state.id));
  }
  return QCursor(ThemeShape(state.id, state.animated));
}

void ShowEverywhere() {
  const QCursor cursor = CurrentCursor();
  for (OpaqueWindowPtr* window : QtToolbox::WindowOrder()) {
    if (window->widget) {
      window->widget->setCursor(cursor);
    }
  }
}

void CursorChanged(const CursorState& /*state*/, void* /*userData*/) { ShowEverywhere(); }

}  // namespace

namespace QtToolbox {

void InstallCursorObserver() { SetCursorObserver(CursorChanged, nullptr); }

void ApplyCursor(QWidget& widget) { widget.setCursor(CurrentCursor()); }

}  // namespace QtToolbox

void HideCursor() {
  ++HiddenCount();
  ShowEverywhere();
}

// Hides nest: after two of them, one call leaves the cursor hidden. The count stops at zero, so a
// surplus call does not cancel a later hide.
void ShowCursor() {
  if (HiddenCount() > 0) {
    --HiddenCount();
  }
  ShowEverywhere();
}

void ObscureCursor() {}
