// The mapping of KZ-MAX patch images onto KZ-500 patch images.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "librarian/import/ConvertKZMToKZ50.h"
#include "librarian/import/KZMaxImage.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace {

using ImportTest::Image;
using KZ50Image = std::array<unsigned char, kKZ50ImageSize>;
// Maps KZ-MAX images onto KZ-500 images and checks the result at single offsets. The first tests
// look at the lookup tables alone, where kNo marks an entry without counterpart. The fixture tests
// then run ConvertKZMToKZ50, whose result is the output of InitKZ50 overlaid with copied bytes,
// translated types, the expanded chain and up to eight assign slots. What cannot be translated
// leaves the initialised value in place, so many expectations are simply the defaults.
constexpr int kNo = kKZ50None;

struct SMapCase {
  int from;
  int to;
};

// The first and last entry of every run of the offset map.
const SMapCase kOffsetRuns[] = {
    {0, 256},    {1, kNo},    {2, 257},    {27, 282},   {28, 671},   {29, 673},   {30, 674},   {31, 672},   {32, 675},
    {35, 678},   {36, 680},   {37, 679},   {38, 283},   {56, 301},   {57, 304},   {72, 319},   {73, 429},   {86, 442},
    {87, 320},   {110, 343},  {111, 443},  {118, 450},  {119, 344},  {129, 354},  {130, 64},   {131, kNo},  {132, 65},
    {138, 71},   {139, kNo},  {140, kNo},  {141, 1353}, {142, 1354}, {143, 1357}, {144, kNo},  {157, kNo},  {158, 112},
    {159, kNo},  {160, 113},  {165, 118},  {166, 128},  {167, kNo},  {168, 129},  {169, 130},  {170, 132},  {171, 131},
    {172, 144},  {188, 160},  {189, 176},  {205, 192},  {206, 240},  {207, kNo},  {208, 241},  {218, 251},  {219, 768},
    {220, kNo},  {221, 769},  {246, 794},  {247, 1183}, {248, 1185}, {249, 1186}, {250, 1184}, {251, 1187}, {254, 1190},
    {255, 1192}, {256, 1191}, {257, 795},  {275, 813},  {276, 816},  {291, 831},  {292, 941},  {305, 954},  {306, 832},
    {329, 855},  {330, 955},  {337, 962},  {338, 856},  {352, 870},  {353, 876},  {354, 871},  {358, 875},  {359, kNo},
    {360, 877},  {361, 902},  {366, 907},  {367, 915},  {368, 908},  {374, 914},  {375, 916},  {376, 1364}, {380, 1368},
    {381, 917},  {398, 934},  {399, 980},  {402, 983},  {403, kNo},  {404, 984},  {407, 987},  {408, 964},  {409, 963},
    {410, 965},  {424, 979},  {425, 1193}, {431, 1199}, {432, 1180}, {434, 1182}, {435, 935},  {437, 937},  {438, 939},
    {439, 1280}, {440, kNo},  {441, 1281}, {456, 1296}, {457, 1301}, {458, 1302}, {459, 1297}, {462, 1300}, {463, 1303},
    {464, 1304}, {465, 1312}, {466, kNo},  {467, 1313}, {473, 1319}, {474, 1328}, {475, kNo},  {476, 1329}, {477, 1330},
    {478, 1338}, {479, 1332}, {483, 1336}, {484, 1393}, {487, 1396}, {488, 1376}, {489, 1382}, {490, 1383}, {491, 1370},
    {492, 1373}, {493, kNo},  {494, 1385}, {495, kNo},  {509, kNo},  {510, 0},    {525, 15},   {526, kNo},  {668, kNo},
    {669, 1568}, {670, kNo},  {879, kNo},
};

// The index is the KZ-MAX offset and the entry the KZ-500 offset: 2 gives 257 and 27 gives 282,
// both 255 further on. The chain bytes 496 to 509 and the assigns from 670 have no entry because
// they are translated as blocks, not copied byte by byte.
TEST(KZMToKZ50Tables, OffsetMapRuns) {
  for (const SMapCase& c : kOffsetRuns) {
    EXPECT_EQ(MapDataKZMToKZ50()[static_cast<std::size_t>(c.from)], c.to) << "KZ-MAX offset " << c.from;
  }
}

