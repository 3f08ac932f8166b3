// The modal dialog runner of the application's dialogs: the dialog window is app-modal while it runs, raw
// key presses reach the target commander as key-down records, and each DoDialog runs the event loop for a
// bounded time.
//
//     StCarbonDialogHandler handler(1100, superCommander);
//     MessageT message;
//     do { message = handler.DoDialog(); } while (message != msg_OK && message != msg_Cancel);
#pragma once

#include "Platform/PowerPlant/StDialogHandler.h"
#include "Platform/PowerPlant/TEventHandler.h"

class StCarbonDialogHandler : public StDialogHandler {
 public:
  // The dialog window of the view resource, refreshed, with the key handler on its event target.
  StCarbonDialogHandler(ResIDT ppobID, LCommander* superCommander);
  StCarbonDialogHandler(LWindow* dialog, LCommander* superCommander);
  // Leaves the app-modal state and removes the key handler before the window goes.
  ~StCarbonDialogHandler() override;

  // Handles the events that arrive within the sleep time (at least one waiting event, also with a sleep
  // time of 0) and returns the last message the dialog's controls broadcast. The message is not cleared.
  MessageT DoDialog() override;

  void BeginModalState();
  void EndModalState();
  bool IsAppModal() const { return mAppModal; }

 protected:
  // A raw key down or repeat, passed to the target commander as a keyDown record.
  virtual OSStatus HandleKeyDown(EventHandlerCallRef callRef, EventRef event);

 private:
  void InstallKeyHandler();

  bool mAppModal = false;
  TEventHandler<StCarbonDialogHandler> mKeyHandler;
};
