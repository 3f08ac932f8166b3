// A stream over a block of memory: either one the caller owns (it must outlive the stream) or a copy.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LStream.h"

class LDataStream : public LStream {
 public:
  // An empty stream that grows as it is written.
  LDataStream();
  // Reads and writes within the caller's buffer of the given length; it does not grow.
  LDataStream(void* buffer, SInt32 length);
  // Reads from (and writes within) a copy of the bytes.
  explicit LDataStream(std::vector<UInt8> bytes);

  void SetLength(SInt32 length) override;
  ExceptionCode PutBytes(const void* buffer, SInt32& ioByteCount) override;
  ExceptionCode GetBytes(void* buffer, SInt32& ioByteCount) override;

  const UInt8* GetBuffer() const { return mBuffer; }

 private:
  std::vector<UInt8> mOwned;
  UInt8* mBuffer = nullptr;
  bool mGrows = false;
};
