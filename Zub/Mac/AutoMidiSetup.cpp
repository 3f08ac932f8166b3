/*
 * Connects inputs and outputs to CoreMIDI endpoints chosen by name. The name is first bound in the
 * port table, and the device is then created from that table entry, so the order matters.
 */
#include "Zub/Mac/AutoMidiSetup.h"

#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MacMidiOutDevice.h"

CAutoMidiSetup::CAutoMidiSetup(CCoreMidi& coreMidi) : mCoreMidi(coreMidi) {}

std::vector<std::string> CAutoMidiSetup::GetValidInDeviceNames() const { return mCoreMidi.GetInDevNames(); }

std::vector<std::string> CAutoMidiSetup::GetValidOutDeviceNames() const { return mCoreMidi.GetOutDevNames(); }

void CAutoMidiSetup::ConnectIn(CZubMidiIn& in, const std::string& name) const {
  mCoreMidi.SetInPortInfo(in, name);
  const long port = MidiIns().FindIndex(in);
  if (port < 0) return;
  CMacMidiInDevice* const device = mCoreMidi.CreateMidiInDevice(static_cast<int>(port));
  // Null when the port's entry has no unique ID or no endpoint wrapper; the input then gets no
  // device or queue.
  if (device == nullptr) return;
  // The device may already serve another input on the same source, so this input is added to it.
  device->AddMidiInRef(&in);
  CMidiOperation::SetMidiInQueue(port, &device->GetQueue());
  CMidiOperation::SetInportEnabled(port, true);
  device->GetQueue().SetMidiInHandler(device);
  device->GetQueue().StartQueueWatching();
}

void CAutoMidiSetup::ConnectOut(CZubMidiOut& out, const std::string& name) const {
  mCoreMidi.SetOutPortInfo(out, name);
  const long port = MidiOuts().FindIndex(out);
  if (port < 0) return;
  if (CMacMidiOutDevice* const device = mCoreMidi.CreateMidiOutDevice(static_cast<int>(port))) {
    out.mDevice = device;
  }
}
