// Scripted answers for modal loops, so that tests can run every alert, dialog, open and save dialog of the
// program without a person at the screen.
//
// A test queues responses; every modal loop of the window layer (alerts, dialog runners, open and save
// dialogs, tracking of a modal window) asks TakeModalResponse once per decision it would otherwise wait for
// the user to make. While the script is empty the loop runs as usual and waits for real input.
//
// How a loop reads a response:
//   - whileShown, when set, is called first with the loop's window, shown and drawn (a test takes its
//     screenshot there or checks the window's contents);
//   - controls lists values to give the dialog's items before the decision (item number -> value, such as a
//     check box in a custom area);
//   - text, when not empty, is typed into the loop's text field (a save dialog's file name);
//   - paths lists the files or folders chosen (open dialog: every chosen item; save dialog: the full path of
//     the file to save, which then overrides text);
//   - cancel ends the loop as its Cancel button or Escape would;
//   - otherwise item is the item hit: an alert's button (1 default, 2 cancel, 3 other), a dialog's item
//     number or message; 0 means "nothing was hit in this pass" for loops that poll (a progress dialog).
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

struct OpaqueWindowPtr;

enum class EModalLoop { Any, Alert, Dialog, OpenFile, SaveFile, ChooseFolder };

// The name of a loop kind, for messages: "alert", "dialog", "open", "save", "folder", "any".
const char* ModalLoopName(EModalLoop kind);

struct SModalResponse {
  EModalLoop kind = EModalLoop::Any;  // the loop it is meant for; Any fits every loop
  SInt32 item = 0;
  bool cancel = false;
  std::vector<std::pair<SInt32, SInt32>> controls;
  std::string text;
  std::vector<std::string> paths;
  std::function<void(OpaqueWindowPtr* window)> whileShown;
};

// Convenience constructors for the usual answers.
SModalResponse ModalButton(EModalLoop kind, SInt32 item);
SModalResponse ModalCancel(EModalLoop kind);
SModalResponse ModalChoose(EModalLoop kind, std::vector<std::string> paths);

void QueueModalResponse(SModalResponse response);
bool IsModalScriptEmpty();
std::size_t CountModalResponses();
// Forgets the queued responses and the history.
void ClearModalScript();
// Strict: an alert or a file dialog that comes while the script is empty does not wait for a user who is not
// there; it is cancelled and kept in the history as mismatched, so that a test fails at once instead of
// hanging. Dialog loops poll (a progress dialog) and wait as before. Off until set; ClearModalScript keeps it.
void SetModalScriptStrict(bool strict);

// For the modal loops. Empty script: nullopt, and the loop waits for the user. Otherwise the front response
// is taken. When it was meant for another kind of loop, the mismatch is kept in the history and the loop gets
// a response with cancel set instead, so that a test with a wrong script ends rather than hangs.
// `description` names what the loop shows (an alert's message, a dialog's title) for the history.
std::optional<SModalResponse> TakeModalResponse(EModalLoop kind, const std::string& description);

// Every loop that took a response, in order.
struct SModalHistoryEntry {
  EModalLoop kind = EModalLoop::Any;
  std::string description;
  bool mismatched = false;  // the response was meant for another kind of loop
};
const std::vector<SModalHistoryEntry>& GetModalHistory();
