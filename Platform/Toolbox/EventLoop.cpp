// The loop itself: its queue, timers, pumps, waiting and quitting.
#include "Platform/Toolbox/EventLoop.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoopInternal.h"

namespace {

// A finite wait is cut into slices, so that a change of the time scale takes effect soon.
constexpr std::chrono::nanoseconds kLongestWaitSlice = std::chrono::milliseconds(50);

UInt64 ToClockMicroseconds(EventTime seconds) {
  if (!(seconds > 0)) {
    return 0;
  }
  return UInt64(std::llround(seconds * 1e6));
}

bool Matches(EventRef event, ItemCount numTypes, const EventTypeSpec* list) {
  if (numTypes == 0 || list == nullptr) {
    return true;
  }
  return std::any_of(list, list + numTypes, [event](const EventTypeSpec& spec) {
    return spec.eventClass == event->eventClass && spec.eventKind == event->kind;
  });
}

void RunPumps(OpaqueEventLoopRef& loop) {
  std::vector<OpaqueEventLoopRef::Pump> pumps;
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    pumps = loop.pumps;
  }
  for (const auto& pump : pumps) {
    bool stillThere = false;
    {
      const std::lock_guard<std::mutex> lock(loop.mutex);
      stillThere = std::any_of(loop.pumps.begin(), loop.pumps.end(),
                               [&pump](const auto& p) { return p.proc == pump.proc && p.userData == pump.userData; });
    }
    if (stillThere) {
      pump.proc(pump.userData);
    }
  }
}

// Ends a timer's call, also when the call throws. The call may have removed the timer: it is looked up
// again rather than touched.
struct FiringGuard {
  OpaqueEventLoopRef& loop;
  EventLoopTimerRef timer;
  UInt64 serial;

  ~FiringGuard() {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    for (const auto& candidate : loop.timers) {
      if (candidate.get() == timer && candidate->serial == serial) {
        candidate->firing = false;
      }
    }
  }
};

// Fires, one at a time and in order, every timer that was due when the pass began, and not later than the
// deadline of the wait: a timer due after it waits for the next run of the loop. A timer's next turn is set
// before its call, so that the call may reset, remove or re-install it. Bounding the pass by its start keeps a
// slow timer from starving the queue. A timer whose call is running (the call runs a nested loop, a modal
// dialog for instance) waits until it has returned. Once the loop is asked to quit, the rest waits as well.
void FireDueTimers(OpaqueEventLoopRef& loop, std::optional<UInt64> deadline) {
  UInt64 limit = Microseconds();
  if (deadline && *deadline < limit) {
    limit = *deadline;
  }
  for (;;) {
    EventLoopTimerRef timer = nullptr;
    EventLoopTimerUPP proc = nullptr;
    void* userData = nullptr;
    UInt64 serial = 0;
    {
      const std::lock_guard<std::mutex> lock(loop.mutex);
      if (loop.quitPending) {
        return;
      }
      for (const auto& candidate : loop.timers) {
        if (!candidate->armed || candidate->firing || candidate->due > limit) {
          continue;
        }
        if (timer == nullptr || candidate->due < timer->due ||
            (candidate->due == timer->due && candidate->serial < timer->serial)) {
          timer = candidate.get();
        }
      }
      if (timer == nullptr) {
        return;
      }
      if (timer->interval > 0) {
        timer->due += timer->interval;
      } else {
        timer->armed = false;
      }
      proc = timer->proc;
      userData = timer->userData;
      serial = timer->serial;
      timer->firing = true;
    }
    const FiringGuard guard{loop, timer, serial};
    proc(timer, userData);
  }
}

bool TakeEvent(OpaqueEventLoopRef& loop, ItemCount numTypes, const EventTypeSpec* list, Boolean pull,
               EventRef* outEvent) {
  const std::lock_guard<std::mutex> lock(loop.mutex);
  for (auto it = loop.queue.begin(); it != loop.queue.end(); ++it) {
    EventRef event = it->event;
    if (!Matches(event, numTypes, list)) {
      continue;
    }
    if (pull) {
      loop.queue.erase(it);
      event->queued = false;
      // The queue's reference passes to the caller.
      if (outEvent != nullptr) {
        *outEvent = event;
      } else {
        ReleaseEvent(event);
      }
    } else if (outEvent != nullptr) {
      *outEvent = event;
    }
    return true;
  }
  return false;
}

