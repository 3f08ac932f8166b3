// Converting YQ-50 patch images into KZ-MAX patch images.
#include <gtest/gtest.h>

#include <array>

#include "librarian/import/ConvertYQ50ToKZM.h"
#include "librarian/import/KZMaxImage.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace {

using Source = std::array<unsigned char, KZPL::kYQ50ImageSize>;

TEST(YQ50Tables, ByteMapRuns) {
  const int no = KZPL::kNone;
  // Source byte and image offset. The pairs mark where runs begin or end: bytes 8 and 11 lie on
  // one run, at 22 and 25, and byte 12 jumps on to 27. Bytes marked kNone have no place in the
  // image. Bytes 81 and 96 both lead to offset 189, so the converter has to choose between them.
  const int kRuns[][2] = {
      {0, 0},     {1, 2},     {2, 141},   {4, 143},   {5, 21},    {6, 15},    {7, 16},    {8, 22},    {11, 25},
      {12, 27},   {15, 30},   {16, 32},   {17, 3},    {27, 13},   {28, no},   {30, no},   {31, 71},   {32, 72},
      {33, 38},   {35, 40},   {36, 73},   {42, 79},   {43, 67},   {46, 70},   {47, 87},   {53, 93},   {54, 130},
      {55, 133},  {56, 138},  {57, 158},  {58, 160},  {64, 166},  {65, 169},  {66, 172},  {74, 180},  {75, 183},
      {89, 197},  {90, 200},  {95, 205},  {96, 189},  {104, 197}, {105, 200}, {111, 206}, {112, 209}, {119, 216},
      {120, 218}, {121, 219}, {122, 221}, {123, 260}, {138, 275}, {139, 349}, {165, 375}, {166, 381}, {168, 383},
      {169, 376}, {173, 380}, {174, 390}, {182, 398}, {183, 276}, {192, 285}, {193, 384}, {198, 389}, {199, 435},
      {202, 438}, {203, 319}, {213, 329}, {214, 399}, {239, 424}, {240, no},  {241, no},  {242, 339}, {249, 346},
      {250, 348}, {251, 439}, {252, 441}, {257, 446}, {258, 463}, {259, 465}, {260, 467}, {267, 474}, {268, 476},
      {274, 482}, {275, 488}, {277, 490}, {278, 484}, {280, 486}, {281, 491}, {282, no},  {283, 496}, {284, 497},
      {285, 500}, {310, 525}, {399, 0},
  };
  for (const auto& c : kRuns) {
    EXPECT_EQ(KZPL::gaiParamMapYQ50()[static_cast<std::size_t>(c[0])], c[1]) << "byte " << c[0];
  }
  // Assign record k: its on byte to base + 0, bytes 1 to 10 to base + 2 to base + 11.
  for (int k = 0; k < 8; ++k) {
    // Record 7 starts at 311 + 77 = 388 and ends at 398, and its target block starts at 670 + 119
    // = 789. Offset base + 1 gets no source byte.
    const int r = 311 + 11 * k;
    const int base = 670 + 17 * k;
    EXPECT_EQ(KZPL::gaiParamMapYQ50()[static_cast<std::size_t>(r)], base) << k;
    EXPECT_EQ(KZPL::gaiParamMapYQ50()[static_cast<std::size_t>(r + 1)], base + 2) << k;
    EXPECT_EQ(KZPL::gaiParamMapYQ50()[static_cast<std::size_t>(r + 10)], base + 11) << k;
  }
}

