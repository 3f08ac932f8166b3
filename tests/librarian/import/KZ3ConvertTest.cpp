// Decoding KZ-3 parameters into KZ-MAX images and the corrections after the last message.
#include <gtest/gtest.h>

#include <cstring>

#include "librarian/import/KZ3Tables.h"
#include "tests/librarian/import/KZ3TestSupport.h"

namespace {

using ImportTest::Bytes;

// Fixture for tests that feed whole messages through the conversion and then read single bytes of
// the resulting images. At(n, i) gives byte i of image n, and PairAt joins two bytes as high * 128
// + low. The assertion in ConvertOne leaves only that helper when it fails, so the calling test
// still runs its own checks afterwards.
class KZ3Convert : public ImportTest::KZ3Fixture {
 protected:
  // Patch 0 with the messages; the result must be one image.
  void ConvertOne(const std::vector<Bytes>& messages) { ASSERT_EQ(Convert(messages), 1); }
  // Reads the effect order of image n from its 14 bytes at 496 to 509; byte 510 already belongs to
  // the name.
  static std::vector<int> Chain(int n) {
    std::vector<int> chain;
    for (int i = 496; i < 510; ++i) chain.push_back(At(n, i));
    return chain;
  }
  // Builds a full assign block as one message. The assign is zero-based and lands in block 15 +
  // assign, so 0 to 7 reach blocks 15 to 22, and there is no block 23.
  static Bytes AssignMessage(int assign, int on, int target, int min, int max, int source, int patch = 0) {
    // The target is split into two 7-bit bytes, so 200 is sent as 1 and 72. Min and max get a zero
    // high byte and therefore must stay within 0 to 127.
    return Msg(patch, 15 + assign, 0,
               {static_cast<unsigned char>(on), 0, static_cast<unsigned char>(target >> 7),
                static_cast<unsigned char>(target & 0x7F), 0, static_cast<unsigned char>(min), 0,
                static_cast<unsigned char>(max), static_cast<unsigned char>(source), 0, 0, 127});
  }
  // The target is a byte pair two bytes into the assign, read from image 0 only.
  static int AssignTarget(int j) { return PairAt(0, KZPL::AssignKZMBase(j) + 2); }
};

TEST_F(KZ3Convert, OnePatchBecomesImageZero) {
  ASSERT_EQ(Convert({Msg(5, 11, 0, {'F', 'i', 'v', 'e'}), AssignMessage(0, 1, 13, 0, 1, 1, 5)}), 1);
  EXPECT_EQ(KZPL::GetConvertNumKZ3(), 1);
  // The table is indexed by the dump's patch number and holds the image number, with -1 for a
  // patch that has not appeared.
  EXPECT_EQ(KZPL::ConvertStateKZ3().aiUsedNumberKZ3[5], 0);
  EXPECT_EQ(KZPL::ConvertStateKZ3().aiUsedNumberKZ3[0], -1);
  EXPECT_EQ(At(0, 510), 'F');
  EXPECT_EQ(At(0, 513), 'e');
  // The assign corrections act on image 0: target 13 becomes 32, source 1 becomes 2.
  EXPECT_EQ(AssignTarget(0), 32);
  EXPECT_EQ(At(0, KZPL::AssignKZMBase(0) + 8), 2);
}

TEST_F(KZ3Convert, PatchesAreNumberedInTheOrderTheyAppear) {
  // Patch 9 comes first and takes image 0, patch 2 takes image 1. The later message for patch 9
  // must find image 0 again instead of opening a third image.
  ASSERT_EQ(Convert({Msg(9, 11, 0, {'N'}), Msg(2, 11, 0, {'T'}), Msg(9, 11, 1, {'o'})}), 2);
  EXPECT_EQ(At(0, 510), 'N');
  EXPECT_EQ(At(0, 511), 'o');
  EXPECT_EQ(At(1, 510), 'T');
  // A second dump does not share the first one's state.
  ASSERT_EQ(Convert({Msg(2, 11, 0, {'S'})}), 1);
  EXPECT_EQ(At(0, 510), 'S');
  // Patch 9 was used by the previous dump, so -1 here shows that the table is reset for each
  // conversion.
  EXPECT_EQ(KZPL::ConvertStateKZ3().aiUsedNumberKZ3[9], -1);
}

TEST_F(KZ3Convert, AMessageSpansParametersAndBlocks) {
  // From the last name character into the EXP block.
  ConvertOne({Msg(0, 11, 15, {'z'}), Msg(0, 11, 14, {'y', 'z', 'q', 'r', 's', 't'})});
  EXPECT_EQ(At(0, 524), 'y');
  EXPECT_EQ(At(0, 525), 'z');
  // Name parameters past 15 are not in the table: q, r, s, t at 11/16 to 11/19 are skipped.
  EXPECT_EQ(At(0, 874), 1);
}

// One decoding case: a single message carries the values, then one image byte is compared. Several
// values are given where the result depends on a neighbouring parameter, such as an on switch or a
// type. The label becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct SParamCase {
  const char* label;
  int block;
  int parameter;
  Bytes values;  // written from parameter on
  int offset;
  int expected;
};

