/*
 * Runs modal dialogs and moves values between panes, popup items and the preference store.
 * Settings depend on shared state: SeekTag chooses the store's current section, and the following
 * key call works on it. A silencer object mutes a control for the length of a scope.
 */
#include "librarian/app/AppDialogs.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/PowerPlant/StDialogHandler.h"

MessageT UAppDialogs::Run(StDialogHandler& handler, const std::function<void(MessageT)>& onMessage) {
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_OK || message == msg_Cancel) {
      return message;
    }
    if (message != msg_Nothing) {
      // Taken once: the handler would report it again at every pass.
      handler.SetMessage(msg_Nothing);
      // The message was cleared before this call, so one that the callback sets on the handler is
      // not wiped here.
      if (onMessage) {
        onMessage(message);
      }
    }
  }
}

void UAppDialogs::SetPaneText(LPane& pane, const std::string& text) {
  if (auto* staticText = dynamic_cast<LStaticText*>(&pane)) {
    staticText->SetText(text);
    return;
  }
  Str255 descriptor;
  // The limit is applied before the cast: 300 bytes become 255, where a bare cast would keep 44.
  descriptor[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(descriptor + 1, text.data(), descriptor[0]);
  pane.SetDescriptor(descriptor);
}

std::optional<long> UAppDialogs::ItemNumber(const LPopupButton& popup, SInt16 item) {
  Str255 text;
  popup.GetMenuItemText(item, text);
  const char* first = reinterpret_cast<const char*>(text + 1);
  const char* last = first + text[0];
  long number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole text must be consumed: "-12" gives -12, while "12 dB" stops at the space and gives
  // nullopt, as does a number too large for long.
  if (text[0] == 0 || error != std::errc() || end != last) {
    return std::nullopt;
  }
  return number;
}

long UAppDialogs::ReadSetting(const unsigned char* tag, const unsigned char* key, long defaultValue) {
  // Without the check a missing section would leave the former one current and its key be read.
  if (!UPreference::SeekTag(tag, false)) {
    return defaultValue;
  }
  return UPreference::GetParamValue(key, defaultValue, 0);
}

void UAppDialogs::WriteSetting(const unsigned char* tag, const unsigned char* key, long value) {
  // If the section can be neither found nor created, the value is dropped silently.
  if (UPreference::SeekTag(tag, true)) {
    UPreference::SetParamValue(key, value, 0);
  }
}

// The earlier state is saved before the body stops broadcasting.
StBroadcastSilencer::StBroadcastSilencer(LBroadcaster& broadcaster)
    : mBroadcaster(broadcaster), mWasBroadcasting(broadcaster.IsBroadcasting()) {
  mBroadcaster.StopBroadcasting();
}

StBroadcastSilencer::~StBroadcastSilencer() {
  // A nested silencer finds broadcasting already off and leaves it off, so only the outermost one
  // restores it.
  if (mWasBroadcasting) {
    mBroadcaster.StartBroadcasting();
  }
}
