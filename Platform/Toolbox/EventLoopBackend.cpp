/*
 * Blocks the loop's thread on a condition variable until a wake or the limit, remembers wakes in a
 * flag, and replaces or hands out the backend held by the main loop's record.
 */
#include "Platform/Toolbox/EventLoopBackend.h"

#include "Platform/Toolbox/EventLoopInternal.h"

void CHeadlessEventLoopBackend::Wait(std::chrono::nanoseconds limit) {
  std::unique_lock<std::mutex> lock(mMutex);
  if (limit < std::chrono::nanoseconds::zero()) {
    mWoken.wait(lock, [this] { return mWakePending; });
  } else {
    mWoken.wait_for(lock, limit, [this] { return mWakePending; });
  }
  // Cleared under the lock, so several wakes end one wait.
  mWakePending = false;
}

void CHeadlessEventLoopBackend::Wake() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    mWakePending = true;
  }
  mWoken.notify_all();
}

void SetEventLoopBackend(std::unique_ptr<AEventLoopBackend> backend) {
  MainLoop().backend = backend ? std::move(backend) : std::make_unique<CHeadlessEventLoopBackend>();
}

AEventLoopBackend& GetEventLoopBackend() { return *MainLoop().backend; }
