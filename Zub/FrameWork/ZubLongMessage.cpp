#include "Zub/FrameWork/ZubMessage.h"

#include <algorithm>

CZubLongMessage::CZubLongMessage() : mMessage{0xF0, 0x00, 0xF7} {}

void CZubLongMessage::Initialize() { mMessage = {0xF0, 0x00, 0xF7}; }

bool CZubLongMessage::IsValidFrame(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 3 || bytes.front() != 0xF0 || bytes.back() != 0xF7) return false;
  // No early exit: the loop compiles to wide ORs, and valid frames are read through to the end anyway.
  unsigned char high = 0;
  for (auto b = bytes.begin() + 1; b != bytes.end() - 1; ++b) high |= *b;
  return high < 0x80;
}

bool CZubLongMessage::SetMessage(const std::vector<unsigned char>& bytes) {
  if (!IsValidFrame(bytes)) return false;
  mMessage = bytes;
  return true;
}

void CZubLongMessage::SetVenderId(unsigned char id) { mMessage[1] = id; }

void CZubLongMessage::SetData(const std::vector<unsigned char>& data) {
  mMessage.resize(data.size() + 3);
  std::copy(data.begin(), data.end(), mMessage.begin() + 2);
  mMessage.back() = 0xF7;
}
