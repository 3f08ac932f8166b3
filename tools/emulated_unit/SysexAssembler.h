// Joins received bytes into whole System Exclusive messages, however the packets cut them, and keeps the
// time of each message's first packet. Real-time bytes inside a message are passed over; any other status
// byte ends an unfinished message, which is then dropped. Bytes outside System Exclusive are ignored: the
// unit listens to nothing else.
#pragma once

#include <functional>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace KZTool {

class CSysexAssembler {
 public:
  using Handler = std::function<void(const Bytes& message, MIDITimeStamp stamp)>;

  explicit CSysexAssembler(Handler handler) : mHandler(std::move(handler)) {}

  void Add(const UInt8* bytes, std::size_t count, MIDITimeStamp stamp);
  void Add(const MIDIPacketList* list);

 private:
  Handler mHandler;
  Bytes mMessage;
  bool mInside = false;
  MIDITimeStamp mStamp = 0;
};

}  // namespace KZTool
