// The 160-byte header of a library file: the signature and the record count of each parameter type.
#pragma once

#include <array>

class CDocumentHeader {
 public:
  enum { HeaderSize = 160, SignatureSize = 32, TypeCount = 32 };

  CDocumentHeader() { mBytes.fill(0); }

  // Count of parameter type t (1 to 32); 0 for any other type.
  unsigned long GetParamCount(int type) const;
  void SetParamCount(int type, unsigned long count);

  unsigned char* GetBytes() { return mBytes.data(); }
  const unsigned char* GetBytes() const { return mBytes.data(); }

 private:
  std::array<unsigned char, HeaderSize> mBytes;
};
