/*
 * Walks a Standard MIDI File from front to back and reports chunk headers and events to virtual
 * callbacks as it meets them. Both Read overloads reset the state and run ReadChunks. The bytes
 * come through Fetch, which serves them from a window and moves mReadOffset on; a pointer it
 * returns must be used or copied before the next fetch. A failed step ends the parse, so callbacks
 * may already have run for the part before it.
 */
#include "Zub/FrameWork/ZubSmfRead.h"

#include <algorithm>
#include <limits>
#include <new>

#include "Library/KZ/Com/StreamReading.h"

void CZubSmfRead::Initialize() {
  mTrackCount = 0;
  mReadOffset = 0;
  mEndOfTrack = false;
  mRunningStatus = 0;
  ForgetInput();
}

void CZubSmfRead::ForgetInput() {
  mFromMemory = false;
  mWindow = nullptr;
  mWindowOffset = 0;
  mWindowSize = 0;
  mCache.clear();
}

void CZubSmfRead::ReadHeaderChunk(const CHeaderChunk&) {}
void CZubSmfRead::ReadTrackChunk(const CTrackChunk&) {}
void CZubSmfRead::ReadShortMessage(long, const CZubShortMessage&) {}
void CZubSmfRead::ReadLongMessage(long, const CZubLongMessage&) {}
void CZubSmfRead::ReadMetaEvent(long, const CMetaEvent&) {}

bool CZubSmfRead::Read() {
  Initialize();
  return ReadChunks();
}

bool CZubSmfRead::Read(std::span<const unsigned char> file) {
  Initialize();
  mFromMemory = true;
  mWindow = file.data();
  // Offsets are 32-bit: what lies beyond them is never read.
  mWindowSize = static_cast<SInt32>(std::min<std::size_t>(file.size(), std::numeric_limits<SInt32>::max()));
  const bool result = ReadChunks();
  // The bytes belong to the caller, so the window must not go on pointing at them after the
  // return.
  ForgetInput();
  return result;
}

bool CZubSmfRead::ReadChunks() {
  const unsigned char* bytes = Fetch(CHeaderChunk::DataSize());
  if (!bytes) return false;
  CHeaderChunk header;
  header.SetData(std::vector<unsigned char>(bytes, bytes + CHeaderChunk::DataSize()));
  if (!header.IsChunkTypeValid() || !header.IsLengthValid()) return false;
  ReadHeaderChunk(header);
  mTrackCount = header.GetTrackCount();

  for (SInt16 track = 0; track < mTrackCount; ++track) {
    bytes = Fetch(CTrackChunk::DataSize());
    if (!bytes) return false;
    CTrackChunk chunk;
    chunk.SetData(std::vector<unsigned char>(bytes, bytes + CTrackChunk::DataSize()));
    if (!chunk.IsChunkTypeValid()) return false;
    ReadTrackChunk(chunk);
    // The chunk's length is not trusted: the track runs up to its end-of-track event.
    mEndOfTrack = false;
    while (!mEndOfTrack) {
      if (!ReadTrackEvent()) return false;
    }
  }
  return true;
}

bool CZubSmfRead::ReadStream(std::istream& stream, std::vector<unsigned char>& buffer) {
  if (!KZ::ReadWholeStream(stream, kMaxFileSize, buffer)) return false;
  try {
    return Read(buffer);
  } catch (const std::bad_alloc&) {
    // The exception skipped the cleanup at the end of Read, so the window into buffer is dropped
    // here.
    ForgetInput();
    return false;
  }
}

// With 10 bytes in the buffer, offset 8 and size 4096 give the last 2 bytes.
std::vector<unsigned char> CZubSmfRead::ReadDataFrom(const std::vector<unsigned char>& buffer, long offset, long size) {
  const long length = static_cast<long>(buffer.size());
  if (offset < 0 || size <= 0 || offset >= length) return {};
  const long count = std::min(size, length - offset);
  return {buffer.begin() + offset, buffer.begin() + offset + count};
}

