// Runs a modal dialog: makes the dialog's window from a view resource as its own sub-commander, listens to
// its controls and keeps the last message they broadcast. The caller calls DoDialog in a loop until the
// message is one that ends the dialog (msg_OK, msg_Cancel, ...); the window goes with the handler.
//
//     StDialogHandler handler(1100, superCommander);
//     handler.GetDialog()->Show();
//     MessageT message;
//     do { message = handler.DoDialog(); } while (message != msg_OK && message != msg_Cancel);
//
// While the modal response script (Platform/Toolbox/ModalScript.h) holds a response, each DoDialog takes one
// (a loop of kind EModalLoop::Dialog, described by the window's title) instead of waiting for events: its
// whileShown sees the dialog's window, drawn; then each (pane ID, value) of controls is given to that pane
// (SetValue, so the control broadcasts as a click would); then cancel reports msg_Cancel, a nonzero item
// reports that message, and an item of 0 leaves the message to what the controls broadcast.
#pragma once

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LListener.h"

class LWindow;

class StDialogHandler : public LCommander, public LListener {
 public:
  // Throws when the resource does not make a window.
  StDialogHandler(ResIDT ppobID, LCommander* superCommander);
  // A window made by the caller; the handler takes it (and deletes it).
  StDialogHandler(LWindow* dialog, LCommander* superCommander);
  // Deletes the dialog's window.
  ~StDialogHandler() override;
  StDialogHandler(const StDialogHandler&) = delete;
  StDialogHandler& operator=(const StDialogHandler&) = delete;

  LWindow* GetDialog() const { return mDialog; }
  MessageT GetMessage() const { return mMessage; }
  void SetMessage(MessageT message) { mMessage = message; }
  // Ticks (1/60 s) that one DoDialog waits for an event; 6 at first.
  UInt32 GetSleepTime() const { return mSleepTime; }
  void SetSleepTime(UInt32 ticks) { mSleepTime = ticks; }

  // Handles what arrives within the sleep time (at least one waiting event) and returns the message.
  virtual MessageT DoDialog();

  // The message becomes the handler's.
  void ListenToMessage(MessageT message, void* ioParam) override;
  // While the dialog runs, commands of the commanders behind it are disabled; its own chain decides first.
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  // Sets the cursor for the mouse position (the arrow, unless a pane under the mouse says otherwise).
  virtual void AdjustCursor(const EventRecord& macEvent);

 protected:
  // When the modal response script holds a response: takes it as described at the top of this file and
  // returns true. Loops of derived handlers call it first.
  Boolean TakeScriptedResponse();
  // Sends one event to the dispatcher; false when none came within the time-out (seconds).
  Boolean DispatchOneEvent(double timeout);

  LWindow* mDialog = nullptr;
  MessageT mMessage = msg_Nothing;
  UInt32 mSleepTime = 6;

 private:
  void Listen();
};