// These tables are indexed by the YQ-50 value and hold the KZ-MAX value. The checks sit at the
// ends of the runs and at the zeros that follow them, where a missing or doubled entry would shift
// the rest.
TEST(YQ50Tables, ValueTables) {
  EXPECT_EQ(KZPL::aiValueMapYQ50FX1Select[0], 3);
  EXPECT_EQ(KZPL::aiValueMapYQ50FX1Select[10], 16);
  EXPECT_EQ(KZPL::aiValueMapYQ50FX1Select[11], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50TMType[4], 4);
  EXPECT_EQ(KZPL::aiValueMapYQ50TMType[5], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50TMType[12], 7);
  EXPECT_EQ(KZPL::aiValueMapYQ50ACSType, (std::array<int, 7>{7, 0, 3, 0, 0, 0, 0}));
  EXPECT_EQ(KZPL::aiValueMapYQ50ODType.front(), 1);
  EXPECT_EQ(KZPL::aiValueMapYQ50ODType[13], 21);
  EXPECT_EQ(KZPL::aiValueMapYQ50ODType.back(), 32);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[3], 1);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[23], 32);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[34], 45);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[35], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[44], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[45], 46);
  EXPECT_EQ(KZPL::aiValueMapYQ50PREType[47], 48);
  EXPECT_EQ(KZPL::aiValueMapYQ50SPType[14], 10);
  EXPECT_EQ(KZPL::aiValueMapYQ50SPType[15], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50FX2Select[4], 25);
  EXPECT_EQ(KZPL::aiValueMapYQ50FX2Select[17], 21);
  EXPECT_EQ(KZPL::aiValueMapYQ50FX2Select[18], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50Chain[2], 4);
  EXPECT_EQ(KZPL::aiValueMapYQ50Chain[11], 13);
  EXPECT_EQ(KZPL::aiValueMapYQ50Chain[12], 0);
  EXPECT_EQ(KZPL::aiValueMapYQ50AssignTargetTW, (std::array<int, 8>{13, 14, 15, 16, 17, 23, 24, 19}));
}

// Assign targets are numbered apart from image offsets, so they need their own table: byte 5 goes
// to offset 21, but target 5 becomes target 20. Targets 218 and 219 both become 427, and their
// values are converted as well.
TEST(YQ50Tables, AssignTargetRuns) {
  const int no = KZPL::kNone;
  const int kRuns[][2] = {
      {0, 0},     {1, 1},     {2, 138},   {4, 140},   {5, 20},    {6, 14},    {7, 15},    {8, 21},    {11, 24},
      {12, 26},   {15, 29},   {16, 31},   {17, 2},    {27, 12},   {28, no},   {30, no},   {31, 70},   {32, 71},
      {33, 37},   {35, 39},   {36, 72},   {42, 78},   {43, 66},   {46, 69},   {47, 86},   {53, 92},   {54, 129},
      {55, 131},  {56, 136},  {57, 153},  {64, 160},  {65, 162},  {66, 165},  {74, 173},  {75, 176},  {80, 181},
      {81, 199},  {82, 201},  {89, 208},  {90, 210},  {92, 212},  {93, 251},  {108, 266}, {109, 340}, {131, 362},
      {132, 368}, {134, 370}, {135, 363}, {139, 367}, {140, 377}, {148, 385}, {149, 267}, {158, 276}, {159, 371},
      {164, 376}, {165, 422}, {167, 424}, {168, 310}, {178, 320}, {179, 386}, {204, 411}, {205, no},  {206, no},
      {207, 330}, {214, 337}, {215, 339}, {216, 425}, {218, 427}, {219, 427}, {222, 430}, {223, 445}, {224, 447},
      {239, 462}, {240, 464}, {242, 466}, {243, 471}, {244, 468}, {245, 470}, {246, 477}, {249, 480}, {250, 482},
      {253, 485}, {254, 162}, {255, 162},
  };
  for (const auto& c : kRuns) {
    EXPECT_EQ(KZPL::aiValueMapYQ50AssignTarget()[static_cast<std::size_t>(c[0])], c[1]) << "target " << c[0];
  }
}

