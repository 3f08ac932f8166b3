// The MIDI devices behind the logical inputs and outputs, and the registries that own them. The platform layer
// derives the real devices; they enter their registry when they are constructed.
#pragma once

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMessage.h"

class CZubMidiIn;
class CZubMidiOut;

class CZubMidiDevice {
 public:
  virtual ~CZubMidiDevice() = default;
  // An empty name unless a device says otherwise.
  virtual const std::string& GetName() const;

 protected:
  CZubMidiDevice() = default;
  CZubMidiDevice(const CZubMidiDevice&) = delete;
  CZubMidiDevice& operator=(const CZubMidiDevice&) = delete;
};

class CZubMidiInDevice : public CZubMidiDevice {
 public:
  // Leaves the registry of input devices, so that it never holds a deleted device.
  ~CZubMidiInDevice() override;
  // Hands the messages waiting in the device to the linked inputs at once.
  virtual void ProcessQueue() = 0;

  // Whether a message beginning with status gets through the device: every byte below F0H, F0H and F7H.
  static bool IsReceivable(CZubShortMessage::EStatus status);
  static bool IsReceivable(unsigned char status) { return IsReceivable(CZubShortMessage::EStatus(status)); }

  // Hands bytes to every linked input, in the order of linking.
  void ReceiveMessage(const std::vector<unsigned char>& bytes);
  const std::vector<CZubMidiIn*>& GetMidiIns() const { return mMidiIns; }

 protected:
  // Not owned.
  std::vector<CZubMidiIn*> mMidiIns;
};

class CZubMidiOutDevice : public CZubMidiDevice {
 public:
  // Detaches itself from every output that still sends through it.
  ~CZubMidiOutDevice() override;
  // Transmits one complete message.
  virtual void SendMessage(const std::vector<unsigned char>& bytes) = 0;

  // The outputs of MidiOuts() whose device is this one.
  std::vector<CZubMidiOut*> FindLinkedMidiOut() const;
};

// Owning registries of devices.
class CZubMidiInDevices : public std::vector<CZubMidiInDevice*> {
 public:
  CZubMidiInDevices() = default;
  virtual ~CZubMidiInDevices();
  CZubMidiInDevices(const CZubMidiInDevices&) = delete;
  CZubMidiInDevices& operator=(const CZubMidiInDevices&) = delete;

  // Deletes every device and empties the registry.
  void Initialize();
};

class CZubMidiOutDevices : public std::vector<CZubMidiOutDevice*> {
 public:
  CZubMidiOutDevices() = default;
  virtual ~CZubMidiOutDevices();
  CZubMidiOutDevices(const CZubMidiOutDevices&) = delete;
  CZubMidiOutDevices& operator=(const CZubMidiOutDevices&) = delete;

  void Initialize();
};

// The MIDI manager's registries.
CZubMidiInDevices& MidiInDevices();
CZubMidiOutDevices& MidiOutDevices();
