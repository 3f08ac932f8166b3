/*
 * Runs the event loop and turns toolbox events into commands, key presses and Apple event calls
 * for the commander chain. Run installs the handlers and posts an initialize event, so that the
 * start-up work happens inside the running loop. Menu choices and command events go through
 * ProcessMenuCommand, which asks for the command's status before it obeys. mHandler tells whether
 * the handlers are installed, and mIsRunning whether there is a loop of this object to end.
 */
#include "Platform/PowerPlant/LApplication.h"

#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/Menus.h"

namespace {

// The class library's own Carbon event that starts the program once the loop runs.
constexpr EventClass kEventClassClassLibrary = FourCC("PPnt");
constexpr EventKind kEventClassLibraryInitialize = 1;
// The program came to the front / went to the back (kEventClassApplication).
constexpr EventKind kApplicationActivated = 1;
constexpr EventKind kApplicationDeactivated = 2;

// An event kind missing from this table does not reach HandleApplicationEvent, so a new branch
// there needs an entry here as well.
constexpr EventTypeSpec kApplicationEvents[] = {
    {kEventClassCommand, kEventCommandProcess},
    {kEventClassAppleEvent, kEventAppleEventReceived},
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat},
    {kEventClassKeyboard, kEventRawKeyUp},
    {kEventClassApplication, kApplicationActivated},
    {kEventClassApplication, kApplicationDeactivated},
    {kEventClassClassLibrary, kEventClassLibraryInitialize},
};

// Installing and removing both go through this table, which keeps them in step. A new entry also
// needs a number in EventNumberOf, or it arrives as ae_Nothing.
constexpr std::pair<AEEventClass, AEEventID> kAppleEvents[] = {
    {kCoreEventClass, kAEOpenApplication},   {kCoreEventClass, kAEOpenDocuments},
    {kCoreEventClass, kAEPrintDocuments},    {kCoreEventClass, kAEQuitApplication},
    {kCoreEventClass, kAEReopenApplication}, {kAECoreSuite, kAEClose},
    {kAECoreSuite, kAECreateElement},        {kAECoreSuite, kAESave},
};

}  // namespace

LApplication::LApplication() { SetDefaultCommander(this); }

LApplication::~LApplication() {
  // The handlers hold a pointer to this object, so they must be gone before it is.
  RemoveHandlers();
  // Another commander may have become the default since; it keeps that place.
  if (GetDefaultCommander() == this) SetDefaultCommander(nullptr);
}

void LApplication::Run() {
  InstallHandlers();
  MakeMenuBar();
  EventRef initialize = nullptr;
  if (CreateEvent(nullptr, kEventClassClassLibrary, kEventClassLibraryInitialize, 0, kEventAttributeNone,
                  &initialize) == noErr) {
    PostEventToQueue(GetMainEventQueue(), initialize, kEventPriorityStandard);
    // Gives up only the reference from CreateEvent; the queue holds its own until the event is
    // dispatched.
    ReleaseEvent(initialize);
  }
  // Set before the loop starts, so that a quit from any event, the initialize event included, can
  // end it.
  mIsRunning = true;
  RunApplicationEventLoop();
  mIsRunning = false;
  RemoveHandlers();
}

void LApplication::EventInitialize() {
  try {
    Initialize();
  } catch (...) {
    // A failed start-up quits without asking the commanders, and the exception does not travel out
    // through the toolbox's event dispatch.
    mState = programState_Quitting;
    if (mIsRunning) QuitApplicationEventLoop();
    return;
  }
  // A target that Initialize chose is kept.
  if (!GetTarget()) SwitchTarget(this);
  // Initialize may already have quit the program, and that state must not be overwritten.
  if (mState == programState_StartingUp) mState = programState_ProcessingEvents;
  UpdateMenusIfNeeded();
}

void LApplication::MakeMenuBar() {
  // A menu bar that already exists is kept.
  if (!LMenuBar::GetCurrentMenuBar()) new LMenuBar(128);
}

void LApplication::DoQuit(SInt32 saveOption) {
  // A refusal leaves the state unchanged and the loop running.
  if (!AttemptQuit(saveOption)) return;
  mState = programState_Quitting;
  // A quit asked for outside Run would end the next loop that runs, whoever runs it.
  if (mIsRunning) QuitApplicationEventLoop();
}

void LApplication::EventKeyUp(const EventRecord&) {}

// ---- Commands ------------------------------------------------------------------------------------------------

Boolean LApplication::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    case cmd_Quit: DoQuit(kAEAsk); return true;
    case cmd_About: ShowAboutBox(); return true;
    default: return LCommander::ObeyCommand(command, ioParam);
  }
}