class KZ3Parameter : public KZ3Convert, public testing::WithParamInterface<SParamCase> {};

TEST_P(KZ3Parameter, IsDecoded) {
  const SParamCase& c = GetParam();
  ConvertOne({Msg(0, c.block, c.parameter, c.values)});
  EXPECT_EQ(At(0, c.offset), c.expected);
}

// The "limited" cases show that a value is clamped before it is mapped: EQ 3 adds 7, so 20 gives
// 27, and 127 gives 27 as well. Some bytes depend on two parameters: the speaker byte is 0 while
// parameter 11 is off, whatever parameter 12 holds, and with it on, types 5 and 0 give 1 and 3. In
// the same way the phaser step 9 is stored as 10 when its switch is on and as 0 when it is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, KZ3Parameter,
    testing::Values(SParamCase{"fx1_on", 0, 0, {1}, 0, 1}, SParamCase{"fx1_type_8", 0, 2, {8}, 2, 14},
                    SParamCase{"fx1_type_limited", 0, 2, {9}, 2, 14}, SParamCase{"fx1_type_5", 0, 2, {5}, 2, 13},
                    SParamCase{"fx1_type_0_fx1_off_stays", 0, 2, {0}, 130, 0}, SParamCase{"fx1_3", 0, 3, {99}, 133, 99},
                    SParamCase{"fx1_7", 0, 7, {98}, 135, 98}, SParamCase{"fx1_17", 0, 17, {97}, 38, 97},
                    SParamCase{"fx1_20", 0, 20, {96}, 71, 96}, SParamCase{"fx1_41", 0, 41, {95}, 79, 95},
                    SParamCase{"od_on", 2, 0, {1}, 158, 1}, SParamCase{"od_type_0", 2, 2, {0}, 160, 1},
                    SParamCase{"od_type_16", 2, 2, {16}, 160, 31}, SParamCase{"od_3_limited", 2, 3, {127}, 161, 100},
                    SParamCase{"od_6", 2, 6, {64}, 164, 64}, SParamCase{"pre_on", 3, 0, {1}, 166, 1},
                    SParamCase{"pre_type_0", 3, 2, {0}, 172, 0}, SParamCase{"pre_type_32", 3, 2, {32}, 172, 48},
                    SParamCase{"pre_type_limited", 3, 2, {99}, 172, 48}, SParamCase{"pre_4", 3, 4, {77}, 174, 77},
                    SParamCase{"pre_4_type_24", 3, 2, {18, 0, 77}, 174, 0x32},
                    SParamCase{"pre_7_type_26", 3, 2, {19, 0, 0, 0, 0, 66}, 177, 0},
                    SParamCase{"pre_15", 3, 15, {55}, 188, 55}, SParamCase{"speaker_on", 3, 11, {1, 5}, 183, 1},
                    SParamCase{"speaker_0", 3, 11, {1, 0}, 183, 3}, SParamCase{"speaker_off", 3, 11, {0, 5}, 183, 0},
                    SParamCase{"speaker_unset", 3, 12, {4}, 183, 0}, SParamCase{"eq_3", 4, 3, {20}, 210, 27},
                    SParamCase{"eq_3_limited", 4, 3, {127}, 210, 27}, SParamCase{"eq_6", 4, 6, {0}, 213, 7},
                    SParamCase{"eq_10", 4, 10, {40}, 218, 40}, SParamCase{"fx2_on", 5, 0, {1}, 219, 1},
                    SParamCase{"fx2_type_0", 5, 2, {0}, 221, 7}, SParamCase{"fx2_type_15", 5, 2, {15}, 221, 21},
                    SParamCase{"fx2_116", 5, 116, {3}, 340, 10}, SParamCase{"fx2_119", 5, 119, {0}, 343, 7},
                    SParamCase{"fx2_123", 5, 123, {40}, 348, 40}, SParamCase{"fx2_19", 5, 19, {2}, 349, 2},
                    SParamCase{"fx2_phaser_step", 5, 8, {1, 9}, 265, 10},
                    SParamCase{"fx2_no_phaser_step", 5, 8, {0, 9}, 265, 0}, SParamCase{"dd_on", 6, 0, {1}, 439, 1},
                    SParamCase{"dd_5", 6, 5, {77}, 444, 77}, SParamCase{"dd_8", 6, 8, {120}, 463, 120},
                    SParamCase{"ce_7", 7, 7, {100}, 473, 100}, SParamCase{"rv_type_0", 8, 2, {0}, 476, 1},
                    SParamCase{"rv_type_4", 8, 2, {4}, 476, 4}, SParamCase{"rv_5", 8, 5, {9}, 479, 10},
                    SParamCase{"rv_8", 8, 8, {100}, 482, 100}, SParamCase{"mst_0", 9, 0, {1}, 484, 1},
                    SParamCase{"mst_3", 9, 3, {60}, 488, 60}, SParamCase{"mst_6", 9, 6, {99}, 491, 99},
                    SParamCase{"chain_0", 10, 0, {10}, 496, 12}, SParamCase{"chain_1", 10, 1, {1}, 498, 2},
                    SParamCase{"chain_limited", 10, 10, {99}, 508, 12}, SParamCase{"name_7E", 11, 0, {0x7E}, 510, 0x7D},
                    SParamCase{"name_7F", 11, 15, {0x7F}, 525, 0x7B}, SParamCase{"name_plain", 11, 7, {'a'}, 517, 'a'},
                    SParamCase{"exp_2", 12, 2, {100}, 876, 100}, SParamCase{"expsw_8", 13, 8, {1}, 849, 1},
                    SParamCase{"ctl_0", 14, 0, {1}, 857, 1}, SParamCase{"ctl_8", 14, 8, {1}, 866, 1},
                    SParamCase{"assign8_11", 22, 11, {99}, 670 + 17 * 7 + 11, 99}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(KZ3Convert, EveryNamePositionReplacesBraces) {
  // Each of the 16 positions is tried, since every name character is a parameter of its own with
  // its own place in the image.
  for (int q = 0; q < 16; ++q) {
    ConvertOne({Msg(0, 11, q, {0x7E})});
    EXPECT_EQ(At(0, 510 + q), 0x7D) << q;
  }
}

TEST_F(KZ3Convert, ChainOfElevenEffects) {
  // Eleven values must fill fourteen places. Value 0 goes to 496, value 1 becomes 2 at 498, and
  // values 2 to 10 become 4 to 12 at 500 to 508. The numbers 1, 3 and 13 do not come from the
  // message; they sit at 497, 499 and 509.
  ConvertOne({Msg(0, 10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})});
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(At(0, 497), 1);
  EXPECT_EQ(At(0, 499), 3);
}