const SMapCase kTargetRuns[] = {
    {0, 68},    {1, 69},    {2, 90},    {12, 100},  {13, 70},   {17, 74},   {18, 76},   {19, 75},   {20, 77},
    {24, 81},   {25, 83},   {26, 82},   {27, 123},  {36, 132},  {37, 246},  {39, 248},  {40, 230},  {55, 245},
    {56, 260},  {58, 262},  {59, 266},  {62, 269},  {63, 255},  {65, 257},  {66, 270},  {69, 273},  {70, 133},
    {78, 141},  {79, 167},  {85, 173},  {86, 217},  {98, 229},  {99, 274},  {106, 281}, {107, 263}, {109, 265},
    {110, 142}, {117, 149}, {118, 112}, {128, 122}, {129, 0},   {136, 7},   {137, kNo}, {138, 574}, {139, 575},
    {140, 578}, {141, kNo}, {152, kNo}, {153, 8},   {157, 12},  {158, 15},  {162, 19},  {163, 21},  {164, 20},
    {165, 22},  {210, 67},  {211, 296}, {212, 297}, {213, 318}, {223, 328}, {224, 298}, {228, 302}, {229, 304},
    {230, 303}, {231, 305}, {235, 309}, {236, 311}, {237, 310}, {238, 351}, {247, 360}, {248, 474}, {250, 476},
    {251, 458}, {266, 473}, {267, 488}, {269, 490}, {270, 494}, {273, 497}, {274, 483}, {276, 485}, {277, 498},
    {280, 501}, {281, 361}, {289, 369}, {290, 395}, {296, 401}, {297, 445}, {309, 457}, {310, 502}, {317, 509},
    {318, 491}, {320, 493}, {321, 370}, {328, 377}, {329, 340}, {339, 350}, {340, 418}, {347, 425}, {348, 571},
    {349, 426}, {350, 405}, {362, 417}, {363, 580}, {367, 584}, {368, 402}, {370, 404}, {371, 477}, {376, 482},
    {377, 510}, {385, 518}, {386, 427}, {389, 430}, {390, 571}, {391, 431}, {394, 434}, {395, 378}, {411, 394},
    {412, 438}, {418, 444}, {419, 435}, {421, 437}, {422, 519}, {423, 520}, {424, 522}, {425, 524}, {438, 537},
    {439, 542}, {440, 543}, {441, 538}, {444, 541}, {445, 544}, {463, 562}, {464, 593}, {467, 596}, {468, 564},
    {469, kNo}, {470, 570}, {471, 588}, {472, 585}, {473, kNo}, {474, 572}, {475, kNo}, {476, 602}, {477, 601},
    {478, 607}, {485, 614}, {486, kNo}, {488, kNo}, {489, 615}, {492, 618}, {493, 0},   {495, 0},
};

// Here 0 is a real target number, given by 129, so it cannot stand for a missing counterpart; 137
// and 141 give kNo instead.
TEST(KZMToKZ50Tables, AssignTargetRuns) {
  for (const SMapCase& c : kTargetRuns) {
    EXPECT_EQ(MapDataKZMToKZ50_AsgnTarget()[static_cast<std::size_t>(c.from)], c.to) << "target " << c.from;
  }
}

TEST(KZMToKZ50Tables, PedalTypesSourcesAndTriggers) {
  // A target can serve as a pedal function without being an assign target: 488 gives type 4 here
  // but kNo in the assign target table.
  const SMapCase kCtl[] = {{0, 9},    {1, kNo},  {128, kNo}, {129, 5},  {153, 6},  {160, 7},   {162, 1},
                           {174, 4},  {191, 4},  {199, 8},   {211, 10}, {425, 11}, {447, 12},  {455, 13},
                           {474, 16}, {476, 18}, {477, 17},  {478, 23}, {485, 30}, {486, kNo}, {487, kNo},
                           {488, 4},  {489, 31}, {492, 34},  {493, 0},  {495, 0},  {137, kNo}};
  for (const SMapCase& c : kCtl) {
    EXPECT_EQ(MapDataKZMToKZ50_AsgnCtlType()[static_cast<std::size_t>(c.from)], c.to) << "target " << c.from;
  }
  const SMapCase kSource[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, kNo}, {7, kNo}, {8, 7}, {73, 72}, {74, 0}, {79, 0}};
  for (const SMapCase& c : kSource) {
    EXPECT_EQ(MapDataKZMToKZ50_AsgnSource()[static_cast<std::size_t>(c.from)], c.to) << "source " << c.from;
  }
  // Triggers are numbered apart from sources. Trigger 6 gives 7, while source 6 has no counterpart
  // and it is source 8 that gives 7.
  const SMapCase kTrigger[] = {{0, 0}, {5, 5}, {6, 7}, {71, 72}, {72, 0}, {79, 0}};
  for (const SMapCase& c : kTrigger) {
    EXPECT_EQ(MapDataKZMToKZ50_AsgnTrigger()[static_cast<std::size_t>(c.from)], c.to) << "trigger " << c.from;
  }
}

