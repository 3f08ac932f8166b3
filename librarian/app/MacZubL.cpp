/*
 * Carries the application through start-up, its events and quitting. EventInitialize puts the
 * suspender into hold-all mode, posts the launch arguments and, after the base class's start-up,
 * relaxes it to hold-busy. An outermost event or timer task then ends in HandlePostEvent, which
 * flushes buffered errors before it resumes held Apple events. The hooks set in Initialize carry
 * this object as their user data, and the static watcher calls reach it through sMacZub. DoQuit
 * releases the current MIDI system once the quit is under way.
 */
#include "librarian/app/MacZubL.h"

#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/TTimerTask.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubTextOut.h"
#include "Zub/Mac/MacClipboardOut.h"
#include "Zub/Mac/MacErrorOut.h"
#include "Zub/Mac/MacMonitorOut.h"
#include "Zub/Mac/MacProgressBar.h"
#include "Zub/Mac/MidiOperation.h"
#include "librarian/app/WindowMenu.h"

CMacZubL* CMacZubL::sMacZub = nullptr;

// ---- Error watcher -------------------------------------------------------------------------------------------

void CMacZubL::CErrorWatcher::SpendTime(const EventRecord&) {
  if (sMacZub != nullptr) sMacZub->HandleWatcher();
}

void CMacZubL::CErrorWatcher::StartErrorWatching() {
  StartIdling();
  StartRepeating();
}

void CMacZubL::CErrorWatcher::StopErrorWatching() {
  StopIdling();
  StopRepeating();
}

bool CMacZubL::CErrorWatcher::IsErrorWatching() const { return IsIdling() || IsRepeating(); }

bool CMacZubL::NoticeWatcher() {
  if (sMacZub == nullptr) return false;
  sMacZub->HandleWatcher();
  return true;
}

// ---- Construction --------------------------------------------------------------------------------------------

CMacZubL::CMacZubL() { sMacZub = this; }

// The two hooks go first because they hold a pointer to this object; an event arriving later would
// otherwise call into a destroyed application.
CMacZubL::~CMacZubL() {
  LEventHandler::SetPostEventFunc(nullptr, nullptr);
  LTimerTask::SetPostTimerTaskFunc(nullptr, nullptr);
  mErrorWatcher.reset();
  CMidiOperation::Uninitialize();
  // Cleared only if it still points here, so an object constructed later keeps its registration.
  if (sMacZub == this) sMacZub = nullptr;
}

void CMacZubL::Initialize() {
  mErrorWatcher = std::make_unique<CErrorWatcher>();
  mErrorWatcher->StartErrorWatching();
  LEventHandler::SetPostEventFunc(&PostEventFunc, this);
  LTimerTask::SetPostTimerTaskFunc(&PostTimerTaskFunc, this);
  InitializeApp();
}

// Fills only the slots that are still empty. A derived class can therefore install its own outputs
// beforehand, and a second call creates nothing twice.
void CMacZubL::InitializeZub() {
  CZubL& zub = ZubL();
  if (zub.GetErrorOut() == nullptr) zub.SetErrorOut(new CMacErrorOut);
  if (zub.GetMonitorOut() == nullptr) zub.SetMonitorOut(new CMacMonitorOut);
  if (zub.GetClipboardOut() == nullptr) zub.SetClipboardOut(new CMacClipboardOut);
  if (zub.mProgressBar == nullptr) zub.mProgressBar = new CMacProgressBar;
  if (zub.GetTextOut(CZubX::TextOutBufferedError) == nullptr) zub.SetBufferedErrorOut(new CZubTextOutBuffer);
}

void CMacZubL::UninitializeZub() { ZubL().Initialize(); }

void CMacZubL::UninitializeApp() {
  if (CMidiOperation* const system = CMidiOperation::GetCurrent()) system->Release();
  UninitializeZub();
}

bool CMacZubL::CreateZubObjects() {
  ZubL().Create();
  SetupMidiDevices();
  return true;
}

// The state passed in is not stored: either kind of opening just sets the flag.
void CMacZubL::ValidateDoc(EDocState) { mDocState = true; }

// ---- Start-up and the hooks after each event -----------------------------------------------------------------

void CMacZubL::PreInitialize() { mAESuspender.SetMode(CAppleEventSuspender::mode_HoldAll); }

void CMacZubL::SetLaunchArguments(int argc, const char* const* argv) { mLaunchArguments.assign(argv, argv + argc); }

