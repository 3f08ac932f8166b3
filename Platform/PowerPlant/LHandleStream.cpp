/*
 * Reads and writes a growable memory block through a marker, with mLength following the block's
 * size. Writes past the end enlarge the block through SetLength, while reads stop at the end. The
 * destructor disposes of whatever handle is still attached.
 */
#include "Platform/PowerPlant/LHandleStream.h"

#include <algorithm>
#include <cstring>

#include "Platform/Toolbox/Resources.h"

LHandleStream::LHandleStream() = default;

LHandleStream::LHandleStream(Handle dataHandle) : mDataH(dataHandle) {
  mLength = dataHandle ? static_cast<SInt32>(GetHandleSize(dataHandle)) : 0;
}

LHandleStream::~LHandleStream() {
  if (mDataH) DisposeHandle(mDataH);
}

void LHandleStream::SetLength(SInt32 length) {
  length = std::max<SInt32>(length, 0);
  if (!mDataH) {
    mDataH = NewHandle(length);
    if (!mDataH) throw ExceptionCode(memFullErr);
  } else {
    // Resizing comes before the base class and the marker are updated, so a failure throws with
    // both unchanged.
    SetHandleSize(mDataH, length);
    if (MemError() != noErr) throw ExceptionCode(MemError());
  }
  LStream::SetLength(length);
  mMarker = std::min(mMarker, length);
}

ExceptionCode LHandleStream::PutBytes(const void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  if (mMarker + wanted > mLength) SetLength(mMarker + wanted);
  // The handle is dereferenced only now, since SetLength may have moved the block.
  if (wanted > 0) std::memcpy(*mDataH + mMarker, buffer, static_cast<std::size_t>(wanted));
  mMarker += wanted;
  ioByteCount = wanted;
  return noErr;
}

ExceptionCode LHandleStream::GetBytes(void* buffer, SInt32& ioByteCount) {
  const SInt32 wanted = std::max<SInt32>(ioByteCount, 0);
  // With 10 bytes, the marker at 8 and 4 wanted, 2 are copied, the marker ends at 10 and readErr
  // is returned.
  const SInt32 count = std::min(wanted, mLength - mMarker);
  if (count > 0) std::memcpy(buffer, *mDataH + mMarker, static_cast<std::size_t>(count));
  mMarker += count;
  ioByteCount = count;
  return count == wanted ? ExceptionCode(noErr) : readErr;
}

void LHandleStream::SetDataHandle(Handle dataHandle) {
  // Setting the handle already held only rereads its size and rewinds.
  if (mDataH && mDataH != dataHandle) DisposeHandle(mDataH);
  mDataH = dataHandle;
  mLength = dataHandle ? static_cast<SInt32>(GetHandleSize(dataHandle)) : 0;
  mMarker = 0;
}

Handle LHandleStream::DetachDataHandle() {
  Handle handle = mDataH;
  mDataH = nullptr;
  mLength = 0;
  mMarker = 0;
  return handle;
}
