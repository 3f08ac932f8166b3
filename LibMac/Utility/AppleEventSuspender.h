// Holds back Apple events that arrive while the application cannot handle them yet, and replays them later
// in their order of arrival.
//
// The Apple event handler asks BeginProcess before it handles an event: true means the event was held (the
// handler returns at once, without a reply); after handling it calls EndProcess. Held events are suspended
// in the Apple Event Manager and replayed through its standard dispatch, so they reach their handler again
// as if they had just arrived.
#pragma once

#include <deque>

#include "Platform/Toolbox/AppleEvents.h"

class CAppleEventSuspender {
 public:
  enum EMode : SInt32 {
    mode_Off = 0,       // nothing is held
    mode_HoldAll = 1,   // every event is held
    mode_HoldBusy = 2,  // only events that arrive while the application is busy are held
  };
  enum EResumeMode : SInt32 { resume_Normal = 0 };

  // An event and its reply as the Apple Event Manager passed them when the event was held.
  struct SAE {
    AppleEvent event;
    AppleEvent reply;
  };

  CAppleEventSuspender() = default;
  // Held events are finished without being handled, so that none stays suspended.
  virtual ~CAppleEventSuspender();
  CAppleEventSuspender(const CAppleEventSuspender&) = delete;
  CAppleEventSuspender& operator=(const CAppleEventSuspender&) = delete;

  // Switching to mode_Off replays the events held so far.
  void SetMode(EMode mode);
  EMode GetMode() const { return mMode; }

  // False: handle the event now. True: it is held. Never throws.
  bool BeginProcess(const AEDesc* event, AEDesc* reply);
  // Ends the event that passed BeginProcess in mode_HoldBusy and replays what arrived meanwhile: true.
  // Anything else: false, and nothing changes.
  bool EndProcess(const AEDesc* event, EResumeMode mode);
  // Replays the held events, unless a replay or an event is in progress.
  void Resume(EResumeMode mode);
  // Forgets the held events without handling them and ends the event in progress.
  void Clear();

  bool IsResuming() const { return mResuming; }
  bool IsProcessing() const { return mProcessing; }
  std::size_t CountHeldEvents() const { return mQueue.size(); }

 private:
  bool Hold(const AEDesc& event, const AEDesc& reply);
  bool IsEventInProgress(const AEDesc& event) const;
  void ClearEventInProgress();
  static bool IsApplicationBusy();

  EMode mMode = mode_Off;
  bool mResuming = false;
  std::deque<SAE*> mQueue;
  // A copy of the descriptor of the event being handled or replayed now; typeNull when none.
  AEDesc mEventInProgress{typeNull, nullptr};
  bool mProcessing = false;
};
