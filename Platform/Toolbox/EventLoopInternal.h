// The event loop's own records, shared by its source files; not for users of the loop.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/EventLoopBackend.h"

struct OpaqueEventRef {
  struct Parameter {
    EventParamName name = 0;
    EventParamType type = 0;
    std::vector<unsigned char> data;
  };

  std::atomic<ItemCount> retainCount{1};
  EventClass eventClass = 0;
  EventKind kind = 0;
  EventTime when = 0;
  std::vector<Parameter> parameters;
  bool queued = false;  // guarded by the loop's mutex
};

struct OpaqueEventLoopTimerRef {
  EventLoopTimerUPP proc = nullptr;
  void* userData = nullptr;
  UInt64 serial = 0;    // installation order, which breaks ties between timers due at once
  UInt64 interval = 0;  // clock microseconds; 0 fires once
  UInt64 due = 0;       // clock microseconds
  bool armed = false;
  bool firing = false;  // its call runs: a nested pass of the loop does not fire it again
};

struct OpaqueEventQueueRef {};

struct OpaqueEventLoopRef {
  struct QueuedEvent {
    EventPriority priority;
    EventRef event;
  };
  struct Pump {
    EventLoopPumpProc proc;
    void* userData;
  };

  std::mutex mutex;
  std::deque<QueuedEvent> queue;
  std::vector<std::unique_ptr<OpaqueEventLoopTimerRef>> timers;
  UInt64 nextSerial = 0;
  std::vector<Pump> pumps;
  bool quitPending = false;
  OpaqueEventQueueRef mainQueue;
  std::unique_ptr<AEventLoopBackend> backend = std::make_unique<CHeadlessEventLoopBackend>();
};

// The one loop. It is never destroyed: objects destroyed at exit may still remove their timers.
OpaqueEventLoopRef& MainLoop();

struct OpaqueEventHandlerRef {
  OpaqueEventTargetRef* target = nullptr;
  EventHandlerUPP proc = nullptr;
  std::vector<EventTypeSpec> types;
  void* userData = nullptr;
  bool removed = false;
};

struct OpaqueEventTargetRef {
  enum class EKind { Application, Dispatcher, Own };

  EKind kind = EKind::Own;
  OpaqueEventTargetRef* parent = nullptr;
  std::vector<std::shared_ptr<OpaqueEventHandlerRef>> handlers;  // in installation order
};

// One call of a handler: where the chain goes on for CallNextEventHandler.
struct OpaqueEventHandlerCallRef {
  OpaqueEventTargetRef* target = nullptr;
  std::vector<std::shared_ptr<OpaqueEventHandlerRef>> chain;  // the target's handlers when the event came
  std::size_t index = 0;                                      // the handler being called
};
