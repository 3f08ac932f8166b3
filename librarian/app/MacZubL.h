// The framework's application class: it holds back Apple events that arrive before start-up has finished or
// while the program is busy, shows the buffered error message after every outermost event, and gives the
// program's application class its start-up and shutdown steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/AppleEventSuspender.h"
#include "Platform/PowerPlant/LDocApplication.h"
#include "Platform/PowerPlant/LPeriodical.h"

class LStaticText;
class LWindow;

class CMacZubL : public LDocApplication {
 public:
  enum EDocState { docState_OpenApp = 0, docState_OpenDoc = 1 };

  // Calls HandleWatcher of the one application object while it idles and repeats.
  class CErrorWatcher : public LPeriodical {
   public:
    void SpendTime(const EventRecord& event) override;
    void StartErrorWatching();
    void StopErrorWatching();
    bool IsErrorWatching() const;
  };

  CMacZubL();
  ~CMacZubL() override;
  CMacZubL(const CMacZubL&) = delete;
  CMacZubL& operator=(const CMacZubL&) = delete;

  static CMacZubL* sMacZub;
  // HandleWatcher of the application object; false when there is none.
  static bool NoticeWatcher();

  // Creates the error watcher, registers the post-event hooks, then InitializeApp.
  void Initialize() override;

  virtual void InitializeZub();
  virtual void UninitializeZub();
  virtual void InitializeApp() {}
  virtual void UninitializeApp();
  virtual void SetVersionCaption(LWindow* window, LStaticText* version, LStaticText* rights, const char* build);
  virtual void SetAboutBoxIcon(LWindow* window, PaneIDT pane, const unsigned char* icnsName, bool refresh);
  virtual OSType GetAppCreator() const = 0;
  virtual bool CreateZubObjects();
  virtual void ValidateDoc(EDocState state);
  virtual void HandleWatcher() {}
  virtual void SetupMidiDevices() {}
  virtual void LoadPreference() {}
  virtual void SavePreference() {}
  virtual void PreInitialize();
  virtual void HandlePostCarbonEvent(EventHandlerCallRef callRef, EventRef event, long depth);
  virtual void HandlePostTimerTask();
  virtual void HandlePostEvent();
  void HandleAppleEventAll(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result,
                           SInt32 eventNumber) override;

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  void ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                            Str255 outName) override;
  void HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result, SInt32 eventNumber) override;
  void DoQuit(SInt32 saveOption = kAEAsk) override;
  void EventSuspend() override;
  void EventResume() override;
  // Key releases never reach the class library's handling.
  void EventKeyUp(const EventRecord&) override {}
  void EventInitialize() override;

  // The command line's files become the launch event, posted when start-up begins so that it waits for it as
  // the desktop's would.
  void SetLaunchArguments(int argc, const char* const* argv);

  bool GetDocState() const { return mDocState; }
  CAppleEventSuspender& GetAppleEventSuspender() { return mAESuspender; }

 private:
  static void PostEventFunc(EventHandlerCallRef callRef, EventRef event, SInt32 depth, void* userData);
  static void PostTimerTaskFunc(void* userData);

  std::vector<std::string> mLaunchArguments;
  bool mDocState = false;
  CAppleEventSuspender mAESuspender;
  std::unique_ptr<CErrorWatcher> mErrorWatcher;
};
