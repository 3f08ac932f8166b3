// File-system functions of the foundation library on POSIX paths (UTF-8).
#pragma once

#include <string>

#include "Platform/Toolbox/MacTypes.h"

namespace KZ {

// No application could be started to open an item.
constexpr OSStatus kOpenerNotFoundErr = -10814;

// The folder that holds the application bundle: the nearest folder named "*.app" around the running
// executable, else the executable's own folder. The text is the process's own and is replaced at each call;
// when the executable cannot be found it keeps its former content.
const std::string& GetModuleDirectoryNameX();

// Opens the item with the desktop's default application and returns at once: noErr once the opener is
// started, fnfErr when the path names nothing, kOpenerNotFoundErr when no opener could be started.
// The path travels as one argument of the opener, never through a shell; a null path is an empty one.
OSStatus OpenByShell(const char* path);
OSStatus OpenByShell(const std::string& path);

}  // namespace KZ
