// The program's windows on the desktop, as the class library sees them: the front regular window, modal and
// floating windows, selecting, and deactivating all of them while a system dialog (an alert, an open or save
// dialog) is up.
#pragma once

#include "Platform/WindowLayer/Windows.h"

class LWindow;

class UDesktop {
 public:
  // Deactivate puts the active windows of the program into their inactive state; Activate, called as often,
  // makes active again those that still are the front ones. Calls nest.
  static void Deactivate();
  static void Activate();
  static Boolean IsDeactivated();

  // Brings the window to the front of its layer and makes it the active one.
  static void SelectDeskWindow(LWindow* window);
  // True when the window is the front one of its layer (the active window for regular and modal ones).
  static Boolean WindowIsSelected(const LWindow* window);

  // The front visible window object of each layer; null when none.
  static LWindow* FetchTopRegular();
  static LWindow* FetchTopModal();
  static LWindow* FetchTopFloater();
  static LWindow* FetchBottomFloater();
  static Boolean FrontWindowIsModal();

  static void ShowDeskWindow(LWindow* window);
  static void HideDeskWindow(LWindow* window);
};

// Keeps the desktop deactivated for its lifetime (while a system dialog is up), also when an exception passes.
class StDesktopDeactivator {
 public:
  StDesktopDeactivator() { UDesktop::Deactivate(); }
  ~StDesktopDeactivator() { UDesktop::Activate(); }
  StDesktopDeactivator(const StDesktopDeactivator&) = delete;
  StDesktopDeactivator& operator=(const StDesktopDeactivator&) = delete;
};
