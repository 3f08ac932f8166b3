/*
 * Simulates the ALSA sequencer in memory, with clients, ports, subscriptions and a limited input
 * pool, so that driver code can run without hardware. A test adds or removes units and transmits
 * bytes; these become events that go through the program's subscriptions into a queue, which the
 * program empties with Input. In the other direction Output decodes each event back to bytes and
 * records them at the destination port. Two eventfds stand for readiness, so real polling works.
 * One mutex guards the state because test and program use different threads; functions ending in
 * Locked expect it to be held.
 */
#include "tests/Platform/CoreMIDI/FakeSequencer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace MidiTest {

namespace {

// Port starts and exits are sent from this address, so the program hears of them only after
// subscribing to it.
constexpr CFakeKernel::SAddress kAnnounce{SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE};
// Reading and being subscribed to are separate rights in ALSA, and a subscription here needs both.
constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
// What the kernel's pool cells hold of System Exclusive data, each.
constexpr std::size_t kCellBytes = sizeof(snd_seq_event_t);
// An eventfd at this value is not writable.
constexpr std::uint64_t kEventFdFull = 0xFFFFFFFFFFFFFFFEull;
// Room set aside in each port's record, so that up to 64 KiB is appended without reallocating.
constexpr std::size_t kRecordReserve = 65536;

// Variable events carry a pointer and a length instead of the data itself, so their bytes have to
// be copied and counted separately.
bool IsVariable(const snd_seq_event_t& event) {
  return (event.flags & SND_SEQ_EVENT_LENGTH_MASK) == SND_SEQ_EVENT_LENGTH_VARIABLE;
}

// On an eventfd a write adds to the counter; any value above zero makes it readable.
void WriteCount(int fd, std::uint64_t value) { (void)!::write(fd, &value, sizeof(value)); }

// One read takes the whole count and leaves zero. With nothing there it fails at once, as the
// descriptor does not block, and that is ignored.
void DrainCount(int fd) {
  std::uint64_t value = 0;
  (void)!::read(fd, &value, sizeof(value));
}

}  // namespace

// The system client exists from the start, as its announce port has to be there before the program
// can subscribe to it.
CFakeKernel::CFakeKernel()
    : mInputFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mOutputFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  const std::lock_guard<std::mutex> lock(mMutex);
  mClients[SND_SEQ_CLIENT_SYSTEM] = SClient{"System", SND_SEQ_KERNEL_CLIENT, -1, {}};
  AddPortLocked(SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_TIMER, "Timer", kReadable | kWritable);
  AddPortLocked(SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE, "Announce", kReadable);
}

CFakeKernel::~CFakeKernel() {
  for (auto& [number, client] : mClients) {
    for (auto& [id, port] : client.ports) {
      snd_midi_event_free(port.encoder);
      snd_midi_event_free(port.decoder);
    }
  }
  ::close(mInputFd);
  ::close(mOutputFd);
}

// ---- The test's side ----

void CFakeKernel::AddUnit(int client, const std::string& name, int card, const std::string& longName,
                          const std::string& portName) {
  {
    // The lock ends with this block because AddPort takes the same mutex, which cannot be locked
    // twice by one thread. The client's start is announced before its port's.
    const std::lock_guard<std::mutex> lock(mMutex);
    mCardNames[card] = longName;
    mClients[client] = SClient{name, SND_SEQ_KERNEL_CLIENT, card, {}};
    AnnounceLocked(SND_SEQ_EVENT_CLIENT_START, {client, 0});
  }
  AddPort(client, 0, portName, kDeviceCaps);
}

void CFakeKernel::AddClient(int client, const std::string& name, snd_seq_client_type_t type) {
  const std::lock_guard<std::mutex> lock(mMutex);
  mClients[client] = SClient{name, type, -1, {}};
  AnnounceLocked(SND_SEQ_EVENT_CLIENT_START, {client, 0});
}

void CFakeKernel::AddPort(int client, int port, const std::string& name, unsigned capabilities) {
  const std::lock_guard<std::mutex> lock(mMutex);
  AddPortLocked(client, port, name, capabilities);
  AnnounceLocked(SND_SEQ_EVENT_PORT_START, {client, port});
}

void CFakeKernel::AddPortLocked(int client, int port, const std::string& name, unsigned capabilities) {
  // The client has to exist already: at() throws for an unknown number.
  SPort& added = mClients.at(client).ports[port];
  added.name = name;
  added.capabilities = capabilities;
  // The encoder's buffer limits a piece of System Exclusive data: a longer message comes out as
  // several events.
  snd_midi_event_new(kSysExPiece, &added.encoder);
  snd_midi_event_new(16, &added.decoder);
  // Turns running status off, so that every recorded message has its status byte and can be
  // compared with what was sent.
  snd_midi_event_no_status(added.decoder, 1);
  added.received.reserve(kRecordReserve);
}

