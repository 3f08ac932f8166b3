#include "Platform/Toolbox/Memory.h"

#include <sys/mman.h>

OSErr HoldMemory(void* address, unsigned long count) {
  if (count == 0) {
    return noErr;
  }
  if (address == nullptr) {
    return paramErr;
  }
  // A refusal (EPERM, ENOMEM under RLIMIT_MEMLOCK) only costs residency, not correctness.
  (void)::mlock(address, count);
  return noErr;
}

OSErr UnholdMemory(void* address, unsigned long count) {
  if (count == 0) {
    return noErr;
  }
  if (address == nullptr) {
    return paramErr;
  }
  (void)::munlock(address, count);
  return noErr;
}
