/*
 * Passes incoming messages from a device to its linked inputs, and keeps registries and output
 * links free of deleted devices. Device destructors reach their registry, and for outputs the
 * MidiOuts() list, through the current MIDI manager, so one must be available whenever a device is
 * deleted.
 */
#include "Zub/FrameWork/ZubMidiDevice.h"

#include <algorithm>

#include "Zub/FrameWork/ZubMidiManager.h"

const std::string& CZubMidiDevice::GetName() const {
  // Static, because the returned reference must outlive the call.
  static const std::string empty;
  return empty;
}

CZubMidiInDevice::~CZubMidiInDevice() {
  CZubMidiInDevices& devices = MidiInDevices();
  devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

bool CZubMidiInDevice::IsReceivable(CZubShortMessage::EStatus status) {
  const unsigned value = status;
  // A note-on 0x90 passes, and so does a data byte such as 0x3C; 0xF1 through 0xF6 and everything
  // from 0xF8 up do not.
  return value < 0xF0 || value == 0xF0 || value == 0xF7;
}

void CZubMidiInDevice::ReceiveMessage(const std::vector<unsigned char>& bytes) {
  // mMidiIns must hold no null entry and must not change during the loop.
  for (CZubMidiIn* in : mMidiIns) in->ReceiveMessage(bytes);
}

CZubMidiOutDevice::~CZubMidiOutDevice() {
  for (CZubMidiOut* out : FindLinkedMidiOut()) out->mDevice = nullptr;
  CZubMidiOutDevices& devices = MidiOutDevices();
  devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

std::vector<CZubMidiOut*> CZubMidiOutDevice::FindLinkedMidiOut() const {
  std::vector<CZubMidiOut*> linked;
  // The collected pointers refer to the list's own elements and hold only until it grows or is
  // cleared.
  for (CZubMidiOut& out : MidiOuts()) {
    if (out.mDevice == this) linked.push_back(&out);
  }
  return linked;
}

CZubMidiInDevices::~CZubMidiInDevices() { Initialize(); }

void CZubMidiInDevices::Initialize() {
  // Taken out before they are deleted, so that their destructors find nothing left to remove.
  std::vector<CZubMidiInDevice*> devices;
  devices.swap(*this);
  for (CZubMidiInDevice* device : devices) delete device;
}

CZubMidiOutDevices::~CZubMidiOutDevices() { Initialize(); }

void CZubMidiOutDevices::Initialize() {
  // Taken out before they are deleted, so that their destructors find nothing left to remove.
  std::vector<CZubMidiOutDevice*> devices;
  devices.swap(*this);
  for (CZubMidiOutDevice* device : devices) delete device;
}