// Waits on the backend until `wake` on the clock at most; nullopt waits until woken.
void WaitUntil(OpaqueEventLoopRef& loop, std::optional<UInt64> wake) {
  if (!wake) {
    loop.backend->Wait(std::chrono::nanoseconds(-1));
    return;
  }
  const UInt64 now = Microseconds();
  if (*wake <= now) {
    return;
  }
  const double realNanos = double(*wake - now) * 1000.0 / GetTimeScale();
  auto slice = std::chrono::nanoseconds(std::max<long long>(1, std::llround(std::min(realNanos, 1e15))));
  loop.backend->Wait(std::min(slice, kLongestWaitSlice));
}

// A timer whose call is running cannot fire before the call returns, so it does not cut a nested wait short.
std::optional<UInt64> EarliestDue(OpaqueEventLoopRef& loop) {
  const std::lock_guard<std::mutex> lock(loop.mutex);
  std::optional<UInt64> earliest;
  for (const auto& timer : loop.timers) {
    if (timer->armed && !timer->firing && (!earliest || timer->due < *earliest)) {
      earliest = timer->due;
    }
  }
  return earliest;
}

// One pass after another until an event is there, the loop is quit or the deadline passes.
OSStatus Receive(ItemCount numTypes, const EventTypeSpec* list, std::optional<UInt64> deadline, Boolean pull,
                 EventRef* outEvent) {
  OpaqueEventLoopRef& loop = MainLoop();
  for (;;) {
    RunPumps(loop);
    FireDueTimers(loop, deadline);
    {
      const std::lock_guard<std::mutex> lock(loop.mutex);
      if (loop.quitPending) {
        return eventLoopQuitErr;
      }
    }
    if (TakeEvent(loop, numTypes, list, pull, outEvent)) {
      return noErr;
    }
    if (deadline && Microseconds() >= *deadline) {
      return eventLoopTimedOutErr;
    }
    std::optional<UInt64> wake = EarliestDue(loop);
    if (deadline && (!wake || *deadline < *wake)) {
      wake = deadline;
    }
    WaitUntil(loop, wake);
  }
}

std::optional<UInt64> DeadlineAfter(EventTimeout timeout) {
  if (timeout < 0) {
    return std::nullopt;
  }
  return Microseconds() + ToClockMicroseconds(timeout);
}

OSStatus RunLoop(std::optional<UInt64> deadline) {
  for (;;) {
    EventRef event = nullptr;
    const OSStatus status = Receive(0, nullptr, deadline, true, &event);
    if (status == noErr) {
      SendEventToEventTarget(event, GetEventDispatcherTarget());
      ReleaseEvent(event);
      continue;
    }
    if (status == eventLoopQuitErr) {
      OpaqueEventLoopRef& loop = MainLoop();
      const std::lock_guard<std::mutex> lock(loop.mutex);
      loop.quitPending = false;
    }
    return status;
  }
}

void Wake(OpaqueEventLoopRef& loop) { loop.backend->Wake(); }

}  // namespace

OpaqueEventLoopRef& MainLoop() {
  static OpaqueEventLoopRef* const loop = new OpaqueEventLoopRef;
  return *loop;
}

EventLoopRef GetMainEventLoop() { return &MainLoop(); }

EventLoopRef GetCurrentEventLoop() { return &MainLoop(); }

EventTime GetCurrentEventTime() { return double(Microseconds()) / 1e6; }

OSStatus ReceiveNextEvent(ItemCount numTypes, const EventTypeSpec* list, EventTimeout timeout, Boolean pullEvent,
                          EventRef* outEvent) {
  if (outEvent != nullptr) {
    *outEvent = nullptr;
  }
  return Receive(numTypes, list, DeadlineAfter(timeout), pullEvent, outEvent);
}

void RunApplicationEventLoop() { RunLoop(std::nullopt); }

void QuitApplicationEventLoop() { QuitEventLoop(GetMainEventLoop()); }

OSStatus RunCurrentEventLoop(EventTimeout timeout) { return RunLoop(DeadlineAfter(timeout)); }

OSStatus QuitEventLoop(EventLoopRef loop) {
  if (loop == nullptr) {
    return paramErr;
  }
  {
    const std::lock_guard<std::mutex> lock(loop->mutex);
    loop->quitPending = true;
  }
  Wake(*loop);
  return noErr;
}

