// The toolbox event loop: one main loop with its event queue, event loop timers, event targets with handler
// chains, and waiting with a time-out.
//
// The loop keeps its queue and timers itself; what the loop does while it waits (sleep, or run a window
// system) is left to a backend (EventLoopBackend.h); the default backend is headless. All waiting and every
// timer runs on the scaled toolbox clock (Clock.h).
//
// Threads: timers fire, pumps run and handlers are called on the thread that runs the loop (the main
// thread). PostEventToQueue and WakeUpEventLoop may be called from any thread.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using ItemCount = unsigned long;

// Times and durations in seconds.
using EventTime = double;
using EventTimeout = EventTime;
using EventTimerInterval = EventTime;

inline constexpr EventTime kEventDurationSecond = 1.0;
inline constexpr EventTime kEventDurationMillisecond = kEventDurationSecond / 1000;
inline constexpr EventTime kEventDurationMicrosecond = kEventDurationSecond / 1000000;
inline constexpr EventTime kEventDurationMinute = kEventDurationSecond * 60;
inline constexpr EventTime kEventDurationNoWait = 0.0;
inline constexpr EventTime kEventDurationForever = -1.0;

enum : OSStatus {
  errAECoercionFail = -1700,
  eventAlreadyPostedErr = -9860,
  eventInternalErr = -9868,
  eventParameterNotFoundErr = -9870,
  eventLoopQuitErr = -9876,
  eventNotInQueueErr = -9877,
};

using EventClass = OSType;
using EventKind = UInt32;
using EventParamName = OSType;
using EventParamType = OSType;
using EventAttributes = UInt32;

inline constexpr EventAttributes kEventAttributeNone = 0;

struct EventTypeSpec {
  EventClass eventClass = 0;
  EventKind eventKind = 0;
};

enum EventPriority : SInt16 {
  kEventPriorityLow = 0,
  kEventPriorityStandard = 1,
  kEventPriorityHigh = 2,
};

// Event classes, kinds, parameter names and types that the layer itself knows.
inline constexpr EventClass kEventClassMouse = FourCC("mous");
inline constexpr EventClass kEventClassKeyboard = FourCC("keyb");
inline constexpr EventClass kEventClassTextInput = FourCC("text");
inline constexpr EventClass kEventClassApplication = FourCC("appl");
inline constexpr EventClass kEventClassWindow = FourCC("wind");
inline constexpr EventClass kEventClassCommand = FourCC("cmds");

inline constexpr EventKind kEventRawKeyDown = 1;
inline constexpr EventKind kEventRawKeyRepeat = 2;
inline constexpr EventKind kEventRawKeyUp = 3;
inline constexpr EventKind kEventCommandProcess = 1;

inline constexpr EventParamName kEventParamDirectObject = FourCC("----");
inline constexpr EventParamName kEventParamPostTarget = FourCC("ptrg");
inline constexpr EventParamName kEventParamKeyMacCharCodes = FourCC("kchr");
inline constexpr EventParamName kEventParamKeyCode = FourCC("kcod");
inline constexpr EventParamName kEventParamKeyModifiers = FourCC("kmod");

inline constexpr EventParamType typeWildCard = FourCC("****");
inline constexpr EventParamType typeChar = FourCC("TEXT");
inline constexpr EventParamType typeUInt32 = FourCC("magn");
inline constexpr EventParamType typeSInt32 = FourCC("long");
inline constexpr EventParamType typeEventTargetRef = FourCC("etrg");

// The old-style event record, as periodical tasks and modal filters receive it.
struct EventRecord {
  UInt16 what = 0;
  UInt32 message = 0;
  UInt32 when = 0;
  Point where;
  UInt16 modifiers = 0;
};

enum : UInt16 {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  updateEvt = 6,
  activateEvt = 8,
  osEvt = 15,
  kHighLevelEvent = 23,
};

struct OpaqueEventRef;
struct OpaqueEventLoopRef;
struct OpaqueEventQueueRef;
struct OpaqueEventLoopTimerRef;
struct OpaqueEventTargetRef;
struct OpaqueEventHandlerRef;
struct OpaqueEventHandlerCallRef;
using EventRef = OpaqueEventRef*;
using EventLoopRef = OpaqueEventLoopRef*;
using EventQueueRef = OpaqueEventQueueRef*;
using EventLoopTimerRef = OpaqueEventLoopTimerRef*;
using EventTargetRef = OpaqueEventTargetRef*;
using EventHandlerRef = OpaqueEventHandlerRef*;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;

using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef callRef, EventRef event, void* userData);
using EventHandlerUPP = EventHandlerProcPtr;

inline EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc) { return proc; }
inline void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}
inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc) { return proc; }
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}

// ---- The loop -------------------------------------------------------------------------------------------