void CMacZubL::EventInitialize() {
  PreInitialize();
  if (!mLaunchArguments.empty()) {
    // These pointers refer into the strings of mLaunchArguments, so that vector must not change
    // until the post call returns.
    std::vector<const char*> argv;
    for (const std::string& argument : mLaunchArguments) argv.push_back(argument.c_str());
    AEPostLaunchEvents(int(argv.size()), argv.data());
  }
  LDocApplication::EventInitialize();
  mAESuspender.SetMode(CAppleEventSuspender::mode_HoldBusy);
}

void CMacZubL::PostEventFunc(EventHandlerCallRef callRef, EventRef event, SInt32 depth, void* userData) {
  if (userData != nullptr) static_cast<CMacZubL*>(userData)->HandlePostCarbonEvent(callRef, event, depth);
}

void CMacZubL::PostTimerTaskFunc(void* userData) {
  if (userData != nullptr) static_cast<CMacZubL*>(userData)->HandlePostTimerTask();
}

void CMacZubL::HandlePostCarbonEvent(EventHandlerCallRef, EventRef, long depth) {
  // An event nested in another event or in a timer task is left to the outer one. With an event
  // inside a timer task, depth is 1 but the timer depth is 1 too, so nothing happens here; when
  // the task itself ends, the event depth is 0 and HandlePostTimerTask does the work once.
  if (depth == 1 && LTimerTask::GetCallDepth() == 0) HandlePostEvent();
}

void CMacZubL::HandlePostTimerTask() {
  if (LTimerTask::GetCallDepth() == 1 && LEventHandler::GetCallDepth() == 0) HandlePostEvent();
}

void CMacZubL::HandlePostEvent() {
  if (sMacZub != nullptr) {
    if (CZubTextOutBuffer* const buffered = ZubL().GetBufferedErrorOut()) buffered->Flush(ZubL().GetErrorOut());
  }
  mAESuspender.Resume(CAppleEventSuspender::resume_Normal);
}

// ---- Apple events --------------------------------------------------------------------------------------------

void CMacZubL::HandleAppleEventAll(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result,
                                   SInt32 eventNumber) {
  // True ends the handling here without EndProcess; only an event that goes on to the base class
  // is closed below.
  if (mAESuspender.BeginProcess(&appleEvent, &reply)) return;
  try {
    LDocApplication::HandleAppleEventAll(appleEvent, reply, result, eventNumber);
  } catch (...) {
    // The event is ended normally; what went wrong was reported where it happened.
  }
  // Reached after an exception too, because the catch swallows it, so a begun event does not stay
  // open in the suspender.
  mAESuspender.EndProcess(&appleEvent, CAppleEventSuspender::resume_Normal);
}

void CMacZubL::HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result, SInt32 eventNumber) {
  LDocApplication::HandleAppleEvent(appleEvent, reply, result, eventNumber);
  // Only the first open event that the base class handles without throwing sets the state; later
  // ones stop here.
  if (mDocState) return;
  if (eventNumber == ae_OpenApp) {
    ValidateDoc(docState_OpenApp);
  } else if (eventNumber == ae_OpenDoc) {
    ValidateDoc(docState_OpenDoc);
  }
}

// ---- Commands, quit, suspend and resume ----------------------------------------------------------------------

Boolean CMacZubL::ObeyCommand(CommandT command, void* ioParam) {
  // The window menu is asked before the base class, and FindCommandStatus keeps the same order so
  // that a command is enabled and obeyed by the same handler.
  if (CWindowMenu::ObeyCommand(command, ioParam)) return true;
  return LDocApplication::ObeyCommand(command, ioParam);
}

void CMacZubL::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                 Str255 outName) {
  if (CWindowMenu::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName)) return;
  LDocApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void CMacZubL::ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName) {
  // Names LCommander's version directly, so the LDocApplication level is bypassed.
  LCommander::ProcessCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void CMacZubL::DoQuit(SInt32 saveOption) {
  // A second quit (a quit event after the menu's) must not release everything twice.
  if (GetState() == programState_Quitting) return;
  LDocApplication::DoQuit(saveOption);
  // The base class may return without quitting, and then the program runs on and still needs its
  // MIDI system.
  if (GetState() == programState_Quitting) UninitializeApp();
}

void CMacZubL::EventSuspend() {
  LDocApplication::EventSuspend();
  if (CMidiOperation* const system = CMidiOperation::GetCurrent()) system->Suspend();
}

void CMacZubL::EventResume() {
  LDocApplication::EventResume();
  if (CMidiOperation* const system = CMidiOperation::GetCurrent()) system->Resume();
}
