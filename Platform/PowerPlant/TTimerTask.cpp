#include "Platform/PowerPlant/TTimerTask.h"

namespace {

struct TimerTaskCalls {
  SInt32 depth = 0;
  LTimerTask::PostTimerTaskFunc postFunc = nullptr;
  void* postData = nullptr;
};

TimerTaskCalls& Calls() {
  static TimerTaskCalls calls;
  return calls;
}

struct StCallDepth {
  StCallDepth() { ++Calls().depth; }
  ~StCallDepth() { --Calls().depth; }
  StCallDepth(const StCallDepth&) = delete;
  StCallDepth& operator=(const StCallDepth&) = delete;
};

}  // namespace

LTimerTask::~LTimerTask() { Remove(); }

OSStatus LTimerTask::Install(EventLoopRef loop, EventTimerInterval firstDelay, EventTimerInterval interval) {
  Remove();
  return InstallEventLoopTimer(loop, firstDelay, interval, NewEventLoopTimerUPP(&LTimerTask::TimerProc), this, &mTimer);
}

void LTimerTask::Remove() {
  if (mTimer != nullptr) {
    RemoveEventLoopTimer(mTimer);
    mTimer = nullptr;
  }
}

OSStatus LTimerTask::SetNextFireTime(EventTimerInterval nextFire) {
  return mTimer != nullptr ? SetEventLoopTimerNextFireTime(mTimer, nextFire) : paramErr;
}

SInt32 LTimerTask::GetCallDepth() { return Calls().depth; }

void LTimerTask::SetPostTimerTaskFunc(PostTimerTaskFunc func, void* userData) {
  Calls().postFunc = func;
  Calls().postData = userData;
}

void LTimerTask::TimerProc(EventLoopTimerRef /*timer*/, void* userData) {
  const StCallDepth depth;
  // No exception may leave a timer's call into the event loop: a failing task is dropped like an unhandled
  // event. The task may delete itself, so only the process-wide record is used after it.
  try {
    static_cast<LTimerTask*>(userData)->DoTask();
  } catch (...) {}
  const TimerTaskCalls& calls = Calls();
  if (calls.postFunc != nullptr) {
    try {
      calls.postFunc(calls.postData);
    } catch (...) {}
  }
}
