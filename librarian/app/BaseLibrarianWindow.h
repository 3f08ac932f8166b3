// A window that tells the patch-list windows' order of activation about clicks the class library does not
// pass to it (in the frame, the title bar, or one that only activates the window).
#pragma once

#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/TEventHandler.h"

class CBaseLibrarianWindow : public LWindow, public LListener {
 public:
  explicit CBaseLibrarianWindow(LStream* stream) : LWindow(stream) {}

  virtual void ChangeActive(LWindow* window) = 0;

 protected:
  void FinishCreateSelf() override;
  // Clicks call ChangeActive, an expanded window redraws; the standard handling always goes on.
  OSStatus HandleExtraCarbonEvent(EventHandlerCallRef callRef, EventRef event);

 private:
  TEventHandler<CBaseLibrarianWindow> mExtraHandler;
};
