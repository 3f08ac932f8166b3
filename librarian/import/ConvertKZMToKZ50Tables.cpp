// The tables of the KZ-MAX to KZ-500 mapping, written as the runs they are made of.
#include <utility>

#include "librarian/import/ConvertKZMToKZ50.h"
#include "librarian/import/RunTable.h"

using KZPL::Each;
using KZPL::Run;
using KZPL::RunsCover;
using KZPL::SValueRun;

namespace {

// The no-counterpart mark as an int, for use in the runs. 0xFFFF cannot be taken for a real entry,
// since the largest offset the tables give is 1568.
constexpr int kNo = kKZ50None;
// Both ends carry the mark, so None(144, 157) gives 0xFFFF to fourteen offsets instead of counting
// upwards as Run does.
constexpr SValueRun None(int first, int last) { return {first, last, kNo, kNo}; }

// The caller states the table size N, while R is deduced from the list, so a run can be added
// without keeping a count.
template <std::size_t N, std::size_t R>
constexpr std::array<std::uint16_t, N> Expand(const SValueRun (&runs)[R]) {
  // Entries that no run covers come out as kNo. kAsgnCtlTypeRuns relies on this: target 1, for
  // example, lies in none of its runs.
  return KZPL::ExpandRuns<std::uint16_t, N>(runs, static_cast<std::uint16_t>(kNo), kNo);
}

// --- InitDataKZ50: every byte not named below is 0 ---

struct SInitByte {
  // Counted from the start of a slot in kInitSlotPairs, and from the start of the image in the
  // other lists.
  int offset;
  // May exceed 127 in the pair lists: 400 is 3 * 128 + 16 and needs two 7-bit bytes.
  int value;
};

// clang-format off
constexpr std::array<SInitByte, 4> kInitBytes = {{{1349, 0x05}, {1351, 0x01}, {1352, 0x0B}, {1384, 0x00}}};
// The 18 chain entries fill 1408 to 1425; the bytes from 1426 up to the first slot at 1440 stay 0.
constexpr int kInitChain = 1408;
// The position carries the meaning: entry i lands at 1408 + i, so 0x05 goes to 1408 and 0x0F to
// 1425.
constexpr std::array<int, 18> kInitChainEntries = {0x05, 0x00, 0x0A, 0x0E, 0x01, 0x10, 0x02, 0x0C, 0x43,
                                                   0x4D, 0x11, 0x04, 0x0B, 0x06, 0x07, 0x08, 0x09, 0x0F};
// Eight slots of 16 bytes run from 1440 to 1567 and end right before kInitInputSens.
constexpr int kInitSlots = 1440;
constexpr int kInitSlotSize = 16;
// Bytes 1 to 6 of this pattern are replaced by kInitSlotPairs, so a new default for target,
// minimum or maximum must be entered there to take effect.
constexpr std::array<int, 16> kInitSlot = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01,
                                           0x01, 0x00, 0x7F, 0x04, 0x1E, 0x00, 0x32, 0x01};
constexpr int kInitInputSens = 1568;
constexpr int kInitInputSensValue = 0x32;
// The two-byte fields outside the assign slots.
constexpr std::array<SInitByte, 15> kInitPairs = {{
    {357, 0}, {361, 0}, {394, 0}, {400, 0}, {423, 400},    //
    {869, 0}, {873, 0}, {906, 0}, {912, 0}, {935, 400},    //
    {1282, 400}, {1287, 100}, {1292, 400}, {1338, 0}, {1382, 120},
}};
// In each slot: target, minimum and maximum.
constexpr std::array<SInitByte, 3> kInitSlotPairs = {{{1, 0}, {3, 0}, {5, 1}}};
// clang-format on