void LApplication::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                     Str255 outName) {
  if (command == cmd_Quit || command == cmd_About) {
    // Only the enabled flag is set; the mark and the name stay as the caller passed them.
    outEnabled = true;
    return;
  }
  LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

Boolean LApplication::ProcessMenuCommand(CommandT command) {
  if (command == cmd_Nothing) return false;
  // Only an enabled command is obeyed, as the menus would show it.
  Boolean enabled = false;
  Boolean usesMark = false;
  UInt16 mark = 0;
  Str255 name = {};
  GetCommandStatus(command, enabled, usesMark, mark, name);
  if (!enabled) return false;
  LCommander* target = GetTarget() ? GetTarget() : this;
  const Boolean handled = target->ProcessCommand(command, nullptr);
  // The command may have changed what is enabled, so the status is marked as out of date and the
  // menus follow at once, whether or not the command was handled.
  SetUpdateCommandStatus(true);
  UpdateMenusIfNeeded();
  return handled;
}

Boolean LApplication::DispatchKeyPress(const EventRecord& keyEvent) {
  if (keyEvent.modifiers & cmdKey) {
    if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) {
      const CommandT command = bar->FindKeyCommand(keyEvent);
      if (command != cmd_Nothing) {
        // ProcessMenuCommand refuses a disabled command. When the default commander is not an
        // application, the command goes straight to the target without that check.
        if (auto* app = dynamic_cast<LApplication*>(GetDefaultCommander())) return app->ProcessMenuCommand(command);
        LCommander* target = GetTarget();
        return target ? target->ProcessCommand(command, nullptr) : false;
      }
    }
  }
  // Reached without Command, without a menu bar, or when no menu item matches the key.
  LCommander* target = GetTarget();
  return target ? target->ProcessKeyPress(keyEvent) : false;
}

void LApplication::UpdateMenusIfNeeded() {
  if (!GetUpdateCommandStatus()) return;
  if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) {
    bar->UpdateMenus();
  } else {
    // With no menu bar there is nothing to update, and the flag would otherwise stay set for every
    // later call.
    SetUpdateCommandStatus(false);
  }
}

// ---- Apple events --------------------------------------------------------------------------------------------

SInt32 LApplication::EventNumberOf(AEEventClass eventClass, AEEventID eventID) {
  // An ID counts only together with its class: kAECoreSuite with kAESave gives 2015, while
  // kCoreEventClass with kAESave gives ae_Nothing.
  if (eventClass == kCoreEventClass) {
    if (eventID == kAEOpenApplication) return ae_OpenApp;
    if (eventID == kAEOpenDocuments) return ae_OpenDoc;
    if (eventID == kAEPrintDocuments) return ae_PrintDoc;
    if (eventID == kAEQuitApplication) return ae_Quit;
    if (eventID == kAEReopenApplication) return ae_ReopenApp;
  }
  if (eventClass == kAECoreSuite) {
    if (eventID == kAEClose) return ae_Close;
    if (eventID == kAECreateElement) return ae_CreateElement;
    if (eventID == kAESave) return ae_Save;
  }
  return ae_Nothing;
}

void LApplication::HandleAppleEventAll(const AppleEvent& appleEvent, AppleEvent& reply, AEDesc& result,
                                       SInt32 eventNumber) {
  HandleAppleEvent(appleEvent, reply, result, eventNumber);
}

void LApplication::HandleAppleEvent(const AppleEvent& appleEvent, AppleEvent&, AEDesc&, SInt32 eventNumber) {
  switch (eventNumber) {
    case ae_OpenApp:
    case ae_ReopenApp: return;
    case ae_Quit: {
      SInt32 option = kAEAsk;
      DescType type = 0;
      Size size = 0;
      if (AEGetParamPtr(&appleEvent, keyAESaveOptions, typeEnumerated, &type, &option, sizeof option, &size) != noErr) {
        // Whatever the failed call left in option is not used.
        option = kAEAsk;
      }
      DoQuit(option);
      return;
    }
    default: throw ExceptionCode(errAEEventNotHandled);
  }
}

OSErr LApplication::AppleEventHandler(const AppleEvent* appleEvent, AppleEvent* reply, SRefCon refcon) {
  auto* app = static_cast<LApplication*>(refcon);
  AEEventClass eventClass = 0;
  AEEventID eventID = 0;
  DescType type = 0;
  Size size = 0;
  // Class and ID start at 0, so an attribute that cannot be read leads to ae_Nothing.
  AEGetAttributePtr(appleEvent, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &size);
  AEGetAttributePtr(appleEvent, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &size);
  AEDesc result;
  // Takes the place of a missing reply, because the handlers expect a reference.
  AppleEvent noReply;
  // No exception may pass into the Apple Event Manager, which calls this function. An
  // ExceptionCode or OSErr becomes the returned error, so the errAEEventNotHandled thrown by
  // HandleAppleEvent reaches the manager as such; anything else becomes errAEEventFailed. Each
  // path disposes of the result.
  try {
    app->HandleAppleEventAll(*appleEvent, reply ? *reply : noReply, result, EventNumberOf(eventClass, eventID));
  } catch (ExceptionCode code) {
    AEDisposeDesc(&result);
    return static_cast<OSErr>(code);
  } catch (OSErr error) {
    AEDisposeDesc(&result);
    return error;
  } catch (...) {
    AEDisposeDesc(&result);
    return errAEEventFailed;
  }
  // Only a result that was filled in goes into the reply. The reply gets a copy, so the descriptor
  // is still disposed of below.
  if (reply && result.descriptorType != typeNull && result.descriptorType != 0) {
    AEPutParamDesc(reply, keyDirectObject, &result);
  }
  AEDisposeDesc(&result);
  return noErr;
}