TEST_F(KZ3Convert, Fx1TypesZeroAndOneMoveTheEffectToComp) {
  // FX1 is sent switched on with type 1. The on state moves to COMP at 130 and FX1 itself ends up
  // off.
  ConvertOne({Msg(0, 0, 0, {1, 0, 1})});
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, 130), 1);
  EXPECT_EQ(At(0, 132), 1);
  EXPECT_EQ(At(0, 2), 1);

  // With COMP's type 0 the settings 5 and 6 go to COMP, with another type 9 and 10 do.
  ConvertOne({Msg(0, 0, 0, {1, 0, 0, 0, 0, 44, 45, 0, 0, 46, 47})});
  EXPECT_EQ(At(0, 132), 0);
  EXPECT_EQ(At(0, 137), 44);
  EXPECT_EQ(At(0, 138), 45);
  // Same settings as before except for the type, so the change from 44 and 45 to 46 and 47 comes
  // from the type alone.
  ConvertOne({Msg(0, 0, 0, {1, 0, 1, 0, 0, 44, 45, 0, 0, 46, 47})});
  EXPECT_EQ(At(0, 137), 46);
  EXPECT_EQ(At(0, 138), 47);
}

TEST_F(KZ3Convert, Fx1SelectChoosesWhereSettingsElevenToSixteenGo) {
  // The values start at parameter 2, so the tail 11, 12, 13, 1, 15, 16 fills parameters 11 to 16.
  // Parameter 14 is the selector: with 1, byte 33 becomes 5 and parameters 11 to 13 go to 35 to
  // 37.
  ConvertOne({Msg(0, 0, 2, {2, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12, 13, 1, 15, 16})});
  EXPECT_EQ(At(0, 33), 5);
  EXPECT_EQ(At(0, 35), 11);
  EXPECT_EQ(At(0, 36), 12);
  EXPECT_EQ(At(0, 37), 13);
  ConvertOne({Msg(0, 0, 2, {3, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16})});
  EXPECT_EQ(At(0, 33), 2);  // FX1 14 is limited to 2
  EXPECT_EQ(At(0, 35), 15);
  EXPECT_EQ(At(0, 37), 16);
  // The second selection supplies only two settings, 15 and 16, for 35 and 37; the byte between
  // them gets the fixed value 0x32.
  EXPECT_EQ(At(0, 36), 0x32);
}

