// Converts one 399-byte YQ-50 patch image into a KZ-MAX patch image.
#pragma once

#include <array>

#include "librarian/import/RangeMap.h"

namespace KZPL {

// Bytes 0 to 398; the last one ends the eighth assign, 311 + 11 * 7 + 10.
inline constexpr int kYQ50ImageSize = 399;

struct SConvertStateYQ50 {
  // 1 when source byte 1 is 0, 2 when it is 1, otherwise 0.
  int iUseWah;
  // Source byte 65, which decides the second channel's source bytes.
  int iPREChannelSelectYQ50;
  std::array<int, 8> aiTempYQ50WAH;  // source bytes 5 to 12
};
SConvertStateYQ50& ConvertStateYQ50();

// Indexed by YQ-50 byte number; kNone marks a byte without a place in the image.
const std::array<int, 400>& gaiParamMapYQ50();
extern const std::array<int, 16> aiValueMapYQ50FX1Select;
extern const std::array<int, 16> aiValueMapYQ50TMType;
extern const std::array<int, 7> aiValueMapYQ50ACSType;
extern const std::array<int, 25> aiValueMapYQ50ODType;
extern const std::array<int, 48> aiValueMapYQ50PREType;
extern const std::array<int, 16> aiValueMapYQ50SPType;
extern const std::array<int, 24> aiValueMapYQ50FX2Select;
extern const std::array<int, 16> aiValueMapYQ50Chain;
// Indexed by target - 5, for targets 5 to 12.
extern const std::array<int, 8> aiValueMapYQ50AssignTargetTW;
const std::array<int, 256>& aiValueMapYQ50AssignTarget();
extern const SRangeMap asSourceMapYQ50[];

// destination receives image 0.
void ConvertYQ50ToKZM(const unsigned char* source, unsigned char* destination);
// Call before DoConvertYQ50, with PostConvertYQ50 after it.
void InitConvertYQ50();
void DoConvertYQ50(const unsigned char* source, unsigned char* destination);
void PostConvertYQ50(unsigned char* destination);
void WriteOutPatchByYQ50(unsigned char* image, int index, int value);
int ReadOutPatchByYQ50(const unsigned char* image, int index);

}  // namespace KZPL
