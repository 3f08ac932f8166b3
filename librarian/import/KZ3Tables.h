// The KZ-3 parameter map, value limits and value tables.
#pragma once

#include <array>

#include "librarian/import/RangeMap.h"

namespace KZPL {

struct SParamMapKZ3 {
  const int* map;       // KZ-MAX image offset per parameter, kNone for none
  const int* valueMax;  // highest value per parameter
  int base;             // running number of the block's first parameter
  int count;
};

// By KZ-3 block number 0 to 22.
const std::array<SParamMapKZ3, 23>& gasParamMapKZ3Table();

extern const std::array<int, 9> aiValueMapKZ3FX1Select;
extern const std::array<int, 8> aiValueMapKZ3WAHType;
extern const std::array<int, 24> aiValueMapKZ3ODType;
extern const std::array<int, 40> aiValueMapKZ3PREType;
extern const std::array<int, 11> aiValueMapKZ3SPType;
extern const std::array<int, 16> aiValueMapKZ3FX2Select;
extern const std::array<int, 5> aiValueMapKZ3RVType;
extern const std::array<int, 16> aiValueMapKZ3Chain;
extern const std::array<int, 8> aiValueMapKZ3AssignTargetTW;
const std::array<int, 240>& aiValueMapKZ3AssignTarget();
extern const SRangeMap asSourceMapKZ3[];

}  // namespace KZPL
