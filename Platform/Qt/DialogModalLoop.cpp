// The modal loop of the layer's own dialogs: the program's event loop keeps running (timers fire, windows
// behind update) while the dialog's window is app-modal.
#include <QCoreApplication>

#include "Platform/Qt/DialogInternal.h"

namespace {

// Short enough that a dialog ended from a Qt signal is noticed at once, long enough not to spin.
constexpr EventTimeout kPassTimeout = 0.02;

// false when the loop was quit.
bool RunPass(EventTimeout timeout) {
  EventRef event = nullptr;
  const OSStatus status = ReceiveNextEvent(0, nullptr, timeout, true, &event);
  if (status == noErr && event != nullptr) {
    SendEventToEventTarget(event, GetEventDispatcherTarget());
    ReleaseEvent(event);
  }
  return status != eventLoopQuitErr;
}

}  // namespace

namespace QtDialogs {

bool RunModal(WindowRef window, const std::function<bool()>& done) {
  const StAppModalState modal(window);
  bool running = true;
  while (running && !done()) {
    running = RunPass(kPassTimeout);
  }
  return running;
}

void PumpOnce() {
  RunPass(kEventDurationNoWait);
  QCoreApplication::processEvents();
}

}  // namespace QtDialogs
