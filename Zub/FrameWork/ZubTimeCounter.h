// Named timers on a clock of 1024-microsecond units, a busy-wait pause in milliseconds, and the wait cursor.
// Every wait of the framework is one of these busy loops on the main thread.
#pragma once

#include <map>
#include <utility>

#include "Platform/Toolbox/MacTypes.h"

class CZubTimeCounter {
 public:
  // The clock: the toolbox's microsecond counter shifted right by 10 bits, kept to its low 31 bits. It wraps to
  // 0 after 2^31 units (about 25 days of uptime); the timers below measure across the wrap.
  static long GetCurrentTime();

  // Starts timer `id` now with `duration` units, creating it or restarting it with the new duration.
  void Set(long id, long duration);
  // Units passed since timer `id` was started; 0 for a timer that does not exist.
  long GetTime(long id) const;
  // True when timer `id` does not exist or its duration has passed.
  bool IsTimeout(long id) const;
  // Restarts timer `id` with its duration; -1 restarts every timer; an unknown timer is ignored.
  void Reset(long id);
  // Removes timer `id`; -1 removes every timer.
  void Remove(long id);

  // Busy-waits until more than `milliseconds` ms have passed on the toolbox clock.
  static void Sleep(long milliseconds);

  // The animated wait cursor on and off; the argument is not used.
  static void StartWaitCursor(long);
  static void EndWaitCursor();

 private:
  struct Timer {
    SInt32 start;
    SInt32 duration;
  };

  std::map<SInt32, Timer> mTimers;
};
