// What the application's open and save dialogs share around running a Navigation Services dialog.
#pragma once

#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/Toolbox/AppleEvents.h"
#include "Platform/Toolbox/Navigation.h"

// Keeps the application's windows inactive while a modal dialog is up, whatever way it ends.
class StDesktopDeactivator {
 public:
  StDesktopDeactivator() { UDesktop::Deactivate(); }
  ~StDesktopDeactivator() { UDesktop::Activate(); }
  StDesktopDeactivator(const StDesktopDeactivator&) = delete;
  StDesktopDeactivator& operator=(const StDesktopDeactivator&) = delete;
};

// The location to open the dialog on, or nullptr when none was set. With one, the flags say whether the
// dialog selects that item or shows what is inside it.
inline AEDesc* NavDefaultLocation(AEDesc& location, bool select, NavDialogOptionFlags& flags) {
  if (location.descriptorType == typeNull) {
    return nullptr;
  }
  if (select) {
    flags |= kNavSelectDefaultLocation;
  } else {
    flags &= ~NavDialogOptionFlags(kNavSelectDefaultLocation);
  }
  return &location;
}
