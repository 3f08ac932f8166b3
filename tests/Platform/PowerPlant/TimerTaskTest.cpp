// Timer tasks: the count of running tasks and the function called after each, as the application uses them
// to act only after the outermost task.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/PowerPlant/TTimerTask.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoop.h"

namespace {

struct Log {
  std::vector<std::string> lines;
};

// The timer member is declared last and so destroyed first, while the name and the log reference
// that Run uses still exist.
class CTask {
 public:
  CTask(Log& log, std::string name) : log(log), name(std::move(name)), task(this, &CTask::Run) {}

  // Writes its line before anything else, so an outer task is logged ahead of the task nested in
  // it, and a failing task is logged before it throws.
  void Run() {
    log.lines.push_back(name + " depth " + std::to_string(LTimerTask::GetCallDepth()));
    if (nested != nullptr) {
      // A modal loop inside the task, which the nested task ends with an event.
      nested->task.Install(GetMainEventLoop(), 0.05, 0);
      EventRef event = nullptr;
      // Waits without a time limit, so the nested task must have postsEvent set or this call never
      // returns.
      EXPECT_EQ(ReceiveNextEvent(0, nullptr, kEventDurationForever, true, &event), noErr);
      ReleaseEvent(event);
    }
    if (postsEvent) {
      EventRef event = nullptr;
      CreateEvent(nullptr, FourCC("tEst"), 1, 0, kEventAttributeNone, &event);
      PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
      ReleaseEvent(event);
    }
    if (throws) {
      throw std::runtime_error("task failed");
    }
  }

  Log& log;
  std::string name;
  CTask* nested = nullptr;
  bool postsEvent = false;
  bool throws = false;
  TTimerTask<CTask> task;
};

// Lets `seconds` of the clock pass at once, then gives the loop one pass.
void RunFor(EventTime seconds) {
  // The clock counts in microseconds: 0.25 seconds become 250000.
  AdvanceClock(UInt64(seconds * 1e6));
  ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, nullptr);
}

// Logs the depth while the finished task is still counted, so the outermost task shows 1 here, not
// 0.
void PostTask(void* userData) {
  auto& log = *static_cast<Log*>(userData);
  log.lines.push_back("post depth " + std::to_string(LTimerTask::GetCallDepth()));
}

class TimerTasks : public ::testing::Test {
 protected:
  void SetUp() override { LTimerTask::SetPostTimerTaskFunc(&PostTask, &mLog); }
  // The function and the log pointer are held statically, so they must be cleared before mLog is
  // destroyed.
  void TearDown() override { LTimerTask::SetPostTimerTaskFunc(nullptr, nullptr); }

  StTimeScale mScale{1.0};
  Log mLog;
};

}  // namespace

TEST_F(TimerTasks, EachTaskCountsAsRunningUntilThePostFunctionHasRun) {
  CTask task(mLog, "task");
  task.task.Install(GetMainEventLoop(), 0.1, 0.1);
  EXPECT_TRUE(task.task.IsInstalled());
  // With the first run due at 0.1 and an interval of 0.1, the task is due at 0.1 and 0.2, which
  // makes two runs in one pass.
  RunFor(0.25);
  task.task.Remove();
  EXPECT_FALSE(task.task.IsInstalled());
  EXPECT_EQ(mLog.lines, (std::vector<std::string>{"task depth 1", "post depth 1", "task depth 1", "post depth 1"}));
  EXPECT_EQ(LTimerTask::GetCallDepth(), 0);
}

TEST_F(TimerTasks, ATaskInsideAnotherTasksLoopCountsTwice) {
  CTask inner(mLog, "inner");
  inner.postsEvent = true;
  CTask outer(mLog, "outer");
  outer.nested = &inner;
  outer.task.Install(GetMainEventLoop(), 0.1, 0);
  const StTimeScale fast(100.0);  // the nested loop really waits for the nested task
  RunFor(0.15);
  // The inner task ends while the outer one still waits in its loop, so its post function sees
  // depth 2. The outer one's follows at depth 1.
  EXPECT_EQ(mLog.lines, (std::vector<std::string>{"outer depth 1", "inner depth 2", "post depth 2", "post depth 1"}));
}

TEST_F(TimerTasks, AFailingTaskIsDroppedAndStillFollowedByThePostFunction) {
  CTask task(mLog, "task");
  task.throws = true;
  task.task.Install(GetMainEventLoop(), 0.1, 0);
  EXPECT_NO_THROW(RunFor(0.15));
  EXPECT_EQ(mLog.lines, (std::vector<std::string>{"task depth 1", "post depth 1"}));
  EXPECT_EQ(LTimerTask::GetCallDepth(), 0);
}

TEST_F(TimerTasks, SettingTheNextFireTimeNeedsAnInstalledTask) {
  CTask task(mLog, "task");
  EXPECT_EQ(task.task.SetNextFireTime(0.1), paramErr);
  // Installed but with no time to fire, so the task stays silent until SetNextFireTime gives it
  // one.
  task.task.Install(GetMainEventLoop(), kEventDurationForever, 0);
  RunFor(0.2);
  EXPECT_TRUE(mLog.lines.empty());
  EXPECT_EQ(task.task.SetNextFireTime(0.1), noErr);
  RunFor(0.2);
  // One run leaves two lines, the task's own and the post function's.
  EXPECT_EQ(mLog.lines.size(), 2u);
}

TEST_F(TimerTasks, ADestroyedTaskNeverFires) {
  {
    // The task is destroyed at the end of this block, before the clock reaches its first fire
    // time.
    CTask task(mLog, "task");
    task.task.Install(GetMainEventLoop(), 0.1, 0.1);
  }
  RunFor(0.3);
  EXPECT_TRUE(mLog.lines.empty());
}