TEST_F(KZ3Convert, OdTypeSeventeenMovesTheOdToLoopFx) {
  // Type 17 in parameter 2 triggers the move. The OD is switched off at 158 and the loop effect on
  // at 144, while settings 60 and 70 are kept in the OD and also copied to two places each in the
  // loop effect.
  ConvertOne({Msg(0, 2, 0, {1, 0, 17, 60, 0, 0, 70})});
  EXPECT_EQ(At(0, 160), 1);
  EXPECT_EQ(At(0, 144), 1);
  EXPECT_EQ(At(0, 158), 0);
  EXPECT_EQ(At(0, 146), 0);
  EXPECT_EQ(At(0, 155), 3);
  EXPECT_EQ(At(0, 156), 2);
  EXPECT_EQ(At(0, 161), 60);
  EXPECT_EQ(At(0, 147), 60);
  EXPECT_EQ(At(0, 150), 60);
  EXPECT_EQ(At(0, 164), 70);
  EXPECT_EQ(At(0, 148), 70);
  EXPECT_EQ(At(0, 151), 70);
  // Chain number 3 now stands behind 4, the same move as the {4, 3} case of MoveChainPosition.
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2, 4, 3, 5, 6, 11, 12, 7, 8, 9, 10, 13}));
}

TEST_F(KZ3Convert, DelayTime) {
  struct SCase {
    Bytes values;
    int time;
  };
  // Up to a coarse value of 90 a step counts 20, and the fine part is added below 90: 50 * 20 + 10
  // = 1010. Above 90 a step counts 1, so 95 gives 1800 + 5 = 1805 and 103 gives 1813. From 90 on
  // the fine part is ignored, as {90, 20} and {95, 20} show.
  const SCase kCases[] = {{{50, 10}, 1010}, {{95, 0}, 1805},  {{95, 20}, 1805},
                          {{90, 20}, 1800}, {{103, 0}, 1813}, {{0, 0}, 0}};
  for (const SCase& c : kCases) {
    ConvertOne({Msg(0, 6, 3, c.values)});
    EXPECT_EQ(PairAt(0, 442), c.time) << int{c.values[0]} << " " << int{c.values[1]};
  }
  ConvertOne({Msg(0, 6, 3, {50, 10})});
  // The time is stored in 7-bit halves: 7 * 128 + 114 = 1010.
  EXPECT_EQ(At(0, 442), 0x07);
  EXPECT_EQ(At(0, 443), 0x72);
  ConvertOne({Msg(0, 6, 4, {10})});  // the fine part alone changes nothing
  // 400 is the time a patch holds when the dump sends no coarse part; the delay offset cases of
  // AssignCorrections build on it.
  EXPECT_EQ(PairAt(0, 442), 400);
}

