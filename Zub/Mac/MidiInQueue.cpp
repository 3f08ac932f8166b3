/*
 * Stores incoming MIDI bytes in a ring of small cells and hands them on as whole messages.
 * InsertQueue cuts each chunk into cells and raises the message count only when a message is
 * complete; the timer enters through SpendTime, and CheckQueueMessage then pulls messages with
 * GetQueueMessage and passes them to the handler. That count is the gate between the two threads:
 * the reader touches no cell while it is 0. AllocateQueue has to succeed before watching is of
 * use, and whatever resets the indexes does so under the in-port lock.
 */
#include "Zub/Mac/MidiInQueue.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "Platform/Toolbox/Memory.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/Mac/MidiOperation.h"

namespace {

// The indexes are 16-bit.
constexpr long kMaxCells = 65536;

bool EndsMessage(CMidiInQueue::EContState state) {
  return state == CMidiInQueue::ContWhole || state == CMidiInQueue::ContLast;
}

unsigned long CellBytes(long cellCount) { return static_cast<unsigned long>(cellCount) * sizeof(CMidiInQueue::SCell); }

}  // namespace

CMidiInQueue::CMidiInQueue() = default;

CMidiInQueue::~CMidiInQueue() {
  // The order matters: new inserts are turned away first, then MidiInQueueDied waits for the lock
  // and detaches the queue from its ports, and only then are the cells freed.
  mWatching.store(false, std::memory_order_release);
  mSuspended = true;
  mHandler = nullptr;
  CMidiOperation::MidiInQueueDied(this);
  ReleaseQueue();
}

void CMidiInQueue::SpendTime(const EventRecord&) {
  // With 4 messages per call and a period of 0.01 s, the timer drains at most about 400 messages a
  // second.
  if (!mSuspended) CheckQueueMessage(mMessagesPerTick);
}

void CMidiInQueue::StartRepeating(EventTimerInterval seconds) {
  // The timer task is made on the first call and used again by later ones.
  if (!mRepeaterTask) {
    mRepeaterTask = std::make_unique<TTimerTask<LPeriodical>>(this, &LPeriodical::DoTimerTask);
  }
  mRepeaterTask->Install(GetMainEventLoop(), seconds, seconds);
}

void CMidiInQueue::SetMidiInHandler(CMidiInHandler* handler) { mHandler = handler; }

bool CMidiInQueue::AllocateQueue(long cellCount) {
  // The same size keeps the cells together with the messages waiting in them.
  if (mCells && cellCount == mCellCount) return true;
  // The old cells go before the size is checked, so a refused size or a failed allocation leaves
  // the queue without cells.
  if (mCells) ReleaseQueue();
  if (cellCount <= 0 || cellCount > kMaxCells) return false;
  std::unique_ptr<SCell[]> cells(new (std::nothrow) SCell[static_cast<std::size_t>(cellCount)]());
  if (!cells) return false;
  // A cell usually takes 12 bytes with padding, so holding starts at 342 cells (4104 bytes). It is
  // done before the lock is taken, so that the read thread need not wait for it.
  if (CellBytes(cellCount) >= kHoldThreshold) HoldMemory(cells.get(), CellBytes(cellCount));
  const std::lock_guard<std::mutex> lock(CMidiOperation::InportLock());
  // Cells, count and indexes change under one lock, so an insert never meets new cells with an old
  // count.
  mCells = std::move(cells);
  mCellCount = static_cast<SInt32>(cellCount);
  mWriteIndex.store(0, std::memory_order_relaxed);
  mReadIndex.store(0, std::memory_order_relaxed);
  mMessageCount.store(0, std::memory_order_relaxed);
  mMessageStart.store(0, std::memory_order_relaxed);
  mDiscarding.store(false, std::memory_order_relaxed);
  return true;
}

