// Our port's subscriptions: to the destinations sent to, which opens the devices behind them, and from the
// sources listened to. The kernel drops a subscription with its port; the driver makes it again when the
// port is back.
#include <algorithm>

#include "Platform/CoreMIDI/AlsaDriver.h"
#include "Platform/CoreMIDI/AlsaStatus.h"

namespace KZMIDI {

int CAlsaDriver::SubscribeLocked(SDestination& destination, UInt64 address, bool renew) {
  if (destination.subscribed && destination.address != address) {
    // The destination moved; its former port, if it is still there, is let go.
    mSeq->DisconnectTo(mPort, AlsaClient(destination.address), AlsaPort(destination.address));
  } else if (renew) {
    mSeq->DisconnectTo(mPort, AlsaClient(address), AlsaPort(address));
  }
  destination.address = address;
  destination.subscribed = false;
  const int result = mSeq->ConnectTo(mPort, AlsaClient(address), AlsaPort(address));
  if (result >= 0) {
    destination.subscribed = true;
    destination.wanted = true;
  }
  return result;
}

void CAlsaDriver::ForgetSubscriptionsLocked(int client, int port) {
  for (auto& [ref, destination] : mDestinations) {
    if (AlsaClient(destination.address) == client && (port < 0 || AlsaPort(destination.address) == port)) {
      destination.subscribed = false;
    }
  }
  for (auto& [address, subscribed] : mListening) {
    if (AlsaClient(address) == client && (port < 0 || AlsaPort(address) == port)) {
      subscribed = false;
    }
  }
}

void CAlsaDriver::RenewSubscriptionsLocked(const std::vector<SEndpointInfo>& endpoints,
                                           const std::vector<MIDIEndpointRef>& refs) {
  for (auto& [ref, destination] : mDestinations) {
    const auto present = std::find(refs.begin(), refs.end(), ref);
    if (present == refs.end()) {
      destination.subscribed = false;
      // A message begun is forgotten; a send under way fails on its own and forgets it then.
      const std::unique_lock<std::mutex> idle(destination.sending, std::try_to_lock);
      if (idle.owns_lock() && destination.encoder) {
        destination.encoder->ResetEncoder();
      }
      continue;
    }
    const UInt64 address = endpoints[std::size_t(present - refs.begin())].address;
    if (destination.wanted && (!destination.subscribed || destination.address != address)) {
      // A failure here is reported by the next send, which tries again.
      SubscribeLocked(destination, address, true);
    }
  }
  // A source that went is listened to again at its new address when the server sees it come back.
  for (auto listened = mListening.begin(); listened != mListening.end();) {
    const UInt64 address = listened->first;
    const bool present = std::any_of(endpoints.begin(), endpoints.end(), [address](const SEndpointInfo& info) {
      return info.direction == EDirection::Source && info.address == address;
    });
    if (!present) {
      listened = mListening.erase(listened);
      continue;
    }
    if (!listened->second) {
      mSeq->DisconnectFrom(mPort, AlsaClient(address), AlsaPort(address));
      listened->second = mSeq->ConnectFrom(mPort, AlsaClient(address), AlsaPort(address)) >= 0;
    }
    ++listened;
  }
}

OSStatus CAlsaDriver::SetListening(UInt64 address, bool on) {
  const std::lock_guard<std::mutex> lock(mSeqMutex);
  if (!mOpen) {
    return on ? OSStatus(kMIDINoCurrentSetup) : OSStatus(noErr);
  }
  const int client = AlsaClient(address);
  const int port = AlsaPort(address);
  if (!on) {
    if (mListening.erase(address) != 0) {
      mSeq->DisconnectFrom(mPort, client, port);
    }
    return noErr;
  }
  const auto listened = mListening.try_emplace(address, false).first;
  if (listened->second) {
    return noErr;
  }
  const int result = mSeq->ConnectFrom(mPort, client, port);
  if (result < 0) {
    mListening.erase(listened);
    return AlsaStatus(result, kMIDIUnknownError);
  }
  listened->second = true;
  return noErr;
}

}  // namespace KZMIDI
