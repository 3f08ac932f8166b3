// A MIDI output device over the MIDI system: sends each message through one out port of the current system
// and keeps the main thread for the time the message takes on a 31250-baud cable.
#pragma once

#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMidiDevice.h"

class CMacMidiOutDevice : public CZubMidiOutDevice {
 public:
  static constexpr unsigned long kBufferSize = 1024;

  // Enters the registry of output devices, which owns it.
  explicit CMacMidiOutDevice(long port);

  // Reports nothing: a message the system refuses is simply not sent.
  void SendMessage(const std::vector<unsigned char>& message) override;

  long GetPort() const { return mPort; }

  // The pause in milliseconds that follows a message of `length` bytes whose send took `elapsed` clock units,
  // or -1 when the send itself took the wire time.
  static long PacingDelay(unsigned long length, long elapsed);

 private:
  // Shared by every output device; only the main thread sends.
  static unsigned char sBuffer[kBufferSize];

  SInt32 mPort;
};
