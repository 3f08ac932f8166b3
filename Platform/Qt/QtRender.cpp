// Rendering a window to a PNG file, as it would show on screen.
#include <QPixmap>
#include <QWidget>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindowWidget.h"

OSStatus RenderWindowToPNG(WindowRef window, const std::string& path) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || !record->widget) {
    return errInvalidWindowRef;
  }
  UpdateWindowNow(window);
  record = QtToolbox::LiveWindow(window);
  if (record == nullptr || !record->widget) {
    return errInvalidWindowRef;
  }
  QtToolbox::PlaceWidget(*record);
  const QPixmap picture = record->widget->grab();
  return picture.save(QString::fromStdString(path), "PNG") ? OSStatus(noErr) : OSStatus(ioErr);
}
