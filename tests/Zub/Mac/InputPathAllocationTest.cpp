// The read thread's path must not allocate: from the read callback through the splitting into the queue,
// for every kind of packet, also when the ring is full.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

// Both counters are per thread, so allocations on other threads, such as the driver's, do not
// reach the figure the test reads. The flag keeps the test's own set-up out of the count.
thread_local bool tCounting = false;
thread_local std::size_t tAllocations = 0;

void* Allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  // malloc(0) may return null, which would look like a failed allocation here, so a request for
  // nothing asks for one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

// These replacements serve the whole test program, not just this file. Since every form here takes
// its block from malloc, each delete below can hand it to free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (tCounting) ++tAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (tCounting) ++tAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using MacMidiTest::Bytes;

class InputPathAllocation : public MacMidiTest::CVirtualMidiFixture {};

TEST_F(InputPathAllocation, ReadCallbackAllocatesNothing) {
  CCoreMidi midi;
  CCoreMidi::CInPort source(0);
  source.mInport = 0;
  CMidiInQueue queue;
  // 512 cells hold 511 in use, at four bytes a cell. The 300-byte and 256-byte packets alone need
  // 75 and 64 cells a round, so the ring is full by the fourth of the twenty rounds.
  ASSERT_TRUE(queue.AllocateQueue(512));
  queue.StartQueueWatching();
  CMidiOperation::SetMidiInQueue(0, &queue);
  CMidiOperation::SetInportEnabled(0, true);

  Bytes sysex(300, 0x10);
  sysex.front() = 0xF0;
  sysex.back() = 0xF7;
  MacMidiTest::CPacketList list({{0x90, 0x3C, 0x64, 0xF8, 0xF0, 0x41},
                                 {0x10, 0x00, 0xF7, 0xC0, 0x01},
                                 {0x3C, 0x64},
                                 sysex,
                                 {0xF0, 0x01, 0x02},
                                 Bytes(256, 0x05),
                                 {0x06, 0xF7}});
  // The packet list and the ring have allocated by now; the count starts after them.
  tAllocations = 0;
  tCounting = true;
  // Often enough to fill the ring and go on dropping.
  for (int i = 0; i < 20; ++i) CCoreMidi::InportHook(list.List(), &midi, &source);
  tCounting = false;
  EXPECT_EQ(tAllocations, 0u);
  // Without a queued message the zero above would prove nothing, as the callback might have
  // dropped its input early.
  EXPECT_GT(queue.GetMessageCount(), 0);
  CMidiOperation::MidiInQueueDied(&queue);
}

}  // namespace
