// Resolving the root struct names of a MIDI input or output into the manager's structs.
#pragma once

#include <vector>

#include "Zub/FrameWork/ZubBuffer.h"
#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubName.h"
#include "Zub/FrameWork/ZubTextOut.h"

// Hands each named root struct in turn to use (CZubBuffer*, const CZubName& -> bool). False at the first
// name that names no struct, which the monitor is told, or at the first struct that use refuses.
template <typename Use>
bool ForEachZubRootStruct(IZubBufferManager* manager, const std::vector<CZubName>& names, Use use) {
  for (const CZubName& name : names) {
    CZubBuffer* const rootStruct = manager ? manager->FindStruct(name) : nullptr;
    if (!rootStruct) {
      if (CZubTextOut* out = CZubMidi::GetMonitorOut()) {
        out->Write("Unable to convert root struct name %s to struct.\n", name.GetName().c_str());
      }
      return false;
    }
    if (!use(rootStruct, name)) return false;
  }
  return true;
}
