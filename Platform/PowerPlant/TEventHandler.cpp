#include "Platform/PowerPlant/TEventHandler.h"

#include "Platform/PowerPlant/LCommander.h"

namespace {

struct SPostEvent {
  LEventHandler::PostEventFunc func = nullptr;
  void* userData = nullptr;
  SInt32 depth = 0;
};

SPostEvent& PostEvent() {
  static SPostEvent state;
  return state;
}

}  // namespace

void LEventHandler::SetPostEventFunc(PostEventFunc func, void* userData) {
  PostEvent().func = func;
  PostEvent().userData = userData;
}

SInt32 LEventHandler::GetCallDepth() { return PostEvent().depth; }

LEventHandler::StCallDepth::StCallDepth(EventHandlerCallRef callRef, EventRef event)
    : mCallRef(callRef), mEvent(event) {
  ++PostEvent().depth;
}

LEventHandler::StCallDepth::~StCallDepth() {
  SPostEvent& state = PostEvent();
  if (state.func) {
    try {
      state.func(mCallRef, mEvent, state.depth, state.userData);
    } catch (...) {
      // The hook must not end the handler that ran before it.
    }
  }
  --state.depth;
  // Whatever the outermost handler did may change what the menus offer: they are brought up to date at the
  // next pass of the event loop.
  if (state.depth == 0) LCommander::SetUpdateCommandStatus(true);
}
