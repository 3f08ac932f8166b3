// The automatic MIDI setup's view of the CoreMIDI layer.
#pragma once

#include "Zub/Mac/ZubMidiSetup.h"

class CCoreMidi;

class CAutoMidiSetup : public IZubMidiSetup {
 public:
  // Not owned.
  explicit CAutoMidiSetup(CCoreMidi& coreMidi);

  std::vector<std::string> GetValidInDeviceNames() const override;
  std::vector<std::string> GetValidOutDeviceNames() const override;
  // Binds the input's port to the first source of that exact name, then gives the input its device and sets
  // the device's queue watching, as the start-up does for each port.
  void ConnectIn(CZubMidiIn& in, const std::string& name) const override;
  void ConnectOut(CZubMidiOut& out, const std::string& name) const override;

 private:
  CCoreMidi& mCoreMidi;
};
