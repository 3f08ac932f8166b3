/*
 * Answers modal loops from a prepared queue instead of a user and records what was asked.
 * Responses are queued in the order the loops are expected, and TakeModalResponse uses them up
 * from the front, adding to the history as it goes. Everything lives in one process-wide object
 * with no lock, so calls must not overlap between threads.
 */
#include "Platform/Toolbox/ModalScript.h"

#include <deque>

namespace {

struct ModalScript {
  std::deque<SModalResponse> responses;
  std::vector<SModalHistoryEntry> history;
  bool strict = false;
};

ModalScript& TheScript() {
  static ModalScript script;
  return script;
}

}  // namespace

const char* ModalLoopName(EModalLoop kind) {
  switch (kind) {
    case EModalLoop::Alert: return "alert";
    case EModalLoop::Dialog: return "dialog";
    case EModalLoop::OpenFile: return "open";
    case EModalLoop::SaveFile: return "save";
    case EModalLoop::ChooseFolder: return "folder";
    case EModalLoop::Any: break;
  }
  return "any";
}

SModalResponse ModalButton(EModalLoop kind, SInt32 item) {
  SModalResponse response;
  response.kind = kind;
  response.item = item;
  return response;
}

SModalResponse ModalCancel(EModalLoop kind) {
  SModalResponse response;
  response.kind = kind;
  response.cancel = true;
  return response;
}

SModalResponse ModalChoose(EModalLoop kind, std::vector<std::string> paths) {
  SModalResponse response;
  response.kind = kind;
  response.paths = std::move(paths);
  return response;
}

void QueueModalResponse(SModalResponse response) { TheScript().responses.push_back(std::move(response)); }

bool IsModalScriptEmpty() { return TheScript().responses.empty(); }

std::size_t CountModalResponses() { return TheScript().responses.size(); }

// The strict setting survives clearing.
void ClearModalScript() {
  TheScript().responses.clear();
  TheScript().history.clear();
}

void SetModalScriptStrict(bool strict) { TheScript().strict = strict; }

std::optional<SModalResponse> TakeModalResponse(EModalLoop kind, const std::string& description) {
  ModalScript& script = TheScript();
  if (script.responses.empty()) {
    // No value tells the caller that nothing is scripted. In strict mode other kinds are cancelled
    // and flagged in the history, but Dialog and Any still get no value.
    if (!script.strict || kind == EModalLoop::Dialog || kind == EModalLoop::Any) return std::nullopt;
    script.history.push_back({kind, description, true});
    return ModalCancel(kind);
  }
  SModalResponse response = std::move(script.responses.front());
  script.responses.pop_front();
  // A response that does not fit is used up all the same: with an alert and a save queued, an open
  // request consumes the alert and is cancelled, leaving the save next.
  const bool fits = response.kind == EModalLoop::Any || kind == EModalLoop::Any || response.kind == kind;
  script.history.push_back({kind, description, !fits});
  if (!fits) {
    return ModalCancel(kind);
  }
  return response;
}

// Refers to the live list, which later takes extend and ClearModalScript empties.
const std::vector<SModalHistoryEntry>& GetModalHistory() { return TheScript().history; }
