/*
 * Runs a dialog window modally with Carbon events, one time-limited slice per DoDialog call.
 * Construction installs a raw key handler on the window, and the first DoDialog makes the window
 * app-modal. Each slice dispatches events to their targets, whose handlers may change mMessage,
 * and then returns that message to the caller's loop. The modal state spans calls and ends in the
 * destructor or by EndModalState.
 */
#include "LibMac/PP/Supports/CarbonDialogHandler.h"

#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/WindowLayer/Windows.h"

namespace {

constexpr EventTypeSpec kKeyEvents[] = {
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat},
};
// One tick of the loop's wait, in seconds.
constexpr EventTimeout kTickTimeout = 16 * kEventDurationMillisecond;

}  // namespace

StCarbonDialogHandler::StCarbonDialogHandler(ResIDT ppobID, LCommander* superCommander)
    : StDialogHandler(ppobID, superCommander) {
  InstallKeyHandler();
}

StCarbonDialogHandler::StCarbonDialogHandler(LWindow* dialog, LCommander* superCommander)
    : StDialogHandler(dialog, superCommander) {
  InstallKeyHandler();
}

StCarbonDialogHandler::~StCarbonDialogHandler() {
  // Both steps need the window, so they run here, before the base class destructor.
  EndModalState();
  mKeyHandler.Remove();
}

void StCarbonDialogHandler::InstallKeyHandler() {
  if (mDialog == nullptr) {
    return;
  }
  mDialog->Refresh();
  if (WindowRef window = mDialog->GetMacWindow()) {
    mKeyHandler.Install(GetWindowEventTarget(window), std::size(kKeyEvents), kKeyEvents, this,
                        &StCarbonDialogHandler::HandleKeyDown);
  }
}

void StCarbonDialogHandler::BeginModalState() {
  // Begin and end must pair up, so repeated calls from DoDialog do nothing once mAppModal is set.
  // Without a window the flag stays false, and a later call tries again.
  if (mAppModal || mDialog == nullptr || mDialog->GetMacWindow() == nullptr) {
    return;
  }
  BeginAppModalStateForWindow(mDialog->GetMacWindow());
  mAppModal = true;
}

void StCarbonDialogHandler::EndModalState() {
  if (!mAppModal) {
    return;
  }
  if (mDialog != nullptr && mDialog->GetMacWindow() != nullptr) {
    EndAppModalStateForWindow(mDialog->GetMacWindow());
  }
  mAppModal = false;
}

MessageT StCarbonDialogHandler::DoDialog() {
  BeginModalState();
  if (TakeScriptedResponse()) {
    return mMessage;
  }
  // Times are compared by their signed difference, which survives the tick counter's wrap. At
  // 0xFFFFFFF0 with a sleep time of 32 the deadline is 0x10, and the difference is still 32.
  const UInt32 deadline = TickCount() + mSleepTime;
  bool firstPass = true;
  do {
    // The first pass only takes what is waiting; later ones wait for the rest of the sleep time.
    const SInt32 left = static_cast<SInt32>(deadline - TickCount());
    const SInt32 remaining = firstPass || left < 0 ? 0 : left;
    firstPass = false;
    EventRef event = nullptr;
    // The event is taken off the queue, so this loop owns it and must release it after
    // dispatching.
    if (ReceiveNextEvent(0, nullptr, remaining * kTickTimeout, true, &event) == noErr && event != nullptr) {
      SendEventToEventTarget(event, GetEventDispatcherTarget());
      ReleaseEvent(event);
    }
  } while (static_cast<SInt32>(TickCount() - deadline) < 0);
  return mMessage;
}

OSStatus StCarbonDialogHandler::HandleKeyDown(EventHandlerCallRef /*callRef*/, EventRef event) {
  EventRecord record;
  ConvertEventRefToEventRecord(event, &record);
  // Repeats reach the commanders as ordinary key presses.
  record.what = keyDown;

  UInt8 charCode = 0;
  if (const OSStatus status =
          GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof charCode, nullptr, &charCode);
      status != noErr) {
    throw ExceptionCode(status);
  }
  UInt32 keyCode = 0;
  if (const OSStatus status =
          GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof keyCode, nullptr, &keyCode);
      status != noErr) {
    throw ExceptionCode(status);
  }
  // Classic layout of a key message: key code in the second byte, character in the lowest. Key
  // code 36 with character 13 gives 36 * 256 + 13 = 9229.
  record.message = keyCode * 256 + charCode;

  LCommander* target = LCommander::GetTarget();
  if (target == nullptr) {
    // Without a target, or when the target declines the key, this result lets the event go on to
    // other handlers.
    return eventNotHandledErr;
  }
  return target->ProcessKeyPress(record) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
}
