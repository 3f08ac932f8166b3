// Sending: MIDI bytes to events, each sent directly to the destination through our port.
#include <array>
#include <cerrno>
#include <chrono>

#include "Platform/CoreMIDI/AlsaDriver.h"
#include "Platform/CoreMIDI/AlsaStatus.h"

namespace KZMIDI {

namespace {

// How long one event waits for room in the kernel's pool before its send gives up.
constexpr auto kLongestWaitForRoom = std::chrono::seconds(1);

}  // namespace

OSStatus CAlsaDriver::Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList* list) {
  // The read thread sends what it forwards; it never waits, since it is the one that would make room.
  const bool mayWait = !mContext.IsCurrentThread();
  std::unique_lock<std::mutex> lock(mSeqMutex);
  if (!mOpen) {
    return kMIDINoCurrentSetup;
  }
  SDestination& destination = mDestinations[dest];
  // One send at a time to a destination, so that messages never interleave; a send waiting for room lets
  // go of mSeqMutex but not of this.
  std::unique_lock<std::mutex> sending(destination.sending, std::defer_lock);
  if (!sending.try_lock()) {
    if (!mayWait) {
      return kMIDIMessageSendErr;
    }
    lock.unlock();
    sending.lock();
    lock.lock();
    if (!mOpen) {
      return kMIDINoCurrentSetup;
    }
  }
  if (!destination.encoder) {
    destination.encoder = std::make_unique<CAlsaEventCoder>();
  }
  if (!destination.subscribed || destination.address != address) {
    const int result = SubscribeLocked(destination, address, false);
    if (result < 0) {
      return AlsaStatus(result, kMIDIMessageSendErr);
    }
  }
  int failure = 0;
  const int client = AlsaClient(address);
  const int port = AlsaPort(address);
  const MIDIPacket* packet = &list->packet[0];
  for (UInt32 i = 0; i < list->numPackets && failure == 0; ++i, packet = MIDIPacketNext(packet)) {
    destination.encoder->Encode(packet->data, packet->length, [&](snd_seq_event_t& event) {
      if (failure < 0) {
        return;
      }
      snd_seq_ev_set_source(&event, mPort);
      snd_seq_ev_set_dest(&event, client, port);
      snd_seq_ev_set_direct(&event);
      failure = OutputLocked(lock, event, mayWait);
    });
  }
  if (!mOpen) {
    return kMIDINoCurrentSetup;
  }
  if (failure < 0) {
    // What is left of a message begun is not sent later.
    destination.encoder->ResetEncoder();
    if (failure == -ENODEV || failure == -ENOENT) {
      destination.subscribed = false;
    }
    return AlsaStatus(failure, kMIDIMessageSendErr);
  }
  return noErr;
}

int CAlsaDriver::OutputLocked(std::unique_lock<std::mutex>& lock, snd_seq_event_t& event, bool mayWait) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestWaitForRoom;
  for (;;) {
    const int result = mSeq->EventOutputDirect(&event);
    if (result >= 0) {
      return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (result != -EAGAIN || !mayWait || now >= deadline) {
      return result;
    }
    // The kernel's pool is full: wait for room, without the lock, which the read thread needs meanwhile.
    std::array<pollfd, 4> fds{};
    const int count = mSeq->PollDescriptors(fds.data(), unsigned(fds.size()), POLLOUT);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    lock.unlock();
    ::poll(fds.data(), nfds_t(count > 0 ? count : 0), int(left));
    lock.lock();
    if (!mOpen) {
      return -EAGAIN;
    }
  }
}

}  // namespace KZMIDI