// Wah tests need the whole block at once, because the mode in parameter 2 decides which of the
// other parameters are used and which effect receives them.
class KZ3Wah : public KZ3Convert {
 protected:
  // WAH parameters 0 to 16.
  static Bytes Wah(int mode, int w8, int w12) {
    // Most settings have distinct values so that a check can tell which parameter a byte came
    // from. Parameters 8 and 12 are left to the caller because their values decide the type of an
    // auto wah.
    return Msg(0, 1, 0,
               {1, 0, static_cast<unsigned char>(mode), 7, 55, 66, 1, 1, static_cast<unsigned char>(w8), 31, 32, 33,
                static_cast<unsigned char>(w12), 34, 5, 11, 12});
  }
};

TEST_F(KZ3Wah, PedalModesFillTheWahBlock) {
  ConvertOne({Wah(0, 0, 0)});
  EXPECT_EQ(At(0, 139), 1);
  EXPECT_EQ(At(0, 141), 8);
  EXPECT_EQ(At(0, 142), 55);
  EXPECT_EQ(At(0, 143), 66);
  // Mode 0 took parameters 3 to 5 (7, 55, 66); mode 2 takes 14 to 16 (5, 11, 12). The first of the
  // three is stored one higher in both modes, as 8 and as 6.
  ConvertOne({Wah(2, 0, 0)});
  EXPECT_EQ(At(0, 141), 6);
  EXPECT_EQ(At(0, 142), 11);
  EXPECT_EQ(At(0, 143), 12);
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}));
}

TEST_F(KZ3Wah, WahSwitchedOffWritesNothing) {
  // The settings are the ones that mode 0 would store, so the zeros show that the off switch alone
  // holds them back.
  ConvertOne({Msg(0, 1, 0, {0, 0, 0, 7, 55, 66})});
  EXPECT_EQ(At(0, 139), 0);
  EXPECT_EQ(At(0, 141), 0);
}

TEST_F(KZ3Wah, AutoWahBecomesAnEffectOfFx1) {
  // Mode 1 is the auto wah. Here parameter 8 (50) is above parameter 12 (40) and FX1 gets type 2;
  // with the two swapped, further down, it gets type 3 and the settings go to its bytes from 21
  // on.
  ConvertOne({Wah(1, 50, 40), AssignMessage(0, 1, 43, 0, 1, 3), AssignMessage(1, 1, 50, 0, 1, 3)});
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(0, 2), 2);
  const int kType2[] = {1, 1, 50, 31, 32};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(0, 14 + i), kType2[i]) << i;
  EXPECT_EQ(At(0, 20), 34);
  // FX1, number 0 in the chain, is moved behind number 2.
  EXPECT_EQ(Chain(0), (std::vector<int>{1, 2, 0, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}));
  // Targets 43 to 50 of a moved wah of type 2 take the touch-wah table.
  EXPECT_EQ(AssignTarget(0), 13);
  EXPECT_EQ(AssignTarget(1), 19);

  ConvertOne({Wah(1, 40, 50), AssignMessage(0, 1, 43, 0, 1, 3)});
  EXPECT_EQ(At(0, 2), 3);
  EXPECT_EQ(At(0, 21), 1);
  const int kType3[] = {31, 32, 33, 50};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(0, 22 + i), kType3[i]) << i;
  EXPECT_EQ(At(0, 27), 34);
  // The same target 43 gave 13 for type 2, so the assign correction has to know where the wah went
  // and as which type.
  EXPECT_EQ(AssignTarget(0), 20);
}

