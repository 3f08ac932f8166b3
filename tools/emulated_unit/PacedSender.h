// Sends the unit's messages from its source on a thread of its own, one after another at the speed of a
// 31250-baud MIDI cable (10 bits, 0.32 ms, a byte) on the toolbox clock, so that a raised time scale speeds
// the answers up as it speeds the program's waits; or, unpaced, as fast as the driver takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace KZTool {

class CPacedSender {
 public:
  // Microseconds one byte takes on the cable.
  static constexpr UInt64 kByteMicroseconds = 320;

  explicit CPacedSender(MIDIEndpointRef source);
  // Messages still waiting are dropped.
  ~CPacedSender();
  CPacedSender(const CPacedSender&) = delete;
  CPacedSender& operator=(const CPacedSender&) = delete;

  // Queues a message; it goes out in packets of at most packetBytes bytes (0: one packet), packetsPerList of
  // them in a packet list, each list sent when the bytes before it have had their time on the cable (at once
  // when not `paced`).
  void Post(Bytes message, std::size_t packetBytes = 0, std::size_t packetsPerList = 1, bool paced = true);
  // Waits until everything queued so far has been handed to the driver; false when that takes longer than
  // the real-time limit.
  bool WaitUntilIdle(std::chrono::milliseconds limit);
  // Drops what waits and joins the thread; nothing is sent afterwards.
  void Stop();

 private:
  struct SPending {
    Bytes message;
    std::size_t packetBytes;
    std::size_t packetsPerList;
    bool paced;
    // When it was queued (toolbox clock, microseconds): its first byte goes on the cable no earlier.
    UInt64 posted;
  };

  void Run();
  // Waits on the toolbox clock until `when`; false when stopped meanwhile.
  bool WaitUntil(std::unique_lock<std::mutex>& lock, UInt64 when);
  // Sends bytes as one list of packets of at most packetBytes each, stamped with `stamp` (0: when the driver
  // takes them).
  void SendList(const UInt8* bytes, std::size_t count, std::size_t packetBytes, MIDITimeStamp stamp);

  const MIDIEndpointRef mSource;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::deque<SPending> mPending;
  bool mSending = false;
  bool mStopping = false;
  // When the cable is free again (toolbox clock, microseconds): the end of the bytes before, on a cable that
  // never waits for this thread.
  UInt64 mCableFree = 0;
  std::thread mThread;
};

}  // namespace KZTool