constexpr std::array<SInitDataKZ50, kKZ50InitSize> MakeInitDataKZ50() {
  // The braces are needed: an entry is read and written during compile-time evaluation, which does
  // not accept uninitialised values.
  std::array<SInitDataKZ50, kKZ50InitSize> t{};
  // Replaces the whole entry, kind included. Used on half of a pair it would break that pair up,
  // so the pairs have to come later.
  auto byte = [&t](int offset, int value) {
    t[static_cast<std::size_t>(offset)] = {1, static_cast<std::uint16_t>(value)};
  };
  // Claims two entries: the full value sits in the first, and the second becomes kind 0 so that it
  // is not written on its own. The offset must be at most 1699; beyond that the table would not
  // compile.
  auto pair = [&t](int offset, int value) {
    t[static_cast<std::size_t>(offset)] = {2, static_cast<std::uint16_t>(value)};
    t[static_cast<std::size_t>(offset + 1)] = {0, 0};
  };
  // Makes each entry a kind 1 zero first. Left at kind 0, an entry would mean that nothing is
  // written for its byte.
  for (int i = 0; i < kKZ50InitSize; ++i) byte(i, 0);
  // Blanks instead of zeros; these are the 16 bytes onto which kMapRuns puts KZ-MAX offsets 510 to
  // 525.
  for (int i = 0; i < 16; ++i) byte(i, ' ');
  for (const SInitByte& b : kInitBytes) byte(b.offset, b.value);
  for (std::size_t i = 0; i < kInitChainEntries.size(); ++i) {
    byte(kInitChain + static_cast<int>(i), kInitChainEntries[i]);
  }
  // The same pattern goes into each slot: slot 0 starts at 1440 and slot 7 at 1440 + 16 * 7 =
  // 1552.
  for (int k = 0; k < 8; ++k) {
    const int slot = kInitSlots + kInitSlotSize * k;
    for (int i = 0; i < kInitSlotSize; ++i) byte(slot + i, kInitSlot[static_cast<std::size_t>(i)]);
    // Has to follow the byte loop, which would turn these entries back to kind 1. In slot 7 the
    // target pair covers 1553 and 1554.
    for (const SInitByte& p : kInitSlotPairs) pair(slot + p.offset, p.value);
  }
  byte(kInitInputSens, kInitInputSensValue);
  // Last for the same reason: entry 423 ends as kind 2 with value 400 and entry 424 as kind 0.
  for (const SInitByte& p : kInitPairs) pair(p.offset, p.value);
  return t;
}

// Built at compile time, so it is ready before other files run their own static initialisers.
constexpr std::array<SInitDataKZ50, kKZ50InitSize> kInitDataKZ50 = MakeInitDataKZ50();

// Serves the check below, which compares the table with the lists it was built from.
constexpr int CountKind(int kind) {
  int count = 0;
  for (const SInitDataKZ50& entry : kInitDataKZ50) count += entry.kind == kind ? 1 : 0;
  return count;
}
// 15 single pairs and 3 in each of 8 slots make 39 pairs, each with one kind 0 entry behind it;
// 1701 - 78 leaves 1623 single bytes. Overlapping pairs would upset these sums, and adding or
// removing a pair means changing the numbers here.
static_assert(CountKind(1) == 1623 && CountKind(2) == 39 && CountKind(0) == 39);

// --- MapDataKZMToKZ50: KZ-MAX offset to KZ-500 offset ---

