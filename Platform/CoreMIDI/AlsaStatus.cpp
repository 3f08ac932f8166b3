/*
 * Turns a negative errno value into a MIDI status by switching on its negation; zero and positive
 * values therefore give `otherwise`.
 */
#include "Platform/CoreMIDI/AlsaStatus.h"

#include <cerrno>

namespace KZMIDI {

OSStatus AlsaStatus(int error, OSStatus otherwise) {
  switch (-error) {
    case EBUSY: return kMIDIDeviceInUse;
    case EPERM:
    case EACCES: return kMIDINotPermitted;
    case ENODEV:
    case ENOENT:
    case ENXIO: return kMIDIObjectNotFound;
    default: return otherwise;
  }
}

}  // namespace KZMIDI