// Holds one source patch and one result image, both zero at the start of a test. The source keeps
// its bytes between conversions, so a test that converts twice changes just what it sets again or
// clears the source first.
class YQ50Convert : public testing::Test {
 protected:
  void Convert() { KZPL::ConvertYQ50ToKZM(mSource.data(), mImage.data()); }
  int D(int offset) const { return mImage[static_cast<std::size_t>(offset)]; }
  // Joins two 7-bit bytes, high byte first: 3 and 16 give 3 * 128 + 16 = 400.
  int DPair(int offset) const { return D(offset) * 128 + D(offset + 1); }
  void S(int index, int value) { mSource[static_cast<std::size_t>(index)] = static_cast<unsigned char>(value); }
  std::vector<int> Chain() const { return {mImage.begin() + 496, mImage.begin() + 510}; }
  // Fills the 11-byte source record k, switched on. The target is split into 7-bit halves: 218
  // becomes 1 and 90. For min and max just the low bytes are written, at +4 and +6, so they must
  // be below 128 and rely on the high bytes at +3 and +5 being zero already.
  void SetAssign(int k, int target, int min, int max, int source) {
    const int r = 311 + 11 * k;
    S(r, 1);
    S(r + 1, target >> 7);
    S(r + 2, target & 0x7F);
    S(r + 4, min);
    S(r + 6, max);
    S(r + 7, source);
  }
  int AssignTarget(int k) const { return DPair(670 + 17 * k + 2); }

  Source mSource{};
  ImportTest::Image mImage{};
};

// One marker byte at a time in a cleared source, for bytes that are copied without a value table.
// Bytes 1 and 65 need a neutral value first, because zero in them has a meaning of its own.
TEST_F(YQ50Convert, PlainBytesLandAtTheirOffsets) {
  const int kPlain[][2] = {{0, 0},     {2, 141},   {18, 4},    {27, 13},   {31, 71},   {57, 158}, {111, 206},
                           {121, 219}, {139, 349}, {250, 348}, {281, 491}, {295, 510}, {310, 525}};
  for (const auto& c : kPlain) {
    mSource.fill(0);
    S(1, 3);   // no wah: FX1 keeps its switch
    S(65, 3);  // no preamp channel rewrite
    S(c[0], 0x3A);
    Convert();
    EXPECT_EQ(D(c[1]), 0x3A) << "byte " << c[0];
  }
}

// The source bytes to set, the rest being zero, and the one image byte the rule must produce.
struct SRuleCase {
  const char* label;
  std::vector<std::pair<int, int>> bytes;
  int offset;
  int expected;
};

// The fixture is already a GoogleTest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class YQ50Rule : public YQ50Convert, public testing::WithParamInterface<SRuleCase> {};

TEST_P(YQ50Rule, Applies) {
  for (const auto& [index, value] : GetParam().bytes) S(index, value);
  Convert();
  EXPECT_EQ(D(GetParam().offset), GetParam().expected);
}

