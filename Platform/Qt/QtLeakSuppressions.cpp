// The system's font library, and the message bus library that Qt's X platform talks through, keep a few
// blocks for the whole run on purpose; the leak checker of sanitizer builds is told so here. Every program that
// lays out text calls KeepLeakSuppressions, which links this in.
#include "Platform/Qt/QtToolboxInternal.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace QtToolbox {

void KeepLeakSuppressions() {}

}  // namespace QtToolbox
