// A MIDI input device over the MIDI system: owns the input queue of its in port and hands every whole message
// to the logical inputs linked to it. Several inputs on the same source share one device.
#pragma once

#include <vector>

#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/Mac/MidiInQueue.h"

class CMacMidiInDevice : public CZubMidiInDevice, public CMidiInHandler {
 public:
  // A whole answer to one request must fit: a unit on USB sends a patch's nine data sets of 255 bytes (576
  // cells) at once, while the request's own send still waits out its time on a cable and drains nothing.
  static constexpr long kQueueCells = 1024;

  // Enters the registry of input devices, which owns it; the queue is neither attached nor watching yet.
  CMacMidiInDevice();
  ~CMacMidiInDevice() override;

  // Up to one batch of messages, also while the queue is suspended.
  void ProcessQueue() override;
  // Links the input unless it is linked already.
  virtual void AddMidiInRef(CZubMidiIn* in);
  void ProcessMessage(std::vector<unsigned char>& message) override;

  CMidiInQueue& GetQueue() { return mQueue; }
  const CMidiInQueue& GetQueue() const { return mQueue; }

 private:
  CMidiInQueue mQueue;
};
