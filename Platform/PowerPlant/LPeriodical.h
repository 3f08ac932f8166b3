// An object that gets time from the event loop: idling and repeating, each on an event loop timer of its own.
#pragma once

#include <memory>

#include "Platform/PowerPlant/TTimerTask.h"
#include "Platform/Toolbox/EventLoop.h"

class LPeriodical {
 public:
  // The interval of StartIdling() and StartRepeating() without an argument: one tick.
  static constexpr EventTimerInterval kDefaultInterval = kEventDurationSecond / 60;

  LPeriodical() = default;
  // Stops idling and repeating.
  virtual ~LPeriodical();
  LPeriodical(const LPeriodical&) = delete;
  LPeriodical& operator=(const LPeriodical&) = delete;

  virtual void StartIdling();
  virtual void StopIdling();
  virtual void StartRepeating();
  virtual void StopRepeating();
  // The periodical's work; the timers pass a null event.
  virtual void SpendTime(const EventRecord& inMacEvent) = 0;
  // Installs the idling (repeating) task on the main event loop: first call after `interval`, then every
  // `interval`. Starting again moves the timer.
  virtual void StartIdling(EventTimerInterval interval);
  virtual void StartRepeating(EventTimerInterval interval);

  bool IsIdling() const;
  bool IsRepeating() const;

  // What the timer tasks call: SpendTime with a null event.
  void DoTimerTask();

 protected:
  // Made at the first start and kept. A subclass that installs its own repeating task keeps it in
  // mRepeaterTask, so that StopRepeating ends it.
  std::unique_ptr<TTimerTask<LPeriodical>> mIdlerTask;
  std::unique_ptr<TTimerTask<LPeriodical>> mRepeaterTask;
};
