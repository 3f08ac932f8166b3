// Tasks on event loop timers. The class library counts the timer tasks that are running (a task may run a
// nested event loop, in which further tasks run) and calls one registered function after each task, so that
// the application can act after the outermost one.
#pragma once

#include "Platform/Toolbox/EventLoop.h"

class LTimerTask {
 public:
  LTimerTask() = default;
  // Removes the timer; a task may delete itself from within its own call.
  virtual ~LTimerTask();
  LTimerTask(const LTimerTask&) = delete;
  LTimerTask& operator=(const LTimerTask&) = delete;

  // First call after firstDelay, then every interval (0: once). Installing an installed task moves its timer.
  OSStatus Install(EventLoopRef loop, EventTimerInterval firstDelay, EventTimerInterval interval);
  void Remove();
  bool IsInstalled() const { return mTimer != nullptr; }
  // Next call nextFire after now; kEventDurationForever pauses the task until it is set again.
  OSStatus SetNextFireTime(EventTimerInterval nextFire);

  // The number of timer tasks running now (nested ones count each).
  static SInt32 GetCallDepth();

  // Called after every task, while the task still counts as running; userData is passed as it was given.
  using PostTimerTaskFunc = void (*)(void* userData);
  static void SetPostTimerTaskFunc(PostTimerTaskFunc func, void* userData);

 protected:
  virtual void DoTask() = 0;

 private:
  static void TimerProc(EventLoopTimerRef timer, void* userData);

  EventLoopTimerRef mTimer = nullptr;
};

// A timer task that calls a member function of an object.
template <class T>
class TTimerTask : public LTimerTask {
 public:
  using TaskFunc = void (T::*)();

  TTimerTask(T* object, TaskFunc func) : mObject(object), mFunc(func) {}

 protected:
  void DoTask() override { (mObject->*mFunc)(); }

 private:
  T* mObject;
  TaskFunc mFunc;
};
