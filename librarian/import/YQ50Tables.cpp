// The YQ-50 byte map and value tables.
#include "librarian/import/ConvertYQ50ToKZM.h"
#include "librarian/import/RunTable.h"

namespace KZPL {
namespace {

// With both ends at kNone the run passes RunsCover, and ExpandRuns writes kNone for each value
// instead of counting up from it.
constexpr SValueRun None(int first, int last) { return {first, last, kNone, kNone}; }

// clang-format off
constexpr SValueRun kParamMapRuns[] = {
    Run(0, 0),              Run(1, 2),              Run(2, 4, 141, 143),    Run(5, 21),
    Run(6, 7, 15, 16),      Run(8, 11, 22, 25),     Run(12, 15, 27, 30),    Run(16, 32),
    Run(17, 27, 3, 13),     None(28, 30),           Run(31, 32, 71, 72),    Run(33, 35, 38, 40),
    Run(36, 42, 73, 79),    Run(43, 46, 67, 70),    Run(47, 53, 87, 93),    Run(54, 130),
    Run(55, 133),           Run(56, 138),           Run(57, 158),           Run(58, 64, 160, 166),
    Run(65, 169),           Run(66, 74, 172, 180),  Run(75, 89, 183, 197),  Run(90, 95, 200, 205),
    Run(96, 104, 189, 197), Run(105, 111, 200, 206), Run(112, 119, 209, 216), Run(120, 121, 218, 219),
    Run(122, 221),          Run(123, 138, 260, 275), Run(139, 165, 349, 375), Run(166, 168, 381, 383),
    Run(169, 173, 376, 380), Run(174, 182, 390, 398), Run(183, 192, 276, 285), Run(193, 198, 384, 389),
    Run(199, 202, 435, 438), Run(203, 213, 319, 329), Run(214, 239, 399, 424), None(240, 241),
    Run(242, 249, 339, 346), Run(250, 348),          Run(251, 439),          Run(252, 257, 441, 446),
    Run(258, 463),          Run(259, 465),          Run(260, 267, 467, 474), Run(268, 274, 476, 482),
    Run(275, 277, 488, 490), Run(278, 280, 484, 486), Run(281, 491),         None(282, 282),
    Run(283, 284, 496, 497), Run(285, 310, 500, 525),
    // The eight assign records: on, then bytes 1 to 10 onto +2 to +11 of KZ-MAX assigns 1 to 8.
    Run(311, 670),          Run(312, 321, 672, 681),
    Run(322, 687),          Run(323, 332, 689, 698),
    Run(333, 704),          Run(334, 343, 706, 715),
    Run(344, 721),          Run(345, 354, 723, 732),
    Run(355, 738),          Run(356, 365, 740, 749),
    Run(366, 755),          Run(367, 376, 757, 766),
    Run(377, 772),          Run(378, 387, 774, 783),
    Run(388, 789),          Run(389, 398, 791, 800),
    Run(399, 0),
};
// Stops the build when an edited row leaves a gap, overlaps another or maps onto a span of
// different length. It does not notice a wrong target of the right length, nor targets used twice:
// 81 to 89 and 96 to 104 both map onto 189 to 197.
static_assert(RunsCover(kParamMapRuns, 400, kNone));
// Byte 20 lies in the run 17 to 27 and becomes 3 + (20 - 17) = 6, while bytes 28 to 30 hold kNone.
constexpr std::array<int, 400> kParamMap = ExpandRuns<int, 400>(kParamMapRuns, kNone, kNone);

// Target numbers are not the byte offsets of the map above: 54 gives 129 here and 130 there. The
// last row needs Each, because both 254 and 255 map onto 162, and a counting run would give 162
// and 163.
constexpr SValueRun kAssignTargetRuns[] = {
    Run(0, 1, 0, 1),         Run(2, 4, 138, 140),     Run(5, 20),              Run(6, 7, 14, 15),
    Run(8, 11, 21, 24),      Run(12, 15, 26, 29),     Run(16, 31),             Run(17, 27, 2, 12),
    None(28, 30),            Run(31, 32, 70, 71),     Run(33, 35, 37, 39),     Run(36, 42, 72, 78),
    Run(43, 46, 66, 69),     Run(47, 53, 86, 92),     Run(54, 129),            Run(55, 131),
    Run(56, 136),            Run(57, 64, 153, 160),   Run(65, 162),            Run(66, 74, 165, 173),
    Run(75, 80, 176, 181),   Run(81, 199),            Run(82, 89, 201, 208),   Run(90, 92, 210, 212),
    Run(93, 108, 251, 266),  Run(109, 131, 340, 362), Run(132, 134, 368, 370), Run(135, 139, 363, 367),
    Run(140, 148, 377, 385), Run(149, 158, 267, 276), Run(159, 164, 371, 376), Run(165, 167, 422, 424),
    Run(168, 178, 310, 320), Run(179, 204, 386, 411), None(205, 206),          Run(207, 214, 330, 337),
    Run(215, 339),           Run(216, 218, 425, 427), Run(219, 222, 427, 430), Run(223, 445),
    Run(224, 239, 447, 462), Run(240, 242, 464, 466), Run(243, 471),           Run(244, 468),
    Run(245, 470),           Run(246, 249, 477, 480), Run(250, 253, 482, 485), Each(254, 255, 162),
};
// The size 256 covers every value of a byte, so a byte can index this table without a range check.
static_assert(RunsCover(kAssignTargetRuns, 256, kNone));
// Value 20 gives 2 + (20 - 17) = 5. Values 28 to 30, 205 and 206 give kNone, which does not fit a
// byte and has to be tested for before the result is stored in one.
constexpr std::array<int, 256> kAssignTarget = ExpandRuns<int, 256>(kAssignTargetRuns, kNone, kNone);

}  // namespace

const std::array<int, 400>& gaiParamMapYQ50() { return kParamMap; }
const std::array<int, 256>& aiValueMapYQ50AssignTarget() { return kAssignTarget; }

// In this and the following arrays the source value is the index and must be below the array's
// size, as operator[] does not check it. Values 0, 1 and 5 all give 3, so the mapping cannot be
// reversed.
const std::array<int, 16> aiValueMapYQ50FX1Select = {3, 3, 4, 0, 1, 3, 13, 6, 14, 12, 16, 0, 0, 0, 0, 0};
// Values 5 to 9 repeat the results of 0 to 4; 10 to 12 go on with 5 to 7.
const std::array<int, 16> aiValueMapYQ50TMType = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0};
const std::array<int, 7> aiValueMapYQ50ACSType = {7, 0, 3, 0, 0, 0, 0};
// From 16 on the result is the value plus 8, up to 24 giving 32; below that the order is
// irregular.
const std::array<int, 25> aiValueMapYQ50ODType = {1,  4,  0,  6,  7,  3,  0,  9,  12, 13, 10, 15, 14,
                                                  21, 20, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// The zeros for 35 to 44 keep the later entries at their index, so that 45 gives 46.
const std::array<int, 48> aiValueMapYQ50PREType = {
    0,  2,  3,  1,  5,  6,  7,  9,  10, 11,  //  0 to  9
    13, 14, 16, 17, 19, 20, 21, 22, 24, 25,  // 10 to 19
    26, 27, 28, 32, 34, 33, 35, 36, 37, 39,  // 20 to 29
    40, 41, 43, 44, 45,                      // 30 to 34
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   // 35 to 44
    46, 47, 48,                              // 45 to 47
};
// Neighbouring values merge here: 4 to 6 give 4, 7 and 8 give 5, 11 and 12 give 8.
const std::array<int, 16> aiValueMapYQ50SPType = {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8, 8, 9, 10, 0};
const std::array<int, 24> aiValueMapYQ50FX2Select = {7,  8,  22, 23, 25, 24, 27, 9, 10, 11, 26, 32,
                                                     18, 19, 28, 29, 7,  21, 0,  0, 0,  0,  0,  0};
// Values 2 to 11 are raised by 2, so the results 2 and 3 do not occur.
const std::array<int, 16> aiValueMapYQ50Chain = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0, 0};
const std::array<int, 8> aiValueMapYQ50AssignTargetTW = {13, 14, 15, 16, 17, 23, 24, 19};

// MapRange keeps 0 to 2 and moves 3 to 65 up by 8, so 65 becomes 11 + 62 = 73. From 66 on it gives
// false and leaves the result as it was.
const SRangeMap asSourceMapYQ50[] = {
    {0, 2, 0},
    {3, 65, 11},
    {kNone, 0, 0},
};
// clang-format on

}  // namespace KZPL
