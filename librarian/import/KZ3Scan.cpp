// The scanner that walks a KZ-3 bulk dump's Standard MIDI File bytes for System Exclusive events.
#include <array>
#include <cstring>

#include "librarian/import/ConvertKZ3ToKZM.h"

namespace KZPL {
namespace {

// A cursor that never reads past the end of the data; every read fails from the end on.
class CScanCursor {
 public:
  CScanCursor(const unsigned char* data, std::size_t size) : mData(data), mSize(size) {}

  bool AtEnd() const { return mPos >= mSize; }
  std::size_t Left() const { return mSize - mPos; }

  bool Byte(unsigned char& value) {
    if (AtEnd()) return false;
    value = mData[mPos++];
    return true;
  }
  bool Skip(std::size_t count) {
    if (count > Left()) {
      mPos = mSize;
      return false;
    }
    mPos += count;
    return true;
  }
  bool Matches(const char* tag) const { return Left() >= 4 && std::memcmp(mData + mPos, tag, 4) == 0; }
  const unsigned char* Here() const { return mData + mPos; }

  // A variable-length quantity of at most four bytes.
  bool Quantity(std::size_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      unsigned char b = 0;
      if (!Byte(b)) return false;
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80) == 0) return true;
    }
    return true;
  }

 private:
  const unsigned char* mData;
  std::size_t mSize;
  std::size_t mPos = 0;
};

constexpr std::size_t kSysexBuffer = 512;

// Data bytes that a channel status carries.
int ChannelDataCount(unsigned char status) {
  const unsigned char kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

int ConvertKZ3ToKZM(const unsigned char* data, std::size_t size, unsigned char* images) {
  InitConvertKZ3();
  if (data == nullptr || size == 0) return 0;
  CScanCursor in(data, size);
  if (!in.Matches("MThd")) return 0;
  in.Skip(4 + 4 + 6);  // tag, chunk length (not used), format, track count, division

  std::array<unsigned char, kSysexBuffer> buffer{};
  bool trackStart = true;
  unsigned char running = 0;
  while (!in.AtEnd()) {
    if (trackStart) {
      if (in.Left() < 4) break;
      if (!in.Matches("MTrk")) return 0;
      in.Skip(4 + 4);  // tag, track length (not used)
      trackStart = false;
      running = 0;
      continue;
    }
    std::size_t delta = 0;
    if (!in.Quantity(delta)) break;
    unsigned char status = 0;
    if (!in.Byte(status)) break;

    if (status < 0x80) {
      // A data byte: with running status it is the first data byte; without, it is skipped alone.
      if (running != 0) in.Skip(static_cast<std::size_t>(ChannelDataCount(running) - 1));
      continue;
    }
    if (status < 0xF0) {
      running = status & 0xF0;
      in.Skip(static_cast<std::size_t>(ChannelDataCount(status)));
      continue;
    }
    running = 0;
    std::size_t length = 0;
    if (status == 0xF0) {
      if (!in.Quantity(length)) break;
      // A cut-off event is dropped: nothing is decoded from beyond the end of the data.
      if (length > in.Left()) break;
      if (length + 1 <= kSysexBuffer - 1) {
        buffer[0] = 0xF0;
        std::memcpy(buffer.data() + 1, in.Here(), length);
        in.Skip(length);
        ParseKZ3Sysex(buffer.data(), static_cast<int>(length + 1), images);
      } else {
        in.Skip(length);
      }
      continue;
    }
    if (status == 0xF7) {
      if (!in.Quantity(length)) break;
      in.Skip(length);
      continue;
    }
    unsigned char type = 0;
    if (!in.Byte(type)) break;
    if (!in.Quantity(length)) break;
    in.Skip(length);
    if (type == 0x2F) trackStart = true;
  }
  PostConvertKZ3(images);
  return GetConvertNumKZ3();
}

}  // namespace KZPL
