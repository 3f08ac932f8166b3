/*
 * Builds and replaces whole System Exclusive frames. SetMessage copies received bytes and
 * TakeMessage swaps them in, both only after IsValidFrame accepts them, while SetData rebuilds the
 * frame around its argument. Each leaves at least F0H, an ID and F7H, which is why SetVenderId can
 * write byte 1 without a length check.
 */
#include "Zub/FrameWork/ZubMessage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

CZubLongMessage::CZubLongMessage() : mMessage{0xF0, 0x00, 0xF7} {}

void CZubLongMessage::Initialize() { mMessage = {0xF0, 0x00, 0xF7}; }

bool CZubLongMessage::IsValidFrame(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 3 || bytes.front() != 0xF0 || bytes.back() != 0xF7) return false;
  // Eight bytes at a time and no early exit: valid frames are read through to the end anyway. The last word
  // may overlap the one before it.
  const unsigned char* const inner = bytes.data() + 1;
  const std::size_t count = bytes.size() - 2;
  const auto word = [inner](std::size_t at) {
    std::uint64_t value;
    // Copied because inner starts one byte into the buffer and the word need not be aligned.
    std::memcpy(&value, inner + at, sizeof value);
    return value;
  };
  std::uint64_t high = 0;
  if (count < 8) {
    for (std::size_t i = 0; i < count; ++i) high |= inner[i];
  } else {
    std::uint64_t other = 0;
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
      high |= word(i);
      other |= word(i + 8);
    }
    if (i + 8 <= count) high |= word(i);
    // Covers the tail by stepping back: with count 20 the loop reads bytes 0 to 15 and this word
    // bytes 12 to 19. Reading a byte twice does not change an OR.
    high |= other | word(count - 8);
  }
  return (high & 0x8080808080808080u) == 0;
}

bool CZubLongMessage::SetMessage(const std::vector<unsigned char>& bytes) {
  if (!IsValidFrame(bytes)) return false;
  mMessage = bytes;
  return true;
}

bool CZubLongMessage::TakeMessage(std::vector<unsigned char>& bytes) {
  if (!IsValidFrame(bytes)) return false;
  mMessage.swap(bytes);
  return true;
}

void CZubLongMessage::SetVenderId(unsigned char id) { mMessage[1] = id; }

void CZubLongMessage::SetData(const std::vector<unsigned char>& data) {
  mMessage.resize(data.size() + 3);
  std::copy(data.begin(), data.end(), mMessage.begin() + 2);
  mMessage.back() = 0xF7;
}