TEST(KZMToKZ50Tables, TypeTables) {
  const SMapCase kFx[] = {{0, 3}, {1, 4}, {2, 0}, {12, 30}, {23, 15}, {24, kNo}, {25, 14}, {32, 33}, {33, 0}, {47, 0}};
  for (const SMapCase& c : kFx) {
    EXPECT_EQ(MapDataKZMToKZ50_FxSel()[static_cast<std::size_t>(c.from)], c.to) << "type " << c.from;
  }
  const SMapCase kOd[] = {{0, 0}, {1, 3}, {4, 8}, {11, 11}, {16, 12}, {19, 16}, {26, 21}, {29, 24}};
  for (const SMapCase& c : kOd) {
    EXPECT_EQ(MapDataKZMToKZ50_ODDS()[static_cast<std::size_t>(c.from)], c.to) << "type " << c.from;
  }
  // Several types may fall together, as 1 and 4 both give 0.
  const SMapCase kPre[] = {{0, 1}, {1, 0}, {4, 0}, {9, 8}, {22, 18}, {29, 27}, {38, 38}, {44, 35}, {45, 37}};
  for (const SMapCase& c : kPre) {
    EXPECT_EQ(MapDataKZMToKZ50_PreAmp()[static_cast<std::size_t>(c.from)], c.to) << "type " << c.from;
  }
}

// The mapping of one image onto a KZ-500 image whose tail bytes are marked.
class KZMToKZ50 : public testing::Test {
 protected:
  // Loops inside the tests also call this to drop the changes of the previous case.
  void SetUp() override {
    mSource = ImportTest::DefaultPatchImage();
    // The default image has every assign off; the tests switch on what they need.
  }
  // The fill comes before the conversion so that a byte nobody writes still reads 0xAB afterwards.
  void Map() {
    mTarget.fill(0xAB);
    ConvertKZMToKZ50(mSource.data(), mTarget.data());
  }
  int T(int offset) const { return mTarget[static_cast<std::size_t>(offset)]; }
  int TPair(int offset) const { return T(offset) * 128 + T(offset + 1); }
  void S(int offset, int value) { mSource[static_cast<std::size_t>(offset)] = static_cast<unsigned char>(value); }
  // Minimum, maximum and trigger stay as in the default image. A pedalByte of 1 at +9 makes the
  // assign a candidate for a pedal function.
  void SetAssign(int j, int target, int source, int pedalByte = 0) {
    const int b = KZPL::AssignKZMBase(j);
    S(b, 1);
    KZPL::WritePair(mSource.data(), b + 2, target);
    S(b + 8, source);
    S(b + 9, pedalByte);
  }
  // Slots are 16 bytes long from 1440 with the target pair at +1, so slot 1 has its target at
  // 1457.
  int SlotTarget(int k) const { return TPair(1440 + 16 * k + 1); }

  Image mSource{};
  KZ50Image mTarget{};
};

TEST_F(KZMToKZ50, DefaultImageGivesTheDefaultChainAndName) {
  Map();
  // Eighteen bytes come from fourteen chain entries, because one entry expands to six. The rest of
  // the area, up to the first slot at 1440, is zero.
  const unsigned char chain[] = {0x05, 0x00, 0x0A, 0x0E, 0x01, 0x10, 0x02, 0x0C, 0x43,
                                 0x4D, 0x11, 0x04, 0x0B, 0x06, 0x07, 0x08, 0x09, 0x0F};
  EXPECT_EQ(std::memcmp(mTarget.data() + 1408, chain, sizeof chain), 0);
  EXPECT_EQ(std::string(mTarget.begin(), mTarget.begin() + 16), "INIT PATCH      ");
  for (int i = 1426; i < 1440; ++i) EXPECT_EQ(T(i), 0) << i;
}

