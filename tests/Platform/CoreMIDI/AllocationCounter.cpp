/*
 * Replaces the global operator new and delete by malloc and free and counts allocations per
 * thread, so that other threads do not disturb a test's reading.
 */
#include "tests/Platform/CoreMIDI/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t tAllocations = 0;

void* Allocate(std::size_t size) {
  ++tAllocations;
  // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
  // asked for.
  if (void* p = std::malloc(size != 0 ? size : 1)) {
    return p;
  }
  throw std::bad_alloc();
}

}  // namespace

namespace MidiTest {

std::size_t AllocationsOnThisThread() { return tAllocations; }

}  // namespace MidiTest

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
