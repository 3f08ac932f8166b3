/*
 * Turns a subclass's raw GetBytes and PutBytes into typed, big-endian reads and writes. The
 * operators go through ReadBlock and WriteBlock, which throw on a short transfer, while ReadData
 * and WriteData report the count instead. Composite values and strings are built from the simple
 * operators and the block calls, so their errors surface as the same exceptions.
 */
#include "Platform/PowerPlant/LStream.h"

#include <algorithm>
#include <cstring>

void LStream::SetMarker(SInt32 offset, SInt16 fromWhere) {
  SInt32 marker = mMarker;
  switch (fromWhere) {
    case streamFrom_Start: marker = offset; break;
    // An offset from the end counts backwards: with length 100, offset 10 gives 90.
    case streamFrom_End: marker = GetLength() - offset; break;
    case streamFrom_Marker: marker = mMarker + offset; break;
    default: break;
  }
  // Out-of-range targets are pulled to the nearest end, and an unknown fromWhere keeps the current
  // marker.
  mMarker = std::clamp<SInt32>(marker, 0, GetLength());
}

void LStream::WriteBlock(const void* buffer, SInt32 byteCount) {
  // PutBytes overwrites its count, so it gets a copy.
  SInt32 count = byteCount;
  const ExceptionCode result = PutBytes(buffer, count);
  if (result != noErr) throw result;
}

void LStream::ReadBlock(void* buffer, SInt32 byteCount) {
  SInt32 count = byteCount;
  const ExceptionCode result = GetBytes(buffer, count);
  if (result != noErr) throw result;
}

SInt32 LStream::WriteData(const void* buffer, SInt32 byteCount) {
  SInt32 count = byteCount;
  // The result code is dropped on purpose of the return value: a count below byteCount is how the
  // caller learns of a short write.
  PutBytes(buffer, count);
  return count;
}

SInt32 LStream::ReadData(void* buffer, SInt32 byteCount) {
  SInt32 count = byteCount;
  GetBytes(buffer, count);
  return count;
}

namespace {

// Works the same on any host byte order. The bytes FF FE build up 0xFFFE in the unsigned type, and
// the final cast makes that -2 for SInt16. A short read throws before anything is returned, so the
// caller's value is untouched.
template <class T>
T ReadBigEndian(LStream& stream) {
  UInt8 bytes[sizeof(T)];
  stream.ReadBlock(bytes, sizeof(T));
  std::make_unsigned_t<T> value = 0;
  for (UInt8 byte : bytes) value = static_cast<std::make_unsigned_t<T>>((value << 8) | byte);
  return static_cast<T>(value);
}

template <class T>
void WriteBigEndian(LStream& stream, T value) {
  UInt8 bytes[sizeof(T)];
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  // Fills from the last byte back, lowest bits first: 0x1234 puts 34 in bytes[1], then 12 in
  // bytes[0].
  for (std::size_t i = sizeof(T); i-- > 0;) {
    bytes[i] = static_cast<UInt8>(bits & 0xFF);
    if constexpr (sizeof(T) > 1) bits = static_cast<decltype(bits)>(bits >> 8);
  }
  stream.WriteBlock(bytes, sizeof(T));
}

}  // namespace

// clang-format off
LStream& LStream::operator>>(SInt8& value) { value = ReadBigEndian<SInt8>(*this); return *this; }
LStream& LStream::operator>>(UInt8& value) { value = ReadBigEndian<UInt8>(*this); return *this; }
LStream& LStream::operator>>(SInt16& value) { value = ReadBigEndian<SInt16>(*this); return *this; }
LStream& LStream::operator>>(UInt16& value) { value = ReadBigEndian<UInt16>(*this); return *this; }
LStream& LStream::operator>>(SInt32& value) { value = ReadBigEndian<SInt32>(*this); return *this; }
LStream& LStream::operator>>(UInt32& value) { value = ReadBigEndian<UInt32>(*this); return *this; }
// clang-format on

LStream& LStream::operator>>(bool& value) {
  value = ReadBigEndian<UInt8>(*this) != 0;
  return *this;
}

LStream& LStream::operator>>(Rect& value) {
  // Reads into a local so that an exception partway leaves the caller's Rect unchanged; the other
  // composite reads do the same.
  Rect rect;
  *this >> rect.top >> rect.left >> rect.bottom >> rect.right;
  value = rect;
  return *this;
}

LStream& LStream::operator>>(Point& value) {
  Point point;
  *this >> point.v >> point.h;
  value = point;
  return *this;
}

LStream& LStream::operator>>(SPoint32& value) {
  SPoint32 point;
  *this >> point.h >> point.v;
  value = point;
  return *this;
}

LStream& LStream::operator>>(SDimension16& value) {
  SDimension16 size;
  *this >> size.width >> size.height;
  value = size;
  return *this;
}

LStream& LStream::operator>>(SDimension32& value) {
  SDimension32 size;
  *this >> size.width >> size.height;
  value = size;
  return *this;
}

// clang-format off
LStream& LStream::operator<<(SInt8 value) { WriteBigEndian(*this, value); return *this; }
LStream& LStream::operator<<(UInt8 value) { WriteBigEndian(*this, value); return *this; }
LStream& LStream::operator<<(SInt16 value) { WriteBigEndian(*this, value); return *this; }
LStream& LStream::operator<<(UInt16 value) { WriteBigEndian(*this, value); return *this; }
LStream& LStream::operator<<(SInt32 value) { WriteBigEndian(*this, value); return *this; }
LStream& LStream::operator<<(UInt32 value) { WriteBigEndian(*this, value); return *this; }
// Writes exactly 1 or 0, in one byte.
LStream& LStream::operator<<(bool value) { WriteBigEndian<UInt8>(*this, value ? 1 : 0); return *this; }
// clang-format on

LStream& LStream::operator<<(const Rect& value) {
  return *this << value.top << value.left << value.bottom << value.right;
}

LStream& LStream::operator<<(const Point& value) { return *this << value.v << value.h; }

SInt32 LStream::ReadPString(StringPtr outString) {
  UInt8 length = 0;
  *this >> length;
  // The length can be up to 255, so the buffer needs 256 bytes. The length byte is stored only
  // after the text has arrived.
  ReadBlock(outString + 1, length);
  outString[0] = length;
  return length + 1;
}

SInt32 LStream::WritePString(ConstStringPtr text) {
  const SInt32 count = text[0] + 1;
  WriteBlock(text, count);
  return count;
}

std::string LStream::ReadPString() {
  Str255 text;
  // Str255 has room for the longest possible length, so no check is needed.
  ReadPString(text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string LStream::ReadCString(SInt32 maxBytes) {
  std::string text;
  for (SInt32 i = 0; i < maxBytes; ++i) {
    UInt8 byte = 0;
    *this >> byte;
    // The zero is consumed but not stored. If maxBytes runs out first, the text ends there with no
    // zero read: "abcd" with a limit of 4 returns all four characters.
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

OSType LStream::ReadOSType() {
  // The first character lands in the highest byte, so the bytes of rdbt become 0x72646274.
  UInt32 code = 0;
  *this >> code;
  return code;
}
