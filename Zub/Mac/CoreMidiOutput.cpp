// The output side of the CoreMIDI layer: one message as one packet, built in a fixed buffer on the stack.
#include "Zub/FrameWork/ZubError.h"
#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/TimerTextOut.h"

namespace {

// Builds the one-packet list of `length` bytes in `buffer`; null when it does not fit.
MIDIPacketList* BuildList(UInt64 (&buffer)[CCoreMidi::kPacketListSize / sizeof(UInt64)], const unsigned char* bytes,
                          unsigned long length) {
  auto* const list = reinterpret_cast<MIDIPacketList*>(buffer);
  MIDIPacket* const packet = MIDIPacketListInit(list);
  if (packet == nullptr) return nullptr;
  if (MIDIPacketListAdd(list, CCoreMidi::kPacketListSize, packet, 0, length, bytes) == nullptr) return nullptr;
  return list;
}

}  // namespace

void CCoreMidi::COutPort::SynchronousHandleError() {
  if (mTextCode == kTextNone) return;
  const SInt32 code = mTextCode;
  mTextCode = kTextNone;
  ZubTimerTextOut()->Write(TextCodeTable().ToText(code));
}

bool CCoreMidi::COutPort::SendMidi(MIDIPortRef port, const MIDIPacketList* list) {
  return MIDISend(port, mEndpoint, list) == noErr;
}

bool CCoreMidi::COutPort::SendMidi(MIDIPortRef port, const unsigned char* bytes, unsigned long length) {
  SynchronousHandleError();
  if (length > kPacketListSize) return false;
  UInt64 buffer[kPacketListSize / sizeof(UInt64)];
  const MIDIPacketList* const list = BuildList(buffer, bytes, length);
  return list != nullptr && SendMidi(port, list);
}

long CCoreMidi::SendMidiMsg(long port, const unsigned char* bytes, long length) {
  return SendBytes(port, bytes, length);
}

long CCoreMidi::SendSysxMsg(long port, const unsigned char* bytes, long length) {
  return SendBytes(port, bytes, length);
}

long CCoreMidi::SendBytes(long port, const unsigned char* bytes, long length) {
  if (!mAvailable || !IsOutport(port) || static_cast<std::size_t>(port) >= mOutPortTable.size()) return -1;
  COutPort* const destination = mOutPortTable[static_cast<std::size_t>(port)].port;
  if (destination == nullptr) return 0;
  destination->SynchronousHandleError();
  if (length <= 0 || static_cast<unsigned long>(length) > kPacketListSize || bytes == nullptr) return 0;
  UInt64 buffer[kPacketListSize / sizeof(UInt64)];
  const MIDIPacketList* const list = BuildList(buffer, bytes, static_cast<unsigned long>(length));
  if (list == nullptr) return 0;
  // What the system makes of the list is not the sender's concern.
  MIDISend(mOutputPort, destination->GetEndpoint(), list);
  return 0;
}
