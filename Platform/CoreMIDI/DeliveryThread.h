// A driver thread that hands packet lists, queued by other threads, to the server. The lists wait in a fixed
// set of buffers made at construction, so that neither queuing nor delivery allocates once it runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/CoreMIDI/MidiDriver.h"

namespace KZMIDI {

class CMidiServer;

class CDeliveryThread {
 public:
  using DeliverFunction = void (CMidiServer::*)(CDeliveryContext&, MIDIEndpointRef, const MIDIPacketList*);

  CDeliveryThread(CMidiServer& server, DeliverFunction deliver, std::size_t bufferCount, std::size_t bufferBytes);
  ~CDeliveryThread();
  CDeliveryThread(const CDeliveryThread&) = delete;
  CDeliveryThread& operator=(const CDeliveryThread&) = delete;

  void Start();
  // Lists still waiting are dropped.
  void Stop();

  // Copies the list's packets for `ref`, splitting a packet that does not fit in one buffer; a packet with
  // time 0 gets the time of the call. When every buffer is taken it waits for one, unless `mayWait` is false:
  // then what does not fit is dropped and the result is kMIDIMessageSendErr.
  OSStatus Post(MIDIEndpointRef ref, const MIDIPacketList* list, bool mayWait);

  bool IsCurrentThread() const { return mContext.IsCurrentThread(); }

 private:
  struct SBuffer {
    MIDIEndpointRef ref = 0;
    MIDIPacketList* list = nullptr;
    MIDIPacket* last = nullptr;
    std::size_t used = 0;  // bytes up to the end of the last packet
  };

  void Run();
  // Takes a free buffer for `ref`; -1 when stopping or when none is free and waiting is not allowed.
  int Acquire(std::unique_lock<std::mutex>& lock, MIDIEndpointRef ref, bool mayWait);
  void Publish(int index);
  // Room for data in one more packet of the buffer.
  std::size_t Room(const SBuffer& buffer) const;

  CMidiServer& mServer;
  const DeliverFunction mDeliver;
  const std::size_t mBufferBytes;
  std::unique_ptr<UInt64[]> mStorage;  // 8-byte aligned, as packet lists need
  std::vector<SBuffer> mBuffers;
  std::vector<int> mFree;   // never grows beyond the buffer count
  std::vector<int> mReady;  // a ring
  std::size_t mReadyHead = 0;
  std::size_t mReadyCount = 0;

  std::mutex mMutex;
  std::condition_variable mReadyChanged;
  std::condition_variable mFreeChanged;
  bool mRunning = false;
  bool mStopping = false;
  std::thread mThread;
  CDeliveryContext mContext;
};

}  // namespace KZMIDI
