// Event objects: class, kind, time and typed parameters, shared by reference count.
#include <algorithm>
#include <cstring>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/EventLoopInternal.h"

OSStatus CreateEvent(const void* /*allocator*/, EventClass classID, EventKind kind, EventTime when,
                     EventAttributes /*flags*/, EventRef* outEvent) {
  if (outEvent == nullptr) {
    return paramErr;
  }
  auto* event = new OpaqueEventRef;
  event->eventClass = classID;
  event->kind = kind;
  // Zero stands for now, so an event cannot carry a literal time of 0.
  event->when = when != 0 ? when : GetCurrentEventTime();
  *outEvent = event;
  return noErr;
}

EventRef RetainEvent(EventRef event) {
  if (event != nullptr) {
    // Relaxed order is enough: the caller already holds a reference, so only the addition itself
    // must be atomic.
    event->retainCount.fetch_add(1, std::memory_order_relaxed);
  }
  return event;
}

void ReleaseEvent(EventRef event) {
  // fetch_sub returns the count before the subtraction, so 1 means the last reference: starting
  // from 2, the calls see 2, then 1, and only the second deletes. Acquire-release order makes
  // other threads' earlier use of the event visible before the delete.
  if (event != nullptr && event->retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete event;
  }
}

ItemCount GetEventRetainCount(EventRef event) {
  return event != nullptr ? event->retainCount.load(std::memory_order_acquire) : 0;
}

EventClass GetEventClass(EventRef event) { return event != nullptr ? event->eventClass : 0; }

EventKind GetEventKind(EventRef event) { return event != nullptr ? event->kind : 0; }

EventTime GetEventTime(EventRef event) { return event != nullptr ? event->when : 0; }

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size, const void* data) {
  // Null data is accepted with size 0 and stores an empty parameter.
  if (event == nullptr || (size > 0 && data == nullptr)) {
    return paramErr;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  auto it = std::find_if(event->parameters.begin(), event->parameters.end(),
                         [name](const auto& parameter) { return parameter.name == name; });
  // A name occurs at most once: setting it again replaces its bytes and its type.
  if (it == event->parameters.end()) {
    it = event->parameters.insert(event->parameters.end(), OpaqueEventRef::Parameter{name, type, {}});
  }
  it->type = type;
  it->data.assign(bytes, bytes + size);
  return noErr;
}

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, UInt32 bufferSize, UInt32* outActualSize, void* outData) {
  if (event == nullptr) {
    return paramErr;
  }
  const auto it = std::find_if(event->parameters.begin(), event->parameters.end(),
                               [name](const auto& parameter) { return parameter.name == name; });
  if (it == event->parameters.end()) {
    return eventParameterNotFoundErr;
  }
  // Checked before any output is written, so a mismatch leaves the caller's variables untouched.
  if (desiredType != typeWildCard && desiredType != it->type) {
    return errAECoercionFail;
  }
  if (outActualType != nullptr) {
    *outActualType = it->type;
  }
  // Reports the stored size, not the number of bytes copied: with 8 bytes stored and a buffer of
  // 4, this gives 8 while 4 are copied. A call with a null outData can therefore ask for the size
  // first.
  if (outActualSize != nullptr) {
    *outActualSize = UInt32(it->data.size());
  }
  if (outData != nullptr && !it->data.empty()) {
    std::memcpy(outData, it->data.data(), std::min<std::size_t>(bufferSize, it->data.size()));
  }
  return noErr;
}
