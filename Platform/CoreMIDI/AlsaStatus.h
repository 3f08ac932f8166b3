// The status the MIDI services report for an error of the ALSA sequencer (a negative errno value).
#pragma once

#include "Platform/CoreMIDI/CoreMIDI.h"

namespace KZMIDI {

// `otherwise` for the errors that have no status of their own.
OSStatus AlsaStatus(int error, OSStatus otherwise);

}  // namespace KZMIDI
