// The ring that carries received bytes from the MIDI read thread to the main thread, and the receiver of the
// whole messages taken out of it.
//
// One producer (the read thread, through the CoreMIDI layer's input path, under its in-port lock) calls only
// InsertQueue; everything else runs on the main thread. The write index belongs to the producer, the read
// index to the consumer; the count of complete messages is shared.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/PowerPlant/LPeriodical.h"
#include "Platform/Toolbox/MacTypes.h"

// No virtual destructor: receivers are never deleted through it.
class CMidiInHandler {
 public:
  virtual void ProcessMessage(std::vector<unsigned char>& message) = 0;

 protected:
  CMidiInHandler() = default;
  CMidiInHandler(const CMidiInHandler&) = default;
  CMidiInHandler& operator=(const CMidiInHandler&) = default;
  ~CMidiInHandler() = default;
};

class CMidiInQueue : public LPeriodical {
 public:
  // Where a chunk (and each cell) stands in its message. A message ends at a cell of ContWhole or ContLast.
  enum EContState : SInt32 {
    ContWhole = 0,
    ContFirst = 1,
    ContLast = 2,
    ContMiddle = 3,
  };

  static constexpr int kCellBytes = 4;
  // Cell arrays of this size or more are kept resident.
  static constexpr unsigned long kHoldThreshold = 4096;
  // The drain period of the watching queue, in seconds.
  static constexpr EventTimerInterval kDrainInterval = 0.01;

  struct SCell {
    UInt8 data[kCellBytes];
    UInt8 size;  // valid bytes of data, 0 to 4
    EContState state;
  };

  CMidiInQueue();
  // Detaches the queue from every in port before its cells go.
  ~CMidiInQueue() override;

  using LPeriodical::StartIdling;
  using LPeriodical::StartRepeating;
  // The timer's call: drains a batch unless suspended.
  void SpendTime(const EventRecord& inMacEvent) override;
  void StartRepeating(EventTimerInterval seconds) override;

  virtual void SetMidiInHandler(CMidiInHandler* handler);
  // False, leaving no cells, when the cells cannot be had.
  virtual bool AllocateQueue(long cellCount);
  virtual void ReleaseQueue();
  virtual void StartQueueWatching();
  virtual void StopQueueWatching();
  virtual void ClearQueue();
  // Suspend stops only the timer drain; ProcessQueue-style draining goes on.
  virtual void Suspend();
  virtual void Resume();
  // The producer: appends one chunk of a message; dropped while not watching, when empty, when its first byte
  // is not receivable, or when the ring has no room (then the whole message it belongs to is dropped).
  virtual void InsertQueue(const unsigned char* bytes, unsigned long length, EContState state);
  // Takes up to `count` messages (0: the batch size) to ProcessMessage, fewer when the ring runs dry.
  virtual void CheckQueueMessage(unsigned short count);
  // The consumer: the oldest complete message, or false when there is none.
  virtual bool GetQueueMessage(std::vector<unsigned char>& message);
  virtual void ProcessMessage(std::vector<unsigned char>& message);

  CMidiInHandler* GetMidiInHandler() const { return mHandler; }
  long GetCellCount() const { return mCellCount; }
  bool IsWatching() const { return mWatching.load(std::memory_order_acquire); }
  bool IsSuspended() const { return mSuspended; }
  UInt16 GetMessageCount() const { return mMessageCount.load(std::memory_order_acquire); }
  UInt16 GetMessagesPerTick() const { return mMessagesPerTick; }
  // Cells a new chunk may take now. From the producer's side exact; from the consumer's a lower bound of what
  // the producer will see.
  long GetFreeCells() const;

 private:
  long UsedCells(UInt16 write, UInt16 read) const;
  UInt16 Next(UInt16 index) const;

  CMidiInHandler* mHandler = nullptr;
  std::unique_ptr<SCell[]> mCells;
  SInt32 mCellCount = 0;
  std::atomic<bool> mWatching{false};
  bool mSuspended = false;
  std::atomic<UInt16> mWriteIndex{0};
  std::atomic<UInt16> mReadIndex{0};
  std::atomic<UInt16> mMessageCount{0};
  UInt16 mMessagesPerTick = 4;
  // Producer side: where the message being inserted began, so that a message that no longer fits can be taken
  // back out, and whether the rest of such a message is being thrown away.
  std::atomic<UInt16> mMessageStart{0};
  std::atomic<bool> mDiscarding{false};
};
