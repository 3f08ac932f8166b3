// Range maps: rows {first, last, new first}, ended by a row whose first is 65535.
#pragma once

namespace KZPL {

inline constexpr int kNone = 65535;

struct SRangeMap {
  int first;
  int last;
  int newFirst;  // kNone: the covered values have no counterpart
};

// Walks the rows in order. At the first row that covers value with a counterpart, stores it into
// result and gives true. Rows without counterpart that cover value are counted in noCounterpart and
// the walk goes on. Gives false when no row with a counterpart covers value.
inline bool MapRange(const SRangeMap* rows, int value, int& result, int* noCounterpart = nullptr) {
  for (const SRangeMap* row = rows; row->first != kNone; ++row) {
    if (value < row->first || value > row->last) continue;
    if (row->newFirst == kNone) {
      if (noCounterpart != nullptr) ++*noCounterpart;
      continue;
    }
    result = row->newFirst + (value - row->first);
    return true;
  }
  return false;
}

}  // namespace KZPL
