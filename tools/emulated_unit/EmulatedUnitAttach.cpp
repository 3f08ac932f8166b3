#include "tools/emulated_unit/EmulatedUnitAttach.h"

#include <cstdlib>
#include <string_view>

namespace KZTool {

std::unique_ptr<CEmulatedUnit> AttachEmulatedUnitIfAsked() {
  const char* driver = std::getenv("KZ_MIDI_DRIVER");
  if (driver == nullptr || std::string_view(driver) != kEmulatedDriverName) {
    return nullptr;
  }
  return std::make_unique<CEmulatedUnit>();
}

}  // namespace KZTool