// clang-format off
constexpr SValueRun kMapRuns[] = {
    Run(0, 256),                None(1, 1),        Run(2, 27, 257, 282),       Run(28, 671),
    Run(29, 30, 673, 674),      Run(31, 672),               Run(32, 35, 675, 678),      Run(36, 680),
    Run(37, 679),               Run(38, 56, 283, 301),      Run(57, 72, 304, 319),      Run(73, 86, 429, 442),
    Run(87, 110, 320, 343),     Run(111, 118, 443, 450),    Run(119, 129, 344, 354),    Run(130, 64),
    None(131, 131),             Run(132, 138, 65, 71),      None(139, 140),             Run(141, 142, 1353, 1354),
    Run(143, 1357),             None(144, 157),             Run(158, 112),              None(159, 159),
    Run(160, 165, 113, 118),    Run(166, 128),              None(167, 167),             Run(168, 169, 129, 130),
    Run(170, 132),              Run(171, 131),              Run(172, 188, 144, 160),    Run(189, 205, 176, 192),
    Run(206, 240),              None(207, 207),             Run(208, 218, 241, 251),    Run(219, 768),
    None(220, 220),             Run(221, 246, 769, 794),    Run(247, 1183),             Run(248, 249, 1185, 1186),
    Run(250, 1184),             Run(251, 254, 1187, 1190),  Run(255, 1192),             Run(256, 1191),
    Run(257, 275, 795, 813),    Run(276, 291, 816, 831),    Run(292, 305, 941, 954),    Run(306, 329, 832, 855),
    Run(330, 337, 955, 962),    Run(338, 352, 856, 870),    Run(353, 876),              Run(354, 358, 871, 875),
    None(359, 359),             Run(360, 877),              Run(361, 366, 902, 907),    Run(367, 915),
    Run(368, 374, 908, 914),    Run(375, 916),              Run(376, 380, 1364, 1368),  Run(381, 398, 917, 934),
    Run(399, 402, 980, 983),    None(403, 403),             Run(404, 407, 984, 987),    Run(408, 964),
    Run(409, 963),              Run(410, 424, 965, 979),    Run(425, 431, 1193, 1199),  Run(432, 434, 1180, 1182),
    Run(435, 437, 935, 937),    Run(438, 939),              Run(439, 1280),             None(440, 440),
    Run(441, 456, 1281, 1296),  Run(457, 458, 1301, 1302),  Run(459, 462, 1297, 1300),  Run(463, 464, 1303, 1304),
    Run(465, 1312),             None(466, 466),             Run(467, 473, 1313, 1319),  Run(474, 1328),
    None(475, 475),             Run(476, 477, 1329, 1330),  Run(478, 1338),             Run(479, 483, 1332, 1336),
    Run(484, 487, 1393, 1396),  Run(488, 1376),             Run(489, 490, 1382, 1383),  Run(491, 1370),
    Run(492, 1373),             None(493, 493),             Run(494, 1385),             None(495, 509),
    Run(510, 525, 0, 15),       None(526, 668),             Run(669, 1568),             None(670, 879),
};
// The runs take up KZ-MAX offsets 0 to 879 without a gap, unmapped ones included as None. Offsets
// 526 to 668 and 670 to 879 have no entry here; the pedal bytes from 526 and the assigns at 840
// and 857 are among them, so a copy through this table does not carry them.
static_assert(RunsCover(kMapRuns, 880, kNo));

// --- Type tables: KZ-MAX value to KZ-500 value ---

constexpr std::array<std::uint16_t, 48> kFxSel = {
    3,  4,  0,  1,  7,  8,  24, 22, 23, 27,   //  0 to  9
    29, 26, 30, 9,  10, 13, 20, 21, 31, 28,   // 10 to 19
    11, 6,  16, 15, kNo, 14, 25, 32, 17, 12,  // 20 to 29
    19, 18, 33,                               // 30 to 32
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 33 to 47
};

// Indexed by the KZ-MAX type. Several types share a result, such as 5 and 8, which both give 9, so
// the table cannot be inverted. Test for kNo before storing: cut to a byte, it would become 0xFF.
constexpr std::array<std::uint16_t, 32> kODDS = {
    0,  3,  4,  5,  8,  9,  6,  7,  9,  10,  //  0 to  9
    11, 11, 13, 14, 15, 17, 12, 18, 16, 16,  // 10 to 19
    20, 20, 19, 21, 19, 21, 21, 22, 23, 24,  // 20 to 29
    kNo, kNo,                                // 30, 31: not used
};

