#include "Platform/CoreMIDI/AlsaDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "Platform/CoreMIDI/EndpointNames.h"

namespace KZMIDI {

namespace {

bool IsAnnouncement(snd_seq_event_type_t type) {
  switch (type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE: return true;
    default: return false;
  }
}

// The most the kernel allows; a cell holds an event, or 28 bytes of System Exclusive.
constexpr std::size_t kInputPoolCells = 2000;

constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

}  // namespace

CAlsaDriver::CAlsaDriver(CMidiServer& server) : CAlsaDriver(server, std::make_unique<CAlsaLibSequencer>()) {}

CAlsaDriver::CAlsaDriver(CMidiServer& server, std::unique_ptr<IAlsaSequencer> sequencer)
    : mServer(server), mSeq(std::move(sequencer)) {}

CAlsaDriver::~CAlsaDriver() { Stop(); }

void CAlsaDriver::AddPortEndpoints(std::vector<SEndpointInfo>& endpoints, const char* clientName, int client,
                                   const char* portName, int port, unsigned int capabilities,
                                   const std::string& cardName) {
  if ((capabilities & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) {
    return;
  }
  SEndpointInfo info;
  info.deviceName = clientName != nullptr ? clientName : "";
  info.cardName = cardName;
  info.portName = portName != nullptr ? portName : "";
  info.name = AlsaEndpointName(info.deviceName, info.portName);
  info.address = AlsaAddress(client, port);
  if ((capabilities & kReadable) == kReadable) {
    info.direction = EDirection::Source;
    endpoints.push_back(info);
  }
  if ((capabilities & kWritable) == kWritable) {
    info.direction = EDirection::Destination;
    endpoints.push_back(info);
  }
}

OSStatus CAlsaDriver::OpenLocked() {
  if (mSeq->Open(program_invocation_short_name) < 0) {
    mSeq->Close();
    return noErr;
  }
  mOpen = true;
  mClient = mSeq->ClientId();
  // Only this process routes to its port; other programs do not list it.
  mPort = mSeq->CreateSimplePort(
      "MIDI", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_NO_EXPORT,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  // The kernel's default pool holds about 4.6 KB of System Exclusive; the largest, ten times that, lets the
  // read thread fall behind for a while without losing input. The buffer takes what the pool holds.
  // Without the announcements no port that comes or goes would ever be noticed.
  const bool ready = mClient >= 0 && mPort >= 0 && ::pipe2(mWake, O_CLOEXEC | O_NONBLOCK) == 0 &&
                     mSeq->SetClientPoolInput(kInputPoolCells) >= 0 &&
                     mSeq->SetInputBufferSize(kInputPoolCells * sizeof(snd_seq_event_t)) >= 0 &&
                     mSeq->ConnectFrom(mPort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) >= 0;
  if (!ready) {
    Close();
    return kMIDIServerStartErr;
  }
  return noErr;
}

void CAlsaDriver::Close() {
  if (mOpen) {
    mSeq->Close();
    mOpen = false;
  }
  for (int& fd : mWake) {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
  mClient = -1;
  mPort = -1;
  for (auto& [ref, destination] : mDestinations) {
    destination.subscribed = false;
    destination.wanted = false;
  }
  mListening.clear();
  mSources.clear();
}

OSStatus CAlsaDriver::Start() {
  {
    const std::lock_guard<std::mutex> lock(mSeqMutex);
    if (mOpen) {
      return noErr;
    }
    const OSStatus status = OpenLocked();
    if (status != noErr || !mOpen) {
      return status;
    }
  }
  Rescan(false);
  mThread = std::thread([this] { Run(); });
  mContext.SetThread(mThread.get_id());
  mServer.AddDeliveryContext(&mContext);
  return noErr;
}

void CAlsaDriver::Stop() {
  if (mThread.joinable()) {
    const char stop = 1;
    (void)!::write(mWake[1], &stop, 1);
    mThread.join();
    mServer.RemoveDeliveryContext(&mContext);
    mContext.SetThread(std::thread::id());
  }
  const std::lock_guard<std::mutex> lock(mSeqMutex);
  Close();
}

std::vector<SEndpointInfo> CAlsaDriver::ScanLocked() {
  std::vector<SEndpointInfo> endpoints;
  SAlsaClientInfo client;
  while (mSeq->QueryNextClient(client)) {
    if (client.client == SND_SEQ_CLIENT_SYSTEM || client.client == mClient) {
      continue;
    }
    // A USB device's client is named after its card, and its ports repeat that name: only the card's long
    // name, which holds the place on the bus, tells two identical units apart.
    std::string cardName;
    const bool ofCard = client.type == SND_SEQ_KERNEL_CLIENT && client.card >= 0;
    if (ofCard && mSeq->CardLongName(client.card, cardName) < 0) {
      cardName.clear();
    }
    SAlsaPortInfo port;
    while (mSeq->QueryNextPort(client.client, port)) {
      AddPortEndpoints(endpoints, client.name.c_str(), client.client, port.name.c_str(), port.port, port.capability,
                       cardName);
    }
  }
  return endpoints;
}

void CAlsaDriver::Rescan(bool notify) {
  std::vector<SEndpointInfo> endpoints;
  {
    const std::lock_guard<std::mutex> lock(mSeqMutex);
    endpoints = ScanLocked();
  }
  // Not under mSeqMutex: the server calls back into the driver with its own lock held.
  const std::vector<MIDIEndpointRef> refs = mServer.ReplaceDriverEndpoints(endpoints, notify);
  {
    const std::lock_guard<std::mutex> lock(mSeqMutex);
    RenewSubscriptionsLocked(endpoints, refs);
  }
  // A source that stays where it is keeps the state of its stream.
  std::map<UInt64, SSource> sources;
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    if (endpoints[i].direction != EDirection::Source) {
      continue;
    }
    const auto known = mSources.find(endpoints[i].address);
    SSource& source = sources[endpoints[i].address];
    if (known != mSources.end() && known->second.ref == refs[i]) {
      source = known->second;
    }
    source.ref = refs[i];
  }
  mSources.swap(sources);
}

void CAlsaDriver::Run() {
  std::vector<pollfd> fds;
  {
    const std::lock_guard<std::mutex> lock(mSeqMutex);
    const int count = mSeq->PollDescriptorsCount(POLLIN);
    fds.resize(std::size_t(count > 0 ? count : 0) + 1);
    mSeq->PollDescriptors(fds.data() + 1, unsigned(fds.size() - 1), POLLIN);
  }
  fds[0] = pollfd{mWake[0], POLLIN, 0};
  for (;;) {
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
      return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      return;
    }
    bool rescan = false;
    for (;;) {
      snd_seq_event_t* event = nullptr;
      int result = 0;
      {
        const std::lock_guard<std::mutex> lock(mSeqMutex);
        result = mSeq->EventInput(&event);
      }
      if (result == -ENOSPC) {
        // The kernel emptied the queue on overrun: pieces of messages and announcements are lost, what
        // follows is good.
        InputLost();
        rescan = true;
        continue;
      }
      if (result < 0 || event == nullptr) {
        break;
      }
      // Only this thread reads input, so the event stays valid until the next snd_seq_event_input.
      if (event->source.client == SND_SEQ_CLIENT_SYSTEM && event->source.port == SND_SEQ_PORT_SYSTEM_ANNOUNCE) {
        const auto type = snd_seq_event_type_t(event->type);
        if (type == SND_SEQ_EVENT_PORT_EXIT || type == SND_SEQ_EVENT_CLIENT_EXIT) {
          const std::lock_guard<std::mutex> lock(mSeqMutex);
          ForgetSubscriptionsLocked(event->data.addr.client,
                                    type == SND_SEQ_EVENT_PORT_EXIT ? event->data.addr.port : -1);
        }
        rescan = rescan || (IsAnnouncement(type) && event->data.addr.client != mClient);
        continue;
      }
      DeliverEvent(*event);
    }
    if (rescan) {
      Rescan(true);
    }
  }
}

}  // namespace KZMIDI
