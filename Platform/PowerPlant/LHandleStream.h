// A stream over a handle's bytes (a resource's data, for example). The stream owns the handle unless it is
// detached: a resource handle must be detached before it is handed over, or released by its owner afterwards.
#pragma once

#include "Platform/PowerPlant/LStream.h"

class LHandleStream : public LStream {
 public:
  LHandleStream();
  // Takes the handle (may be null: an empty stream).
  explicit LHandleStream(Handle dataHandle);
  ~LHandleStream() override;

  void SetLength(SInt32 length) override;
  ExceptionCode PutBytes(const void* buffer, SInt32& ioByteCount) override;
  ExceptionCode GetBytes(void* buffer, SInt32& ioByteCount) override;

  Handle GetDataHandle() const { return mDataH; }
  // Replaces the handle, disposing of the former one.
  void SetDataHandle(Handle dataHandle);
  // Gives the handle up without disposing of it.
  Handle DetachDataHandle();

 private:
  Handle mDataH = nullptr;
};