// Source type 2 becomes type 4 or 5 depending on byte 13 (3 or 7), which also moves the following
// bytes from offset 28 on to 33 on. Source type 5 ignores bytes 13 to 16 and writes fixed values.
// A type past its table leaves the default, such as 4 at offset 160, though the image began as
// zeros. For offsets 189 to 205, channels 0 and 1 read the source run from byte 81 and channel 2
// the run from 96; channel 3 copies the value unconverted.
INSTANTIATE_TEST_SUITE_P(
    Cases, YQ50Rule,
    testing::Values(
        SRuleCase{"fx1_type", {{1, 10}}, 2, 16}, SRuleCase{"fx1_type_past_table", {{1, 20}}, 2, 0},
        SRuleCase{"tm_type_low", {{1, 2}, {13, 3}}, 28, 3}, SRuleCase{"tm_keeps_type_4", {{1, 2}, {13, 3}}, 2, 4},
        SRuleCase{"tm_type_high", {{1, 2}, {13, 7}}, 33, 2}, SRuleCase{"tm_type_high_makes_5", {{1, 2}, {13, 7}}, 2, 5},
        SRuleCase{"tm_type_5_source_forces_4", {{1, 5}, {13, 7}}, 2, 4},
        SRuleCase{"tm_type_5_source_sets_28", {{1, 5}, {13, 7}}, 28, 4},
        SRuleCase{"byte14_source_5", {{1, 5}, {14, 9}}, 29, 50}, SRuleCase{"byte14_type_4", {{1, 2}, {14, 9}}, 29, 9},
        SRuleCase{"byte14_other_type", {{1, 0}, {14, 9}}, 34, 9},
        SRuleCase{"byte15_source_5", {{1, 5}, {15, 9}}, 30, 70},
        SRuleCase{"byte15_other_type", {{1, 3}, {15, 9}}, 35, 9},
        SRuleCase{"byte16_source_5", {{1, 5}, {16, 9}}, 32, 0x32}, SRuleCase{"byte16_type_4", {{1, 2}, {16, 9}}, 32, 9},
        SRuleCase{"byte16_other_type", {{1, 3}, {16, 9}}, 37, 9}, SRuleCase{"acs_type_0", {{17, 0}}, 3, 7},
        SRuleCase{"acs_type_2", {{17, 2}}, 3, 3}, SRuleCase{"acs_type_past_table", {{17, 7}}, 3, 0x00},
        SRuleCase{"od_type_0", {{58, 0}}, 160, 1}, SRuleCase{"od_type_24", {{58, 24}}, 160, 32},
        SRuleCase{"od_type_past_table", {{58, 25}}, 160, 4}, SRuleCase{"pre_channel_on", {{65, 2}}, 169, 1},
        SRuleCase{"pre_channel_off", {{65, 0}}, 169, 0}, SRuleCase{"fx2_off", {{121, 1}, {122, 16}}, 219, 0},
        SRuleCase{"fx2_type", {{122, 17}}, 221, 21}, SRuleCase{"fx2_type_past_table", {{122, 24}}, 221, 0x16},
        SRuleCase{"chain_first", {{283, 2}}, 496, 4}, SRuleCase{"chain_second", {{284, 11}}, 497, 13},
        SRuleCase{"chain_third", {{285, 3}}, 500, 5}, SRuleCase{"chain_last", {{294, 1}}, 509, 1},
        SRuleCase{"delay_coarse_not_stored", {{253, 3}}, 442, 0}, SRuleCase{"pre_a_type", {{66, 3}}, 172, 1},
        SRuleCase{"pre_a_speaker", {{75, 9}}, 183, 6}, SRuleCase{"pre_a_plain", {{80, 44}}, 188, 44},
        SRuleCase{"pre_b_channel_0", {{65, 0}, {81, 4}, {96, 9}}, 189, 5},
        SRuleCase{"pre_b_channel_1_speaker", {{65, 1}, {90, 13}, {105, 2}}, 200, 9},
        SRuleCase{"pre_b_channel_2", {{65, 2}, {81, 4}, {96, 9}}, 189, 11},
        SRuleCase{"pre_b_channel_2_speaker", {{65, 2}, {90, 13}, {105, 2}}, 200, 2},
        SRuleCase{"pre_b_channel_2_plain", {{65, 2}, {97, 44}}, 190, 44},
        SRuleCase{"pre_b_channel_3_raw", {{65, 3}, {81, 4}, {96, 9}}, 189, 9},
        SRuleCase{"pre_b_111", {{65, 2}, {111, 33}}, 206, 33}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(YQ50Convert, DelayTime) {
  // Coarse, fine and the resulting time. Below 90 the time is coarse * 20 + fine, limited to 1800:
  // 50 and 10 give 1010, while 89 and 100 would give 1880. From 90 on it is 1801 + (coarse - 90)
  // and the fine byte has no effect, so 95 and 3 give 1806.
  const int kCases[][3] = {{50, 10, 1010}, {89, 100, 1800}, {90, 0, 1801}, {95, 3, 1806}};
  for (const auto& c : kCases) {
    S(253, c[0]);
    S(254, c[1]);
    Convert();
    EXPECT_EQ(DPair(442), c[2]) << c[0] << " " << c[1];
  }
}

TEST_F(YQ50Convert, WahInFx1Position) {
  // Source chain values that give the KZ-MAX default chain.
  const int kChain[][2] = {{283, 0},  {284, 1}, {285, 2}, {286, 3}, {287, 4}, {288, 9},
                           {289, 10}, {290, 5}, {291, 6}, {292, 7}, {293, 8}, {294, 11}};
  for (const auto& c : kChain) S(c[0], c[1]);
  S(0, 1);  // FX1 on
  S(1, 0);  // the wah
  Convert();
  // The switch moves from FX1 to the WAH block, and entries 1 and 2 trade places in the chain, so
  // the wah stands where FX1 stood.
  EXPECT_EQ(D(0), 0);
  EXPECT_EQ(D(139), 1);
  EXPECT_EQ(Chain(), (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}));

  S(0, 0);  // FX1 off: nothing moves
  Convert();
  EXPECT_EQ(D(139), 0);
  EXPECT_EQ(Chain(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}));
}

