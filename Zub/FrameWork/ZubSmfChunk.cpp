/*
 * Keeps the header and track chunks of a Standard MIDI File as raw bytes in file order, so that
 * they can be read and written without conversion. The accessors reach single fields through
 * big-endian helpers at fixed offsets. SetData copies without judging, so a reader has to ask the
 * validity methods before it relies on the fields.
 */
#include <algorithm>
#include <cstring>

#include "Zub/FrameWork/ZubSmf.h"

namespace {

// High byte first, whatever the byte order of the machine: 01 E0 gives 480.
template <std::size_t N>
UInt16 Get16(const std::array<unsigned char, N>& data, std::size_t at) {
  return static_cast<UInt16>((data[at] << 8) | data[at + 1]);
}

template <std::size_t N>
void Set16(std::array<unsigned char, N>& data, std::size_t at, UInt16 value) {
  data[at] = static_cast<unsigned char>(value >> 8);
  data[at + 1] = static_cast<unsigned char>(value);
}

template <std::size_t N>
UInt32 Get32(const std::array<unsigned char, N>& data, std::size_t at) {
  // The bytes are widened to unsigned before the shift, since a top byte of 0x80 or more would not
  // fit a signed int.
  return (UInt32(data[at]) << 24) | (UInt32(data[at + 1]) << 16) | (UInt32(data[at + 2]) << 8) | data[at + 3];
}

template <std::size_t N>
void Set32(std::array<unsigned char, N>& data, std::size_t at, UInt32 value) {
  for (std::size_t i = 0; i < 4; ++i) data[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

template <std::size_t N>
void CopyIn(std::array<unsigned char, N>& data, const std::vector<unsigned char>& bytes) {
  // Input shorter than the array leaves the remaining bytes at their previous values.
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), data.begin());
}

}  // namespace

// Format 0, no tracks yet and 96 ticks per quarter note. The length field holds 6 because it
// counts only the bytes after itself.
void CZubSmf::CHeaderChunk::Initialize() { mData = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96}; }

bool CZubSmf::CHeaderChunk::IsChunkTypeValid() const { return std::memcmp(mData.data(), "MThd", 4) == 0; }

bool CZubSmf::CHeaderChunk::IsLengthValid() const { return Get32(mData, 4) == 6; }

short CZubSmf::CHeaderChunk::GetFormat() const { return static_cast<short>(Get16(mData, 8)); }

void CZubSmf::CHeaderChunk::SetFormat(short format) { Set16(mData, 8, static_cast<UInt16>(format)); }

short CZubSmf::CHeaderChunk::GetTrackCount() const { return static_cast<short>(Get16(mData, 10)); }

void CZubSmf::CHeaderChunk::SetTrackCount(short count) { Set16(mData, 10, static_cast<UInt16>(count)); }

// Going through short keeps the sign: the SMPTE division E7 28 comes out as -6360, while 96 stays
// 96.
long CZubSmf::CHeaderChunk::GetDivision() const { return static_cast<short>(Get16(mData, 12)); }

void CZubSmf::CHeaderChunk::SetDivision(long division) { Set16(mData, 12, static_cast<UInt16>(division)); }

void CZubSmf::CHeaderChunk::SetData(const std::vector<unsigned char>& bytes) { CopyIn(mData, bytes); }

void CZubSmf::CTrackChunk::Initialize() { mData = {'M', 'T', 'r', 'k', 0, 0, 0, 0}; }

bool CZubSmf::CTrackChunk::IsChunkTypeValid() const { return std::memcmp(mData.data(), "MTrk", 4) == 0; }

long CZubSmf::CTrackChunk::GetLength() const { return static_cast<SInt32>(Get32(mData, 4)); }

void CZubSmf::CTrackChunk::SetLength(long length) { Set32(mData, 4, static_cast<UInt32>(length)); }

void CZubSmf::CTrackChunk::SetData(const std::vector<unsigned char>& bytes) { CopyIn(mData, bytes); }
