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

class CAlsaDriver : public CMidiDriver {
 public:
  explicit CAlsaDriver(CMidiServer& server);
  CAlsaDriver(CMidiServer& server, std::unique_ptr<IAlsaSequencer> sequencer);
  ~CAlsaDriver() override;

  const char* Name() const override { return "alsa"; }
  void Start() override;
  void Stop() override;
  OSStatus Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList* list) override;
  void SetListening(UInt64 address, bool on) override;

  // Which ports of a client are endpoints, and how they are described; exposed for tests.
  static void AddPortEndpoints(std::vector<SEndpointInfo>& endpoints, const char* clientName, int client,
                               const char* portName, int port, unsigned int capabilities);

 private:
  bool Open();
  void Close();
  std::vector<SEndpointInfo> ScanLocked();
  void Rescan(bool notify);
  void Run();
  void DeliverEvent(const snd_seq_event_t& event);
  bool OutputLocked(snd_seq_event_t& event);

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
  std::map<UInt64, MIDIEndpointRef> mSourceByAddress;
  CAlsaEventCoder mDecoder;
  static constexpr std::size_t kListBytes = 4096;
  alignas(8) std::array<UInt8, kListBytes> mList{};
  std::array<UInt8, kListBytes> mDecodeBuffer{};

  // Under mSeqMutex: a coder per destination, since a message may be cut over two sends.
  std::map<UInt64, std::unique_ptr<CAlsaEventCoder>> mEncoders;
};

}  // namespace KZMIDI
