// The application: the top of the commander chain and the owner of the event loop. Run installs the
// handlers of the toolbox events the class library takes (menu commands, Apple events, keys outside windows,
// the program coming to the front and going to the back), makes the menu bar, posts the initialize event and
// runs the event loop until the program quits.
//
// Commands: a menu choice becomes the command of its item (LMenuBar::FindCommand) and goes to the target's
// chain; the desktop's Quit gives cmd_Quit, which quits with the saving option kAEAsk. Key presses held with
// Command that match a menu item become its command; other keys go to the target (ProcessKeyPress).
// Apple events go to HandleAppleEventAll with the class library's event number.
#pragma once

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/Toolbox/AppleEvents.h"

class LMenuBar;

class LApplication : public LCommander {
 public:
  enum EProgramState { programState_StartingUp, programState_ProcessingEvents, programState_Quitting };

  // The class library's numbers of the Apple events it knows.
  enum : SInt32 {
    ae_Nothing = 0,
    ae_OpenApp = 1001,
    ae_OpenDoc = 1002,
    ae_PrintDoc = 1003,
    ae_Quit = 1004,
    ae_ReopenApp = 1005,
    ae_Close = 2001,
    ae_CreateElement = 2003,
    ae_Save = 2015,
  };

  // The new application is the default commander (windows and documents made without one join it).
  LApplication();
  ~LApplication() override;

  // The class library's Carbon event loop.
  virtual void Run();
  EProgramState GetState() const { return mState; }

  // The start-up work of the program, run once from the initialize event; an exception out of it quits.
  virtual void Initialize() {}
  // Runs Initialize and makes the application the target when there is none.
  virtual void EventInitialize();
  virtual void MakeMenuBar();
  // Asks every commander (documents ask about saving) and quits the event loop when all agree.
  virtual void DoQuit(SInt32 saveOption = kAEAsk);
  virtual void ShowAboutBox() {}

  // The program came to the front / went to the back; key releases.
  virtual void EventResume() {}
  virtual void EventSuspend() {}
  virtual void EventKeyUp(const EventRecord& keyEvent);

  // The entry of every Apple event; the default hands it to HandleAppleEvent.
  virtual void HandleAppleEventAll(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result, SInt32 eventNumber);
  // Open application and reopen do nothing; quit quits with the event's saving option (kAEAsk without
  // one). Others throw errAEEventNotHandled.
  virtual void HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result, SInt32 eventNumber);
  static SInt32 EventNumberOf(AEEventClass eventClass, AEEventID eventID);

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;

  // What the event handlers do, for the program's own handlers and for tests.
  // A command of the menus or of a toolbox command event; true when a commander took it.
  virtual Boolean ProcessMenuCommand(CommandT command);
  // A key press: menu keys first (with Command), then the target's chain.
  static Boolean DispatchKeyPress(const EventRecord& keyEvent);
  // The menu bar follows the commands' status, when something changed.
  static void UpdateMenusIfNeeded();

 protected:
  // Handles the events of the application target (see the top of this file).
  virtual OSStatus HandleApplicationEvent(EventHandlerCallRef callRef, EventRef event);
  void InstallHandlers();
  void RemoveHandlers();
  void InstallAppleEventHandlers();

  EProgramState mState = programState_StartingUp;

 private:
  bool mIsRunning = false;
  static OSStatus ApplicationEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
  static OSErr AppleEventHandler(const AppleEvent* appleEvent, AppleEvent* reply, SRefCon refcon);
  static void MenuPump(void* userData);

  EventHandlerRef mHandler = nullptr;
};

// The class library's name for its Carbon application.
using LCarbonApp = LApplication;
