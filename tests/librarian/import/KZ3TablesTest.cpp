// The KZ-3 tables, pinned where a mistyped entry would show.
#include <gtest/gtest.h>

#include "librarian/import/KZ3Tables.h"

namespace {

// Checks the KZ-3 conversion tables by sampling them at their edges. The first three tests read
// gasParamMapKZ3Table, where a row covers count parameters starting at base, and its map and
// valueMax are indexed by the same parameter number to give an image offset and a value limit. The
// other tests cover the tables that renumber single values, and the source map, which is searched
// through MapRange. They only read the tables, so their order does not matter.
TEST(KZ3Tables, ParameterMapRows) {
  struct SRow {
    int base;
    int count;
    int firstOffset;
    int lastOffset;
    int firstLimit;
    int lastLimit;
  };
  const int no = KZPL::kNone;
  // The rows are contiguous: a base is the previous base plus the previous count, as in 0 + 42 =
  // 42 and 42 + 17 = 59. Offsets need not be dense, since the row at 250 spreads 11 parameters
  // over 496 to 508.
  const SRow kRows[] = {
      {0, 42, 0, 79, 1, 100},      {42, 17, 139, 143, 1, 100},  {59, 7, 158, 164, 1, 100},
      {66, 16, 166, 188, 1, 100},  {82, 11, 206, 218, 1, 40},   {93, 124, 219, 348, 1, 40},
      {217, 9, 439, 463, 1, 120},  {226, 8, 465, 473, 1, 100},  {234, 9, 474, 482, 1, 100},
      {243, 7, 484, 491, 1, 100},  {250, 11, 496, 508, 10, 10}, {261, 16, 510, 525, 127, 127},
      {277, 3, 874, 876, 1, 100},  {280, 9, 840, 849, 1, 1},    {289, 9, 857, 866, 1, 1},
      {298, 12, 670, 681, 1, 127}, {310, 12, 687, 698, 1, 127}, {322, 12, 704, 715, 1, 127},
      {334, 12, 721, 732, 1, 127}, {346, 12, 738, 749, 1, 127}, {358, 12, 755, 766, 1, 127},
      {370, 12, 772, 783, 1, 127}, {382, 12, 789, 800, 1, 127},
  };
  const auto& table = KZPL::gasParamMapKZ3Table();
  // The table sets the number of rounds, so a row added to it needs its expected row at the same
  // index in kRows.
  for (std::size_t b = 0; b < table.size(); ++b) {
    const KZPL::SParamMapKZ3& row = table[b];
    const SRow& want = kRows[b];
    EXPECT_EQ(row.base, want.base) << b;
    EXPECT_EQ(row.count, want.count) << b;
    EXPECT_EQ(row.map[0], want.firstOffset) << b;
    EXPECT_EQ(row.map[row.count - 1], want.lastOffset) << b;
    EXPECT_EQ(row.valueMax[0], want.firstLimit) << b;
    EXPECT_EQ(row.valueMax[row.count - 1], want.lastLimit) << b;
    // From row 15 on, the blocks hold twelve parameters and their first offsets lie 17 apart (670,
    // 687, 704). Parameter 1 has no place in the image, yet the count around it goes on: parameter
    // 11 is at 670 + 11 = 681.
    if (b >= 15) {
      EXPECT_EQ(row.map[1], no) << b;
    }
  }
}

// Entries inside the maps where runs meet.
TEST(KZ3Tables, ParameterMapRunEnds) {
  struct SCase {
    int block;
    int parameter;
    int offset;
  };
  const int no = KZPL::kNone;
  // A run is held by its two ends: in block 5, parameters 19 and 50 are 31 apart and so are
  // offsets 349 and 380, after which 51 jumps to 390. Parameters may share an offset, as 3 and 14
  // of block 1 do at 141.
  const SCase kCases[] = {
      {0, 1, no},   {0, 2, 2},     {0, 3, 133},   {0, 4, 134},   {0, 5, no},   {0, 7, 135},  {0, 8, 136},  {0, 9, no},
      {0, 15, no},  {0, 16, 37},   {0, 19, 40},   {0, 20, 71},   {0, 21, 72},  {0, 22, 87},  {0, 34, 99},  {0, 35, 73},
      {1, 3, 141},  {1, 6, 21},    {1, 7, 15},    {1, 9, 22},    {1, 13, 27},  {1, 14, 141}, {3, 10, 180}, {3, 11, 183},
      {3, 12, 183}, {3, 13, 186},  {4, 2, 209},   {4, 9, 216},   {5, 3, 260},  {5, 8, 265},  {5, 9, 265},  {5, 16, 272},
      {5, 17, 274}, {5, 18, 275},  {5, 19, 349},  {5, 50, 380},  {5, 51, 390}, {5, 59, 398}, {5, 60, 276}, {5, 69, 285},
      {5, 70, 435}, {5, 73, 438},  {5, 74, 319},  {5, 81, 326},  {5, 82, 286}, {5, 85, 289}, {5, 86, 327}, {5, 88, 329},
      {5, 89, 399}, {5, 114, 424}, {5, 115, 339}, {5, 122, 346}, {6, 7, 446},  {7, 5, 470},  {7, 6, 472},  {9, 2, 486},
      {9, 3, 488},  {10, 1, 498},  {10, 2, 500},  {13, 1, no},   {13, 7, 847}, {14, 2, 859},
  };
  for (const SCase& c : kCases) {
    EXPECT_EQ(KZPL::gasParamMapKZ3Table()[static_cast<std::size_t>(c.block)].map[c.parameter], c.offset)
        << c.block << "/" << c.parameter;
  }
}

TEST(KZ3Tables, ValueLimitsWhereTheyChange) {
  struct SCase {
    int block;
    int parameter;
    int limit;
  };
  // Limits belong to the parameter and not to the offset, so an unmapped parameter can have one:
  // parameter 1 of block 0 has no offset but a limit of 35.
  const SCase kCases[] = {
      {0, 1, 35},  {0, 2, 8},    {0, 14, 2},   {0, 18, 113}, {0, 22, 1},  {0, 27, 113}, {1, 1, 15},    {1, 2, 2},
      {1, 3, 7},   {1, 11, 113}, {1, 14, 7},   {2, 2, 17},   {3, 2, 32},  {3, 9, 1},    {3, 10, 2},    {3, 12, 5},
      {3, 13, 10}, {4, 4, 5},    {5, 1, 80},   {5, 2, 15},   {5, 3, 3},   {5, 20, 57},  {5, 22, 127},  {5, 29, 11},
      {5, 33, 48}, {5, 51, 16},  {5, 54, 80},  {5, 73, 120}, {5, 86, 19}, {5, 89, 39},  {5, 109, 101}, {5, 115, 40},
      {6, 3, 103}, {6, 4, 20},   {6, 7, 9},    {7, 3, 113},  {7, 5, 80},  {8, 2, 4},    {8, 3, 99},    {8, 7, 10},
      {9, 5, 127}, {13, 3, 108}, {14, 3, 108}, {15, 8, 68},  {22, 9, 1},
  };
  for (const SCase& c : kCases) {
    EXPECT_EQ(KZPL::gasParamMapKZ3Table()[static_cast<std::size_t>(c.block)].valueMax[c.parameter], c.limit)
        << c.block << "/" << c.parameter;
  }
}

TEST(KZ3Tables, ValueTables) {
  // The extra parentheses keep the macro from splitting its arguments at the commas of the array
  // type and its values.
  EXPECT_EQ(KZPL::aiValueMapKZ3FX1Select, (std::array<int, 9>{0, 1, 5, 5, 6, 13, 16, 17, 14}));
  EXPECT_EQ(KZPL::aiValueMapKZ3WAHType, (std::array<int, 8>{0, 1, 2, 3, 4, 6, 7, 8}));
  EXPECT_EQ(KZPL::aiValueMapKZ3RVType, (std::array<int, 5>{1, 1, 2, 3, 4}));
  EXPECT_EQ(KZPL::aiValueMapKZ3AssignTargetTW, (std::array<int, 8>{13, 14, 15, 16, 17, 23, 24, 19}));
  const int kOd[][2] = {{0, 1}, {2, 0}, {8, 14}, {9, 27}, {12, 21}, {15, 30}, {16, 31}, {17, 1}};
  for (const auto& c : kOd) EXPECT_EQ(KZPL::aiValueMapKZ3ODType[static_cast<std::size_t>(c[0])], c[1]) << c[0];
  const int kPre[][2] = {{0, 0}, {1, 2}, {12, 16}, {13, 18}, {14, 17}, {21, 32}, {22, 34}, {23, 33}, {32, 48}};
  for (const auto& c : kPre) EXPECT_EQ(KZPL::aiValueMapKZ3PREType[static_cast<std::size_t>(c[0])], c[1]) << c[0];
  const int kSp[][2] = {{0, 3}, {3, 7}, {4, 8}, {5, 1}};
  for (const auto& c : kSp) EXPECT_EQ(KZPL::aiValueMapKZ3SPType[static_cast<std::size_t>(c[0])], c[1]) << c[0];
  const int kFx2[][2] = {{0, 7}, {5, 27}, {6, 9}, {9, 32}, {10, 18}, {15, 21}};
  for (const auto& c : kFx2) EXPECT_EQ(KZPL::aiValueMapKZ3FX2Select[static_cast<std::size_t>(c[0])], c[1]) << c[0];
  const int kChain[][2] = {{0, 0}, {1, 2}, {2, 4}, {10, 12}};
  for (const auto& c : kChain) EXPECT_EQ(KZPL::aiValueMapKZ3Chain[static_cast<std::size_t>(c[0])], c[1]) << c[0];
}

TEST(KZ3Tables, AssignTargetRuns) {
  const int no = KZPL::kNone;
  // kNone and 0 are different results: target 42 has no counterpart, while 237 and 239 give 0,
  // just as target 0 does.
  const int kRuns[][2] = {
      {0, 0},     {1, 1},     {2, 131},   {3, 132},   {4, 135},   {5, 136},   {6, 133},   {9, 136},   {10, 34},
      {12, 36},   {13, 32},   {14, 34},   {15, 36},   {18, 39},   {19, 70},   {20, 71},   {21, 86},   {33, 98},
      {34, 72},   {40, 78},   {41, 137},  {42, no},   {43, 20},   {44, 14},   {45, 15},   {46, 21},   {49, 24},
      {50, 26},   {51, 138},  {53, 140},  {54, 153},  {59, 158},  {60, 160},  {61, 165},  {69, 173},  {70, 176},
      {71, 176},  {72, 178},  {73, 180},  {74, 181},  {75, 199},  {76, 201},  {83, 208},  {84, 210},  {86, 212},
      {87, 251},  {92, 256},  {93, 256},  {100, 263}, {101, 265}, {102, 266}, {103, 340}, {125, 362}, {126, 377},
      {134, 385}, {135, 267}, {144, 276}, {145, 422}, {147, 424}, {148, 310}, {155, 317}, {156, 277}, {159, 280},
      {160, 318}, {162, 320}, {163, 386}, {188, 411}, {189, 330}, {196, 337}, {197, 339}, {198, 425}, {200, 427},
      {201, 427}, {204, 430}, {205, 445}, {206, 447}, {210, 451}, {211, 453}, {220, 462}, {221, 464}, {223, 466},
      {224, 468}, {225, 470}, {226, 471}, {227, 476}, {236, 485}, {237, 0},   {239, 0},
  };
  for (const auto& c : kRuns) {
    EXPECT_EQ(KZPL::aiValueMapKZ3AssignTarget()[static_cast<std::size_t>(c[0])], c[1]) << "target " << c[0];
  }
}

TEST(KZ3Tables, SourceMap) {
  const int kCases[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {5, 5}, {6, 11}, {68, 73}};
  for (const auto& c : kCases) {
    // The start value -1 is no expected result, so a MapRange that returned true without setting
    // its output would fail below.
    int mapped = -1;
    EXPECT_TRUE(KZPL::MapRange(KZPL::asSourceMapKZ3, c[0], mapped)) << c[0];
    EXPECT_EQ(mapped, c[1]) << c[0];
  }
  int mapped = -1;
  // The last run ends at 68, which gives 73, so 69 has to be refused.
  EXPECT_FALSE(KZPL::MapRange(KZPL::asSourceMapKZ3, 69, mapped));
}

}  // namespace
