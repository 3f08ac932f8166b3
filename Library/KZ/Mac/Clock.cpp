/*
 * Supplies a 31-bit tick count, the difference of two such counts and a sleep in milliseconds.
 */
#include "Library/KZ/Mac/Clock.h"

#include <time.h>

#include "Platform/Toolbox/Clock.h"

namespace KZ {

namespace {

constexpr unsigned long kTickMask = 0x7FFFFFFFul;

}  // namespace

long GetCurrentTimeA() { return static_cast<long>((Microseconds() >> 10) & kTickMask); }

long ElapsedTicks(long since, long now) {
  // Unsigned subtraction may wrap, and the mask brings it back to 31 bits: from 7FFFFFFFH to 1
  // gives 2 ticks.
  return static_cast<long>((static_cast<unsigned long>(now) - static_cast<unsigned long>(since)) & kTickMask);
}

int Sleep(long milliseconds) {
  timespec request{};
  request.tv_sec = static_cast<time_t>(milliseconds / 1000);
  // nanosleep wants less than one second here, so 1500 ms become 1 s and 500000000 ns.
  request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  return ::nanosleep(&request, nullptr);
}

}  // namespace KZ