void CMidiInQueue::ReleaseQueue() {
  std::unique_ptr<SCell[]> cells;
  long cellCount = 0;
  {
    const std::lock_guard<std::mutex> lock(CMidiOperation::InportLock());
    // Only the pointer is moved out under the lock; unholding and freeing follow after it is
    // released. A second call finds no cells and frees nothing.
    cells = std::move(mCells);
    cellCount = mCellCount;
    mCellCount = 0;
    mWriteIndex.store(0, std::memory_order_relaxed);
    mReadIndex.store(0, std::memory_order_relaxed);
    mMessageCount.store(0, std::memory_order_relaxed);
    mMessageStart.store(0, std::memory_order_relaxed);
    mDiscarding.store(false, std::memory_order_relaxed);
  }
  if (cells && CellBytes(cellCount) >= kHoldThreshold) UnholdMemory(cells.get(), CellBytes(cellCount));
}

void CMidiInQueue::StartQueueWatching() {
  if (IsWatching()) return;
  ClearQueue();
  StartRepeating(kDrainInterval);
  // Set last, so that no chunk enters before the ring is empty and the timer runs.
  mWatching.store(true, std::memory_order_release);
}

void CMidiInQueue::StopQueueWatching() {
  if (!IsWatching()) return;
  // Cleared first. An insert already past its check holds the in-port lock, so ClearQueue waits
  // for it and then wipes what it wrote.
  mWatching.store(false, std::memory_order_release);
  StopRepeating();
  StopIdling();
  ClearQueue();
}

void CMidiInQueue::ClearQueue() {
  // Under the in-port lock no insert is running, so the producer's indexes may be reset from here.
  const std::lock_guard<std::mutex> lock(CMidiOperation::InportLock());
  mWriteIndex.store(0, std::memory_order_relaxed);
  mReadIndex.store(0, std::memory_order_relaxed);
  mMessageCount.store(0, std::memory_order_relaxed);
  mMessageStart.store(0, std::memory_order_relaxed);
  mDiscarding.store(false, std::memory_order_relaxed);
}

void CMidiInQueue::Suspend() { mSuspended = true; }

void CMidiInQueue::Resume() { mSuspended = false; }

long CMidiInQueue::UsedCells(UInt16 write, UInt16 read) const {
  // Adding the cell count keeps the difference positive after a wrap: with 8 cells, write 2 and
  // read 6 give (2 - 6 + 8) % 8 = 4. Callers must rule out a count of 0 first.
  return (static_cast<long>(write) - static_cast<long>(read) + mCellCount) % mCellCount;
}

UInt16 CMidiInQueue::Next(UInt16 index) const {
  // Compared as long, because with 65536 cells the index after 65535 does not fit in 16 bits.
  return static_cast<long>(index) + 1 == mCellCount ? 0 : static_cast<UInt16>(index + 1);
}

long CMidiInQueue::GetFreeCells() const {
  if (!mCells || mCellCount <= 0) return 0;
  const UInt16 write = mWriteIndex.load(std::memory_order_acquire);
  const UInt16 read = mReadIndex.load(std::memory_order_acquire);
  // One cell always stays free, so equal indexes can only mean an empty ring; 8 cells hold at most
  // 7.
  return mCellCount - 1 - UsedCells(write, read);
}

