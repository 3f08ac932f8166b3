// A scope object that shows the animated wait cursor while at least one instance exists.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

class CZubWaitCursor {
 public:
  // The argument is not used.
  explicit CZubWaitCursor(long = 0);
  ~CZubWaitCursor();
  CZubWaitCursor(const CZubWaitCursor&) = delete;
  CZubWaitCursor& operator=(const CZubWaitCursor&) = delete;

  // The number of live instances.
  static SInt32 GetRefCount() { return sRefCount; }

 private:
  static inline SInt32 sRefCount = 0;
};
