// How endpoints are named and identified: names shown to the user and unique IDs that stay the same across
// runs and reconnections because they depend on names only.
#pragma once

#include <string>
#include <string_view>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/CoreMIDI/MidiDriver.h"

namespace KZMIDI {

// "client name port name"; either part alone when the other is empty.
std::string AlsaEndpointName(std::string_view clientName, std::string_view portName);

// The unique ID of the endpoint with these names; `rank` tells apart endpoints whose names are all the same
// (0 for the first of them), and so does `cardName`, the long name of the sound card of a device (empty for
// endpoints of no card, whose IDs stay what they were before it counted). Never 0 or -1, and a source and a
// destination of one port differ.
MIDIUniqueID DeriveUniqueID(EDirection direction, std::string_view deviceName, std::string_view portName, unsigned rank,
                            std::string_view cardName = {});

// The candidate after `id` when `id` is taken: the next value that is neither 0 nor -1.
MIDIUniqueID NextUniqueID(MIDIUniqueID id);

}  // namespace KZMIDI
