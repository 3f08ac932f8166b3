/*
 * Reads and writes at mMarker in a memory block, moving the marker by the bytes really copied and
 * reporting a short transfer as an error; only a stream made empty can grow.
 */
#include "Platform/PowerPlant/LDataStream.h"

#include <algorithm>
#include <cstring>

LDataStream::LDataStream() : mGrows(true) {}

LDataStream::LDataStream(void* buffer, SInt32 length) : mBuffer(static_cast<UInt8*>(buffer)) {
  mLength = buffer ? std::max<SInt32>(length, 0) : 0;
}

LDataStream::LDataStream(std::vector<UInt8> bytes) : mOwned(std::move(bytes)) {
  mBuffer = mOwned.data();
  mLength = static_cast<SInt32>(mOwned.size());
}

void LDataStream::SetLength(SInt32 length) {
  length = std::max<SInt32>(length, 0);
  if (mGrows) {
    mOwned.resize(static_cast<std::size_t>(length));
    // Resizing may move the bytes, so the pointer is taken anew; pointers got earlier from
    // GetBuffer may no longer hold.
    mBuffer = mOwned.data();
  } else {
    length = std::min(length, mLength);
  }
  LStream::SetLength(length);
  mMarker = std::min(mMarker, length);
}

ExceptionCode LDataStream::PutBytes(const void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  if (mGrows && mMarker + wanted > mLength) SetLength(mMarker + wanted);
  // With length 10, marker 8 and 4 bytes wanted, a fixed buffer takes 2, leaves the marker at 10,
  // sets ioByteCount to 2 and returns writErr.
  const SInt32 count = std::min(wanted, mLength - mMarker);
  if (count > 0) std::memcpy(mBuffer + mMarker, buffer, static_cast<std::size_t>(count));
  mMarker += count;
  ioByteCount = count;
  return count == wanted ? ExceptionCode(noErr) : writErr;
}

ExceptionCode LDataStream::GetBytes(void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  const SInt32 count = std::min(wanted, mLength - mMarker);
  if (count > 0) std::memcpy(buffer, mBuffer + mMarker, static_cast<std::size_t>(count));
  mMarker += count;
  ioByteCount = count;
  return count == wanted ? ExceptionCode(noErr) : readErr;
}
