#include "LibMac/Utility/AppleEventSuspender.h"

#include <cstdint>
#include <new>

#include "LibMac/Utility/Trace.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/TTimerTask.h"

namespace {

bool SameDesc(const AEDesc& a, const AEDesc& b) {
  return a.descriptorType == b.descriptorType && a.dataHandle == b.dataHandle;
}

}  // namespace

CAppleEventSuspender::~CAppleEventSuspender() { Clear(); }

void CAppleEventSuspender::SetMode(EMode mode) {
  TRACE("CAppleEventSuspender::SetMode(%d) this=0x%X \n", static_cast<int>(mode),
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
  if (mode == mode_Off && !mQueue.empty()) {
    TRACE("clean up pending event \n");
    mMode = mode;
    Resume(resume_Normal);
  }
  mMode = mode;
}

bool CAppleEventSuspender::BeginProcess(const AEDesc* event, AEDesc* reply) {
  if (mMode == mode_Off || event == nullptr) {
    return false;
  }
  if (mResuming) {
    return IsEventInProgress(*event) ? false : Hold(*event, reply != nullptr ? *reply : AEDesc{});
  }
  if (mMode == mode_HoldBusy && !mProcessing && !IsApplicationBusy()) {
    mEventInProgress = AEDesc{event->descriptorType, event->dataHandle};
    mProcessing = true;
    return false;
  }
  return Hold(*event, reply != nullptr ? *reply : AEDesc{});
}

bool CAppleEventSuspender::EndProcess(const AEDesc* event, EResumeMode mode) {
  if (mMode == mode_Off || !mProcessing || event == nullptr || !IsEventInProgress(*event)) {
    return false;
  }
  ClearEventInProgress();
  mProcessing = false;
  Resume(mode);
  return true;
}

void CAppleEventSuspender::Resume(EResumeMode /*mode*/) {
  if (mResuming || mProcessing || mQueue.empty()) {
    return;
  }
  mResuming = true;
  // Events held while one is replayed join the back of the queue and are replayed in this same pass.
  while (!mQueue.empty()) {
    SAE* record = mQueue.front();
    mQueue.pop_front();
    mEventInProgress = record->event;
    AEResumeTheCurrentEvent(&record->event, &record->reply, kAEUseStandardDispatch, nullptr);
    ClearEventInProgress();
    delete record;
  }
  ClearEventInProgress();
  mResuming = false;
}

void CAppleEventSuspender::Clear() {
  while (!mQueue.empty()) {
    SAE* record = mQueue.front();
    mQueue.pop_front();
    // Finished without a handler, so that the event does not stay suspended with its sender waiting.
    AEResumeTheCurrentEvent(&record->event, &record->reply, kAENoDispatch, nullptr);
    delete record;
  }
  ClearEventInProgress();
  mProcessing = false;
}

bool CAppleEventSuspender::Hold(const AEDesc& event, const AEDesc& reply) {
  for (const SAE* record : mQueue) {
    if (SameDesc(record->event, event) && SameDesc(record->reply, reply)) {
      return true;
    }
  }
  SAE* record = new (std::nothrow) SAE{event, reply};
  if (record == nullptr) {
    return false;
  }
  try {
    mQueue.push_back(record);
  } catch (const std::bad_alloc&) {
    delete record;
    return false;
  }
  // An event the manager will not suspend would be gone by the time of the replay: handle it now.
  if (AESuspendTheCurrentEvent(&event) != noErr) {
    mQueue.pop_back();
    delete record;
    return false;
  }
  return true;
}

bool CAppleEventSuspender::IsEventInProgress(const AEDesc& event) const {
  return mEventInProgress.dataHandle != nullptr && SameDesc(mEventInProgress, event);
}

void CAppleEventSuspender::ClearEventInProgress() { mEventInProgress = AEDesc{typeNull, nullptr}; }

// An event handler or a timer task of the class library is running.
bool CAppleEventSuspender::IsApplicationBusy() {
  return LEventHandler::GetCallDepth() != 0 || LTimerTask::GetCallDepth() != 0;
}
