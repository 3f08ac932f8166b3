/*
 * Holds a short MIDI message in one 32-bit word, with the status in the low byte and the data
 * bytes above it. The constructors and SetMessage build the word through Pack, and the getters
 * take it apart again. The length of the byte form follows from the status alone, so unused data
 * bytes never reach the output of the vector form of GetMessage.
 */
#include "Zub/FrameWork/ZubMessage.h"

namespace {

// Status 0x90 with data 0x3C and 0x40 becomes 0x00403C90.
constexpr UInt32 Pack(unsigned char status, unsigned char data1, unsigned char data2) {
  return UInt32(status) | (UInt32(data1) << 8) | (UInt32(data2) << 16);
}

// From 0xF0 up the low four bits are part of the message kind and hold no channel.
constexpr bool IsSystemStatus(unsigned char status) { return (status & 0xF0) == 0xF0; }

}  // namespace

CZubShortMessage::CZubShortMessage(unsigned char status, unsigned char data1, unsigned char data2)
    : mMessage(Pack(status, data1, data2)) {}

// Kind 0x90 and channel 2 give status 0x92. The channel must stay within 0 to 15, or it would
// change the bits of the kind.
CZubShortMessage::CZubShortMessage(unsigned char statusKind, unsigned char channel, unsigned char data1,
                                   unsigned char data2)
    : mMessage(Pack(static_cast<unsigned char>(statusKind | channel), data1, data2)) {}

CZubShortMessage::CZubShortMessage(const std::vector<unsigned char>& bytes) { SetMessage(bytes); }

void CZubShortMessage::SetMessage(unsigned char status, unsigned char data1, unsigned char data2) {
  mMessage = Pack(status, data1, data2);
}

void CZubShortMessage::SetMessage(unsigned char statusKind, unsigned char channel, unsigned char data1,
                                  unsigned char data2) {
  mMessage = Pack(static_cast<unsigned char>(statusKind | channel), data1, data2);
}

// Missing bytes count as 0 and those after the third are ignored, so an empty array gives the word
// 0.
void CZubShortMessage::SetMessage(const std::vector<unsigned char>& bytes) {
  const unsigned char status = bytes.empty() ? 0 : bytes[0];
  const unsigned char data1 = bytes.size() > 1 ? bytes[1] : 0;
  const unsigned char data2 = bytes.size() > 2 ? bytes[2] : 0;
  mMessage = Pack(status, data1, data2);
}

// The length includes the status byte. A value below 0x80 is no status and gives 0, which makes
// GetMessage return an empty array.
long CZubShortMessage::MessageLength(unsigned char status) {
  if (status < 0x80) return 0;
  if (IsSystemStatus(status)) {
    switch (status) {
      case 0xF2: return 3;
      case 0xF1:
      case 0xF3: return 2;
      default: return 1;
    }
  }
  switch (status & 0xF0) {
    // Program change and channel pressure carry one data byte, the other channel messages two.
    case 0xC0:
    case 0xD0: return 2;
    default: return 3;
  }
}

std::vector<unsigned char> CZubShortMessage::GetMessage() const {
  const unsigned char bytes[3] = {static_cast<unsigned char>(mMessage), Get1st(), Get2nd()};
  return std::vector<unsigned char>(bytes, bytes + MessageLength(bytes[0]));
}

void CZubShortMessage::GetMessage(unsigned char& status, unsigned char& data1, unsigned char& data2) const {
  status = static_cast<unsigned char>(mMessage);
  data1 = Get1st();
  data2 = Get2nd();
}

void CZubShortMessage::GetMessage(unsigned char& statusKind, unsigned char& channel, unsigned char& data1,
                                  unsigned char& data2) const {
  GetStatus(statusKind, channel);
  data1 = Get1st();
  data2 = Get2nd();
}

// A system status comes back whole and leaves channel untouched, so a caller that reads channel
// must set it beforehand.
void CZubShortMessage::GetStatus(unsigned char& statusKind, unsigned char& channel) const {
  const auto status = static_cast<unsigned char>(mMessage);
  if (IsSystemStatus(status)) {
    statusKind = status;
    return;
  }
  statusKind = static_cast<unsigned char>(status & 0xF0);
  channel = static_cast<unsigned char>(status & 0x0F);
}

void CZubShortMessage::SetStatus(unsigned char statusKind, unsigned char channel) {
  mMessage |= UInt32(static_cast<unsigned char>(statusKind | channel));
}

void CZubShortMessage::Set1st(unsigned char data, bool toStatus) { mMessage |= UInt32(data) << (toStatus ? 0 : 8); }

void CZubShortMessage::Set2nd(unsigned char data, bool toFirst) { mMessage |= UInt32(data) << (toFirst ? 8 : 16); }
