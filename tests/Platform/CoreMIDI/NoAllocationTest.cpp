// The driver's threads run the program's input path, which must not wait on the allocator: after setup,
// delivering a list allocates nothing, to input ports and to virtual destinations alike. Nor does sending
// to a sequencer port, once the first send has set the destination up.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "tests/Platform/CoreMIDI/AllocationCounter.h"
#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"
#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace {

// Records, without allocating, the thread's allocation count at every call.
class CCountingReader {
 public:
  static void ReadProc(const MIDIPacketList*, void* refCon, void*) {
    auto* self = static_cast<CCountingReader*>(refCon);
    const std::size_t allocations = MidiTest::AllocationsOnThisThread();
    const std::lock_guard<std::mutex> lock(self->mMutex);
    if (self->mCalls < self->mCounts.size()) {
      self->mCounts[self->mCalls] = allocations;
    }
    ++self->mCalls;
    self->mChanged.notify_all();
  }
  bool WaitForCalls(std::size_t calls) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mCalls >= calls; });
  }
  // Allocations on the delivering thread between the first call and the last.
  std::size_t AllocationsBetweenCalls() {
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::size_t last = std::min(mCalls, mCounts.size()) - 1;
    return mCounts[last] - mCounts[0];
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::array<std::size_t, 256> mCounts{};
  std::size_t mCalls = 0;
};

// A list of a 256-byte System Exclusive message and a note-on.
constexpr std::size_t kListBytes = 256 + 3;
bool AddSysExAndNoteOn(MidiTest::CPacketListBuffer& list) {
  std::vector<UInt8> sysEx(256, 0x11);
  sysEx.front() = 0xF0;
  sysEx.back() = 0xF7;
  return list.Add(sysEx) && list.Add({0x90, 0x3C, 0x64});
}

class NoAllocation : public MidiTest::CDriverFixture<MidiTest::kVirtual> {};

TEST_F(NoAllocation, TheCounterSeesAllocations) {
  const std::size_t before = MidiTest::AllocationsOnThisThread();
  // Volatile, so that the optimiser cannot elide the pair.
  int* volatile p = new int(1);
  delete p;
  EXPECT_EQ(MidiTest::AllocationsOnThisThread(), before + 1);
}

TEST_F(NoAllocation, DeliveringAllocatesNothing) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  const MIDIClientRef program = NewClient("Program");
  CCountingReader input;
  CCountingReader receiver;
  MIDIEndpointRef source = 0, dest = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  ASSERT_EQ(MIDIDestinationCreate(unit, "In", &CCountingReader::ReadProc, &receiver, &dest), noErr);
  MIDIPortRef in = 0, out = 0;
  ASSERT_EQ(MIDIInputPortCreate(program, "in", &CCountingReader::ReadProc, &input, &in), noErr);
  ASSERT_EQ(MIDIOutputPortCreate(program, "out", &out), noErr);
  ASSERT_EQ(MIDIPortConnectSource(in, source, nullptr), noErr);

  constexpr std::size_t kLists = 200;
  MidiTest::CPacketListBuffer list(1024);
  ASSERT_TRUE(AddSysExAndNoteOn(list));
  for (std::size_t i = 0; i < kLists; ++i) {
    ASSERT_EQ(MIDIReceived(source, list.List()), noErr);
    ASSERT_EQ(MIDISend(out, dest, list.List()), noErr);
  }
  ASSERT_TRUE(input.WaitForCalls(kLists));
  ASSERT_TRUE(receiver.WaitForCalls(kLists));
  EXPECT_EQ(input.AllocationsBetweenCalls(), 0u);
  EXPECT_EQ(receiver.AllocationsBetweenCalls(), 0u);
}

class NoAllocationAlsa : public MidiTest::CAlsaKernelFixture {};

TEST_F(NoAllocationAlsa, SendingAllocatesNothing) {
  Plug(MidiTest::kFirstUnit);
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  MidiTest::CPacketListBuffer list(1024);
  ASSERT_TRUE(AddSysExAndNoteOn(list));
  // The first send subscribes and makes the destination's coder.
  ASSERT_EQ(MIDISend(mOut, dest, list.List()), noErr);

  constexpr std::size_t kLists = 100;
  const std::size_t before = MidiTest::AllocationsOnThisThread();
  std::size_t failures = 0;
  for (std::size_t i = 0; i < kLists; ++i) {
    failures += MIDISend(mOut, dest, list.List()) != noErr ? 1 : 0;
  }
  EXPECT_EQ(MidiTest::AllocationsOnThisThread() - before, 0u);
  EXPECT_EQ(failures, 0u);
  EXPECT_EQ(mKernel.ReceivedBy(MidiTest::kFirstUnit.client, 0).size(), (kLists + 1) * kListBytes);
}

}  // namespace
