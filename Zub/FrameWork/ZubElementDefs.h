// Taking a subclass's own keys out of a definition before the shared keys are read.
#pragma once

#include <string>
#include <string_view>

#include "Zub/FrameWork/ZubDef.h"

// Moves the value of every def under key into value (the last one wins) and drops those defs, so that
// what is left holds only keys the base class knows. value stays as it was when the key is absent.
inline void TakeZubElementDef(CZubElementDefs& defs, std::string_view key, std::string& value) {
  for (auto it = defs.begin(); it != defs.end();) {
    if (it->mKey == key) {
      value = it->mValue;
      it = defs.erase(it);
    } else {
      ++it;
    }
  }
}