void CMidiInQueue::InsertQueue(const unsigned char* bytes, unsigned long length, EContState state) {
  if (!mWatching.load(std::memory_order_acquire) || length == 0 || bytes == nullptr) return;
  if (!mCells || mCellCount <= 1) return;
  if (!CZubMidiInDevice::IsReceivable(bytes[0])) return;

  const bool ends = EndsMessage(state);
  // The rest of a message that did not fit goes the same way as its beginning.
  if (mDiscarding.load(std::memory_order_relaxed)) {
    // The closing chunk is thrown away too, but it ends the discarding, so the next message is
    // taken again.
    if (ends) mDiscarding.store(false, std::memory_order_relaxed);
    return;
  }

  const UInt16 write = mWriteIndex.load(std::memory_order_relaxed);
  const UInt16 read = mReadIndex.load(std::memory_order_acquire);
  // Rounded up: 10 bytes need 3 cells, filled with 4, 4 and 2 bytes.
  const unsigned long cells = (length + kCellBytes - 1) / kCellBytes;
  const long freeCells = mCellCount - 1 - UsedCells(write, read);
  if (cells > static_cast<unsigned long>(freeCells)) {
    // The parts of this message already written are not counted yet, so the consumer never reads them:
    // taking the write index back removes them, and no partial message stays at the head of the ring.
    mWriteIndex.store(mMessageStart.load(std::memory_order_relaxed), std::memory_order_release);
    // If this chunk was the message's last, nothing of it is still to come, and the next chunk
    // begins a new message.
    if (!ends) mDiscarding.store(true, std::memory_order_relaxed);
    return;
  }

  // Full cells first, with a copy of fixed size; then the rest, if any, in the chunk's last cell.
  UInt16 index = write;
  const unsigned long fullCells = length / kCellBytes;
  const unsigned long rest = length % kCellBytes;
  for (unsigned long i = 0; i < fullCells; ++i) {
    SCell& cell = mCells[index];
    std::memcpy(cell.data, bytes + i * kCellBytes, kCellBytes);
    cell.size = kCellBytes;
    cell.state = ContMiddle;
    index = Next(index);
  }
  if (rest > 0) {
    SCell& cell = mCells[index];
    std::memcpy(cell.data, bytes + fullCells * kCellBytes, rest);
    cell.size = static_cast<UInt8>(rest);
    index = Next(index);
  }
  // The chunk's own state goes into its last cell.
  mCells[index == 0 ? mCellCount - 1 : index - 1].state = state;
  // The release order makes the cell contents visible before the new index.
  mWriteIndex.store(index, std::memory_order_release);
  if (ends) {
    // Moving the start forward protects this message from a later rollback. The 16-bit count
    // cannot overflow: each message takes at least one cell, and at most 65535 are usable.
    mMessageStart.store(index, std::memory_order_relaxed);
    mMessageCount.fetch_add(1, std::memory_order_acq_rel);
  }
}

void CMidiInQueue::CheckQueueMessage(unsigned short count) {
  if (count == 0) count = mMessagesPerTick;
  // One vector serves the whole batch, so its storage can be used again; GetQueueMessage empties
  // it each time.
  std::vector<unsigned char> message;
  for (unsigned short i = 0; i < count; ++i) {
    if (!GetQueueMessage(message)) break;
    ProcessMessage(message);
  }
}

bool CMidiInQueue::GetQueueMessage(std::vector<unsigned char>& message) {
  message.clear();
  if (!mCells || mMessageCount.load(std::memory_order_acquire) == 0) return false;

  const UInt16 first = mReadIndex.load(std::memory_order_relaxed);
  // Measured first, so that the bytes go over in one pass into storage of the right size. Bounded by the
  // ring, so that cells the producer never wrote cannot keep the consumer going round.
  std::size_t total = 0;
  long cells = 0;
  UInt16 index = first;
  while (cells < mCellCount) {
    const SCell& cell = mCells[index];
    total += std::min<std::size_t>(cell.size, kCellBytes);
    index = Next(index);
    ++cells;
    if (EndsMessage(cell.state)) break;
  }
  // A first cell of ContWhole means that the message fits in one cell, 4 bytes at most, and needs
  // no reserve. Otherwise the capacity doubles: 100 bytes take it from 32 through 64 to 128.
  if (mCells[first].state != ContWhole) {
    // Room from 32 bytes on, doubled as the message grows.
    std::size_t capacity = std::max<std::size_t>(message.capacity(), 32);
    while (capacity < total) capacity *= 2;
    message.reserve(capacity);
  }
  message.resize(total);
  unsigned char* out = message.data();
  for (UInt16 at = first; cells > 0; --cells, at = Next(at)) {
    const SCell& cell = mCells[at];
    if (cell.size == kCellBytes) {
      std::memcpy(out, cell.data, kCellBytes);
      out += kCellBytes;
    } else if (cell.size > 0) {
      const std::size_t size = std::min<std::size_t>(cell.size, kCellBytes);
      std::memcpy(out, cell.data, size);
      out += size;
    }
  }
  // Moved only after the copy, because the producer may overwrite the cells as soon as it sees the
  // new index.
  mReadIndex.store(index, std::memory_order_release);
  mMessageCount.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

void CMidiInQueue::ProcessMessage(std::vector<unsigned char>& message) {
  // The message has already left the ring, so without a handler it is lost.
  if (mHandler) mHandler->ProcessMessage(message);
}
