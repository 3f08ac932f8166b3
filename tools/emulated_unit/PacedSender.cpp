#include "tools/emulated_unit/PacedSender.h"

#include <algorithm>

#include "Platform/Toolbox/Clock.h"

namespace KZTool {

namespace {

// The longest real-time nap of a wait, so that a change of the time scale is seen soon.
constexpr auto kLongestNap = std::chrono::milliseconds(5);

}  // namespace

CPacedSender::CPacedSender(MIDIEndpointRef source) : mSource(source), mThread([this] { Run(); }) {}

CPacedSender::~CPacedSender() { Stop(); }

void CPacedSender::Post(Bytes message, std::size_t packetBytes, std::size_t packetsPerList, bool paced) {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping || message.empty()) return;
    if (packetBytes == 0) packetBytes = message.size();
    mPending.push_back(
        {std::move(message), packetBytes, std::max<std::size_t>(packetsPerList, 1), paced, Microseconds()});
  }
  mChanged.notify_all();
}

bool CPacedSender::WaitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mMutex);
  return mChanged.wait_for(lock, limit, [this] { return mStopping || (mPending.empty() && !mSending); });
}

void CPacedSender::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
    mPending.clear();
  }
  mChanged.notify_all();
  if (mThread.joinable()) mThread.join();
}

bool CPacedSender::WaitUntil(std::unique_lock<std::mutex>& lock, UInt64 when) {
  for (;;) {
    if (mStopping) return false;
    const UInt64 now = Microseconds();
    if (now >= when) return true;
    const double realMicros = double(when - now) / GetTimeScale();
    const auto nap = std::min<std::chrono::microseconds>(
        kLongestNap, std::chrono::microseconds(std::max<long long>(1, static_cast<long long>(realMicros))));
    mChanged.wait_for(lock, nap);
  }
}

void CPacedSender::SendList(const UInt8* bytes, std::size_t count, std::size_t packetBytes, MIDITimeStamp stamp) {
  const std::size_t packets = (count + packetBytes - 1) / packetBytes;
  // Every packet's header, and up to 7 bytes to align the next one.
  std::vector<UInt64> storage((kMIDIPacketListHeaderSize + packets * (kMIDIPacketHeaderSize + 7) + count) / 8 + 1);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  MIDIPacket* packet = MIDIPacketListInit(list);
  for (std::size_t at = 0; at < count && packet != nullptr; at += packetBytes) {
    packet = MIDIPacketListAdd(list, storage.size() * 8, packet, stamp, std::min(packetBytes, count - at), bytes + at);
  }
  if (packet != nullptr) MIDIReceived(mSource, list);
}

void CPacedSender::Run() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mChanged.wait(lock, [this] { return mStopping || !mPending.empty(); });
    if (mStopping) return;
    const SPending pending = std::move(mPending.front());
    mPending.pop_front();
    mSending = true;
    const std::size_t size = pending.message.size();
    const std::size_t step =
        pending.packetBytes > size / pending.packetsPerList ? size : pending.packetBytes * pending.packetsPerList;
    // A late wake-up of this thread does not slow the cable down: the lists it kept waiting go out at once,
    // each stamped with its time on the cable, as a driver would take them from a cable it had not read.
    UInt64 start = std::max(mCableFree, pending.posted);
    for (std::size_t at = 0; at < pending.message.size(); at += step) {
      if (pending.paced && !WaitUntil(lock, start)) return;
      if (mStopping) return;
      const std::size_t count = std::min(step, pending.message.size() - at);
      // The driver may wait for room; the queue stays open to Post meanwhile.
      lock.unlock();
      SendList(pending.message.data() + at, count, pending.packetBytes, pending.paced ? start * 1000 : 0);
      lock.lock();
      if (pending.paced) {
        start += count * kByteMicroseconds;
        mCableFree = start;
      }
    }
    mSending = false;
    mChanged.notify_all();
  }
}

}  // namespace KZTool