// Everything happens under one lock, so the program cannot see a client half removed. The card's
// long name stays in mCardNames. An unknown client is ignored.
void CFakeKernel::RemoveClient(int client) {
  const std::lock_guard<std::mutex> lock(mMutex);
  const auto found = mClients.find(client);
  if (found == mClients.end()) return;
  for (auto& [id, port] : found->second.ports) {
    const SAddress address{client, id};
    // Subscriptions go with the port in both directions, other programs' included. A unit added
    // again at the same address therefore starts without any.
    std::erase_if(mSubscriptions, [address](const auto& s) { return s.first == address || s.second == address; });
    AnnounceLocked(SND_SEQ_EVENT_PORT_EXIT, address);
    snd_midi_event_free(port.encoder);
    snd_midi_event_free(port.decoder);
  }
  mClients.erase(found);
  AnnounceLocked(SND_SEQ_EVENT_CLIENT_EXIT, {client, 0});
}

// The error stays in force for each new subscription until it is set to 0; one already made is not
// touched.
void CFakeKernel::SetRefusal(int client, int port, int error) {
  const std::lock_guard<std::mutex> lock(mMutex);
  if (SPort* found = FindPort({client, port})) found->refusal = error;
}

void CFakeKernel::SubscribeOther(int client, int port) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // Entered directly, without the checks or a client 129 in the table. To Output it counts as a
  // subscription that opens the device.
  mSubscriptions.insert({{129, 0}, {client, port}});
}

bool CFakeKernel::IsSubscribed(SAddress sender, SAddress dest) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mSubscriptions.count({sender, dest}) != 0;
}

void CFakeKernel::SetOutputFull(bool full) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // A repeated call has to change nothing: a second write to a counter that is already full would
  // fail.
  if (full == mOutputFull) return;
  mOutputFull = full;
  if (full) {
    // At its highest value the counter takes no further write, so polling for output waits.
    // Draining it makes the descriptor writable again.
    WriteCount(mOutputFd, kEventFdFull);
  } else {
    DrainCount(mOutputFd);
  }
}

std::size_t CFakeKernel::OutputRefusals() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mOutputRefusals;
}

void CFakeKernel::HoldInput(bool hold) {
  const std::lock_guard<std::mutex> lock(mMutex);
  mHoldInput = hold;
  // While input is held the descriptor must stay quiet, or a polling thread would wake over and
  // over to an Input that gives nothing. Events still queue up, and the release signals once for
  // whatever is waiting.
  DrainCount(mInputFd);
  if (!hold && (!mQueue.empty() || mOverflow)) SignalInputLocked();
}

void CFakeKernel::Transmit(int client, int port, const Bytes& bytes) {
  const std::lock_guard<std::mutex> lock(mMutex);
  SPort* const sender = FindPort({client, port});
  if (sender == nullptr) return;
  for (const UInt8 byte : bytes) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // The encoder returns 1 when a byte completes an event. For 0x90, 0x3C, 0x64 that is at the
    // third byte; the first two only change its state, which is kept in the port between calls.
    if (snd_midi_event_encode_byte(sender->encoder, byte, &event) == 1) {
      event.source.client = static_cast<unsigned char>(client);
      event.source.port = static_cast<unsigned char>(port);
      DeliverFromLocked({client, port}, event);
    }
  }
}

Bytes CFakeKernel::ReceivedBy(int client, int port) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  const auto found = mClients.find(client);
  if (found == mClients.end() || found->second.ports.count(port) == 0) return {};
  return found->second.ports.at(port).received;
}

std::size_t CFakeKernel::InputPool() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mPoolCells;
}

bool CFakeKernel::InputPending() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return !mQueue.empty() || mOverflow;
}

// ---- Inside ----

CFakeKernel::SPort* CFakeKernel::FindPort(SAddress address) {
  const auto client = mClients.find(address.first);
  if (client == mClients.end()) return nullptr;
  const auto port = client->second.ports.find(address.second);
  return port == client->second.ports.end() ? nullptr : &port->second;
}

// A kernel client without a card, such as Midi Through, is not a device and needs no opening.
bool CFakeKernel::IsDevice(SAddress address) const {
  const auto client = mClients.find(address.first);
  return client != mClients.end() && client->second.type == SND_SEQ_KERNEL_CLIENT && client->second.card >= 0;
}

