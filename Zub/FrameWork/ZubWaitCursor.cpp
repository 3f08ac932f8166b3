/*
 * Counts the live instances, so nested scopes start the cursor once and only the last one to go
 * ends it.
 */
#include "Zub/FrameWork/ZubWaitCursor.h"

#include "Zub/FrameWork/ZubTimeCounter.h"

CZubWaitCursor::CZubWaitCursor(long) {
  if (sRefCount == 0) {
    CZubTimeCounter::StartWaitCursor(10000);
  }
  ++sRefCount;
}

CZubWaitCursor::~CZubWaitCursor() {
  --sRefCount;
  if (sRefCount == 0) {
    CZubTimeCounter::EndWaitCursor();
  }
}
