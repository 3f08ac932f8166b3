/*
 * Helpers the window layer's tests share: recording events, clearing state between tests and
 * reading pixels. The recorder installs a handler that turns each event into plain values through
 * Describe, so tests can look at them after the event is gone.
 */
#include "tests/Platform/Qt/QtTestSupport.h"

namespace QtTest {

SSeenEvent Describe(EventRef event) {
  SSeenEvent seen;
  seen.eventClass = GetEventClass(event);
  seen.kind = GetEventKind(event);
  EventRef source = event;
  // Text input carries the key press as an event inside the event, so the key parameters are read
  // from that one when it is there.
  if (seen.eventClass == kEventClassTextInput) {
    EventRef keyboard = nullptr;
    if (GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof(keyboard),
                          nullptr, &keyboard) == noErr &&
        keyboard != nullptr) {
      source = keyboard;
    }
    UInt32 size = 0;
    // Asked without a buffer first, for the size in bytes: 6 bytes give three UTF-16 units.
    if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr) == noErr &&
        size > 0) {
      seen.text.resize(size / sizeof(char16_t));
      GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, size, nullptr, seen.text.data());
    }
  }
  GetEventParameter(source, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &seen.charCode);
  GetEventParameter(source, kEventParamKeyCode, typeUInt32, nullptr, sizeof(seen.keyCode), nullptr, &seen.keyCode);
  GetEventParameter(source, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(seen.modifiers), nullptr,
                    &seen.modifiers);
  GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof(seen.where), nullptr, &seen.where);
  // Events without a window parameter may name the window as their direct object.
  if (GetEventParameter(event, kEventParamWindowRef, typeWindowRef, nullptr, sizeof(seen.window), nullptr,
                        &seen.window) != noErr) {
    GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof(seen.window), nullptr,
                      &seen.window);
  }
  return seen;
}

CEventRecorder::CEventRecorder(EventTargetRef target, std::vector<EventTypeSpec> types, OSStatus result)
    : mResult(result) {
  // The handler keeps this pointer, so the recorder must stay in place until its destructor
  // removes the handler.
  InstallEventHandler(target, Handle, types.size(), types.data(), this, &mHandler);
}

CEventRecorder::~CEventRecorder() { RemoveEventHandler(mHandler); }

OSStatus CEventRecorder::Handle(EventHandlerCallRef /*callRef*/, EventRef event, void* userData) {
  auto* recorder = static_cast<CEventRecorder*>(userData);
  recorder->mSeen.push_back(Describe(event));
  return recorder->mResult;
}

void ResetLayer() {
  // Pending events are delivered first; the flush then drops what is still queued.
  DispatchPendingEvents();
  FlushEventQueue(GetMainEventQueue());
  ClearKeyStateForTesting();
  ClearModalScript();
}

std::filesystem::path ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

UInt32 PixelAt(CGrafPtr port, SInt16 h, SInt16 v) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPort(port);
  RGBColor colour;
  GetCPixel(h, v, &colour);
  SetPort(saved);
  // Components have 16 bits, and the high byte of each is kept: 0xDDDD becomes 0xDD.
  return (UInt32(colour.red >> 8) << 16) | (UInt32(colour.green >> 8) << 8) | UInt32(colour.blue >> 8);
}

}  // namespace QtTest
