// A model of the kernel's sequencer behind the ALSA driver's seam, with the rules a real unit meets:
// - a kernel client's port stands for a device; a direct event to it fails with -ENODEV unless some
//   subscription to its input exists (only then is the device open), and what a device sends goes only to
//   the subscribers of its output;
// - a subscription can be refused (-EBUSY when another program holds the device), and subscribing twice is
//   refused with -EBUSY too;
// - the client's input pool has 200 cells unless raised (at most 2000); an event takes one cell, System
//   Exclusive one more for every 28 bytes; an event that finds no room is dropped and the next read empties
//   the whole queue and fails with -ENOSPC;
// - a device's bytes are encoded as the kernel does: System Exclusive in pieces of at most 256 bytes, a
//   real-time byte as an event of its own at once, between the pieces of a message;
// - clients and ports that come and go are announced from 0:1 to its subscribers;
// - every card has a long name; two identical USB units differ only there.
#pragma once

#include <alsa/asoundlib.h>

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreMIDI/AlsaSequencer.h"
#include "Platform/Toolbox/MacTypes.h"

namespace MidiTest {

using Bytes = std::vector<UInt8>;

class CFakeKernel {
 public:
  static constexpr int kProgramClient = 128;
  static constexpr std::size_t kDefaultInputPool = 200;
  static constexpr std::size_t kMostPoolCells = 2000;
  static constexpr std::size_t kSysExPiece = 256;
  static constexpr unsigned kDeviceCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE |
                                          SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX;

  using SAddress = std::pair<int, int>;  // client, port

  CFakeKernel();
  ~CFakeKernel();
  CFakeKernel(const CFakeKernel&) = delete;
  CFakeKernel& operator=(const CFakeKernel&) = delete;

  // A USB unit: a kernel client named after its card, with one device port both ways.
  void AddUnit(int client, const std::string& name, int card, const std::string& longName, const std::string& portName);
  // A kernel client of no card (as "Midi Through" is), or another program's client.
  void AddClient(int client, const std::string& name, snd_seq_client_type_t type);
  // A port; those of kernel clients are devices.
  void AddPort(int client, int port, const std::string& name, unsigned capabilities);
  // The client and its ports go, with their subscriptions.
  void RemoveClient(int client);

  // Subscriptions to or from the port are refused with `error` (0 again: accepted).
  void SetRefusal(int client, int port, int error);
  // Another program subscribes to the port's input, which opens the device.
  void SubscribeOther(int client, int port);
  bool IsSubscribed(SAddress sender, SAddress dest) const;
  // While full, every event our client sends is refused with -EAGAIN.
  void SetOutputFull(bool full);
  std::size_t OutputRefusals() const;
  // While held, our client reads nothing: the read thread has fallen behind.
  void HoldInput(bool hold);

  // A device port sends these bytes, as they come over its cable.
  void Transmit(int client, int port, const Bytes& bytes);
  // The bytes that reached a port, each message with its status byte. Recording allocates nothing for the
  // first 64 KB of a port.
  Bytes ReceivedBy(int client, int port) const;
  std::size_t InputPool() const;
  // Events wait for our client, or an overrun waits to be reported.
  bool InputPending() const;

 private:
  friend class CFakeSequencer;

  struct SPort {
    std::string name;
    unsigned capabilities = 0;
    int refusal = 0;
    snd_midi_event_t* encoder = nullptr;  // the device's bytes to events
    snd_midi_event_t* decoder = nullptr;  // events it receives to bytes
    Bytes received;
  };
  struct SClient {
    std::string name;
    snd_seq_client_type_t type = SND_SEQ_USER_CLIENT;
    int card = -1;
    std::map<int, SPort> ports;
  };
  struct SQueued {
    snd_seq_event_t event{};
    Bytes data;
    std::size_t cells = 0;
  };

