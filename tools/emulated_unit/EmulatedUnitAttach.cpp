#include "tools/emulated_unit/EmulatedUnitAttach.h"

#include <cstdlib>
#include <string_view>

namespace KZTool {

std::unique_ptr<CEmulatedUnit> AttachEmulatedUnitIfAsked() {
  const char* driver = std::getenv("KZ_MIDI_DRIVER");
  if (driver == nullptr || std::string_view(driver) != kEmulatedDriverName) {
    return nullptr;
  }
  auto unit = std::make_unique<CEmulatedUnit>();
  // The unit listens on the device ID the program uses until the user chooses another: "Device ID" 1.
  SUnitBehaviour behaviour = unit->GetBehaviour();
  behaviour.deviceId = 0x00;
  unit->SetBehaviour(behaviour);
  return unit;
}

}  // namespace KZTool