EventLoopRef GetMainEventLoop();
// There is one loop, the main thread's; every thread gets it.
EventLoopRef GetCurrentEventLoop();

// The scaled clock in seconds.
EventTime GetCurrentEventTime();

// Runs the loop until an event of the listed types (any event when numTypes is 0) is in the queue or the
// time-out has passed: timers that come due before the time-out fire meanwhile, later ones wait for the next
// run of the loop, and none fires once a quit is pending. A time-out of kEventDurationNoWait makes one pass,
// kEventDurationForever waits without limit. With pullEvent the event is taken out of the queue and the caller
// must release it; otherwise it stays queued and outEvent merely points to it.
// Results: noErr, eventLoopTimedOutErr, or eventLoopQuitErr while a quit of the loop is pending.
OSStatus ReceiveNextEvent(ItemCount numTypes, const EventTypeSpec* list, EventTimeout timeout, Boolean pullEvent,
                          EventRef* outEvent);

// Receives events and sends each to the event dispatcher target until the loop is quit.
void RunApplicationEventLoop();
void QuitApplicationEventLoop();

// Runs the loop like RunApplicationEventLoop for at most the time-out: eventLoopTimedOutErr when it ran out,
// eventLoopQuitErr when the loop was quit.
OSStatus RunCurrentEventLoop(EventTimeout timeout);
// Ends the innermost running loop (RunApplicationEventLoop or RunCurrentEventLoop); a quit asked for while
// none runs ends the next one at once.
OSStatus QuitEventLoop(EventLoopRef loop);

// ---- Timers ---------------------------------------------------------------------------------------------

// The timer first fires firstFireDelay after now, then every interval; an interval of 0 fires once (the timer
// stays installed and may be set again). Timers that are due fire in order of their due time, those due at the
// same moment in order of installation; a timer that fell behind (the loop was busy) fires its missed turns
// in order, late.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval firstFireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer);
// Also allowed from within the timer's own call or another timer's; a removed timer never fires again.
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
// Next fire nextFire after now; kEventDurationForever stops the timer until it is set again.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);

// ---- Events ---------------------------------------------------------------------------------------------

// `allocator` is accepted and ignored. A `when` of 0 means now. The new event has a retain count of 1.
OSStatus CreateEvent(const void* allocator, EventClass classID, EventKind kind, EventTime when, EventAttributes flags,
                     EventRef* outEvent);
EventRef RetainEvent(EventRef event);
void ReleaseEvent(EventRef event);
ItemCount GetEventRetainCount(EventRef event);
EventClass GetEventClass(EventRef event);
EventKind GetEventKind(EventRef event);
EventTime GetEventTime(EventRef event);

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size, const void* data);
// Copies at most bufferSize bytes; the desired type must be the stored one or typeWildCard (no coercion:
// errAECoercionFail). outActualType, outActualSize and outData may be null.
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, UInt32 bufferSize, UInt32* outActualSize, void* outData);

// ---- The queue ------------------------------------------------------------------------------------------

EventQueueRef GetMainEventQueue();
EventQueueRef GetCurrentEventQueue();
// Any thread. The queue retains the event; higher priorities are received first, equal ones in posting order.
OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority priority);
OSStatus RemoveEventFromQueue(EventQueueRef queue, EventRef event);
ItemCount GetNumEventsInQueue(EventQueueRef queue);
OSStatus FlushEventQueue(EventQueueRef queue);

// ---- Targets and handlers -------------------------------------------------------------------------------

// Handlers of a target are called from the most recently installed on, until one returns something other
// than eventNotHandledErr. An event no handler takes goes on to the target's parent. The dispatcher target
// passes what its own handlers leave to the event's kEventParamPostTarget, else to the application target.
EventTargetRef GetApplicationEventTarget();
EventTargetRef GetEventDispatcherTarget();
// A target of the layer's own (for windows and controls of a backend); its parent may be null.
EventTargetRef CreateEventTarget(EventTargetRef parent);
// Removes the target with its handlers.
void DisposeEventTarget(EventTargetRef target);

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef handler);
// From within a handler: passes the event on down the chain (the next handlers, then the parent).
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);

// ---- Pumps ----------------------------------------------------------------------------------------------

// A pump is called on the loop's thread at every pass of the loop, before timers and events: the way work
// queued by other threads (MIDI notifications, for instance) reaches the main thread. Such a thread calls
// WakeUpEventLoop after queuing, so that a waiting loop runs a pass.
using EventLoopPumpProc = void (*)(void* userData);
void AddEventLoopPump(EventLoopPumpProc proc, void* userData);
void RemoveEventLoopPump(EventLoopPumpProc proc, void* userData);
void WakeUpEventLoop(EventLoopRef loop);
