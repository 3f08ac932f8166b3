/*
 * Passes packet lists from posting threads to one worker through a fixed pool of buffers. Post
 * copies packets into buffers from the free stack and queues them in a ring; Run takes them out in
 * order, calls the server, and puts each buffer back. One mutex guards the stack, the ring and the
 * two flags, while a buffer being delivered is in neither and so belongs to the worker. Before
 * Start and after Stop, posting data fails with kMIDIMessageSendErr.
 */
#include "Platform/CoreMIDI/DeliveryThread.h"

#include <algorithm>
#include <cstring>

#include "Platform/CoreMIDI/MidiServer.h"
#include "Platform/Toolbox/Memory.h"

namespace KZMIDI {

namespace {

std::size_t AlignUp(std::size_t offset) { return (offset + 7) & ~std::size_t(7); }

}  // namespace

// The size is rounded up to a multiple of 8 so that each buffer in the shared block starts
// aligned: 1001 becomes 1008.
CDeliveryThread::CDeliveryThread(CMidiServer& server, DeliverFunction deliver, std::size_t bufferCount,
                                 std::size_t bufferBytes)
    : mServer(server),
      mDeliver(deliver),
      mBufferBytes((bufferBytes + 7) & ~std::size_t(7)),
      mStorage(std::make_unique<UInt64[]>(bufferCount * mBufferBytes / sizeof(UInt64))),
      mBuffers(bufferCount),
      mReady(bufferCount) {
  // The read thread touches these pages for every list; keep them resident.
  HoldMemory(mStorage.get(), bufferCount * mBufferBytes);
  mFree.reserve(bufferCount);
  auto* bytes = reinterpret_cast<UInt8*>(mStorage.get());
  for (std::size_t i = 0; i < bufferCount; ++i) {
    mBuffers[i].list = reinterpret_cast<MIDIPacketList*>(bytes + i * mBufferBytes);
    // Pushed in reverse, so that buffer 0 is on top of the stack and is taken first.
    mFree.push_back(static_cast<int>(bufferCount - 1 - i));
  }
}

// The worker must be joined before its storage is released.
CDeliveryThread::~CDeliveryThread() {
  Stop();
  UnholdMemory(mStorage.get(), mBuffers.size() * mBufferBytes);
}

void CDeliveryThread::Start() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mRunning) {
      return;
    }
    mStopping = false;
    mRunning = true;
    mThread = std::thread([this] { Run(); });
    // Run begins by taking the mutex held here, so the thread delivers nothing before its id is
    // stored.
    mContext.SetThread(mThread.get_id());
  }
  mServer.AddDeliveryContext(&mContext);
}

void CDeliveryThread::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mRunning) {
      return;
    }
    mStopping = true;
  }
  mReadyChanged.notify_all();
  mFreeChanged.notify_all();
  // Joined without the mutex, which Run needs to finish. The worker cannot join itself, so Stop
  // must be called from another thread.
  mThread.join();
  mServer.RemoveDeliveryContext(&mContext);
  const std::lock_guard<std::mutex> lock(mMutex);
  // Undelivered buffers go back to the stack, so that a later Start finds the whole pool.
  while (mReadyCount > 0) {
    mFree.push_back(mReady[mReadyHead]);
    mReadyHead = (mReadyHead + 1) % mReady.size();
    --mReadyCount;
  }
  mContext.SetThread(std::thread::id());
  mRunning = false;
}

void CDeliveryThread::Run() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mReadyChanged.wait(lock, [this] { return mStopping || mReadyCount > 0; });
    if (mStopping) {
      return;
    }
    const int index = mReady[mReadyHead];
    mReadyHead = (mReadyHead + 1) % mReady.size();
    --mReadyCount;
    // Unlocked during delivery, so that others can post meanwhile, even a read procedure called
    // from here.
    lock.unlock();
    const SBuffer& buffer = mBuffers[std::size_t(index)];
    (mServer.*mDeliver)(mContext, buffer.ref, buffer.list);
    lock.lock();
    mFree.push_back(index);
    mFreeChanged.notify_one();
  }
}

int CDeliveryThread::Acquire(std::unique_lock<std::mutex>& lock, MIDIEndpointRef ref, bool mayWait) {
  if (mayWait) {
    mFreeChanged.wait(lock, [this] { return mStopping || !mFree.empty(); });
  }
  if (mStopping || !mRunning || mFree.empty()) {
    return -1;
  }
  const int index = mFree.back();
  mFree.pop_back();
  SBuffer& buffer = mBuffers[std::size_t(index)];
  buffer.ref = ref;
  buffer.last = MIDIPacketListInit(buffer.list);
  buffer.used = kMIDIPacketListHeaderSize;
  return index;
}

// The ring has a slot for each buffer, so it cannot overflow. With 4 slots, head 3 and 2 waiting,
// the index goes to slot 1.
void CDeliveryThread::Publish(int index) {
  mReady[(mReadyHead + mReadyCount) % mReady.size()] = index;
  ++mReadyCount;
  mReadyChanged.notify_one();
}

// In an empty buffer of 1024 bytes, data would start at 8 + 10 = 18, leaving 1006. The cap is what
// a packet's 16-bit length can hold.
std::size_t CDeliveryThread::Room(const SBuffer& buffer) const {
  const std::size_t start = AlignUp(buffer.used) + kMIDIPacketHeaderSize;
  const std::size_t room = start < mBufferBytes ? mBufferBytes - start : 0;
  return std::min<std::size_t>(room, 65535);
}

OSStatus CDeliveryThread::Post(MIDIEndpointRef ref, const MIDIPacketList* list, bool mayWait) {
  // Read once, before any waiting, so that all packets with time 0 in the list share one time.
  const MIDITimeStamp now = MIDIGetCurrentHostTime();
  std::unique_lock<std::mutex> lock(mMutex);
  int current = -1;
  OSStatus result = noErr;
  const MIDIPacket* packet = &list->packet[0];
  for (UInt32 p = 0; p < list->numPackets && result == noErr; ++p, packet = MIDIPacketNext(packet)) {
    const MIDITimeStamp stamp = packet->timeStamp != 0 ? packet->timeStamp : now;
    const UInt8* data = packet->data;
    std::size_t left = packet->length;
    while (left > 0) {
      if (current < 0) {
        current = Acquire(lock, ref, mayWait);
        if (current < 0) {
          result = kMIDIMessageSendErr;
          break;
        }
      }
      SBuffer& buffer = mBuffers[std::size_t(current)];
      const std::size_t piece = std::min(left, Room(buffer));
      // A full buffer is queued and the same data tried again in a new one: 1500 bytes become 1006
      // and 494 with empty buffers of 1024.
      if (piece == 0) {
        Publish(current);
        current = -1;
        continue;
      }
      buffer.last = MIDIPacketListAdd(buffer.list, mBufferBytes, buffer.last, stamp, piece, data);
      buffer.used =
          static_cast<std::size_t>(reinterpret_cast<UInt8*>(buffer.last) - reinterpret_cast<UInt8*>(buffer.list)) +
          kMIDIPacketHeaderSize + piece;
      data += piece;
      left -= piece;
    }
  }
  // The last buffer goes out even if partly filled, so lists for different endpoints never share
  // one.
  if (current >= 0) {
    Publish(current);
  }
  return result;
}

}  // namespace KZMIDI
