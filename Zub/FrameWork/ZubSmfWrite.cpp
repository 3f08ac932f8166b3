/*
 * Writes a Standard MIDI File piece by piece through WriteData, at the position kept in
 * mWriteOffset. The order is WriteBegin, then WriteTrackBegin, the events and WriteTrackEnd for
 * each track, and WriteEnd last. Track lengths and the track count are known only afterwards, so
 * the two end methods step back, write the chunk header a second time and restore the position.
 * WriteData must therefore be able to overwrite earlier bytes.
 */
#include "Zub/FrameWork/ZubSmfWrite.h"

#include <algorithm>
#include <limits>

namespace {

constexpr long kMaxVariableLengthValue = 0x0FFFFFFF;

}  // namespace

void CZubSmfWrite::Initialize() {
  mTrackCount = 0;
  mWriteOffset = 0;
  mTrackStart = 0;
  mHeaderChunk.Initialize();
  mTrackChunk.Initialize();
}

long CZubSmfWrite::WriteDataTo(std::vector<unsigned char>& buffer, long offset,
                               const std::vector<unsigned char>& bytes) {
  if (offset < 0) return 0;
  const std::size_t end = static_cast<std::size_t>(offset) + bytes.size();
  // The buffer only grows: a gap before offset is filled with zeros, and bytes behind an
  // overwritten part stay, as rewriting a chunk header needs.
  if (buffer.size() < end) buffer.resize(end, 0);
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + offset);
  return static_cast<long>(bytes.size());
}

// The position moves on only if WriteData took every byte; otherwise it stays and the call fails.
bool CZubSmfWrite::Put(const std::vector<unsigned char>& bytes) {
  const long size = static_cast<long>(bytes.size());
  if (size > std::numeric_limits<SInt32>::max() - mWriteOffset) return false;
  if (WriteData(mWriteOffset, bytes) != size) return false;
  mWriteOffset += static_cast<SInt32>(size);
  return true;
}

bool CZubSmfWrite::Put(const unsigned char* first, const unsigned char* last) {
  mScratch.assign(first, last);
  return Put(mScratch);
}

bool CZubSmfWrite::WriteHeader() { return Put(mHeaderChunk.GetData()); }

bool CZubSmfWrite::WriteTrack() { return Put(mTrackChunk.GetData()); }

bool CZubSmfWrite::WriteBegin() {
  Initialize();
  return WriteHeader();
}

bool CZubSmfWrite::WriteBegin(const CHeaderChunk& header) {
  Initialize();
  // Must follow Initialize, which would reset it. WriteEnd later replaces its track count with the
  // number of tracks written.
  mHeaderChunk = header;
  return WriteHeader();
}

bool CZubSmfWrite::WriteTrackBegin() {
  mTrackStart = mWriteOffset;
  mTrackChunk.Initialize();
  return WriteTrack();
}

// The groups are collected lowest first and written in reverse: 200 gives 48 and 01, hence the
// bytes 81 48. The loop runs at least once, so 0 still takes one byte.
bool CZubSmfWrite::WriteVariableLengthValue(long value) {
  if (value < 0 || value > kMaxVariableLengthValue) return false;
  unsigned char groups[4];
  int count = 0;
  do {
    groups[count++] = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  unsigned char bytes[4];
  for (int i = 0; i < count; ++i)
    bytes[i] = static_cast<unsigned char>(groups[count - 1 - i] | (i < count - 1 ? 0x80 : 0x00));
  return Put(bytes, bytes + count);
}

// Whole-number division rounds down before the 1 is added: n = 0 gives 4 and n = 100 gives 10.
long CZubSmfWrite::MessageSizeToDeltaTime(long n) { return (n * 192 + 12000) / 3125 + 1; }

bool CZubSmfWrite::WriteShortMessage(long delta, const CZubShortMessage& message) {
  unsigned char status = 0;
  unsigned char channel = 0;
  message.GetStatus(status, channel);
  // A message left out counts as success, and its delta time is not written either.
  if (status < 0x80 || status >= 0xF0) return true;  // only channel messages belong in a track here
  return WriteVariableLengthValue(delta) && Put(message.GetMessage());
}

bool CZubSmfWrite::WriteLongMessage(long delta, const CZubLongMessage& message) {
  const auto& bytes = message.GetMessage();
  static const unsigned char kStart = 0xF0;
  if (!WriteVariableLengthValue(delta) || !Put(&kStart, &kStart + 1)) return false;
  // The F0 stands before the length and is not counted: a message of 11 bytes is written as F0, 0A
  // and the other ten. An empty message would give -1, which is refused.
  if (!WriteVariableLengthValue(static_cast<long>(bytes.size()) - 1)) return false;
  return Put(bytes.data() + 1, bytes.data() + bytes.size());
}

bool CZubSmfWrite::WriteMetaEvent(long delta, const CMetaEvent& event) {
  const auto& data = event.GetData();
  if (!WriteVariableLengthValue(delta)) return false;
  const unsigned char type[2] = {0xFF, static_cast<unsigned char>(event.GetType())};
  if (!Put(type, type + 2)) return false;
  if (!WriteVariableLengthValue(static_cast<long>(data.size()))) return false;
  return data.empty() || Put(data);
}

bool CZubSmfWrite::WriteTrackEnd(long delta) {
  // Without its end-of-track event the track could not be read back: that failure is the caller's to see.
  if (!WriteMetaEvent(delta, CMetaEvent(MetaEndOfTrack))) return false;
  const SInt32 end = mWriteOffset;
  // The length leaves out the 8-byte chunk header: a track from 14 to 40 has 18 bytes of data.
  mTrackChunk.SetLength(end - mTrackStart - CTrackChunk::DataSize());
  mWriteOffset = mTrackStart;
  const bool rewritten = WriteTrack();
  // Restored even when the rewrite failed; the track counts only if it succeeded.
  mWriteOffset = end;
  if (rewritten) ++mTrackCount;
  return rewritten;
}

long CZubSmfWrite::WriteEnd() {
  const SInt32 end = mWriteOffset;
  mWriteOffset = 0;
  mHeaderChunk.SetTrackCount(mTrackCount);
  const bool rewritten = WriteHeader();
  mWriteOffset = end;
  // The end position is the size of the file in bytes; 0 reports that the header could not be
  // rewritten.
  return rewritten ? end : 0;
}
