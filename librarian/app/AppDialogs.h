// What the application's modal dialogs share: finding their panes, running the modal loop until OK or
// Cancel, putting a text into a pane, and the settings they read and write in the preference store.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/PPTypes.h"

class StDialogHandler;
class LBroadcaster;
class LPopupButton;

class UAppDialogs {
 public:
  // The pane of that ID and class inside the view; err_NilPointer when it is missing or of another class.
  template <class T>
  static T& FindPane(LView& view, PaneIDT paneID) {
    auto* pane = dynamic_cast<T*>(view.FindPaneByID(paneID));
    if (pane == nullptr) {
      throw err_NilPointer;
    }
    return *pane;
  }

  // Runs the dialog until it reports msg_OK or msg_Cancel and returns that message. Every other message
  // goes to onMessage once (the handler keeps its last message, so it is taken from the handler first).
  static MessageT Run(StDialogHandler& handler, const std::function<void(MessageT)>& onMessage = {});

  // A text in the system script: a static text takes it whole, any other pane as its descriptor (at most
  // 255 bytes).
  static void SetPaneText(LPane& pane, const std::string& text);

  // The text of a popup's item read as a decimal number (a sign and digits, nothing else); nullopt for any
  // other text or an item that does not exist.
  static std::optional<long> ItemNumber(const LPopupButton& popup, SInt16 item);

  // Value 0 of a key when the section exists, else the default; the key's own default is the same.
  static long ReadSetting(const unsigned char* tag, const unsigned char* key, long defaultValue);
  // Value 0 of a key, the section and key created when missing.
  static void WriteSetting(const unsigned char* tag, const unsigned char* key, long value);
};

// Keeps a control from broadcasting while a dialog rebuilds it, so that the rebuild is not taken for a
// choice of the user.
class StBroadcastSilencer {
 public:
  explicit StBroadcastSilencer(LBroadcaster& broadcaster);
  ~StBroadcastSilencer();
  StBroadcastSilencer(const StBroadcastSilencer&) = delete;
  StBroadcastSilencer& operator=(const StBroadcastSilencer&) = delete;

 private:
  LBroadcaster& mBroadcaster;
  bool mWasBroadcasting;
};
