// Binds MIDI input 0 and MIDI output 0, when they have no device, to the first present endpoints whose names
// a setupper accepts.
#pragma once

#include <memory>
#include <string>

#include "Zub/Mac/ZubMidiSetup.h"

class CZubAutoMidiSetupper {
 public:
  explicit CZubAutoMidiSetupper(std::unique_ptr<IZubMidiSetup> setup);
  virtual ~CZubAutoMidiSetupper();
  CZubAutoMidiSetupper(const CZubAutoMidiSetupper&) = delete;
  CZubAutoMidiSetupper& operator=(const CZubAutoMidiSetupper&) = delete;

  // True when an input or an output was connected.
  virtual bool Connect();
  virtual bool CanConnectInDevice(const std::string& name) const = 0;
  virtual bool CanConnectOutDevice(const std::string& name) const = 0;

 private:
  std::unique_ptr<IZubMidiSetup> mSetup;
};

// Accepts a name that contains a fragment (case-sensitive; an empty fragment accepts every name).
class CZubAutoMidiSetupperA : public CZubAutoMidiSetupper {
 public:
  CZubAutoMidiSetupperA(std::unique_ptr<IZubMidiSetup> setup, const std::string& inFragment,
                        const std::string& outFragment);

  bool CanConnectInDevice(const std::string& name) const override;
  bool CanConnectOutDevice(const std::string& name) const override;

 private:
  std::string mInFragment;
  std::string mOutFragment;
};