  SPort* FindPort(SAddress address);
  bool IsDevice(SAddress address) const;
  void AddPortLocked(int client, int port, const std::string& name, unsigned capabilities);
  void AnnounceLocked(snd_seq_event_type_t type, SAddress address);
  // Delivers to every subscriber of `sender`; only our client keeps what it gets.
  void DeliverFromLocked(SAddress sender, snd_seq_event_t event);
  void QueueLocked(const snd_seq_event_t& event);
  void ClearQueueLocked();
  void SignalInputLocked();
  int SubscribeLocked(SAddress sender, SAddress dest, SAddress checked, unsigned needed);

  // The seam's side, for our client.
  int Open(const char* name);
  void Close();
  int CreatePort(const char* name, unsigned capabilities);
  int SetPool(std::size_t cells);
  int Subscribe(SAddress sender, SAddress dest);
  int Unsubscribe(SAddress sender, SAddress dest);
  int Output(const snd_seq_event_t* event);
  int Input(snd_seq_event_t** event);
  int Descriptors(pollfd* fds, unsigned space, short events) const;
  bool NextClient(KZMIDI::SAlsaClientInfo& info) const;
  bool NextPort(int client, KZMIDI::SAlsaPortInfo& info) const;
  int LongName(int card, std::string& name) const;

  mutable std::mutex mMutex;
  std::map<int, SClient> mClients;
  std::map<int, std::string> mCardNames;
  std::set<std::pair<SAddress, SAddress>> mSubscriptions;
  bool mOpen = false;
  int mNextPort = 0;
  // Our client's input.
  std::deque<SQueued> mQueue;
  SQueued mCurrent;
  std::size_t mPoolCells = kDefaultInputPool;
  std::size_t mUsedCells = 0;
  bool mOverflow = false;
  bool mHoldInput = false;
  int mInputFd = -1;   // readable while events wait
  int mOutputFd = -1;  // writable while there is room
  bool mOutputFull = false;
  std::size_t mOutputRefusals = 0;
};

// The seam over the fake kernel, as the driver owns it.
class CFakeSequencer : public KZMIDI::IAlsaSequencer {
 public:
  explicit CFakeSequencer(CFakeKernel& kernel) : mKernel(kernel) {}

  int Open(const char* clientName) override { return mKernel.Open(clientName); }
  void Close() override { mKernel.Close(); }
  int ClientId() override { return CFakeKernel::kProgramClient; }
  int CreateSimplePort(const char* name, unsigned int capabilities, unsigned int) override {
    return mKernel.CreatePort(name, capabilities);
  }
  int SetClientPoolInput(std::size_t cells) override { return mKernel.SetPool(cells); }
  int SetInputBufferSize(std::size_t bytes) override { return bytes >= sizeof(snd_seq_event_t) ? 0 : -EINVAL; }
  int ConnectFrom(int myPort, int client, int port) override {
    return mKernel.Subscribe({client, port}, {CFakeKernel::kProgramClient, myPort});
  }
  int DisconnectFrom(int myPort, int client, int port) override {
    return mKernel.Unsubscribe({client, port}, {CFakeKernel::kProgramClient, myPort});
  }
  int ConnectTo(int myPort, int client, int port) override {
    return mKernel.Subscribe({CFakeKernel::kProgramClient, myPort}, {client, port});
  }
  int DisconnectTo(int myPort, int client, int port) override {
    return mKernel.Unsubscribe({CFakeKernel::kProgramClient, myPort}, {client, port});
  }
  int EventOutputDirect(snd_seq_event_t* event) override { return mKernel.Output(event); }
  int EventInput(snd_seq_event_t** event) override { return mKernel.Input(event); }
  int PollDescriptorsCount(short) override { return 1; }
  int PollDescriptors(pollfd* fds, unsigned int space, short events) override {
    return mKernel.Descriptors(fds, space, events);
  }
  bool QueryNextClient(KZMIDI::SAlsaClientInfo& info) override { return mKernel.NextClient(info); }
  bool QueryNextPort(int client, KZMIDI::SAlsaPortInfo& info) override { return mKernel.NextPort(client, info); }
  int CardLongName(int card, std::string& name) override { return mKernel.LongName(card, name); }

 private:
  CFakeKernel& mKernel;
};

}  // namespace MidiTest
