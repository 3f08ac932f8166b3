// The ALSA sequencer driver: the readable and writable ports of the other sequencer clients are the sources
// and destinations; the system announce port tells of ports that come and go. When no sequencer can be
// opened the driver has no endpoints and stays quiet.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/CoreMIDI/AlsaEventCoder.h"
#include "Platform/CoreMIDI/AlsaSequencer.h"
#include "Platform/CoreMIDI/MidiDriver.h"
#include "Platform/CoreMIDI/MidiServer.h"

namespace KZMIDI {

// A port's sequencer address as the driver's endpoint address.
constexpr UInt64 AlsaAddress(int client, int port) { return (UInt64(UInt8(client)) << 8) | UInt8(port); }
constexpr int AlsaClient(UInt64 address) { return int((address >> 8) & 0xFF); }
constexpr int AlsaPort(UInt64 address) { return int(address & 0xFF); }

class CAlsaDriver : public CMidiDriver {
 public:
  explicit CAlsaDriver(CMidiServer& server);
  CAlsaDriver(CMidiServer& server, std::unique_ptr<IAlsaSequencer> sequencer);
  ~CAlsaDriver() override;

  const char* Name() const override { return "alsa"; }
  OSStatus Start() override;
  void Stop() override;
  // The first send to a destination subscribes our port to it, which opens the device behind it; the
  // subscription is kept, and made again whenever the destination comes back.
  OSStatus Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList* list) override;
  // Subscribes our port to the source, and keeps it subscribed while the source stays where it is.
  OSStatus SetListening(UInt64 address, bool on) override;

  // Which ports of a client are endpoints, and how they are described; exposed for tests. `cardName` is the
  // long name of the card of a kernel client that has one.
  static void AddPortEndpoints(std::vector<SEndpointInfo>& endpoints, const char* clientName, int client,
                               const char* portName, int port, unsigned int capabilities,
                               const std::string& cardName = std::string());

 private:
  // noErr with the sequencer closed when there is none.
  OSStatus OpenLocked();
  void Close();
  std::vector<SEndpointInfo> ScanLocked();
  void Rescan(bool notify);
  void Run();

  // What the read thread knows of a source's stream.
  struct SSource {
    MIDIEndpointRef ref = 0;
    bool insideSysEx = false;  // a message begun and not ended
    bool resync = false;       // after lost input: pieces of a message whose beginning was lost are dropped
    // Real-time bytes that came between the pieces of a message, delivered after it.
    std::array<UInt8, 16> held{};
    std::size_t heldCount = 0;
  };
  void DeliverEvent(const snd_seq_event_t& event);
  void DeliverBytes(SSource& source, const UInt8* bytes, std::size_t length);
  void DeliverHeld(SSource& source);
  // Ends the message a source is inside as a broken one, which no receiver takes for whole; the real-time
  // bytes held back follow.
  void EndBrokenMessage(SSource& source);
  // The kernel emptied our queue: every message under way lost pieces.
  void InputLost();
  // Sends one event; waits a bounded time for room when the kernel's pool is full and `mayWait`.
  int OutputLocked(std::unique_lock<std::mutex>& lock, snd_seq_event_t& event, bool mayWait);

  // A destination sent to, by its reference, which stays the same across absences.
  struct SDestination {
    UInt64 address = 0;
    bool subscribed = false;                   // our port to `address`, now
    bool wanted = false;                       // once subscribed: subscribed again whenever the destination comes back
    std::unique_ptr<CAlsaEventCoder> encoder;  // a message may be cut over two sends
    std::mutex sending;                        // the send under way
  };
  // `renew`: a subscription the kernel may still hold is made anew.
  int SubscribeLocked(SDestination& destination, UInt64 address, bool renew);
  // A port or client that went took its subscriptions with it (port -1: every port of the client).
  void ForgetSubscriptionsLocked(int client, int port);
  // After a scan: wanted subscriptions to endpoints present again are made anew.
  void RenewSubscriptionsLocked(const std::vector<SEndpointInfo>& endpoints, const std::vector<MIDIEndpointRef>& refs);

  CMidiServer& mServer;
  std::mutex mSeqMutex;  // every call on mSeq
  const std::unique_ptr<IAlsaSequencer> mSeq;
  bool mOpen = false;
  int mClient = -1;
  int mPort = -1;
  int mWake[2] = {-1, -1};
  std::thread mThread;
  CDeliveryContext mContext;

  // Read thread only, after start.
  std::map<UInt64, SSource> mSources;  // by address
  CAlsaEventCoder mDecoder;
  static constexpr std::size_t kListBytes = 4096;
  alignas(8) std::array<UInt8, kListBytes> mList{};
  std::array<UInt8, kListBytes> mDecodeBuffer{};

  // Under mSeqMutex. Never erased: a send waiting for room holds on to its entry.
  std::map<MIDIEndpointRef, SDestination> mDestinations;
  // The sources listened to, by address: whether our port is subscribed to it now.
  std::map<UInt64, bool> mListening;
};

}  // namespace KZMIDI
