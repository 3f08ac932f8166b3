// The send engine: one DT1 data set through a logical MIDI output, then a pause so that the unit can store it
// before the next message arrives.
#pragma once

#include <vector>

class CZubAddress;
class CZubMidiOut;

class CZubMidiSender {
 public:
  // The pause after each data set, in milliseconds.
  static constexpr long sInterval = 20;

  CZubMidiSender() = default;
  virtual ~CZubMidiSender() = default;

  // Sends the data set and pauses sInterval ms on the busy-wait clock; true. Without a MIDI out there is
  // nothing to send through: false at once.
  bool Send(const CZubAddress& address, const std::vector<unsigned char>& data);

  // Set directly by the owner; not owned.
  CZubMidiOut* mMidiOut = nullptr;

 protected:
  CZubMidiSender(const CZubMidiSender&) = default;
  CZubMidiSender& operator=(const CZubMidiSender&) = default;
};
