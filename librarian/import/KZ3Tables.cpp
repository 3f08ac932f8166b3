// The KZ-3 tables. Each block map lists, parameter by parameter, an image offset,
// a run of consecutive offsets a-b, or a dash (the parameter has no place in the image).
#include "librarian/import/KZ3Tables.h"

#include <cstddef>

#include "librarian/import/RunTable.h"

namespace KZPL {
namespace {

// Both ends are inclusive, so a single offset has first equal to last. A dash holds kNone in both,
// and the code below tests only first.
struct SMapItem {
  int first;
  int last;
};
constexpr SMapItem kDash = {kNone, kNone};
constexpr SMapItem At(int offset) { return {offset, offset}; }
constexpr SMapItem Span(int first, int last) { return {first, last}; }

// A dash counts as one parameter, since it takes a place in the list without having an offset;
// Span(133, 134) counts as 134 - 133 + 1 = 2.
template <std::size_t R>
constexpr int ItemCount(const SMapItem (&items)[R]) {
  int count = 0;
  for (const SMapItem& item : items) count += item.first == kNone ? 1 : item.last - item.first + 1;
  return count;
}

// Items are written out in order, so a parameter's number is its index in the result: the FX1 list
// puts 0 at index 0, the dash at 1, 2 at 2, and 133 and 134 at 3 and 4. A list shorter than N
// would leave zeros at the end, and 0 is a real offset, which is why KZ3_MAP checks the length
// first.
template <int N, std::size_t R>
constexpr std::array<int, N> ExpandItems(const SMapItem (&items)[R]) {
  std::array<int, N> map{};
  std::size_t q = 0;
  for (const SMapItem& item : items) {
    if (item.first == kNone) {
      map[q++] = kNone;
      continue;
    }
    for (int offset = item.first; offset <= item.last; ++offset) map[q++] = offset;
  }
  return map;
}

// The stated count is checked against the list, so a lost or doubled item stops the build instead
// of shifting the parameters after it. The last declaration has no semicolon because each use
// supplies it.
#define KZ3_MAP(name, count, ...)                                    \
  constexpr SMapItem name##Items[] = {__VA_ARGS__};                  \
  static_assert(ItemCount(name##Items) == (count), #name " length"); \
  constexpr std::array<int, count> name = ExpandItems<count>(name##Items)

// Parameters may leave their own block: numbers 3, 4, 7 and 8 go to 133 to 136, inside COMP, which
// covers 130 to 138.
KZ3_MAP(aiParamMapKZ3FX1, 42, At(0), kDash, At(2), Span(133, 134), kDash, kDash, Span(135, 136), kDash, kDash, kDash,
        kDash, kDash, kDash, kDash, Span(37, 40), Span(71, 72), Span(87, 99), Span(73, 79));
// Parameters 3 to 5 and 14 to 16 share offsets 141 to 143, so what the image ends up with depends
// on which of them are written, and in what order. Parameters 6 to 13 go to offsets in the FX1
// block.
KZ3_MAP(aiParamMapKZ3WAH, 17, At(139), kDash, kDash, Span(141, 143), At(21), Span(15, 16), Span(22, 25), At(27),
        Span(141, 143));
KZ3_MAP(aiParamMapKZ3OD, 7, At(158), kDash, Span(160, 164));
// Parameters 11 and 12 both name offset 183, although their limits differ (1 and 5).
KZ3_MAP(aiParamMapKZ3PRE, 16, At(166), kDash, Span(172, 180), At(183), At(183), Span(186, 188));
KZ3_MAP(aiParamMapKZ3EQ, 11, At(206), kDash, Span(209, 216), At(218));
// Offset 265 closes one span and opens the next, so parameters 8 and 9 both name it. Dropping
// either would shift the parameters after it and fail the length check.
KZ3_MAP(aiParamMapKZ3FX2, 124, At(219), kDash, At(221), Span(260, 265), Span(265, 272), Span(274, 275), Span(349, 380),
        Span(390, 398), Span(276, 285), Span(435, 438), Span(319, 326), Span(286, 289), Span(327, 329), Span(399, 424),
        Span(339, 346), At(348));
KZ3_MAP(aiParamMapKZ3DD, 9, At(439), kDash, Span(441, 446), At(463));
KZ3_MAP(aiParamMapKZ3CE, 8, At(465), kDash, Span(467, 470), Span(472, 473));
KZ3_MAP(aiParamMapKZ3RV, 9, At(474), kDash, Span(476, 482));
KZ3_MAP(aiParamMapKZ3MST, 7, Span(484, 486), Span(488, 491));
// Positions +1, +3 and +13 of the 14-byte chain get no KZ-3 parameter. aiValueMapKZ3Chain leaves
// out the same three numbers as values.
KZ3_MAP(aiParamMapKZ3Chain, 11, At(496), At(498), Span(500, 508));
KZ3_MAP(aiParamMapKZ3Name, 16, Span(510, 525));
KZ3_MAP(aiParamMapKZ3EXP, 3, Span(874, 876));
// This map and the CTL map aim at the last two KZ-MAX assigns: 670 + 17 * 10 = 840 and 670 + 17 *
// 11 = 857. The eight KZ-3 assigns take the first eight, so they do not collide.
KZ3_MAP(aiParamMapKZ3EXPSW, 9, At(840), kDash, Span(842, 847), At(849));
KZ3_MAP(aiParamMapKZ3CTL, 9, At(857), kDash, Span(859, 864), At(866));

#undef KZ3_MAP

// The eight assigns land in the first eight KZ-MAX assigns: base + 0, a dash, base + 2 to base + 11.
constexpr std::array<int, 12> AssignMap(int k) {
  // Equal to AssignKZMBase(k). For k = 7 the base is 789 and the map runs to offset 800, inside
  // that assign's 17 bytes (789 to 805).
  const int base = 670 + 17 * k;
  std::array<int, 12> map{base, kNone};
  for (int q = 2; q < 12; ++q) map[static_cast<std::size_t>(q)] = base + q;
  return map;
}
constexpr std::array<int, 12> aiParamMapKZ3Assign1 = AssignMap(0);
constexpr std::array<int, 12> aiParamMapKZ3Assign2 = AssignMap(1);
constexpr std::array<int, 12> aiParamMapKZ3Assign3 = AssignMap(2);
constexpr std::array<int, 12> aiParamMapKZ3Assign4 = AssignMap(3);
constexpr std::array<int, 12> aiParamMapKZ3Assign5 = AssignMap(4);
constexpr std::array<int, 12> aiParamMapKZ3Assign6 = AssignMap(5);
constexpr std::array<int, 12> aiParamMapKZ3Assign7 = AssignMap(6);
constexpr std::array<int, 12> aiParamMapKZ3Assign8 = AssignMap(7);

// Limits are listed by parameter number, like the maps. Parameters with a dash have one too, which
// keeps both lists of a block equally long.
constexpr std::array<int, 42> aiValueMaxKZ3FX1 = {1,   35,  8,   100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                                  2,   100, 100, 100, 113, 100, 100, 100, 1,   100, 100, 100, 100, 113,
                                                  100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr std::array<int, 17> aiValueMaxKZ3WAH = {1,   15,  2,   7,   100, 100, 1,   1,  100,
                                                  100, 100, 113, 100, 100, 7,   100, 100};
constexpr std::array<int, 7> aiValueMaxKZ3OD = {1, 10, 17, 100, 100, 100, 100};
constexpr std::array<int, 16> aiValueMaxKZ3PRE = {1, 12, 32, 100, 100, 100, 100, 100, 100, 1, 2, 1, 5, 10, 100, 100};
constexpr std::array<int, 11> aiValueMaxKZ3EQ = {1, 11, 40, 20, 5, 40, 20, 5, 40, 40, 40};
// Two-byte fields are limited half by half. Parameters 21 and 22 land on 351 and 352 with limits 2
// and 127, so the field reaches at most 2 * 128 + 127 = 383; 70 and 71, on 435 and 436, have 3 and
// 127, at most 511.
constexpr std::array<int, 124> aiValueMaxKZ3FX2 = {
    1,   80,  15,  3,   113, 100, 100, 100, 1,   113, 100, 100, 113, 100, 100, 100, 100, 100, 100, 2,   57,
    2,   127, 100, 100, 57,  2,   127, 100, 11,  100, 2,   3,   48,  100, 2,   127, 100, 100, 3,   48,  100,
    2,   127, 100, 100, 48,  48,  100, 100, 100, 16,  113, 100, 80,  100, 113, 100, 80,  100, 100, 113, 100,
    113, 100, 1,   100, 113, 100, 100, 3,   127, 100, 120, 2,   4,   4,   100, 113, 100, 100, 100, 1,   100,
    100, 100, 19,  113, 100, 39,  1,   113, 100, 11,  100, 1,   100, 100, 100, 3,   1,   2,   100, 100, 100,
    100, 100, 100, 100, 101, 100, 100, 1,   100, 100, 40,  20,  5,   40,  20,  5,   40,  40,  40};
constexpr std::array<int, 9> aiValueMaxKZ3DD = {1, 10, 1, 103, 20, 100, 100, 9, 120};
constexpr std::array<int, 8> aiValueMaxKZ3CE = {1, 10, 1, 113, 100, 80, 9, 100};
constexpr std::array<int, 9> aiValueMaxKZ3RV = {1, 10, 4, 99, 100, 9, 9, 10, 100};
constexpr std::array<int, 7> aiValueMaxKZ3MST = {1, 100, 100, 100, 1, 127, 100};
constexpr std::array<int, 11> aiValueMaxKZ3Chain = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr std::array<int, 16> aiValueMaxKZ3Name = {127, 127, 127, 127, 127, 127, 127, 127,
                                                   127, 127, 127, 127, 127, 127, 127, 127};
constexpr std::array<int, 3> aiValueMaxKZ3EXP = {1, 100, 100};
// Parameters 2 and 3 land on the two-byte field at 842, whose highest value is therefore 1 * 128 +
// 108 = 236.
constexpr std::array<int, 9> aiValueMaxKZ3EXPSW = {1, 10, 1, 108, 127, 127, 127, 127, 1};
constexpr std::array<int, 9> aiValueMaxKZ3CTL = {1, 10, 1, 108, 127, 127, 127, 127, 1};
// Parameter 8 may go up to 68, the last value that asSourceMapKZ3 covers.
constexpr std::array<int, 12> aiValueMaxKZ3Assign = {1, 10, 1, 127, 127, 127, 127, 127, 68, 1, 127, 127};

// Every parameter has a limit of at least 1, so a short list of limits cannot pass unnoticed.
template <std::size_t N>
constexpr bool LimitsComplete(const std::array<int, N>& limits) {
  // Elements missing from an initializer are zero, which is how they are found here.
  for (int limit : limits) {
    if (limit < 1) return false;
  }
  return true;
}

// Both arrays share N, so a map and a limit list of different lengths do not compile. A throw
// reached during constant evaluation is a build error as well, so a zero limit stops the build
// when the table is made.
template <std::size_t N>
constexpr SParamMapKZ3 Row(const std::array<int, N>& map, const std::array<int, N>& limits, int base) {
  return LimitsComplete(limits) ? SParamMapKZ3{map.data(), limits.data(), base, static_cast<int>(N)}
                                : throw "a value limit is missing";
}

// A row's index is its KZ-3 block number, so the order is fixed. Each base is the previous base
// plus the previous count: 0 + 42 = 42, 42 + 17 = 59, 59 + 7 = 66. The eight assign rows have
// their own maps but share one list of limits.
constexpr std::array<SParamMapKZ3, 23> kParamMapKZ3Table = {{
    Row(aiParamMapKZ3FX1, aiValueMaxKZ3FX1, 0),          Row(aiParamMapKZ3WAH, aiValueMaxKZ3WAH, 42),
    Row(aiParamMapKZ3OD, aiValueMaxKZ3OD, 59),           Row(aiParamMapKZ3PRE, aiValueMaxKZ3PRE, 66),
    Row(aiParamMapKZ3EQ, aiValueMaxKZ3EQ, 82),           Row(aiParamMapKZ3FX2, aiValueMaxKZ3FX2, 93),
    Row(aiParamMapKZ3DD, aiValueMaxKZ3DD, 217),          Row(aiParamMapKZ3CE, aiValueMaxKZ3CE, 226),
    Row(aiParamMapKZ3RV, aiValueMaxKZ3RV, 234),          Row(aiParamMapKZ3MST, aiValueMaxKZ3MST, 243),
    Row(aiParamMapKZ3Chain, aiValueMaxKZ3Chain, 250),    Row(aiParamMapKZ3Name, aiValueMaxKZ3Name, 261),
    Row(aiParamMapKZ3EXP, aiValueMaxKZ3EXP, 277),        Row(aiParamMapKZ3EXPSW, aiValueMaxKZ3EXPSW, 280),
    Row(aiParamMapKZ3CTL, aiValueMaxKZ3CTL, 289),        Row(aiParamMapKZ3Assign1, aiValueMaxKZ3Assign, 298),
    Row(aiParamMapKZ3Assign2, aiValueMaxKZ3Assign, 310), Row(aiParamMapKZ3Assign3, aiValueMaxKZ3Assign, 322),
    Row(aiParamMapKZ3Assign4, aiValueMaxKZ3Assign, 334), Row(aiParamMapKZ3Assign5, aiValueMaxKZ3Assign, 346),
    Row(aiParamMapKZ3Assign6, aiValueMaxKZ3Assign, 358), Row(aiParamMapKZ3Assign7, aiValueMaxKZ3Assign, 370),
    Row(aiParamMapKZ3Assign8, aiValueMaxKZ3Assign, 382),
}};

// The final comparison also pins the total: the last row ends at 382 + 12 = 394.
constexpr bool BasesRunOn() {
  int next = 0;
  for (const SParamMapKZ3& row : kParamMapKZ3Table) {
    if (row.base != next) return false;
    next += row.count;
  }
  return next == 394;
}
static_assert(BasesRunOn(), "each block's base is the running number of its first parameter");

// Target numbers are not image offsets: KZ-3 targets 21 to 33 become 86 to 98, while FX1
// parameters 22 to 34 go to offsets 87 to 99. The runs follow each other from 0 to 239 without gap
// or overlap, so even target 42, which has no counterpart, gets its own kNone run. Results repeat,
// as 4 and 8 both give 135, so the table cannot be inverted.
constexpr SValueRun kAssignTargetRuns[] = {
    Run(0, 1, 0, 1),
    Run(2, 3, 131, 132),
    Run(4, 5, 135, 136),
    Run(6, 9, 133, 136),
    Run(10, 12, 34, 36),
    Run(13, 32),
    Run(14, 34),
    Run(15, 18, 36, 39),
    Run(19, 20, 70, 71),
    Run(21, 33, 86, 98),
    Run(34, 40, 72, 78),
    Run(41, 137),
    Run(42, 42, kNone, kNone),
    Run(43, 20),
    Run(44, 45, 14, 15),
    Run(46, 49, 21, 24),
    Run(50, 26),
    Run(51, 53, 138, 140),
    Run(54, 59, 153, 158),
    Run(60, 160),
    Run(61, 69, 165, 173),
    Each(70, 71, 176),
    Run(72, 178),
    Run(73, 74, 180, 181),
    Run(75, 199),
    Run(76, 83, 201, 208),
    Run(84, 86, 210, 212),
    Run(87, 92, 251, 256),
    Run(93, 100, 256, 263),
    Run(101, 102, 265, 266),
    Run(103, 125, 340, 362),
    Run(126, 134, 377, 385),
    Run(135, 144, 267, 276),
    Run(145, 147, 422, 424),
    Run(148, 155, 310, 317),
    Run(156, 159, 277, 280),
    Run(160, 162, 318, 320),
    Run(163, 188, 386, 411),
    Run(189, 196, 330, 337),
    Run(197, 339),
    Run(198, 200, 425, 427),
    Run(201, 204, 427, 430),
    Run(205, 445),
    Run(206, 210, 447, 451),
    Run(211, 220, 453, 462),
    Run(221, 223, 464, 466),
    Run(224, 468),
    Run(225, 226, 470, 471),
    Run(227, 236, 476, 485),
    Each(237, 239, 0),
};
static_assert(RunsCover(kAssignTargetRuns, 240, kNone));
constexpr std::array<int, 240> kAssignTarget = ExpandRuns<int, 240>(kAssignTargetRuns, kNone, kNone);

}  // namespace

const std::array<SParamMapKZ3, 23>& gasParamMapKZ3Table() { return kParamMapKZ3Table; }

// The limit 8 of FX1 parameter 2 matches the last index. Values 2 and 3 both become 5.
const std::array<int, 9> aiValueMapKZ3FX1Select = {0, 1, 5, 5, 6, 13, 16, 17, 14};
const std::array<int, 8> aiValueMapKZ3WAHType = {0, 1, 2, 3, 4, 6, 7, 8};
// 18 to 23 are never reached: the value limit of the OD type is 17.
const std::array<int, 24> aiValueMapKZ3ODType = {1,  4,  0,  9,  12, 13, 6, 7, 14, 27, 28, 29,
                                                 21, 20, 22, 30, 31, 1,  0, 0, 0,  0,  0,  0};
const std::array<int, 40> aiValueMapKZ3PREType = {0,  2,  3,  5,  6,  7,  9,  10, 12, 13,  //  0 to  9
                                                  14, 15, 16, 18, 17, 19, 20, 21, 24, 26,  // 10 to 19
                                                  27, 32, 34, 33, 39, 40, 41, 43, 44, 45,  // 20 to 29
                                                  46, 47, 48, 0,  0,  0,  0,  0,  0,  0};  // 30 to 32 used
const std::array<int, 11> aiValueMapKZ3SPType = {3, 4, 5, 7, 8, 1, 0, 0, 0, 0, 0};
// One entry for each value from 0 to 15 that the limit of FX2 parameter 2 allows.
const std::array<int, 16> aiValueMapKZ3FX2Select = {7, 8, 22, 23, 24, 27, 9, 10, 11, 32, 18, 12, 19, 28, 29, 21};
// Values 0 and 1 both become 1, so the KZ-3 value cannot be recovered from the result.
const std::array<int, 5> aiValueMapKZ3RVType = {1, 1, 2, 3, 4};
// The chain limits are 10, so a value within them does not reach the zeros from index 11 on.
const std::array<int, 16> aiValueMapKZ3Chain = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0, 0};
const std::array<int, 8> aiValueMapKZ3AssignTargetTW = {13, 14, 15, 16, 17, 23, 24, 19};
const std::array<int, 240>& aiValueMapKZ3AssignTarget() { return kAssignTarget; }

// The header declares this array without a size, so the kNone row is the only mark of its end and
// must stay last. The rows before it cover 0 to 68 without a gap.
const SRangeMap asSourceMapKZ3[] = {
    {0, 0, 0}, {1, 1, 2}, {2, 2, 1}, {3, 5, 3}, {6, 68, 11}, {kNone, 0, 0},
};

}  // namespace KZPL