TEST_F(KZ3Wah, AutoWahGoesToFx2WhenFx1IsOn) {
  // With FX1 already in use the wah takes FX2. Its bytes lie 219 above those of FX1: type 2 starts
  // at 14 + 219 = 233 and type 3 at 21 + 219 = 240.
  ConvertOne({Msg(0, 0, 0, {1}), Wah(1, 50, 40)});
  EXPECT_EQ(At(0, 219), 1);
  EXPECT_EQ(At(0, 221), 2);
  EXPECT_EQ(At(0, 233), 1);
  EXPECT_EQ(At(0, 235), 50);
  EXPECT_EQ(At(0, 239), 34);
  // FX2 is number 7 in the chain, and it goes to the same spot behind 2 that FX1 takes when it
  // receives the wah.
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2, 7, 3, 4, 5, 6, 11, 12, 8, 9, 10, 13}));

  ConvertOne({Msg(0, 0, 0, {1}), Wah(1, 40, 50)});
  EXPECT_EQ(At(0, 221), 3);
  EXPECT_EQ(At(0, 240), 1);
  EXPECT_EQ(At(0, 244), 50);
  EXPECT_EQ(At(0, 246), 34);
}

TEST_F(KZ3Wah, AutoWahIsDroppedWhenBothEffectsAreOn) {
  // Neither effect is free, so both types and the chain keep the values of a fresh patch, and
  // target 43 becomes 20.
  ConvertOne({Msg(0, 0, 0, {1}), Msg(0, 5, 0, {1}), Wah(1, 50, 40), AssignMessage(0, 1, 43, 0, 1, 3)});
  EXPECT_EQ(At(0, 2), 0);
  EXPECT_EQ(At(0, 221), 0x16);
  EXPECT_EQ(Chain(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}));
  EXPECT_EQ(AssignTarget(0), 20);
}

TEST_F(KZ3Convert, PedalAssignsGetTheirSources) {
  ConvertOne({Msg(0, 11, 0, {'P'})});
  // Pairs of image offset and expected value. Assigns 11 and 12 start at 840 and 857 with the
  // source 8 bytes in, so 848 and 865 hold sources 2 and 1. The dump sends only a name character,
  // so none of these values comes from it.
  const int kBytes[][2] = {{865, 1}, {867, 0}, {868, 100}, {848, 2}, {850, 0}, {851, 100}};
  for (const auto& b : kBytes) EXPECT_EQ(At(0, b[0]), b[1]) << b[0];
}

