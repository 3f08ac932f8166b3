/*
 * Walks the endpoint names that the setup reports and puts each to the derived class, which
 * decides by CanConnectInDevice and CanConnectOutDevice. The first accepted name is bound through
 * the same setup, and the search ends there. The two directions do not depend on each other, so a
 * missing input does not keep the output from being connected.
 */
#include "Zub/Mac/ZubAutoMidiSetupper.h"

#include <utility>

#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"

CZubAutoMidiSetupper::CZubAutoMidiSetupper(std::unique_ptr<IZubMidiSetup> setup) : mSetup(std::move(setup)) {}

CZubAutoMidiSetupper::~CZubAutoMidiSetupper() = default;

bool CZubAutoMidiSetupper::Connect() {
  if (!mSetup) return false;
  bool connected = false;

  CZubMidiIns& ins = MidiIns();
  if (!ins.empty() && ins[0].FindLinkedMidiInDevice() == nullptr) {
    for (const std::string& name : mSetup->GetValidInDeviceNames()) {
      if (CanConnectInDevice(name)) {
        mSetup->ConnectIn(ins[0], name);
        connected = true;
        break;
      }
    }
  }

  CZubMidiOuts& outs = MidiOuts();
  // With no output to bind, the result of the input half still has to reach the caller.
  if (outs.empty() || outs[0].mDevice != nullptr) return connected;
  for (const std::string& name : mSetup->GetValidOutDeviceNames()) {
    if (CanConnectOutDevice(name)) {
      mSetup->ConnectOut(outs[0], name);
      connected = true;
      break;
    }
  }
  return connected;
}

CZubAutoMidiSetupperA::CZubAutoMidiSetupperA(std::unique_ptr<IZubMidiSetup> setup, const std::string& inFragment,
                                             const std::string& outFragment)
    : CZubAutoMidiSetupper(std::move(setup)), mInFragment(inFragment), mOutFragment(outFragment) {}

bool CZubAutoMidiSetupperA::CanConnectInDevice(const std::string& name) const {
  return name.find(mInFragment) != std::string::npos;
}

bool CZubAutoMidiSetupperA::CanConnectOutDevice(const std::string& name) const {
  return name.find(mOutFragment) != std::string::npos;
}