// Also many to one: 1 and 4 give 0, while 19, 22 and 23 give 18. Indexes 46 and 47 hold kNo and
// need the same test before a store.
constexpr std::array<std::uint16_t, 48> kPreAmp = {
    1,  0,  2,  3,  0,  4,  5,  6,  8,  8,   //  0 to  9
    9,  10, 11, 12, 13, 14, 15, 16, 17, 18,  // 10 to 19
    19, 20, 18, 18, 21, 22, 22, 23, 23, 27,  // 20 to 29
    25, 25, 26, 25, 26, 30, 29, 28, 38, 32,  // 30 to 39
    31, 33, 34, 36, 35, 37,                  // 40 to 45
    kNo, kNo,                                // 46, 47: not used
};

// --- Assign tables ---

constexpr SValueRun kAsgnTargetRuns[] = {
    Run(0, 1, 68, 69),        Run(2, 12, 90, 100),      Run(13, 17, 70, 74),      Run(18, 76),
    Run(19, 75),              Run(20, 24, 77, 81),      Run(25, 83),              Run(26, 82),
    Run(27, 36, 123, 132),    Run(37, 39, 246, 248),    Run(40, 55, 230, 245),    Run(56, 58, 260, 262),
    Run(59, 62, 266, 269),    Run(63, 65, 255, 257),    Run(66, 69, 270, 273),    Run(70, 78, 133, 141),
    Run(79, 85, 167, 173),    Run(86, 98, 217, 229),    Run(99, 106, 274, 281),   Run(107, 109, 263, 265),
    Run(110, 117, 142, 149),  Run(118, 128, 112, 122),  Run(129, 136, 0, 7),      None(137, 137),
    Run(138, 139, 574, 575),  Run(140, 578),            None(141, 152),           Run(153, 157, 8, 12),
    Run(158, 162, 15, 19),    Run(163, 21),             Run(164, 20),             Run(165, 210, 22, 67),
    Run(211, 212, 296, 297),  Run(213, 223, 318, 328),  Run(224, 228, 298, 302),  Run(229, 304),
    Run(230, 303),            Run(231, 235, 305, 309),  Run(236, 311),            Run(237, 310),
    Run(238, 247, 351, 360),  Run(248, 250, 474, 476),  Run(251, 266, 458, 473),  Run(267, 269, 488, 490),
    Run(270, 273, 494, 497),  Run(274, 276, 483, 485),  Run(277, 280, 498, 501),  Run(281, 289, 361, 369),
    Run(290, 296, 395, 401),  Run(297, 309, 445, 457),  Run(310, 317, 502, 509),  Run(318, 320, 491, 493),
    Run(321, 328, 370, 377),  Run(329, 339, 340, 350),  Run(340, 347, 418, 425),  Run(348, 571),
    Run(349, 426),            Run(350, 362, 405, 417),  Run(363, 367, 580, 584),  Run(368, 370, 402, 404),
    Run(371, 376, 477, 482),  Run(377, 385, 510, 518),  Run(386, 389, 427, 430),  Run(390, 571),
    Run(391, 394, 431, 434),  Run(395, 411, 378, 394),  Run(412, 418, 438, 444),  Run(419, 421, 435, 437),
    Run(422, 423, 519, 520),  Run(424, 522),            Run(425, 438, 524, 537),  Run(439, 440, 542, 543),
    Run(441, 444, 538, 541),  Run(445, 463, 544, 562),  Run(464, 467, 593, 596),  Run(468, 564),
    None(469, 469),           Run(470, 570),            Run(471, 588),            Run(472, 585),
    None(473, 473),           Run(474, 572),            None(475, 475),           Run(476, 602),
    Run(477, 601),            Run(478, 485, 607, 614),  None(486, 488),           Run(489, 492, 615, 618),
    Each(493, 495, 0),
};
// Targets 0 to 495 are covered without a gap. None marks those without counterpart, such as 137
// and 141 to 152, whereas 493 to 495 hold a plain 0, which is a valid target number and not the
// mark.
static_assert(RunsCover(kAsgnTargetRuns, 496, kNo));

