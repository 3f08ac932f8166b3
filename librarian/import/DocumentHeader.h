// The 160-byte header of a ".kzl" file: the signature and the record counts of 32 parameter types.
#pragma once

#include <array>

namespace KZPL {

class CDocumentHeader {
 public:
  static constexpr int kSize = 160;
  static constexpr int kSignatureSize = 32;
  static constexpr int kTypeCount = 32;

  CDocumentHeader() = default;

  // The count of parameter type 0 to 31, a 4-byte big-endian number at 32 + 4 * type.
  unsigned long GetParamCount(int type) const;
  void SetParamCount(int type, unsigned long count);

  unsigned char* GetData() { return mBytes.data(); }
  const unsigned char* GetData() const { return mBytes.data(); }

 private:
  std::array<unsigned char, kSize> mBytes{};
};

}  // namespace KZPL