TEST_F(KZMToKZ50, InitialisedBytesAndTheUntouchedTail) {
  mTarget.fill(0xAB);
  InitKZ50(mTarget.data());
  // The rows from 1440 give the defaults of a slot: switched off, maximum 1, source 1 at +7 and
  // trigger 4 at +11. The last slot starts at 1440 + 7 * 16 = 1552 and repeats them.
  const SMapCase kBytes[] = {
      {0, ' '},     {15, ' '},    {16, 0},      {256, 0},     {357, 0},     {358, 0},     {423, 0x03},  {424, 0x10},
      {935, 0x03},  {936, 0x10},  {1282, 0x03}, {1283, 0x10}, {1287, 0x00}, {1288, 0x64}, {1292, 0x03}, {1293, 0x10},
      {1338, 0},    {1339, 0},    {1349, 0x05}, {1351, 0x01}, {1352, 0x0B}, {1382, 0x00}, {1383, 0x78}, {1384, 0x00},
      {1408, 0x05}, {1425, 0x0F}, {1426, 0},    {1439, 0},    {1440, 0x00}, {1446, 0x01}, {1447, 0x01}, {1450, 0x7F},
      {1451, 0x04}, {1454, 0x32}, {1455, 0x01}, {1552, 0x00}, {1558, 0x01}, {1567, 0x01}, {1568, 0x32}, {1569, 0},
      {1700, 0},    {1701, 0xAB}, {2177, 0xAB},
  };
  for (const SMapCase& c : kBytes) EXPECT_EQ(T(c.from), c.to) << "offset " << c.from;

  // The three counts add up to 1623 + 39 + 39 = 1701, the number of offsets from 0 to 1700 that
  // InitKZ50 writes. A kind has to be 0, 1 or 2 to index this array.
  int kinds[3] = {0, 0, 0};
  for (const SInitDataKZ50& entry : InitDataKZ50()) ++kinds[entry.kind];
  EXPECT_EQ(kinds[1], 1623);
  EXPECT_EQ(kinds[2], 39);
  EXPECT_EQ(kinds[0], 39);
}

TEST_F(KZMToKZ50, MappingLeavesTheTailOfThePatch) {
  // With 0x7F everywhere the assigns are switched on and their targets read 127 * 128 + 127 =
  // 16383, far past the table. Even then nothing may be written from 1701 on.
  for (std::size_t i = 0; i < mSource.size(); ++i) mSource[i] = 0x7F;
  Map();
  for (int i = 1701; i < kKZ50ImageSize; ++i) ASSERT_EQ(T(i), 0xAB) << i;
}

TEST_F(KZMToKZ50, PlainOffsetsCopyTheirByte) {
  const SMapCase kPlain[] = {{0, 256},    {27, 282},  {31, 672},   {130, 64},   {141, 1353}, {171, 131},
                             {250, 1184}, {409, 963}, {459, 1297}, {494, 1385}, {669, 1568}};
  for (const SMapCase& c : kPlain) {
    SetUp();
    S(c.from, 0x5A);
    Map();
    EXPECT_EQ(T(c.to), 0x5A) << "KZ-MAX offset " << c.from;
  }
}

