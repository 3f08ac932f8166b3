// What the automatic MIDI setup needs of a MIDI system: the names of its present endpoints, and binding a
// logical input or output to one of them by name.
#pragma once

#include <string>
#include <vector>

class CZubMidiIn;
class CZubMidiOut;

class IZubMidiSetup {
 public:
  virtual ~IZubMidiSetup() = default;
  virtual std::vector<std::string> GetValidInDeviceNames() const = 0;
  virtual std::vector<std::string> GetValidOutDeviceNames() const = 0;
  virtual void ConnectIn(CZubMidiIn& in, const std::string& name) const = 0;
  virtual void ConnectOut(CZubMidiOut& out, const std::string& name) const = 0;

 protected:
  IZubMidiSetup() = default;
  IZubMidiSetup(const IZubMidiSetup&) = default;
  IZubMidiSetup& operator=(const IZubMidiSetup&) = default;
};