void CFakeKernel::AnnounceLocked(snd_seq_event_type_t type, SAddress address) {
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  event.type = type;
  event.source.client = SND_SEQ_CLIENT_SYSTEM;
  event.source.port = SND_SEQ_PORT_SYSTEM_ANNOUNCE;
  event.data.addr.client = static_cast<unsigned char>(address.first);
  event.data.addr.port = static_cast<unsigned char>(address.second);
  DeliverFromLocked(kAnnounce, event);
}

void CFakeKernel::DeliverFromLocked(SAddress sender, snd_seq_event_t event) {
  // Nothing is queued while the program is closed, so units added before Open are found by listing
  // clients, not by announcements.
  if (!mOpen) return;
  for (const auto& [from, to] : mSubscriptions) {
    // Only the program has a queue here; deliveries to other subscribers are left out.
    if (from != sender || to.first != kProgramClient) continue;
    event.dest.client = static_cast<unsigned char>(to.first);
    event.dest.port = static_cast<unsigned char>(to.second);
    QueueLocked(event);
  }
}

void CFakeKernel::QueueLocked(const snd_seq_event_t& event) {
  SQueued queued;
  queued.event = event;
  queued.cells = 1;
  if (IsVariable(event)) {
    const auto* data = static_cast<const UInt8*>(event.data.ext.ptr);
    // The event points into the encoder's buffer, which the next bytes overwrite, so the data is
    // copied while it is still whole.
    queued.data.assign(data, data + event.data.ext.len);
    // One cell for the event plus enough for its data, rounded up. With 28-byte events, 30 bytes
    // of data take (30 + 27) / 28 = 2 cells, 3 in all.
    queued.cells += (event.data.ext.len + kCellBytes - 1) / kCellBytes;
  }
  // An event that does not fit is dropped whole and the overflow remembered. The signal is still
  // needed, so that the program wakes and learns of the loss from Input.
  if (mUsedCells + queued.cells > mPoolCells) {
    mOverflow = true;
    SignalInputLocked();
    return;
  }
  mUsedCells += queued.cells;
  mQueue.push_back(std::move(queued));
  SignalInputLocked();
}

void CFakeKernel::ClearQueueLocked() {
  mQueue.clear();
  mUsedCells = 0;
  DrainCount(mInputFd);
}

void CFakeKernel::SignalInputLocked() {
  if (!mHoldInput) WriteCount(mInputFd, 1);
}

// The order of the checks decides the error: a missing port, then missing rights, then a
// subscription that exists already, and only then the refusal a test has set. Only the port named
// by checked is asked for its rights and its refusal.
int CFakeKernel::SubscribeLocked(SAddress sender, SAddress dest, SAddress checked, unsigned needed) {
  if (FindPort(sender) == nullptr || FindPort(dest) == nullptr) return -EINVAL;
  const SPort& port = *FindPort(checked);
  if ((port.capabilities & needed) != needed) return -EPERM;
  if (mSubscriptions.count({sender, dest}) != 0) return -EBUSY;
  if (port.refusal != 0) return port.refusal;
  mSubscriptions.insert({sender, dest});
  return 0;
}

// ---- The seam's side ----

int CFakeKernel::Open(const char* name) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // One program at a time. Each opening starts with port number 0, the default pool and an empty
  // queue.
  if (mOpen) return -EBUSY;
  mOpen = true;
  mClients[kProgramClient] = SClient{name != nullptr ? name : "", SND_SEQ_USER_CLIENT, -1, {}};
  mNextPort = 0;
  mPoolCells = kDefaultInputPool;
  mOverflow = false;
  ClearQueueLocked();
  return 0;
}

void CFakeKernel::Close() {
  const std::lock_guard<std::mutex> lock(mMutex);
  if (!mOpen) return;
  // Removes what the program had in either direction and leaves other programs' subscriptions
  // alone.
  std::erase_if(mSubscriptions,
                [](const auto& s) { return s.first.first == kProgramClient || s.second.first == kProgramClient; });
  for (auto& [id, port] : mClients.at(kProgramClient).ports) {
    snd_midi_event_free(port.encoder);
    snd_midi_event_free(port.decoder);
  }
  mClients.erase(kProgramClient);
  ClearQueueLocked();
  mOpen = false;
}

int CFakeKernel::CreatePort(const char* name, unsigned capabilities) {
  const std::lock_guard<std::mutex> lock(mMutex);
  const int port = mNextPort++;
  AddPortLocked(kProgramClient, port, name, capabilities);
  AnnounceLocked(SND_SEQ_EVENT_PORT_START, {kProgramClient, port});
  return port;
}

int CFakeKernel::SetPool(std::size_t cells) {
  const std::lock_guard<std::mutex> lock(mMutex);
  if (cells < 1 || cells > kMostPoolCells) return -EINVAL;
  // Changing the pool discards the events waiting in it, so this belongs before the subscriptions
  // whose input matters.
  ClearQueueLocked();
  mPoolCells = cells;
  return 0;
}

