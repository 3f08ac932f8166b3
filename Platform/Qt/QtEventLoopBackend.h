// The event loop's backend on Qt: while the loop waits, Qt runs, so that windows paint and native input turns
// into toolbox events.
#pragma once

#include <atomic>

#include "Platform/Toolbox/EventLoopBackend.h"

class CQtEventLoopBackend : public AEventLoopBackend {
 public:
  void Wait(std::chrono::nanoseconds limit) override;
  void Wake() override;

 private:
  std::atomic<bool> mWakePending{false};
};
