// One running program per user: a later start hands the files it was given to the program already running
// and ends, so that one program owns the MIDI ports and the preference file.
//
// The programs meet at a local socket named after the program: in $XDG_RUNTIME_DIR, or, without one, in a
// folder of the user's own below the temporary folder (created with mode 0700; a folder there that belongs to
// another user or that others may enter is not used). The socket is open to its user only. A socket left by a
// program that crashed does not keep the next start from becoming the running program.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string>

enum class ESingleInstance {
  // This process is the running program: from now on every later start's files arrive as an open-documents
  // Apple event (a later start without files: a reopen-application event), posted on the main thread as
  // events from outside are (AppleEvents.h). The caller goes on starting up.
  Running,
  // The files went to the running program: the caller ends at once, with exit status 0.
  HandedOver,
  // A running program answered but the files could not be sent: the caller ends with an error status.
  Failed,
};

// Call before anything else at start-up, with main's arguments (argv[0] is the program). Relative paths are
// taken in this process's working folder before they are sent. `name` names the socket ("kz500-librarian").
// Without a usable folder for the socket the program runs on its own (Running), as it would without this.
ESingleInstance BecomeSingleInstance(const char* name, int argc, const char* const* argv);

// Stops listening and removes the socket (also done when the process ends normally).
void EndSingleInstance();
