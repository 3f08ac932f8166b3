// Tables written as runs, "a-b: c-d" (a..b onto c..d in order) or "a-b: c each", expanded at compile time.
#pragma once

#include <array>
#include <cstddef>

namespace KZPL {

inline constexpr int kRunEach = -1;

struct SValueRun {
  int first;
  int last;
  int to;      // the value for first; the table's none value for a run without counterpart
  int toLast;  // the value for last, or kRunEach when every value of the run maps onto to
};

// A run onto itself: "a-b: c-d" written as Run(a, b, c, d); "a: c" as Run(a, a, c, c).
constexpr SValueRun Run(int first, int last, int to, int toLast) { return {first, last, to, toLast}; }
constexpr SValueRun Run(int single, int to) { return {single, single, to, to}; }
constexpr SValueRun Each(int first, int last, int to) { return {first, last, to, kRunEach}; }

// True when the runs follow each other without gap or overlap from 0 to size - 1 and every "a-b: c-d"
// run spans as many values as it maps onto (a run without counterpart is written with to == toLast).
template <std::size_t R>
constexpr bool RunsCover(const SValueRun (&runs)[R], int size, int none) {
  int next = 0;
  for (const SValueRun& run : runs) {
    if (run.first != next || run.last < run.first) return false;
    if (run.toLast != kRunEach && run.to != none && run.toLast - run.to != run.last - run.first) return false;
    next = run.last + 1;
  }
  return next == size;
}

template <class T, std::size_t N, std::size_t R>
constexpr std::array<T, N> ExpandRuns(const SValueRun (&runs)[R], T fill, int none) {
  std::array<T, N> table{};
  table.fill(fill);
  for (const SValueRun& run : runs) {
    for (int v = run.first; v <= run.last && v < static_cast<int>(N); ++v) {
      const bool constant = run.toLast == kRunEach || run.to == none;
      table[static_cast<std::size_t>(v)] = static_cast<T>(constant ? run.to : run.to + (v - run.first));
    }
  }
  return table;
}

}  // namespace KZPL
