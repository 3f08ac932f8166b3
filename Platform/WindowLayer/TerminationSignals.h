// SIGINT and SIGTERM as the desktop's request to end the program: the program installs a handler, which the
// window layer calls on the main thread, from the event loop, after the signal has arrived; the program maps
// it to its Quit command, so that a signal ends it the way Quit does, save prompts included.
//
// The signal handler itself only writes the signal's number to a pipe. The call waits while a modal window
// (a dialog, an alert, an open or save dialog, a progress dialog) is up and comes once none is; signals that
// arrive while the handler runs, or while a call already waits, add nothing.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

using TerminationHandler = void (*)(int signalNumber, void* refCon);

// Installs the handler (replacing one installed before); null puts the default actions of the signals back.
void InstallTerminationHandler(TerminationHandler handler, void* refCon);
