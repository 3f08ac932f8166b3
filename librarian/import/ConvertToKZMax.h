// Moves a KZ-4 patch image into the KZ-MAX arrangement of the image, and back.
#pragma once

#include <array>

#include "librarian/import/RangeMap.h"

namespace KZPL {

extern const SRangeMap gasTargetMapKZ4[];
extern const SRangeMap gasSourceMapKZ4[];
extern const SRangeMap gasTargetMapKZMax[];
extern const SRangeMap gasSourceMapKZMax[];
// The KZ-MAX assign target that stands for each KZ-4 pedal function number.
extern const std::array<int, 32> gaiValueMapKZ4CTLtoAssign;

// Both are 880-byte images; source and destination must not overlap.
void ConvertToKZMax(const unsigned char* source, unsigned char* destination);
void ConvertToKZ4(const unsigned char* source, unsigned char* destination);

}  // namespace KZPL