struct SRuleCase {
  const char* label;
  int offset;
  int value;
  int targetOffset;
  int expected;  // -1: the initialised value stays
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class KZMToKZ50Rule : public KZMToKZ50, public testing::WithParamInterface<SRuleCase> {};

TEST_P(KZMToKZ50Rule, TranslatesOrLimits) {
  const SRuleCase& c = GetParam();
  S(c.offset, c.value);
  Map();
  // A separately initialised image supplies the expected byte for the -1 cases, so they follow
  // InitKZ50 if its defaults change.
  KZ50Image init{};
  init.fill(0xAB);
  InitKZ50(init.data());
  const int expected = c.expected >= 0 ? c.expected : init[static_cast<std::size_t>(c.targetOffset)];
  EXPECT_EQ(T(c.targetOffset), expected);
}

// Values over a limit are dropped, not clamped: speaker 8 is copied, while 9 leaves the initial
// byte. Offset 478 is widened to a pair, with 0 at 1338 and the value at 1339. The labels become
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KZMToKZ50Rule,
    testing::Values(SRuleCase{"fx1_type", 2, 5, 257, 8}, SRuleCase{"fx1_type_none", 2, 24, 257, -1},
                    SRuleCase{"fx1_type_past_table", 2, 60, 257, -1}, SRuleCase{"fx2_type", 221, 32, 769, 33},
                    SRuleCase{"odds_29", 160, 29, 113, 24}, SRuleCase{"odds_30", 160, 30, 113, -1},
                    SRuleCase{"preamp_45", 172, 45, 144, 37}, SRuleCase{"preamp_46", 172, 46, 144, -1},
                    SRuleCase{"preamp_b", 189, 0, 176, 1}, SRuleCase{"speaker_8", 183, 8, 155, 8},
                    SRuleCase{"speaker_9", 183, 9, 155, -1}, SRuleCase{"speaker_b_9", 200, 9, 187, -1},
                    SRuleCase{"fx2_350_28", 350, 28, 868, 28}, SRuleCase{"fx2_350_29", 350, 29, 868, -1},
                    SRuleCase{"fx2_355_29", 355, 29, 872, -1}, SRuleCase{"fx2_399_29", 399, 29, 980, 29},
                    SRuleCase{"fx2_399_30", 399, 30, 980, -1}, SRuleCase{"reverb_478", 478, 9, 1339, 9},
                    SRuleCase{"reverb_478_high", 478, 9, 1338, 0}, SRuleCase{"name_7D", 512, 0x7D, 2, 0x7D},
                    SRuleCase{"name_7E", 512, 0x7E, 2, ' '}, SRuleCase{"name_7F", 525, 0x7F, 15, ' '}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(KZMToKZ50, EffectTypesWithoutCounterpartSwitchTheEffectOff) {
  S(0, 1);
  S(2, 24);
  S(219, 1);
  S(221, 24);
  Map();
  EXPECT_EQ(T(256), 0);
  EXPECT_EQ(T(257), 0);
  EXPECT_EQ(T(768), 0);
  EXPECT_EQ(T(769), 0);
  // Type 3 has the counterpart 1, so the switch at offset 0, still 1 in the source, now reaches
  // 256.
  S(2, 3);
  Map();
  EXPECT_EQ(T(256), 1);
  EXPECT_EQ(T(257), 1);
}

TEST_F(KZMToKZ50, TimesAboveTheirLimitMoveUp) {
  struct SCase {
    int pair;
    int value;
    int targetPair;
    int expected;
  };
  // A value at the limit is kept and one above it jumps by a fixed amount: 1801 + 1600 = 3401, 401
  // + 600 = 1001, 901 + 800 = 1701. The pair at 489 has no such limit and gains 40 even at 0.
  const SCase kCases[] = {
      {442, 1800, 1282, 1800}, {442, 1801, 1282, 3401}, {435, 400, 935, 400},
      {435, 401, 935, 1001},   {447, 900, 1287, 900},   {447, 901, 1287, 1701},
      {452, 901, 1292, 1701},  {489, 80, 1382, 120},    {489, 0, 1382, 40},
  };
  for (const SCase& c : kCases) {
    SetUp();
    KZPL::WritePair(mSource.data(), c.pair, c.value);
    Map();
    EXPECT_EQ(TPair(c.targetPair), c.expected) << "pair at " << c.pair << " = " << c.value;
  }
  KZPL::WritePair(mSource.data(), 442, 1801);
  Map();
  // 3401 is 26 * 128 + 73, which is 0x1A 0x49 as a pair.
  EXPECT_EQ(T(1282), 0x1A);
  EXPECT_EQ(T(1283), 0x49);
}

TEST_F(KZMToKZ50, ChainEntriesExpandAndStopBeforeTheAssignSlots) {
  const unsigned char chain[] = {11, 13, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  std::memcpy(mSource.data() + 496, chain, sizeof chain);
  Map();
  // Entry 5 expands to the six bytes 16, 2, 12, 67, 77 and 17. The other thirteen entries together
  // give twelve bytes, which makes eighteen.
  const unsigned char expected[] = {15, 11, 9, 8, 7, 6, 4, 16, 2, 12, 67, 77, 17, 1, 14, 10, 0, 5};
  EXPECT_EQ(std::memcmp(mTarget.data() + 1408, expected, sizeof expected), 0);

  // Fourteen FX2 entries would append 84: the chain area ends at the first assign slot.
  std::memset(mSource.data() + 496, 5, 14);
  Map();
  // The area has 32 bytes, room for five groups of six and the first two bytes of a sixth. So 16
  // stands at 1408, 1414 and on to 1438, and 2 at 1439.
  for (int i = 1408; i < 1440; i += 6) EXPECT_EQ(T(i), 16) << i;
  EXPECT_EQ(T(1439), 2);
  EXPECT_EQ(T(1440), 0x00);
  EXPECT_EQ(SlotTarget(0), 0);
  EXPECT_EQ(T(1446), 0x01);
}

TEST_F(KZMToKZ50, AssignFillsASlot) {
  const int b = KZPL::AssignKZMBase(0);
  SetAssign(0, 20, 8);
  KZPL::WritePair(mSource.data(), b + 4, 3);
  KZPL::WritePair(mSource.data(), b + 6, 300);
  // The marks show the shift between the layouts: a KZ-MAX assign has 17 bytes and a slot 16, so
  // byte +9 lands at +8 and +16 at +15. The mark at +9 is 0x39 and not 1, which keeps this an
  // ordinary assign.
  for (int i = 9; i <= 16; ++i) S(b + i, 0x30 + i);
  S(b + 12, 6);  // trigger
  Map();
  const int p = 1440;
  EXPECT_EQ(T(p), 1);
  EXPECT_EQ(SlotTarget(0), 77);
  EXPECT_EQ(TPair(p + 3), 3);
  EXPECT_EQ(TPair(p + 5), 300);
  EXPECT_EQ(T(p + 7), 7);
  EXPECT_EQ(T(p + 8), 0x39);
  EXPECT_EQ(T(p + 9), 0x3A);
  EXPECT_EQ(T(p + 10), 0x3B);
  EXPECT_EQ(T(p + 11), 7);
  EXPECT_EQ(T(p + 12), 0x3D);
  EXPECT_EQ(T(p + 14), 0x3F);
  EXPECT_EQ(T(p + 15), 0x40);
}

TEST_F(KZMToKZ50, SourcesAndTriggersWithoutCounterpartKeepTheSlotDefaults) {
  const int b = KZPL::AssignKZMBase(0);
  // Source 6 is marked as missing in its table and trigger 90 lies past the end of its own; both
  // leave the slot defaults 1 and 4. Trigger 72 below has a real entry of 0, which is written.
  SetAssign(0, 20, 6);
  S(b + 12, 90);
  Map();
  EXPECT_EQ(T(1440 + 7), 0x01);
  EXPECT_EQ(T(1440 + 11), 0x04);
  SetAssign(0, 20, 90);
  S(b + 12, 72);
  Map();
  EXPECT_EQ(T(1440 + 7), 0x01);
  EXPECT_EQ(T(1440 + 11), 0);
}

TEST_F(KZMToKZ50, PedalFunctionsTakeTheFirstAssignOfEachSource) {
  SetAssign(0, 162, 1, 1);  // CTL function type 1
  SetAssign(1, 162, 1, 1);  // the second of source 1 is an ordinary assign
  SetAssign(2, 474, 2, 1);  // EXP PEDAL SW function type 16
  SetAssign(3, 474, 2, 0);  // byte +9 not 1: ordinary
  Map();
  EXPECT_EQ(T(1351), 1);
  EXPECT_EQ(T(1352), 16);
  // Slots are filled without gaps in assign order. Assigns 0 and 2 became pedal functions, so slot
  // 0 holds assign 1 (162 gives 19) and slot 1 holds assign 3 (474 gives 572).
  EXPECT_EQ(SlotTarget(0), 19);
  EXPECT_EQ(SlotTarget(1), 572);
  EXPECT_EQ(T(1440 + 32), 0);  // slot 2 unused
}

TEST_F(KZMToKZ50, SpecialTargetsSetTheWahPedalMode) {
  struct SCase {
    int target;
    int fx2Type;
    int mode;
    int slots;
  };
  // Targets 137, 139 and 365 take no slot, even though 139 has the number 575 in the target table.
  // Target 211 depends on the FX2 type: with 24 it sets mode 4 and takes no slot, with 3 it is an
  // ordinary assign and the mode stays at its initial 5.
  const SCase kCases[] = {
      {139, 0, 5, 0}, {137, 0, 5, 0}, {365, 24, 4, 0}, {365, 3, 0x05, 0}, {211, 24, 4, 0}, {211, 3, 0x05, 1},
  };
  for (const SCase& c : kCases) {
    SetUp();
    SetAssign(5, c.target, 3);
    S(221, c.fx2Type);
    Map();
    EXPECT_EQ(T(1349), c.mode) << "target " << c.target;
    EXPECT_EQ(T(1440), c.slots) << "target " << c.target;
  }
}

TEST_F(KZMToKZ50, OnlyEightAssignsTakeSlots) {
  for (int j = 0; j < 10; ++j) SetAssign(j, 2 + j, 3);
  SetAssign(10, 137, 3);  // no slot: it sets the mode
  Map();
  // Targets 2 to 9 give 90 to 97 and fill the slots. A ninth would start at 1440 + 8 * 16 = 1568,
  // which already belongs to the byte copied from offset 669.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(SlotTarget(k), 90 + k) << "slot " << k;
  EXPECT_EQ(T(1349), 5);
}

TEST_F(KZMToKZ50, AssignsWithoutTargetAreDropped) {
  SetAssign(0, 137 + 4, 3);  // 141: none
  SetAssign(1, 600, 3);      // past the table
  SetAssign(2, 25, 3);
  Map();
  // The two dropped assigns use up no slot, so the third one lands in slot 0 and slot 1 at 1456
  // stays off.
  EXPECT_EQ(SlotTarget(0), 83);
  EXPECT_EQ(T(1456), 0);
}

TEST_F(KZMToKZ50, MinimumAndMaximumAreLimitedByTheKZ500Target) {
  struct SCase {
    int kzmTarget;
    int nt;
    int limit;
  };
  // The limit goes by the KZ-500 number nt, after translation: 341 becomes 419, which allows 28,
  // so minimum 100 and maximum 127 both come out as 28. A limit of -1 marks a target whose values
  // pass unchanged.
  const SCase kCases[] = {
      {341, 419, 28}, {165, 22, 45}, {182, 39, 45},  {176, 33, 8},
      {193, 50, 8},   {154, 9, 29},  {386, 427, 29}, {419, 435, -1},
  };
  for (const SCase& c : kCases) {
    SetUp();
    const int b = KZPL::AssignKZMBase(0);
    SetAssign(0, c.kzmTarget, 3);
    KZPL::WritePair(mSource.data(), b + 4, 100);
    KZPL::WritePair(mSource.data(), b + 6, 127);
    Map();
    EXPECT_EQ(SlotTarget(0), c.nt) << c.kzmTarget;
    EXPECT_EQ(TPair(1443), c.limit >= 0 ? c.limit : 100) << c.kzmTarget;
    EXPECT_EQ(TPair(1445), c.limit >= 0 ? c.limit : 127) << c.kzmTarget;
  }
}

TEST_F(KZMToKZ50, MasterKeyComesFromTheFX2Type) {
  // Offsets 359 and 403 have no entry in the offset map. FX2 type 22 takes the key from the first
  // and type 28 from the second, and with FX2 off the initial 0 remains.
  S(359, 7);
  S(403, 9);
  S(219, 1);
  S(221, 22);
  Map();
  EXPECT_EQ(T(1384), 7);
  S(221, 28);
  Map();
  EXPECT_EQ(T(1384), 9);
  S(219, 0);
  Map();
  EXPECT_EQ(T(1384), 0);
}

TEST_F(KZMToKZ50, WahPedalStepChangesNothing) {
  mTarget.fill(0x11);
  // The copy from before the call lets the comparison cover the whole image, not just the bytes a
  // pedal step might touch.
  const KZ50Image before = mTarget;
  MapKZMToKZ50_WahPB(mSource.data(), mTarget.data());
  EXPECT_EQ(mTarget, before);
}

}  // namespace
