// Toolbox event handlers that call a member function of an object. The class library counts the handlers
// that are running (a handler may run a nested event loop, in which further handlers run) and calls one
// registered function after each, so that the application can act after the outermost one. After the
// outermost one the menus are marked for updating (LCommander::SetUpdateCommandStatus).
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/Toolbox/EventLoop.h"

class LEventHandler {
 public:
  // Called after every handler of the class library with the nesting depth (1: the outermost), while the
  // handler still counts as running.
  using PostEventFunc = void (*)(EventHandlerCallRef callRef, EventRef event, SInt32 depth, void* userData);
  static void SetPostEventFunc(PostEventFunc func, void* userData);
  // The number of the class library's handlers running now.
  static SInt32 GetCallDepth();

  // Runs handler(callRef, event) counted; an exception leaves as its code (other exceptions as
  // eventInternalErr), so that none crosses the toolbox's dispatch.
  template <class F>
  static OSStatus Dispatch(EventHandlerCallRef callRef, EventRef event, F&& handler) {
    StCallDepth depth(callRef, event);
    try {
      return handler(callRef, event);
    } catch (ExceptionCode code) {
      return code;
    } catch (OSErr error) {
      return error;
    } catch (...) {
      return eventInternalErr;
    }
  }

 private:
  class StCallDepth {
   public:
    StCallDepth(EventHandlerCallRef callRef, EventRef event);
    ~StCallDepth();
    StCallDepth(const StCallDepth&) = delete;
    StCallDepth& operator=(const StCallDepth&) = delete;

   private:
    EventHandlerCallRef mCallRef;
    EventRef mEvent;
  };
};

template <class T>
class TEventHandler {
 public:
  using HandlerFunc = OSStatus (T::*)(EventHandlerCallRef callRef, EventRef event);

  TEventHandler() = default;
  // Installs at once.
  TEventHandler(EventTargetRef target, EventClass eventClass, EventKind eventKind, T* object, HandlerFunc func) {
    Install(target, eventClass, eventKind, object, func);
  }
  ~TEventHandler() { Remove(); }
  TEventHandler(const TEventHandler&) = delete;
  TEventHandler& operator=(const TEventHandler&) = delete;

  // Installs the handler for the event types on the target; a handler installed before is removed first.
  OSStatus Install(EventTargetRef target, ItemCount numTypes, const EventTypeSpec* types, T* object, HandlerFunc func) {
    Remove();
    mObject = object;
    mFunc = func;
    return InstallEventHandler(target, NewEventHandlerUPP(&Callback), numTypes, types, this, &mHandler);
  }
  OSStatus Install(EventTargetRef target, EventClass eventClass, EventKind eventKind, T* object, HandlerFunc func) {
    const EventTypeSpec type{eventClass, eventKind};
    return Install(target, 1, &type, object, func);
  }
  void Remove() {
    if (mHandler) RemoveEventHandler(mHandler);
    mHandler = nullptr;
  }
  Boolean IsInstalled() const { return mHandler != nullptr; }
  EventHandlerRef GetHandlerRef() const { return mHandler; }

 private:
  static OSStatus Callback(EventHandlerCallRef callRef, EventRef event, void* userData) {
    auto* self = static_cast<TEventHandler*>(userData);
    return LEventHandler::Dispatch(callRef, event, [self](EventHandlerCallRef ref, EventRef e) {
      return (self->mObject->*(self->mFunc))(ref, e);
    });
  }

  EventHandlerRef mHandler = nullptr;
  T* mObject = nullptr;
  HandlerFunc mFunc = nullptr;
};