TEST_F(KZ3Convert, AssignCorrections) {
  // The prelude holds messages sent before the assign, used to set the delay time that target 201
  // depends on. The assign is always sent switched on, so a case with on = 0 expects the
  // conversion to turn it off.
  struct SCase {
    const char* label;
    std::vector<Bytes> prelude;
    int target;
    int min;
    int max;
    int on;
    int newTarget;
    int newMin;
    int newMax;
  };
  // Target 200 converts its range like the delay time itself: 50 gives 1000 and 95 gives 1805.
  // Target 201 is an offset to the patch's delay time, limited to 1800: 400 + 10 = 410, while 85 *
  // 20 + 127 = 1827 becomes 1800. With a delay time of 1805, already past that limit, the assign
  // is turned off and its range is left as sent. Targets without a counterpart keep their number
  // and are also turned off.
  const SCase kCases[] = {
      {"plus_seven_77", {}, 77, 10, 20, 1, 202, 17, 27},
      {"plus_seven_80", {}, 80, 0, 1, 1, 205, 7, 8},
      {"plus_seven_190", {}, 190, 0, 1, 1, 331, 7, 8},
      {"plus_seven_193", {}, 193, 0, 1, 1, 334, 7, 8},
      {"delay_time_200", {}, 200, 50, 95, 1, 427, 1000, 1805},
      {"delay_time_200_at_90", {}, 200, 90, 91, 1, 427, 1800, 1801},
      {"delay_offset_201", {}, 201, 10, 127, 1, 427, 410, 527},
      {"delay_offset_201_limited", {Msg(0, 6, 3, {85, 0})}, 201, 100, 127, 1, 427, 1800, 1800},
      {"delay_offset_201_at_1800", {Msg(0, 6, 3, {90, 0})}, 201, 0, 1, 1, 427, 1800, 1800},
      {"delay_offset_201_off", {Msg(0, 6, 3, {95, 0})}, 201, 10, 20, 0, 427, 10, 20},
      {"plus_one_217", {}, 217, 5, 6, 1, 459, 6, 7},
      {"first", {}, 0, 0, 1, 1, 0, 0, 1},
      {"no_counterpart_42", {}, 42, 0, 1, 0, 42, 0, 1},
      {"past_the_table_240", {}, 240, 0, 1, 0, 240, 0, 1},
      {"past_the_table_255", {}, 255, 0, 1, 0, 255, 0, 1},
  };
  for (const SCase& c : kCases) {
    std::vector<Bytes> messages = c.prelude;
    messages.push_back(AssignMessage(2, 1, c.target, c.min, c.max, 3));
    ConvertOne(messages);
    const int b = KZPL::AssignKZMBase(2);
    EXPECT_EQ(At(0, b), c.on) << c.label;
    EXPECT_EQ(AssignTarget(2), c.newTarget) << c.label;
    EXPECT_EQ(PairAt(0, b + 4), c.newMin) << c.label;
    EXPECT_EQ(PairAt(0, b + 6), c.newMax) << c.label;
  }
}

TEST_F(KZ3Convert, AssignSourcesOfTheFirstEightAreRenumbered) {
  // Sources 1 and 2 change places, 0, 3 and 5 stay, and 6 and 68 go up by five. 69 would give 74
  // but ends at 73. Assign index 7 is the last one this renumbering covers in the first group.
  const int kSources[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {5, 5}, {6, 11}, {68, 73}, {69, 73}};
  for (const auto& s : kSources) {
    ConvertOne({AssignMessage(7, 1, 10, 0, 1, s[0])});
    EXPECT_EQ(At(0, KZPL::AssignKZMBase(7) + 8), s[1]) << s[0];
  }
}

TEST_F(KZ3Convert, AssignsNineAndTenAreLeftAlone) {
  ConvertOne({Msg(0, 11, 0, {'x'})});
  // The indexes are zero-based, so 8 and 9 are assigns nine and ten. They still hold target 162
  // and source 7, where the renumbered assigns below show 320 and 12.
  for (int j : {8, 9}) {
    EXPECT_EQ(AssignTarget(j), 162) << j;
    EXPECT_EQ(At(0, KZPL::AssignKZMBase(j) + 8), 7) << j;
  }
  // Assigns 11 and 12 are renumbered like the first eight, but keep the pedal sources.
  EXPECT_EQ(AssignTarget(10), 320);
  EXPECT_EQ(AssignTarget(11), 320);
  // Untouched assigns 1 to 8 hold the default target and source, renumbered.
  EXPECT_EQ(AssignTarget(0), 320);
  EXPECT_EQ(At(0, KZPL::AssignKZMBase(0) + 8), 12);
}

TEST_F(KZ3Convert, PedalSwitchAssignsComeFromTheirBlocks) {
  // Blocks 13 and 14 fill assigns 11 and 12, and their targets are renumbered too: 13 becomes 32
  // and 75 becomes 199. Their ninth value goes to 849 and 866, one past the source byte, so
  // sources 2 and 1 are set by the conversion and not by the message.
  ConvertOne({Msg(0, 13, 0, {1, 0, 0, 13, 0, 0, 0, 1, 1}), Msg(0, 14, 0, {1, 0, 0, 75, 0, 0, 0, 1, 1})});
  EXPECT_EQ(At(0, 840), 1);
  EXPECT_EQ(PairAt(0, 842), 32);
  EXPECT_EQ(At(0, 848), 2);
  EXPECT_EQ(At(0, 857), 1);
  EXPECT_EQ(PairAt(0, 859), 199);
  EXPECT_EQ(At(0, 865), 1);
}

