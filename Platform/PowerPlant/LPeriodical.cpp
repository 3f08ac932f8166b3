/*
 * Runs SpendTime from two independent event loop timers that share one callback, so the work
 * cannot tell from the null event whether idling or repeating called it. Stopping only removes a
 * timer; its task object stays for the next start.
 */
#include "Platform/PowerPlant/LPeriodical.h"

#include "Platform/Toolbox/Clock.h"

namespace {

void StartTask(std::unique_ptr<TTimerTask<LPeriodical>>& task, LPeriodical* periodical, EventTimerInterval interval) {
  if (!task) {
    task = std::make_unique<TTimerTask<LPeriodical>>(periodical, &LPeriodical::DoTimerTask);
  }
  task->Install(GetMainEventLoop(), interval, interval);
}

// A null task was never started, and stopping it does nothing; this lets the destructor stop both
// without asking which was used.
void StopTask(const std::unique_ptr<TTimerTask<LPeriodical>>& task) {
  if (task) {
    task->Remove();
  }
}

}  // namespace

// Each class's own stop: a subclass's overrides are gone by now.
LPeriodical::~LPeriodical() {
  StopTask(mIdlerTask);
  StopTask(mRepeaterTask);
}

void LPeriodical::StartIdling() { StartIdling(kDefaultInterval); }

void LPeriodical::StopIdling() { StopTask(mIdlerTask); }

void LPeriodical::StartRepeating() { StartRepeating(kDefaultInterval); }

void LPeriodical::StopRepeating() { StopTask(mRepeaterTask); }

void LPeriodical::StartIdling(EventTimerInterval interval) { StartTask(mIdlerTask, this, interval); }

void LPeriodical::StartRepeating(EventTimerInterval interval) { StartTask(mRepeaterTask, this, interval); }

bool LPeriodical::IsIdling() const { return mIdlerTask && mIdlerTask->IsInstalled(); }

bool LPeriodical::IsRepeating() const { return mRepeaterTask && mRepeaterTask->IsInstalled(); }

void LPeriodical::DoTimerTask() {
  EventRecord nullRecord;
  nullRecord.what = nullEvent;
  // In ticks, as in ordinary event records.
  nullRecord.when = TickCount();
  SpendTime(nullRecord);
}