TEST_F(YQ50Convert, AutoWahTypes) {
  S(1, 1);
  // Source bytes 5 to 12, called w0 to w7 here. The values differ, so a byte that lands in the
  // wrong place is noticed. w2 = 30 is above w6 = 20, which selects type 2, with w0 to w4 at
  // offsets 14 to 18.
  const int w[] = {11, 12, 30, 13, 14, 15, 20, 16};
  for (int i = 0; i < 8; ++i) S(5 + i, w[i]);
  Convert();
  EXPECT_EQ(D(2), 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(D(14 + i), w[i]) << i;
  EXPECT_EQ(D(20), 16);

  // Equal values already select type 3. Its layout starts at offset 21 with w0 and goes on with w3
  // to w6, leaving w1 and w2 out.
  S(5 + 2, 20);  // w2 not above w6
  Convert();
  EXPECT_EQ(D(2), 3);
  EXPECT_EQ(D(21), 11);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(D(22 + i), w[3 + i]) << i;
  EXPECT_EQ(D(27), 16);
}

// The converter keeps state outside its arguments. If the wah flag of the first patch survived,
// the second one would lose its FX1 switch and gain a wah it never had.
TEST_F(YQ50Convert, StateStartsAfreshForEveryPatch) {
  S(0, 1);
  S(1, 0);
  Convert();
  EXPECT_EQ(D(139), 1);
  mSource.fill(0);
  S(0, 1);
  S(1, 2);
  Convert();
  EXPECT_EQ(D(139), 0);
  EXPECT_EQ(D(0), 1);
  EXPECT_EQ(KZPL::ConvertStateYQ50().iUseWah, 0);
}

TEST_F(YQ50Convert, AssignTargetsAndTimes) {
  // One assign with target, min and max before and after. delayCoarse is the patch's own delay
  // byte, which target 219 needs because its range is an offset from that time.
  struct SCase {
    const char* label;
    int delayCoarse;
    int target;
    int min;
    int max;
    int on;
    int newTarget;
    int newMin;
    int newMax;
  };
  // Target 218 holds coarse times: 50 gives 50 * 20 = 1000 and 95 gives 1801 + 5 = 1806. Target
  // 219 adds to the patch's time: coarse 20 is 400, so 10 and 127 give 410 and 527; with coarse 89
  // the sum 1780 + 30 is limited to 1800. With coarse 95 the assign is switched off and its values
  // stay. Targets without a counterpart, or past index 255, are also switched off but keep their
  // number.
  const SCase kCases[] = {
      {"time_218", 0, 218, 50, 95, 1, 427, 1000, 1806},
      {"time_218_at_90", 0, 218, 89, 90, 1, 427, 1780, 1801},
      {"offset_219", 20, 219, 10, 127, 1, 427, 410, 527},
      {"offset_219_limited", 89, 219, 30, 10, 1, 427, 1800, 1790},
      {"offset_219_off", 95, 219, 10, 20, 0, 427, 10, 20},
      {"plain", 0, 36, 3, 4, 1, 72, 3, 4},
      {"none_28", 0, 28, 3, 4, 0, 28, 3, 4},
      {"none_205", 0, 205, 3, 4, 0, 205, 3, 4},
      {"past_the_table", 0, 256, 3, 4, 0, 256, 3, 4},
      {"last", 0, 255, 3, 4, 1, 162, 3, 4},
  };
  for (const SCase& c : kCases) {
    mSource.fill(0);
    S(253, c.delayCoarse);
    SetAssign(3, c.target, c.min, c.max, 1);
    Convert();
    const int b = 670 + 17 * 3;
    EXPECT_EQ(D(b), c.on) << c.label;
    EXPECT_EQ(AssignTarget(3), c.newTarget) << c.label;
    EXPECT_EQ(DPair(b + 4), c.newMin) << c.label;
    EXPECT_EQ(DPair(b + 6), c.newMax) << c.label;
  }
}

// Source targets 5 to 12 point at w0 to w7, whose place depends on the type chosen from w2 and w6.
// With w2 above w6 they go through the eight-entry table, so 5 takes its first entry, 13, and 12
// its last, 19. Once w2 falls to 10, the ordinary table gives 20 and 26.
TEST_F(YQ50Convert, AssignTargetsOfAMovedWahUseTheTouchTable) {
  S(1, 1);
  S(7, 30);   // w2
  S(11, 20);  // w6
  SetAssign(0, 5, 0, 1, 0);
  SetAssign(7, 12, 0, 1, 0);
  Convert();
  EXPECT_EQ(AssignTarget(0), 13);
  EXPECT_EQ(AssignTarget(7), 19);
  S(7, 10);
  Convert();
  EXPECT_EQ(AssignTarget(0), 20);
  EXPECT_EQ(AssignTarget(7), 26);
}

TEST_F(YQ50Convert, AssignTargetBytesAreReadAsSevenBits) {
  mSource.fill(0);
  SetAssign(1, 36, 0, 1, 0);
  // Set after SetAssign, which would otherwise overwrite them. Masked, the two bytes give target
  // 36 and so 72; unmasked, they would form a number far past the table and switch the assign off.
  S(311 + 11 + 1, 0x80);  // high bit of the high byte is ignored
  S(311 + 11 + 2, 0x80 | 36);
  Convert();
  EXPECT_EQ(AssignTarget(1), 72);
}

TEST_F(YQ50Convert, AssignSources) {
  // Sources 3 and 65 are raised by 8, to 11 and 73, while their outer neighbours 2 and 66 pass
  // unchanged, which fixes both ends of the shifted range.
  const int kCases[][2] = {{0, 0}, {2, 2}, {3, 11}, {65, 73}, {66, 66}};
  for (const auto& c : kCases) {
    mSource.fill(0);
    SetAssign(5, 36, 0, 1, c[0]);
    Convert();
    EXPECT_EQ(D(670 + 17 * 5 + 8), c[1]) << c[0];
  }
}

// These helpers take a YQ-50 byte number and find the image offset through the map, so 295 reaches
// the first name character at 510.
TEST_F(YQ50Convert, PatchBytesAreWrittenAndReadThroughTheMap) {
  KZPL::InitPatchKZMax(mImage.data(), 0);
  KZPL::WriteOutPatchByYQ50(mImage.data(), 295, 'Y');
  EXPECT_EQ(D(510), 'Y');
  EXPECT_EQ(KZPL::ReadOutPatchByYQ50(mImage.data(), 295), 'Y');
  // The whole image is compared afterwards, so a write that had gone to any wrong offset is
  // caught. All three byte numbers must be ignored, the negative one included.
  const ImportTest::Image before = mImage;
  KZPL::WriteOutPatchByYQ50(mImage.data(), 28, 9);   // no place
  KZPL::WriteOutPatchByYQ50(mImage.data(), 400, 9);  // past the map
  KZPL::WriteOutPatchByYQ50(mImage.data(), -1, 9);
  EXPECT_EQ(mImage, before);
}

}  // namespace