int CFakeKernel::Subscribe(SAddress sender, SAddress dest) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // The port checked is the other side's: a destination must be writable when the program sends, a
  // source readable when it listens.
  const bool ours = sender.first == kProgramClient;
  return SubscribeLocked(sender, dest, ours ? dest : sender, ours ? kWritable : kReadable);
}

int CFakeKernel::Unsubscribe(SAddress sender, SAddress dest) {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mSubscriptions.erase({sender, dest}) != 0 ? 0 : -ENOENT;
}

int CFakeKernel::Output(const snd_seq_event_t* event) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // Only direct events are accepted, as there are no timed queues here.
  if (event->queue != SND_SEQ_QUEUE_DIRECT) return -EINVAL;
  // Checked before the destination is looked up, so a full pool gives -EAGAIN even for a port that
  // has gone. Each refusal is counted, which lets a test see that a sender has begun to wait.
  if (mOutputFull) {
    ++mOutputRefusals;
    return -EAGAIN;
  }
  const SAddress dest{event->dest.client, event->dest.port};
  SPort* const port = FindPort(dest);
  if (port == nullptr) return -ENOENT;
  if (IsDevice(dest)) {
    // Anyone's subscription to the port opens the device, not just the program's, as other senders
    // may have opened it first.
    const bool open =
        std::any_of(mSubscriptions.begin(), mSubscriptions.end(), [dest](const auto& s) { return s.second == dest; });
    if (!open) return -ENODEV;
  }
  UInt8 bytes[1024];
  const long length = snd_midi_event_decode(port->decoder, bytes, sizeof(bytes), event);
  if (length > 0) port->received.insert(port->received.end(), bytes, bytes + length);
  return static_cast<int>(sizeof(snd_seq_event_t) + (IsVariable(*event) ? event->data.ext.len : 0));
}

int CFakeKernel::Input(snd_seq_event_t** event) {
  const std::lock_guard<std::mutex> lock(mMutex);
  *event = nullptr;
  if (mHoldInput) return -EAGAIN;
  // The loss is reported once, before any event, and what was queued is thrown away with it: the
  // program cannot tell where the gap lies and has to start afresh.
  if (mOverflow) {
    mOverflow = false;
    ClearQueueLocked();
    return -ENOSPC;
  }
  if (mQueue.empty()) {
    // The descriptor is drained only when the queue is found empty, so it stays readable as long
    // as events remain.
    DrainCount(mInputFd);
    return -EAGAIN;
  }
  // The event handed out lives in mCurrent and holds only until the next one is taken; the caller
  // must be done with it by then.
  mCurrent = std::move(mQueue.front());
  mQueue.pop_front();
  mUsedCells -= mCurrent.cells;
  // The stored pointer still leads to the encoder's buffer; it is set to the copy now that the
  // copy has its final place.
  if (IsVariable(mCurrent.event)) mCurrent.event.data.ext.ptr = mCurrent.data.data();
  *event = &mCurrent.event;
  // The number of events still waiting, so 0 is a success too: it was the last one.
  return static_cast<int>(mQueue.size());
}

int CFakeKernel::Descriptors(pollfd* fds, unsigned space, short events) const {
  if (space < 1) return 0;
  // One descriptor serves each call: the output one if POLLOUT is asked for, otherwise the input
  // one.
  fds[0] = pollfd{(events & POLLOUT) != 0 ? mOutputFd : mInputFd, events, 0};
  return 1;
}

bool CFakeKernel::NextClient(KZMIDI::SAlsaClientInfo& info) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  // Finds the first number above the one given, so a listing goes on correctly even if that client
  // has been removed meanwhile. Starting from -1 gives client 0 first.
  const auto next = mClients.upper_bound(info.client);
  if (next == mClients.end()) return false;
  info.client = next->first;
  info.name = next->second.name;
  info.type = next->second.type;
  info.card = next->second.card;
  return true;
}

bool CFakeKernel::NextPort(int client, KZMIDI::SAlsaPortInfo& info) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  const auto found = mClients.find(client);
  if (found == mClients.end()) return false;
  // Works as in NextClient, within one client; a client that has gone ends the listing.
  const auto next = found->second.ports.upper_bound(info.port);
  if (next == found->second.ports.end()) return false;
  info.port = next->first;
  info.name = next->second.name;
  info.capability = next->second.capabilities;
  return true;
}

int CFakeKernel::LongName(int card, std::string& name) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  const auto found = mCardNames.find(card);
  if (found == mCardNames.end()) return -ENOENT;
  name = found->second;
  return 0;
}

}  // namespace MidiTest