// Targets that stand for a pedal function; every other target has none.
constexpr SValueRun kAsgnCtlTypeRuns[] = {
    Run(0, 9),      Run(129, 5),    Run(153, 6),    Run(160, 7),    Run(162, 1),
    Run(174, 4),    Run(191, 4),    Run(199, 8),    Run(211, 10),   Run(425, 11),
    Run(447, 12),   Run(455, 13),   Run(474, 16),   Run(476, 18),   Run(477, 17),
    Run(478, 485, 23, 30),          Run(488, 4),    Run(489, 492, 31, 34),
    Each(493, 495, 0),
};

// Sources 3 to 5 move up by one and 8 to 73 move down by one, so 8 becomes 7 and 73 becomes 72.
// Sources 6 and 7 have no counterpart.
constexpr SValueRun kAsgnSourceRuns[] = {
    Run(0, 2, 0, 2), Run(3, 5, 4, 6), None(6, 7), Run(8, 73, 7, 72), Each(74, 79, 0),
};
// Indexes 74 to 79 are filled with 0 to bring the table to its 80 entries.
static_assert(RunsCover(kAsgnSourceRuns, 80, kNo));

// Not interchangeable with the source table: here 6 becomes 7 and 71 becomes 72, and no entry is
// kNo.
constexpr SValueRun kAsgnTriggerRuns[] = {
    Run(0, 5, 0, 5), Run(6, 71, 7, 72), Each(72, 79, 0),
};
// clang-format on
static_assert(RunsCover(kAsgnTriggerRuns, 80, kNo));

// The size in angle brackets must match the count given to RunsCover for the same runs, or the
// check would speak for another range than the table has.
constexpr std::array<std::uint16_t, 880> kMapData = Expand<880>(kMapRuns);
constexpr std::array<std::uint16_t, 496> kAsgnTarget = Expand<496>(kAsgnTargetRuns);
// This list has gaps on purpose and therefore no RunsCover check. Target 129 gives 5, while 130 is
// in no run and gives kNo.
constexpr std::array<std::uint16_t, 496> kAsgnCtlType = Expand<496>(kAsgnCtlTypeRuns);
constexpr std::array<std::uint16_t, 80> kAsgnSource = Expand<80>(kAsgnSourceRuns);
constexpr std::array<std::uint16_t, 80> kAsgnTrigger = Expand<80>(kAsgnTriggerRuns);

}  // namespace

// The accessors hand out references to constant tables that live as long as the program, so
// callers may keep them.
const std::array<SInitDataKZ50, kKZ50InitSize>& InitDataKZ50() { return kInitDataKZ50; }
const std::array<std::uint16_t, 880>& MapDataKZMToKZ50() { return kMapData; }
// Indexing does not check the range; a type of 48 or more has to be caught by the caller.
const std::array<std::uint16_t, 48>& MapDataKZMToKZ50_FxSel() { return kFxSel; }
const std::array<std::uint16_t, 32>& MapDataKZMToKZ50_ODDS() { return kODDS; }
const std::array<std::uint16_t, 48>& MapDataKZMToKZ50_PreAmp() { return kPreAmp; }
// A target read as a 7-bit pair can reach 16383, far past the last index of 495, so the caller
// must check it first.
const std::array<std::uint16_t, 496>& MapDataKZMToKZ50_AsgnTarget() { return kAsgnTarget; }
// Uses the same index as the target table, and the two must be read together: target 488 has no
// counterpart there but type 4 here.
const std::array<std::uint16_t, 496>& MapDataKZMToKZ50_AsgnCtlType() { return kAsgnCtlType; }
const std::array<std::uint16_t, 80>& MapDataKZMToKZ50_AsgnSource() { return kAsgnSource; }
const std::array<std::uint16_t, 80>& MapDataKZMToKZ50_AsgnTrigger() { return kAsgnTrigger; }
