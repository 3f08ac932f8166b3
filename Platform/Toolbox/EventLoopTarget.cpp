// Event targets and their handler chains.
#include <algorithm>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/EventLoopInternal.h"

namespace {

// Every target the layer made, so that disposing one can cut it off from its children.
std::vector<OpaqueEventTargetRef*>& OwnTargets() {
  // Allocated once and never freed, so the list still exists for targets disposed during exit.
  static auto* const targets = new std::vector<OpaqueEventTargetRef*>;
  return *targets;
}

// A handler installed with an empty type list takes no event, unlike ReceiveNextEvent, where an
// empty list means any event.
bool Takes(const OpaqueEventHandlerRef& handler, EventRef event) {
  return std::any_of(handler.types.begin(), handler.types.end(), [event](const EventTypeSpec& spec) {
    return spec.eventClass == GetEventClass(event) && spec.eventKind == GetEventKind(event);
  });
}

// What a target does with an event that none of its handlers took.
OSStatus PassOn(OpaqueEventTargetRef* target, EventRef event) {
  switch (target->kind) {
    case OpaqueEventTargetRef::EKind::Application: return eventNotHandledErr;
    case OpaqueEventTargetRef::EKind::Dispatcher: {
      EventTargetRef postTarget = nullptr;
      // A post target equal to the dispatcher itself is ignored, since sending there would come
      // back here without end. In that case, and when the parameter is missing, null or of another
      // type, the event goes to the application target.
      if (GetEventParameter(event, kEventParamPostTarget, typeEventTargetRef, nullptr, sizeof(postTarget), nullptr,
                            &postTarget) == noErr &&
          postTarget != nullptr && postTarget != target) {
        return SendEventToEventTarget(event, postTarget);
      }
      return SendEventToEventTarget(event, GetApplicationEventTarget());
    }
    case OpaqueEventTargetRef::EKind::Own:
      // Climbs the parents by recursion: each level runs its own handlers before passing the event
      // further up.
      return target->parent != nullptr ? SendEventToEventTarget(event, target->parent) : eventNotHandledErr;
  }
  return eventNotHandledErr;
}

// Calls the handlers of `chain` below `end` (most recent first) that take the event.
OSStatus RunChain(OpaqueEventTargetRef* target, const std::vector<std::shared_ptr<OpaqueEventHandlerRef>>& chain,
                  std::size_t end, EventRef event) {
  // `end` is exclusive: with three handlers and end 3, indices 2, 1 and 0 are tried. If handler 2
  // calls CallNextEventHandler, that call runs with end 2, so it tries 1 and 0 and then PassOn. An
  // empty chain goes straight to PassOn.
  for (std::size_t i = end; i-- > 0;) {
    const auto& handler = chain[i];
    // The removed flag is read at each turn because a handler called earlier in this chain may
    // have removed a later one.
    if (handler->removed || !Takes(*handler, event)) {
      continue;
    }
    // The record copies the chain, whose shared pointers keep the handlers alive during the call.
    // It lives on the stack, so a handler must not keep callRef after returning.
    OpaqueEventHandlerCallRef call{target, chain, i};
    const OSStatus result = handler->proc(&call, event, handler->userData);
    if (result != eventNotHandledErr) {
      return result;
    }
  }
  return PassOn(target, event);
}

OpaqueEventTargetRef* MakeTarget(OpaqueEventTargetRef::EKind kind) {
  auto* target = new OpaqueEventTargetRef;
  target->kind = kind;
  return target;
}

}  // namespace

EventTargetRef GetApplicationEventTarget() {
  static OpaqueEventTargetRef* const target = MakeTarget(OpaqueEventTargetRef::EKind::Application);
  return target;
}

EventTargetRef GetEventDispatcherTarget() {
  static OpaqueEventTargetRef* const target = MakeTarget(OpaqueEventTargetRef::EKind::Dispatcher);
  return target;
}

EventTargetRef CreateEventTarget(EventTargetRef parent) {
  OpaqueEventTargetRef* target = MakeTarget(OpaqueEventTargetRef::EKind::Own);
  target->parent = parent;
  OwnTargets().push_back(target);
  return target;
}

void DisposeEventTarget(EventTargetRef target) {
  auto& targets = OwnTargets();
  const auto it = std::find(targets.begin(), targets.end(), target);
  // Only targets made by CreateEventTarget are listed, so null, the application target and the
  // dispatcher target are left alone.
  if (it == targets.end()) {
    return;
  }
  targets.erase(it);
  // Children survive without a parent: events they leave unhandled then end with
  // eventNotHandledErr instead of following a dangling pointer.
  for (OpaqueEventTargetRef* other : targets) {
    if (other->parent == target) {
      other->parent = nullptr;
    }
  }
  // A chain under way may still hold these records: the flag makes it skip them, and the null
  // target makes RemoveEventHandler answer paramErr.
  for (const auto& handler : target->handlers) {
    handler->removed = true;
    handler->target = nullptr;
  }
  delete target;
}

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef) {
  if (target == nullptr || handler == nullptr || (numTypes > 0 && list == nullptr)) {
    return paramErr;
  }
  auto record = std::make_shared<OpaqueEventHandlerRef>();
  record->target = target;
  record->proc = handler;
  record->types.assign(list, list + numTypes);
  record->userData = userData;
  target->handlers.push_back(record);
  // The caller gets a bare pointer; the target's list owns the record, so the reference ends with
  // RemoveEventHandler or the disposal of the target.
  if (outRef != nullptr) {
    *outRef = record.get();
  }
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler) {
  if (handler == nullptr || handler->target == nullptr) {
    return paramErr;
  }
  auto& handlers = handler->target->handlers;
  const auto it =
      std::find_if(handlers.begin(), handlers.end(), [handler](const auto& record) { return record.get() == handler; });
  // Reached when the record has left the list but a running chain still holds it, as when a
  // handler removes itself twice during its call.
  if (it == handlers.end()) {
    return paramErr;
  }
  // A chain being run holds the record and skips it from now on.
  (*it)->removed = true;
  handlers.erase(it);
  return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event) {
  if (callRef == nullptr || event == nullptr) {
    return paramErr;
  }
  return RunChain(callRef->target, callRef->chain, callRef->index, event);
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target) {
  if (event == nullptr || target == nullptr) {
    return paramErr;
  }
  // The chain as it stands now: handlers installed or removed by a handler affect only later events.
  const auto chain = target->handlers;
  return RunChain(target, chain, chain.size(), event);
}
