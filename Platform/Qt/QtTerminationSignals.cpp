// The self-pipe of the termination signals: the signal handler writes the signal's number, a socket notifier
// on the main thread reads it, and the program's handler is called once no modal window is up.
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/TerminationSignals.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

struct SState {
  int pipe[2] = {-1, -1};  // [0] read by the main thread, [1] written by the signal handler
  std::unique_ptr<QSocketNotifier> notifier;
  TerminationHandler handler = nullptr;
  void* refCon = nullptr;
  int pending = 0;  // the signal that waits for its call, 0 none
  bool calling = false;
};

SState& State() {
  static SState state;
  return state;
}

// Written once before the handlers are installed, read by the signal handler.
volatile sig_atomic_t gWriteEnd = -1;

void OnSignal(int signalNumber) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
  errno = saved;
}

bool ModalWindowIsUp() {
  if (GetAppModalWindow() != nullptr) {
    return true;
  }
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    WindowClass windowClass = 0;
    GetWindowClass(window, &windowClass);
    const bool modal = windowClass == kModalWindowClass || windowClass == kMovableModalWindowClass ||
                       windowClass == kAlertWindowClass || windowClass == kMovableAlertWindowClass;
    if (modal && IsWindowVisible(window)) {
      return true;
    }
  }
  return false;
}

// Reads what the signal handler wrote; the last signal is kept unless `keep` is false.
void ReadPipe(bool keep) {
  SState& state = State();
  unsigned char bytes[64];
  ssize_t got = 0;
  while ((got = ::read(state.pipe[0], bytes, sizeof bytes)) > 0) {
    if (keep && state.pending == 0 && !state.calling) {
      state.pending = bytes[got - 1];
    }
  }
}

void Deliver(void* /*userData*/ = nullptr) {
  SState& state = State();
  if (state.pending == 0 || state.calling || state.handler == nullptr || ModalWindowIsUp()) {
    return;
  }
  const int signalNumber = state.pending;
  state.calling = true;
  state.handler(signalNumber, state.refCon);
  ReadPipe(false);  // what came meanwhile belongs to this call
  state.calling = false;
  state.pending = 0;
}

void Drain() {
  ReadPipe(true);
  Deliver();
}

bool EnsurePipe() {
  SState& state = State();
  if (state.pipe[0] >= 0) {
    return true;
  }
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, state.pipe) != 0) {
    return false;
  }
  gWriteEnd = state.pipe[1];
  QtToolbox::Ensure();
  state.notifier = std::make_unique<QSocketNotifier>(state.pipe[0], QSocketNotifier::Read);
  QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [] { Drain(); });
  AddEventLoopPump(Deliver, nullptr);
  return true;
}

}  // namespace

void InstallTerminationHandler(TerminationHandler handler, void* refCon) {
  SState& state = State();
  if (handler == nullptr) {
    state.handler = nullptr;
    state.pending = 0;
    for (const int signalNumber : kSignals) {
      ::signal(signalNumber, SIG_DFL);
    }
    return;
  }
  if (!EnsurePipe()) {
    return;
  }
  state.handler = handler;
  state.refCon = refCon;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : kSignals) {
    ::sigaction(signalNumber, &action, nullptr);
  }
}