// ---- Timers ---------------------------------------------------------------------------------------------

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval firstFireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer) {
  if (loop == nullptr || proc == nullptr) {
    return paramErr;
  }
  auto timer = std::make_unique<OpaqueEventLoopTimerRef>();
  timer->proc = proc;
  timer->userData = userData;
  timer->interval = ToClockMicroseconds(interval);
  timer->armed = firstFireDelay >= 0;
  timer->due = Microseconds() + ToClockMicroseconds(firstFireDelay);
  EventLoopTimerRef ref = timer.get();
  {
    const std::lock_guard<std::mutex> lock(loop->mutex);
    timer->serial = loop->nextSerial++;
    loop->timers.push_back(std::move(timer));
  }
  if (outTimer != nullptr) {
    *outTimer = ref;
  }
  Wake(*loop);
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer) {
  OpaqueEventLoopRef& loop = MainLoop();
  std::unique_ptr<OpaqueEventLoopTimerRef> removed;
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    auto it = std::find_if(loop.timers.begin(), loop.timers.end(),
                           [timer](const auto& candidate) { return candidate.get() == timer; });
    if (it == loop.timers.end()) {
      return paramErr;
    }
    removed = std::move(*it);
    loop.timers.erase(it);
  }
  return noErr;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire) {
  OpaqueEventLoopRef& loop = MainLoop();
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    const bool installed = std::any_of(loop.timers.begin(), loop.timers.end(),
                                       [timer](const auto& candidate) { return candidate.get() == timer; });
    if (!installed) {
      return paramErr;
    }
    timer->armed = nextFire >= 0;
    timer->due = Microseconds() + ToClockMicroseconds(nextFire);
  }
  Wake(loop);
  return noErr;
}

// ---- The queue ------------------------------------------------------------------------------------------

EventQueueRef GetMainEventQueue() { return &MainLoop().mainQueue; }

EventQueueRef GetCurrentEventQueue() { return GetMainEventQueue(); }

OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority priority) {
  if (queue == nullptr || event == nullptr) {
    return paramErr;
  }
  OpaqueEventLoopRef& loop = MainLoop();
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    if (event->queued) {
      return eventAlreadyPostedErr;
    }
    RetainEvent(event);
    event->queued = true;
    // Before the first event of a lower priority: higher priorities first, equal ones in posting order.
    auto it = std::find_if(loop.queue.begin(), loop.queue.end(),
                           [priority](const auto& queued) { return queued.priority < priority; });
    loop.queue.insert(it, OpaqueEventLoopRef::QueuedEvent{priority, event});
  }
  Wake(loop);
  return noErr;
}

OSStatus RemoveEventFromQueue(EventQueueRef queue, EventRef event) {
  if (queue == nullptr || event == nullptr) {
    return paramErr;
  }
  OpaqueEventLoopRef& loop = MainLoop();
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    auto it = std::find_if(loop.queue.begin(), loop.queue.end(),
                           [event](const auto& queued) { return queued.event == event; });
    if (it == loop.queue.end()) {
      return eventNotInQueueErr;
    }
    loop.queue.erase(it);
    event->queued = false;
  }
  ReleaseEvent(event);
  return noErr;
}

ItemCount GetNumEventsInQueue(EventQueueRef queue) {
  if (queue == nullptr) {
    return 0;
  }
  OpaqueEventLoopRef& loop = MainLoop();
  const std::lock_guard<std::mutex> lock(loop.mutex);
  return loop.queue.size();
}

OSStatus FlushEventQueue(EventQueueRef queue) {
  if (queue == nullptr) {
    return paramErr;
  }
  OpaqueEventLoopRef& loop = MainLoop();
  std::deque<OpaqueEventLoopRef::QueuedEvent> flushed;
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    flushed.swap(loop.queue);
    for (const auto& queued : flushed) {
      queued.event->queued = false;
    }
  }
  for (const auto& queued : flushed) {
    ReleaseEvent(queued.event);
  }
  return noErr;
}

// ---- Pumps ----------------------------------------------------------------------------------------------

void AddEventLoopPump(EventLoopPumpProc proc, void* userData) {
  if (proc == nullptr) {
    return;
  }
  OpaqueEventLoopRef& loop = MainLoop();
  {
    const std::lock_guard<std::mutex> lock(loop.mutex);
    loop.pumps.push_back({proc, userData});
  }
  Wake(loop);
}

void RemoveEventLoopPump(EventLoopPumpProc proc, void* userData) {
  OpaqueEventLoopRef& loop = MainLoop();
  const std::lock_guard<std::mutex> lock(loop.mutex);
  auto it = std::find_if(loop.pumps.begin(), loop.pumps.end(),
                         [&](const auto& pump) { return pump.proc == proc && pump.userData == userData; });
  if (it != loop.pumps.end()) {
    loop.pumps.erase(it);
  }
}

void WakeUpEventLoop(EventLoopRef loop) {
  if (loop != nullptr) {
    Wake(*loop);
  }
}
