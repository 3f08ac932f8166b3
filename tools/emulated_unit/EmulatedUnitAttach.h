// The emulated unit as the program's start-up attaches it when asked to: with KZ_MIDI_DRIVER=emulated the
// program runs on the in-process MIDI driver with an emulated KZ-500 plugged in, so that reading and writing
// can be tried without the unit.
#pragma once

#include <memory>

#include "tools/emulated_unit/EmulatedUnit.h"

namespace KZTool {

// The value of KZ_MIDI_DRIVER that asks for the emulated unit.
inline constexpr const char* kEmulatedDriverName = "emulated";

// When KZ_MIDI_DRIVER is "emulated": a new emulated unit whose endpoints ("VARN KZ-500 MIDI OUT" and
// "VARN KZ-500 MIDI IN") the automatic MIDI setup binds; otherwise null. Call it before the MIDI layer
// looks for endpoints, and keep the unit until the MIDI layer is released: its endpoints go with it.
// Throws std::runtime_error when the endpoints cannot be made.
std::unique_ptr<CEmulatedUnit> AttachEmulatedUnitIfAsked();

}  // namespace KZTool
