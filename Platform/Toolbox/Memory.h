// Keeping memory resident: pages that a real-time thread touches are locked into physical memory so that it
// never waits for them to be paged in.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

// Locks the pages holding [address, address + count). A system that refuses (no privilege, over the limit)
// leaves the memory pageable, which is still correct, so the result is noErr either way; a count of 0 holds
// nothing (noErr), a null address with a count is paramErr.
OSErr HoldMemory(void* address, unsigned long count);

// Undoes HoldMemory for the same range; noErr also when the range was never held.
OSErr UnholdMemory(void* address, unsigned long count);