void LApplication::InstallAppleEventHandlers() {
  for (const auto& [eventClass, eventID] : kAppleEvents) {
    AEInstallEventHandler(eventClass, eventID, NewAEEventHandlerUPP(AppleEventHandler), this, false);
  }
}

// ---- Toolbox events ------------------------------------------------------------------------------------------

void LApplication::InstallHandlers() {
  // A second call must not register everything twice.
  if (mHandler) return;
  InstallEventHandler(GetApplicationEventTarget(), NewEventHandlerUPP(ApplicationEventHandler),
                      std::size(kApplicationEvents), kApplicationEvents, this, &mHandler);
  AddEventLoopPump(MenuPump, this);
  InstallAppleEventHandlers();
}

void LApplication::RemoveHandlers() {
  // Run has usually removed the handlers before the destructor calls this again; the null handler
  // makes that second call do nothing.
  if (!mHandler) return;
  RemoveEventHandler(mHandler);
  mHandler = nullptr;
  RemoveEventLoopPump(MenuPump, this);
  for (const auto& [eventClass, eventID] : kAppleEvents) {
    AERemoveEventHandler(eventClass, eventID, NewAEEventHandlerUPP(AppleEventHandler), false);
  }
}

// Called from the event loop, so status changes that came from no menu command reach the menus
// too.
void LApplication::MenuPump(void*) { UpdateMenusIfNeeded(); }

OSStatus LApplication::ApplicationEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData) {
  auto* app = static_cast<LApplication*>(userData);
  // The toolbox calls a plain function; the object comes back out of userData, and the call goes
  // on to the virtual method, which a subclass can extend.
  return LEventHandler::Dispatch(
      callRef, event, [app](EventHandlerCallRef ref, EventRef e) { return app->HandleApplicationEvent(ref, e); });
}

OSStatus LApplication::HandleApplicationEvent(EventHandlerCallRef, EventRef event) {
  const EventClass eventClass = GetEventClass(event);
  const EventKind kind = GetEventKind(event);
  if (eventClass == kEventClassClassLibrary && kind == kEventClassLibraryInitialize) {
    EventInitialize();
    return noErr;
  }
  if (eventClass == kEventClassCommand && kind == kEventCommandProcess) {
    HICommand command;
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) !=
        noErr) {
      return eventNotHandledErr;
    }
    CommandT number = cmd_Nothing;
    // The item's place in the menu is tried first, because the menu bar knows the command number
    // belonging to it. The event's own command ID serves only when that gives nothing.
    if ((command.attributes & kHICommandFromMenu) && command.menu.menuRef) {
      if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) {
        number = bar->FindCommand(command.menu.menuRef, static_cast<SInt16>(command.menu.menuItemIndex));
      }
    }
    if (number == cmd_Nothing) {
      // The toolbox's IDs for Quit and About differ in kind from the class library's numbers and
      // are translated; any other ID is taken as the number itself.
      if (command.commandID == kHICommandQuit) {
        number = cmd_Quit;
      } else if (command.commandID == kHICommandAbout) {
        number = cmd_About;
      } else {
        number = static_cast<CommandT>(command.commandID);
      }
    }
    // A command nobody took is reported as not handled, which lets the toolbox offer it elsewhere.
    return ProcessMenuCommand(number) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
  }
  if (eventClass == kEventClassAppleEvent && kind == kEventAppleEventReceived) {
    return AEProcessEvent(event);
  }
  if (eventClass == kEventClassKeyboard) {
    EventRecord record;
    ConvertEventRefToEventRecord(event, &record);
    if (kind == kEventRawKeyUp) {
      EventKeyUp(record);
      // A key release counts as handled whatever EventKeyUp did, unlike a key press, whose result
      // depends on the chain.
      return noErr;
    }
    return DispatchKeyPress(record) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
  }
  if (eventClass == kEventClassApplication) {
    // The table registers two kinds of this class, so anything but activation is the deactivation.
    // The event is then reported as not handled, so that other handlers see it too.
    kind == kApplicationActivated ? EventResume() : EventSuspend();
    return eventNotHandledErr;
  }
  return eventNotHandledErr;
}
