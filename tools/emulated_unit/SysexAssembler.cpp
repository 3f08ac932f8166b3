/*
 * Runs a byte-by-byte state machine whose state outlasts each call, so a message may begin in one
 * packet list and end in another.
 */
#include "tools/emulated_unit/SysexAssembler.h"

namespace KZTool {

void CSysexAssembler::Add(const UInt8* bytes, std::size_t count, MIDITimeStamp stamp) {
  for (std::size_t i = 0; i < count; ++i) {
    const UInt8 byte = bytes[i];
    if (byte >= 0xF8) continue;  // real time may come between any two bytes
    if (byte == 0xF0) {
      // A new start discards any unfinished message.
      mMessage.assign(1, byte);
      mInside = true;
      mStamp = stamp;
    } else if (!mInside) {
      continue;
    } else if (byte == 0xF7) {
      mMessage.push_back(byte);
      mInside = false;
      // The handler gets a reference to the buffer, which is cleared right after it returns.
      mHandler(mMessage, mStamp);
      mMessage.clear();
    } else if (byte >= 0x80) {
      mInside = false;
      mMessage.clear();
    } else {
      mMessage.push_back(byte);
    }
  }
}

void CSysexAssembler::Add(const MIDIPacketList* list) {
  const MIDIPacket* packet = &list->packet[0];
  for (UInt32 i = 0; i < list->numPackets; ++i, packet = MIDIPacketNext(packet)) {
    Add(packet->data, packet->length, packet->timeStamp);
  }
}

}  // namespace KZTool