// Handles what Fetch cannot serve from the window. The first test keeps mReadOffset within 32
// bits. An empty request gets a pointer to a dummy byte, because null would make an event of
// length 0 look like the end of the input.
const unsigned char* CZubSmfRead::FetchBeyondWindow(long size) {
  static const unsigned char kNone = 0;
  if (size < 0 || size > std::numeric_limits<SInt32>::max() - mReadOffset) return nullptr;
  if (size == 0) return &kNone;
  if (mFromMemory) return nullptr;
  // A request larger than the read-ahead is asked for whole, since the caller needs its bytes in
  // one piece.
  const long wanted = std::max(size, kReadAhead);
  // The block starts at the read offset, not at the end of the old window: bytes left over there
  // are asked for again so that the run is unbroken.
  mCache = ReadData(mReadOffset, wanted);
  // A source that hands over more than was asked for is cut back to the request.
  if (static_cast<long>(mCache.size()) > wanted) mCache.resize(static_cast<std::size_t>(wanted));
  mWindow = mCache.data();
  mWindowOffset = mReadOffset;
  mWindowSize = static_cast<SInt32>(mCache.size());
  // The input ended early. The offset stays where it was, as nothing was handed out.
  if (mWindowSize < size) return nullptr;
  mReadOffset += static_cast<SInt32>(size);
  return mWindow;
}

bool CZubSmfRead::ReadByte(unsigned char& byte) {
  const unsigned char* bytes = Fetch(1);
  if (!bytes) return false;
  byte = *bytes;
  return true;
}

// Each byte gives seven bits, and its high bit says that another follows: 81 48 gives (1 << 7) |
// 72 = 200.
long CZubSmfRead::ReadVariableLengthValue() {
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char byte = 0;
    if (!ReadByte(byte)) return -1;
    value = (value << 7) | (byte & 0x7F);
    if (byte < 0x80) return value;
  }
  return -1;
}

bool CZubSmfRead::ReadTrackEvent() {
  const long delta = ReadVariableLengthValue();
  if (delta < 0) return false;
  unsigned char status = 0;
  if (!ReadByte(status)) return false;
  // These three are picked out first because they carry a length of their own; ReadMidiEvent
  // fetches no data for a status from 0xF0 up.
  switch (status) {
    case 0xF0:
    case 0xF7: return ReadSystemExclusive(delta, status);
    case 0xFF: return ReadMeta(delta);
    default: return ReadMidiEvent(delta, status);
  }
}

bool CZubSmfRead::ReadMidiEvent(long delta, unsigned char status) {
  if (status < 0x80) {
    // A data byte: it belongs to the running status and is read again as the first data byte.
    status = mRunningStatus;
    // Under running status 0x90 the bytes 3C 40 after a delta time are a whole note message, so 3C
    // must be fetched once more.
    --mReadOffset;
  }
  long count = 0;
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: count = 2; break;
    case 0xC0:
    case 0xD0: count = 1; break;
    default: return true;  // no running status yet, or a system message without data here
  }
  const unsigned char* data = Fetch(count);
  if (!data) return false;
  // Kept only once the data bytes have arrived, and only for channel messages; system exclusive
  // and meta events leave it as it is.
  mRunningStatus = status;
  ReadShortMessage(delta, CZubShortMessage(status, data[0], count > 1 ? data[1] : 0));
  return true;
}

bool CZubSmfRead::ReadSystemExclusive(long delta, unsigned char status) {
  const long length = ReadVariableLengthValue();
  if (length < 0) return false;
  const unsigned char* data = Fetch(length);
  if (!data) return false;
  mFrame.clear();
  // The file's length does not count the leading F0, so it is put back in front of the data. After
  // F7 the data are passed on as they stand.
  if (status == 0xF0) mFrame.push_back(0xF0);
  mFrame.insert(mFrame.end(), data, data + length);
  // What is no complete frame leaves a new message.
  mMessage.Initialize();
  mMessage.TakeMessage(mFrame);
  ReadLongMessage(delta, mMessage);
  return true;
}

bool CZubSmfRead::ReadMeta(long delta) {
  unsigned char type = 0;
  if (!ReadByte(type)) return false;
  const long length = ReadVariableLengthValue();
  if (length < 0) return false;
  const unsigned char* data = Fetch(length);
  if (!data) return false;
  ReadMetaEvent(delta, CMetaEvent(type, std::vector<unsigned char>(data, data + length)));
  // Set after the callback, so the end-of-track event is reported too before the loop in
  // ReadChunks stops.
  if (type == MetaEndOfTrack) mEndOfTrack = true;
  return true;
}
