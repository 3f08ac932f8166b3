// Launch Services: opening a file with the desktop's default application.
//
// The opener is "xdg-open", found through PATH and started directly with the file's POSIX path as its one
// argument (never through a shell, so no character of the path is ever read as a command). The call returns
// once the opener is started; it is reaped in the background. Main thread or any other.
#pragma once

#include "Platform/Toolbox/Files.h"

enum : OSStatus {
  kLSUnknownErr = -10810,
  kLSApplicationNotFoundErr = -10814,
  kLSLaunchInProgressErr = -10818,
};

// noErr when the opener was started; paramErr for a null reference; fnfErr when the item does not exist;
// kLSApplicationNotFoundErr when there is no opener; kLSUnknownErr when it cannot be started.
// outLaunchedRef, when given, is left as it is: the opener does not say which application it chose.
OSStatus LSOpenFSRef(const FSRef* inRef, FSRef* outLaunchedRef);
