/*
 * Runs a dialog one step at a time: each DoDialog either applies a scripted response or dispatches
 * at most one event, then returns mMessage. Controls reach mMessage through ListenToMessage,
 * called during that dispatch or while scripted values are set. The message is not reset between
 * steps, so a caller that continues after handling one sees it again until another replaces it or
 * SetMessage clears it.
 */
#include "Platform/PowerPlant/StDialogHandler.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LDialogBox.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Cursor.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "Platform/WindowLayer/Controls.h"

namespace {

// Walks the pane tree depth first, without adding the root view itself. The two casts are
// independent because a pane can be both a broadcaster and a view, and then it is added and its
// sub-panes are searched too.
void CollectBroadcasters(const LView& view, std::vector<LBroadcaster*>& broadcasters) {
  const TArray<LPane*>& subPanes = view.GetSubPanes();
  for (ArrayIndexT index = 1; index <= subPanes.GetCount(); ++index) {
    LPane* pane = subPanes[index];
    if (auto* broadcaster = dynamic_cast<LBroadcaster*>(pane)) {
      broadcasters.push_back(broadcaster);
    }
    if (auto* subView = dynamic_cast<LView*>(pane)) {
      CollectBroadcasters(*subView, broadcasters);
    }
  }
}

std::string TitleOf(const LWindow& window) {
  Str255 title;
  window.GetDescriptor(title);
  return SystemTextToUTF8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0]));
}

}  // namespace

StDialogHandler::StDialogHandler(ResIDT ppobID, LCommander* superCommander) : LCommander(superCommander) {
  mDialog = LWindow::CreateWindow(ppobID, this);
  if (mDialog == nullptr) {
    throw err_NilPointer;
  }
  Listen();
}

StDialogHandler::StDialogHandler(LWindow* dialog, LCommander* superCommander)
    : LCommander(superCommander), mDialog(dialog) {
  if (mDialog == nullptr) {
    throw err_NilPointer;
  }
  mDialog->SetSuperCommander(this);
  Listen();
}

StDialogHandler::~StDialogHandler() {
  delete mDialog;
  mDialog = nullptr;
}

void StDialogHandler::Listen() {
  // A dialog box passes on what its controls broadcast; any other window's controls are listened to directly.
  if (auto* box = dynamic_cast<LDialogBox*>(mDialog)) {
    box->AddListener(this);
    return;
  }
  std::vector<LBroadcaster*> broadcasters;
  CollectBroadcasters(*mDialog, broadcasters);
  for (LBroadcaster* broadcaster : broadcasters) {
    broadcaster->AddListener(this);
  }
}

// The sleep time is in ticks and the event loop wants seconds, so the initial 6 becomes 0.1. A
// time-out is not reported; the previous message is simply returned.
MessageT StDialogHandler::DoDialog() {
  if (!TakeScriptedResponse()) {
    DispatchOneEvent(double(mSleepTime) / 60.0);
  }
  return mMessage;
}

Boolean StDialogHandler::DispatchOneEvent(double timeout) {
  EventRef event = nullptr;
  if (ReceiveNextEvent(0, nullptr, timeout, true, &event) != noErr || event == nullptr) {
    return false;
  }
  // The event was pulled off the queue and belongs to this function, so it must be released after
  // dispatch.
  SendEventToEventTarget(event, GetEventDispatcherTarget());
  ReleaseEvent(event);
  return true;
}

Boolean StDialogHandler::TakeScriptedResponse() {
  if (IsModalScriptEmpty() || mDialog == nullptr) {
    return false;
  }
  const std::optional<SModalResponse> response = TakeModalResponse(EModalLoop::Dialog, TitleOf(*mDialog));
  if (!response) {
    return false;
  }
  if (response->whileShown) {
    mDialog->UpdatePort();
    response->whileShown(mDialog->GetMacWindow());
  }
  for (const auto& [paneID, value] : response->controls) {
    LPane* pane = mDialog->FindPaneByID(paneID);
    // A push button is clicked and its scripted value ignored; other panes take the value, and IDs
    // without a pane are skipped.
    if (auto* button = dynamic_cast<LPushButton*>(pane)) {
      button->SimulateHotSpotClick(kControlButtonPart);
    } else if (pane != nullptr) {
      pane->SetValue(value);
    }
  }
  if (!response->text.empty()) {
    if (auto* pane = dynamic_cast<LPane*>(GetTarget())) {
      const std::string bytes = SystemTextFromUTF8(response->text);
      Str255 text;
      // A Str255 holds its length in the first byte, so 300 bytes of text are cut to 255.
      text[0] = UInt8(std::min<std::size_t>(bytes.size(), 255));
      std::copy_n(bytes.begin(), text[0], text + 1);
      pane->SetDescriptor(text);
    }
  }
  // This comes after the controls so that a scripted cancel or item overrides what they broadcast;
  // cancel wins over item.
  if (response->cancel) {
    mMessage = msg_Cancel;
  } else if (response->item != 0) {
    mMessage = response->item;
  }
  return true;
}

void StDialogHandler::ListenToMessage(MessageT message, void* /*ioParam*/) {
  // These two are notifications, not results: a msg_ControlClicked (203) arriving after msg_OK
  // (900) must leave 900 in place.
  if (message != msg_BroadcasterDied && message != msg_ControlClicked) {
    mMessage = message;
  }
}

void StDialogHandler::FindCommandStatus(CommandT /*command*/, Boolean& outEnabled, Boolean& /*outUsesMark*/,
                                        UInt16& /*outMark*/, Str255 /*outName*/) {
  // The query is not passed to the super commander, which is what keeps commands behind the dialog
  // disabled.
  outEnabled = false;
}

void StDialogHandler::AdjustCursor(const EventRecord& /*macEvent*/) { SetThemeCursor(kThemeArrowCursor); }
