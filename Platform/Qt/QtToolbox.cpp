// Start-up of the window layer on Qt: the windowing system, the application object, the event loop backend,
// the event routing, the update pump, the cursor, the look and Qt's own language, made once at the first call
// that needs them.
#include <QApplication>

#include "Platform/Qt/QtEventLoopBackend.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/DesktopSession.h"

namespace {

void UpdatePump(void* /*userData*/) { QtToolbox::RunUpdates(); }

}  // namespace

namespace QtToolbox {

void Ensure() {
  static bool ready = false;
  if (ready) {
    return;
  }
  ready = true;
  KeepLeakSuppressions();
  if (QApplication::instance() == nullptr) {
    UseXWaylandWhenAvailable();
    // Qt keeps references to the arguments for the whole run; the application lives as long as the
    // process, like the event loop it serves.
    static int argc = 1;
    static char name[] = "KZ-500 Librarian";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  QApplication::setQuitOnLastWindowClosed(false);
  SetEventLoopBackend(std::make_unique<CQtEventLoopBackend>());
  InstallRouting();
  AddEventLoopPump(UpdatePump, nullptr);
  InstallCursorObserver();
  ApplyDesktopLook();
  ApplyDesktopLanguage();
}

}  // namespace QtToolbox
