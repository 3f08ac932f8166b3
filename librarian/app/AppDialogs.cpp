#include "librarian/app/AppDialogs.h"

#include <algorithm>
#include <cstring>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LBroadcaster.h"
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
  descriptor[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(descriptor + 1, text.data(), descriptor[0]);
  pane.SetDescriptor(descriptor);
}

long UAppDialogs::ReadSetting(const unsigned char* tag, const unsigned char* key, long defaultValue) {
  // Without the check a missing section would leave the former one current and its key be read.
  if (!UPreference::SeekTag(tag, false)) {
    return defaultValue;
  }
  return UPreference::GetParamValue(key, defaultValue, 0);
}

void UAppDialogs::WriteSetting(const unsigned char* tag, const unsigned char* key, long value) {
  if (UPreference::SeekTag(tag, true)) {
    UPreference::SetParamValue(key, value, 0);
  }
}

StBroadcastSilencer::StBroadcastSilencer(LBroadcaster& broadcaster)
    : mBroadcaster(broadcaster), mWasBroadcasting(broadcaster.IsBroadcasting()) {
  mBroadcaster.StopBroadcasting();
}

StBroadcastSilencer::~StBroadcastSilencer() {
  if (mWasBroadcasting) {
    mBroadcaster.StartBroadcasting();
  }
}
