// What the event loop does while it waits. The loop itself owns its queue, timers and pumps; a backend only
// blocks the loop's thread until it is woken or a real-time limit passes. A backend with a window system of its
// own runs that system meanwhile and turns its native events into events posted to the loop's queue (posting
// wakes the wait).
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class AEventLoopBackend {
 public:
  virtual ~AEventLoopBackend() = default;

  // On the loop's thread. Returns when Wake was called since the last return, or after `limit` of real time;
  // a negative limit waits for Wake alone. May return early.
  virtual void Wait(std::chrono::nanoseconds limit) = 0;
  // Any thread.
  virtual void Wake() = 0;
};

// No windows: waiting is sleeping until woken.
class CHeadlessEventLoopBackend : public AEventLoopBackend {
 public:
  void Wait(std::chrono::nanoseconds limit) override;
  void Wake() override;

 private:
  std::mutex mMutex;
  std::condition_variable mWoken;
  bool mWakePending = false;
};

// Installs the backend of the main loop, which then owns it; null brings back a headless one. Only while the
// loop is not waiting (at start-up, or in a test between passes).
void SetEventLoopBackend(std::unique_ptr<AEventLoopBackend> backend);
AEventLoopBackend& GetEventLoopBackend();
