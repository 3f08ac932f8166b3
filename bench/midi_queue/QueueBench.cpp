// The input queue's two sides against a plain memcpy of the same bytes: the read thread's path for one packet
// (lock, look-up, splitting, copy into the cells), and the main thread's drain of whole messages.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/MidiInQueue.h"

namespace {

// Counts allocations made through operator new on any thread. Relaxed order is enough, since the
// count orders no other data.
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for a size of 0, which would look like running out of memory, so one
  // byte is asked for.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

// These replace the global operators for the whole program and so must stand outside the unnamed
// namespace. The forms of new and delete belong together: blocks come from malloc and have to go
// back through free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr auto& kAppName = "KZ-500 Librarian"_pstr;
// Rings larger than the device's ring (CMacMidiInDevice::kQueueCells), so that emptying and refilling them is rare next
// to the work measured, yet small enough to stay in the cache as the device's ring does.
constexpr long kPostCells = 4096;
constexpr long kDrainCells = 16384;

// Builds F0, filler, F7: a length of 3 gives F0 15 F7. The filler is below 0x80, as data bytes
// inside a system exclusive message must be. The length has to be at least 2 for both ends to fit.
std::vector<unsigned char> Sysex(std::size_t length) {
  std::vector<unsigned char> bytes(length, 0x15);
  bytes.front() = 0xF0;
  bytes.back() = 0xF7;
  return bytes;
}

// One port with its queue attached, on a system without endpoints.
class CInputRig {
 public:
  explicit CInputRig(long cells) {
    ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
    CMidiOperation::Initialize(FourCC("KZ5L"), kAppName, 1, 1);
    mMidi = std::make_unique<CCoreMidi>();
    mSource.mInport = 0;
    mQueue.AllocateQueue(cells);
    mQueue.StartQueueWatching();
    CMidiOperation::SetMidiInQueue(0, &mQueue);
    CMidiOperation::SetInportEnabled(0, true);
  }
  // Members are destroyed in reverse order, which would take the queue away before the MIDI
  // object. So the queue is signed off and the MIDI object deleted here, while the queue still
  // exists, and the MIDI system is closed last.
  ~CInputRig() {
    CMidiOperation::MidiInQueueDied(&mQueue);
    mMidi.reset();
    CMidiOperation::Uninitialize();
  }
  // Calls the input hook directly on the benchmark's thread, so no thread switch enters the
  // measured time.
  void Post(const MIDIPacketList* list) { CCoreMidi::InportHook(list, mMidi.get(), &mSource); }
  CMidiInQueue& Queue() { return mQueue; }

 private:
  std::unique_ptr<CCoreMidi> mMidi;
  CCoreMidi::CInPort mSource{0};
  CMidiInQueue mQueue;
};

class CCountingHandler : public CMidiInHandler {
 public:
  void ProcessMessage(std::vector<unsigned char>& message) override {
    mBytes += message.size();
    benchmark::DoNotOptimize(message.data());
  }
  std::size_t mBytes = 0;
};

// Rounds up to whole cells of 4 bytes: 3 bytes take 1 cell, 16 take 4 and 256 take 64.
long CellsOf(std::size_t length) { return static_cast<long>((length + 3) / 4); }

void BM_QueuePost(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  CInputRig rig(kPostCells);
  // Eight-byte elements give the packet list its alignment, and the 64 extra ones leave room for
  // the headers. For 256 bytes that is 96 elements, or 768 bytes.
  std::vector<UInt64> storage(length / 8 + 64);
  auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
  const std::vector<unsigned char> packet = Sysex(length);
  MIDIPacketListAdd(list, storage.size() * 8, MIDIPacketListInit(list), 0, packet.size(), packet.data());
  // How many packets go in before the ring is emptied, reckoned with one cell less than it has:
  // 4095 / 64 = 63 packets of 256 bytes, or 4095 / 4 = 1023 of 16 bytes.
  const long perFill = (kPostCells - 1) / CellsOf(length);

  long posted = 0;
  // Read after the set-up, so that the counter shows what the loop allocates and not the rig.
  const long before = gAllocations.load();
  for (auto _ : state) {
    rig.Post(list);
    if (++posted == perFill) {
      // Emptying is part of the timed work, but falls on just one post in 63 or in 1023.
      rig.Queue().ClearQueue();
      posted = 0;
    }
  }
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  state.SetBytesProcessed(static_cast<long>(state.iterations()) * static_cast<long>(length));
}

void BM_QueuePost_Baseline(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> packet = Sysex(length);
  std::vector<unsigned char> ring(static_cast<std::size_t>(kPostCells) * 4);
  std::size_t offset = 0;
  for (auto _ : state) {
    // Starts over when the next packet would pass the end: with 256 bytes, after 64 copies into
    // the 16384 bytes.
    if (offset + length > ring.size()) offset = 0;
    std::memcpy(ring.data() + offset, packet.data(), length);
    benchmark::ClobberMemory();
    offset += length;
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations()) * static_cast<long>(length));
}

void BM_QueueDrain(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  CInputRig rig(kDrainCells);
  CCountingHandler handler;
  rig.Queue().SetMidiInHandler(&handler);
  const std::vector<unsigned char> message = Sysex(length);
  const long count = (kDrainCells - 1) / CellsOf(length);
  for (auto _ : state) {
    // Filling the ring is kept out of the time, which leaves the drain alone to be measured.
    state.PauseTiming();
    for (long i = 0; i < count; ++i) rig.Queue().InsertQueue(message.data(), length, CMidiInQueue::ContWhole);
    state.ResumeTiming();
    // The largest count, 16383 for messages of one cell, fits an unsigned short.
    rig.Queue().CheckQueueMessage(static_cast<unsigned short>(count));
  }
  benchmark::DoNotOptimize(handler.mBytes);
  state.SetBytesProcessed(static_cast<long>(state.iterations()) * count * static_cast<long>(length));
}

void BM_QueueDrain_Baseline(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> source(static_cast<std::size_t>(kDrainCells) * 4, 0x15);
  const long count = (kDrainCells - 1) / CellsOf(length);
  std::vector<unsigned char> message(length);
  for (auto _ : state) {
    // Nothing happens between the two calls. They are here so that the baseline bears the same
    // cost of stopping and starting the timer as the drain does.
    state.PauseTiming();
    state.ResumeTiming();
    for (long i = 0; i < count; ++i) {
      std::memcpy(message.data(), source.data() + static_cast<std::size_t>(i) * length, length);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations()) * count * static_cast<long>(length));
}

BENCHMARK(BM_QueuePost)->Arg(256)->Arg(16);
BENCHMARK(BM_QueuePost_Baseline)->Arg(256)->Arg(16);
BENCHMARK(BM_QueueDrain)->Arg(256)->Arg(3);
BENCHMARK(BM_QueueDrain_Baseline)->Arg(256)->Arg(3);

}  // namespace