// Calls the chain and parameter functions directly on one image, without a dump or the corrections
// that follow it.
class KZ3Chain : public testing::Test {
 protected:
  // Puts the default chain in place, which every expected order below starts from.
  void SetUp() override { KZPL::InitPatchKZMax(mImage.data(), 0); }
  std::vector<int> Chain() const { return {mImage.begin() + 496, mImage.begin() + 510}; }
  ImportTest::Image mImage{};
};

TEST_F(KZ3Chain, MoveChainPosition) {
  struct SCase {
    int after;
    int moved;
    std::vector<int> chain;
  };
  // The moved number is taken out and put back right behind "after". The last cases pin the edges:
  // an unknown "after" (20) puts the moved number first; an unknown moved number is still inserted
  // and the first entry drops out, so the length stays 14; and a number moved behind itself ends
  // up last.
  const SCase kCases[] = {
      {2, 0, {1, 2, 0, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}},   {2, 7, {0, 1, 2, 7, 3, 4, 5, 6, 11, 12, 8, 9, 10, 13}},
      {4, 3, {0, 1, 2, 4, 3, 5, 6, 11, 12, 7, 8, 9, 10, 13}},   {13, 0, {1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13, 0}},
      {0, 13, {0, 13, 1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10}},  {20, 5, {5, 0, 1, 2, 3, 4, 6, 11, 12, 7, 8, 9, 10, 13}},
      {2, 20, {1, 2, 20, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13}}, {5, 5, {0, 1, 2, 3, 4, 6, 11, 12, 7, 8, 9, 10, 13, 5}},
  };
  for (const SCase& c : kCases) {
    // A move changes the image in place, so the default chain is restored before each case.
    SetUp();
    KZPL::MoveChainPosition(mImage.data(), 0, c.after, c.moved);
    EXPECT_EQ(Chain(), c.chain) << c.after << " " << c.moved;
  }
  SetUp();
  EXPECT_EQ(KZPL::GetChainPosition(mImage.data(), 0, 0), 0);
  // The result is an index into the chain, not an image offset: number 11 stands at index 7 by
  // default. A number that is not in the chain gives -1.
  EXPECT_EQ(KZPL::GetChainPosition(mImage.data(), 0, 11), 7);
  EXPECT_EQ(KZPL::GetChainPosition(mImage.data(), 0, 13), 13);
  EXPECT_EQ(KZPL::GetChainPosition(mImage.data(), 0, 14), -1);
}

TEST_F(KZ3Chain, ParametersAreWrittenAndReadByBlockAndNumber) {
  // Block 11 is the name, which starts at 510, so parameter 3 is byte 513.
  KZPL::WriteOutPatchesByKZ3(mImage.data(), 0, 11, 3, 'k');
  EXPECT_EQ(mImage[513], 'k');
  EXPECT_EQ(KZPL::ReadOutPatchesByKZ3(mImage.data(), 0, 11, 3), 'k');
  EXPECT_EQ(KZPL::ReadOutPatchesByKZ3(mImage.data(), 0, 0, 1), -1);   // no place in the image
  EXPECT_EQ(KZPL::ReadOutPatchesByKZ3(mImage.data(), 0, 23, 0), -1);  // no such block
  // The whole image is compared afterwards, so a stray write anywhere in it would show. Block 12
  // has parameters 0 to 2, which makes 3 the first number past its end.
  const ImportTest::Image before = mImage;
  KZPL::WriteOutPatchesByKZ3(mImage.data(), 0, 12, 3, 1);  // past the block's count
  EXPECT_EQ(mImage, before);
}

}  // namespace
