// A logical MIDI output: builds messages from its identity and hands their bytes to a MIDI output device.
#pragma once

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubMidiList.h"

class CZubAddress;
class CZubLongMessage;
class CZubMavrelMessage;
class CZubMidiOutDevice;
class CZubShortMessage;

// The sends of this interface do nothing; GetLatestMessage gives an empty message.
class IZubMidiOut {
 public:
  virtual void SendShortMessage(const CZubShortMessage& message);
  virtual void SendLongMessage(const CZubLongMessage& message);
  virtual void SendMavrelMessage(const CZubMavrelMessage& message);
  virtual void SendMavrelDt1Message(const CZubAddress& address, const std::vector<unsigned char>& data);
  virtual void SendMavrelRq1Message(const CZubAddress& address, long size);
  virtual const std::vector<unsigned char>& GetLatestMessage() const;

 protected:
  IZubMidiOut() = default;
  IZubMidiOut(const IZubMidiOut&) = default;
  IZubMidiOut& operator=(const IZubMidiOut&) = default;
  ~IZubMidiOut() = default;
};

class CZubMidiOut : public IZubMidiOut, public CZubMidi {
 public:
  // Each send passes the bytes to the device when there is one and records them as the latest message in
  // any case; nothing is reported.
  void SendShortMessage(const CZubShortMessage& message) override;
  void SendLongMessage(const CZubLongMessage& message) override;
  void SendMavrelMessage(const CZubMavrelMessage& message) override;
  void SendMavrelDt1Message(const CZubAddress& address, const std::vector<unsigned char>& data) override;
  // The requested size travels in as many 7-bit digits as the address.
  void SendMavrelRq1Message(const CZubAddress& address, long size) override;
  const std::vector<unsigned char>& GetLatestMessage() const override { return mLatestMessage; }

  // The identity keys and "midiMessageValueRef".
  bool ConvertFromElementDefs(CZubElementDefs& defs);
  // Binds the names of the definitions to the buffer manager's structs.
  bool Create();
  void Dump(CZubTextOut& out) const;

  // Not owned: the device registry owns it.
  CZubMidiOutDevice* mDevice = nullptr;
  std::vector<unsigned char> mLatestMessage;
  std::string mMidiMessageValueName;

 private:
  void Send(const std::vector<unsigned char>& bytes);
};

class CZubMidiOuts : public TZubMidiList<CZubMidiOut> {};

// The MIDI manager's outputs.
CZubMidiOuts& MidiOuts();
