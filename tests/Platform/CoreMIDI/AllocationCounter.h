// Counts the allocations made on the calling thread (the test binary replaces the global operator new).
#pragma once

#include <cstddef>

namespace MidiTest {

std::size_t AllocationsOnThisThread();

}  // namespace MidiTest
