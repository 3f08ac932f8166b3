// Moving KZ-4 patches into the KZ-MAX arrangement of the image, and back.
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/import/ConvertToKZMax.h"
#include "librarian/import/Domain.h"
#include "librarian/import/KZMaxImage.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace {

using ImportTest::Image;

// Converts patch images between the KZ-4 and KZ-MAX arrangements in both directions and compares
// single bytes of the result. Each direction has a fixture that starts from the default image,
// plants values in mSource, converts into mResult and reads back at the block bases given by
// AssignKZ4Base and AssignKZMBase. The domain tests at the end run the same conversions over an
// array of patches and check the process-wide domain object. That object and the MIDI port lists
// outlive a test, so the test that changes them puts them back.
class KZ4ToKZMax : public testing::Test {
 protected:
  // A KZ-4 patch as the readers deliver it: a new patch's image.
  Image mSource = ImportTest::DefaultPatchImage();
  Image mResult{};

  // Byte +0 of an assign is its switch, +2 and +3 hold the target as a pair, high part first in
  // units of 128, and +8 is the source. The remaining bytes keep their default values.
  void SetKZ4Assign(int k, int on, int target, int source) {
    const int b = KZPL::AssignKZ4Base(k);
    mSource[static_cast<std::size_t>(b)] = static_cast<unsigned char>(on);
    KZPL::WritePair(mSource.data(), b + 2, target);
    mSource[static_cast<std::size_t>(b + 8)] = static_cast<unsigned char>(source);
  }
  int Target(int j) const { return KZPL::ReadPair(mResult.data(), KZPL::AssignKZMBase(j) + 2); }
  int Byte(int offset) const { return mResult[static_cast<std::size_t>(offset)]; }
  void Convert() { KZPL::ConvertToKZMax(mSource.data(), mResult.data()); }
};

struct SMapCase {
  int from;
  int to;
};

// The first and last value of every row, target 300 and values no row covers.
const SMapCase kTargets[] = {
    {0, 0},     {141, 141}, {142, 144}, {144, 146}, {145, 153}, {300, 308}, {460, 468}, {461, 470},
    {463, 472}, {464, 474}, {465, 476}, {474, 485}, {475, 487}, {480, 492}, {481, 481}, {500, 500},
};

TEST_F(KZ4ToKZMax, AssignTargetsAreRenumbered) {
  // The shift grows with the target number: none at 141, 2 at 142, 8 at 145 and 460, up to 12 at
  // 475 and 480. Targets 481 and 500 pass unchanged.
  for (const SMapCase& c : kTargets) {
    SetKZ4Assign(3, 1, c.from, 4);
    Convert();
    EXPECT_EQ(Target(3), c.to) << "KZ-4 target " << c.from;
    EXPECT_EQ(Byte(KZPL::AssignKZMBase(3)), 1) << "KZ-4 target " << c.from;
  }
  SetKZ4Assign(0, 1, 300, 4);
  Convert();
  // 308 is 2 * 128 + 52, so the pair two bytes into the first assign at 670 reads 0x02 0x34.
  EXPECT_EQ(Byte(672), 0x02);
  EXPECT_EQ(Byte(673), 0x34);
}

const SMapCase kSources[] = {
    {0, 1}, {1, 2}, {2, 0}, {3, 3}, {5, 5}, {6, 8}, {7, 9}, {8, 10}, {9, 11}, {39, 41}, {40, 42}, {71, 73}, {72, 72},
};

TEST_F(KZ4ToKZMax, AssignSourcesAreRenumbered) {
  // Sources 0, 1 and 2 become 1, 2 and 0, the samples from 6 to 71 move up by 2, and 72 stays as
  // it is.
  for (const SMapCase& c : kSources) {
    SetKZ4Assign(7, 1, 10, c.from);
    Convert();
    EXPECT_EQ(Byte(KZPL::AssignKZMBase(7) + 8), c.to) << "KZ-4 source " << c.from;
  }
}

TEST_F(KZ4ToKZMax, EightAssignsMoveWithAllTheirBytes) {
  for (int k = 0; k < 8; ++k) {
    for (int i = 0; i < 17; ++i) {
      mSource[static_cast<std::size_t>(KZPL::AssignKZ4Base(k) + i)] = static_cast<unsigned char>(10 * k + i);
    }
  }
  Convert();
  for (int k = 0; k < 8; ++k) {
    // Bytes +2, +3 and +8 are left out here because target and source are renumbered on the way,
    // so their marks do not survive.
    const int b = KZPL::AssignKZMBase(k);
    EXPECT_EQ(Byte(b), 10 * k) << k;
    EXPECT_EQ(Byte(b + 1), 10 * k + 1) << k;
    EXPECT_EQ(Byte(b + 9), 10 * k + 9) << k;
    EXPECT_EQ(Byte(b + 16), 10 * k + 16) << k;
  }
  // Assigns 9 and 10 keep the source's own KZ-MAX assign blocks, as does the untouched KZ-4 area.
  for (int j : {8, 9}) {
    for (int i = 0; i < 17; ++i) {
      const int offset = KZPL::AssignKZMBase(j) + i;
      EXPECT_EQ(Byte(offset), mSource[static_cast<std::size_t>(offset)]) << offset;
    }
  }
  EXPECT_EQ(Byte(KZPL::AssignKZ4Base(0) + 1), 1);
}

TEST_F(KZ4ToKZMax, PedalsBecomeKZMaxAssigns) {
  mSource[526] = 1;  // CTL PEDAL on, function 4
  mSource[527] = 4;
  mSource[528] = 0;  // EXP PEDAL SW off, function 29
  mSource[529] = 29;
  mSource[530] = 0;  // EXP PEDAL
  mSource[531] = 0x11;
  mSource[532] = 0x22;
  Convert();

  struct SField {
    int offset;
    int value;
  };
  // Assign 12 starts at 857 and assign 11 at 840, with the target at +2, minimum at +4, maximum at
  // +6 and source at +8. Target 137 is 1 * 128 + 9, hence 0x01 0x09, and 492 is 3 * 128 + 108,
  // hence 0x03 0x6C.
  const SField kFields[] = {
      // CTL PEDAL as assign 12: target 137, minimum 0, maximum 1, source 1.
      {857, 1},
      {859, 0x01},
      {860, 0x09},
      {861, 0},
      {862, 0},
      {863, 0},
      {864, 1},
      {865, 1},
      {866, 1},
      {867, 0},
      {868, 127},
      // EXP PEDAL SW as assign 11: target 492, source 2.
      {840, 0},
      {842, 0x03},
      {843, 0x6C},
      {844, 0},
      {845, 0},
      {846, 0},
      {847, 1},
      {848, 2},
      {849, 1},
      {850, 0},
      {851, 127},
      // ASSIGN EXP1 takes EXP PEDAL.
      {874, 0},
      {875, 0x11},
      {876, 0x22},
  };
  for (const SField& f : kFields) EXPECT_EQ(Byte(f.offset), f.value) << "offset " << f.offset;
}

TEST_F(KZ4ToKZMax, PedalFunctionTable) {
  const SMapCase kFunctions[] = {{0, 162},  {1, 174},  {2, 0},  {13, 474}, {23, 485},
                                 {24, 487}, {29, 492}, {30, 0}, {31, 0}};
  for (const SMapCase& c : kFunctions) {
    EXPECT_EQ(KZPL::gaiValueMapKZ4CTLtoAssign[static_cast<std::size_t>(c.from)], c.to) << c.from;
    // The same number goes through the whole conversion as the CTL PEDAL function, and comes out
    // as the target of assign 12 at 857 + 2.
    mSource[527] = static_cast<unsigned char>(c.from);
    Convert();
    EXPECT_EQ(KZPL::ReadPair(mResult.data(), 859), c.to) << c.from;
  }
  // A function number without entry stands for target 0.
  mSource[527] = 0x50;
  Convert();
  EXPECT_EQ(KZPL::ReadPair(mResult.data(), 859), 0);
}

TEST_F(KZ4ToKZMax, NameBracesAreReplacedOnce) {
  mSource[510] = 0x7E;
  mSource[525] = 0x7F;
  mSource[511] = 0x7B;
  Convert();
  EXPECT_EQ(Byte(510), '}');
  EXPECT_EQ(Byte(525), '{');
  EXPECT_EQ(Byte(511), '{');
  // The copy is needed because the second Convert overwrites mResult. Its output must show the
  // same sixteen name bytes, as the replacements '}' and '{' are not replaced again.
  const Image once = mResult;
  mSource = once;
  Convert();
  EXPECT_TRUE(std::equal(once.begin() + 510, once.begin() + 526, mResult.begin() + 510));
}

class KZMaxToKZ4 : public testing::Test {
 protected:
  Image mSource = ImportTest::DefaultPatchImage();
  Image mResult{};

  void SetKZMAssign(int j, int on, int target, int source) {
    const int b = KZPL::AssignKZMBase(j);
    mSource[static_cast<std::size_t>(b)] = static_cast<unsigned char>(on);
    KZPL::WritePair(mSource.data(), b + 2, target);
    mSource[static_cast<std::size_t>(b + 8)] = static_cast<unsigned char>(source);
  }
  void Convert() { KZPL::ConvertToKZ4(mSource.data(), mResult.data()); }
};

TEST_F(KZMaxToKZ4, TargetsWithoutCounterpartSwitchTheAssignOff) {
  struct SCase {
    int from;
    int to;
    int on;
  };
  // A target without counterpart keeps its number and loses its switch. The switch is what tells
  // the two apart: 142 stays 142 but goes off, while 144 also becomes 142 and stays on.
  const SCase kCases[] = {
      {0, 0, 1},     {141, 141, 1}, {142, 142, 0}, {143, 143, 0}, {144, 142, 1}, {146, 144, 1},
      {147, 147, 0}, {152, 152, 0}, {153, 145, 1}, {200, 192, 1}, {468, 460, 1}, {469, 469, 0},
      {470, 461, 1}, {472, 463, 1}, {473, 473, 0}, {474, 464, 1}, {475, 475, 0}, {476, 465, 1},
      {485, 474, 1}, {486, 486, 0}, {487, 475, 1}, {492, 480, 1}, {493, 493, 1},
  };
  for (const SCase& c : kCases) {
    SetKZMAssign(2, 1, c.from, 3);
    Convert();
    const int b = KZPL::AssignKZ4Base(2);
    EXPECT_EQ(KZPL::ReadPair(mResult.data(), b + 2), c.to) << "KZ-MAX target " << c.from;
    EXPECT_EQ(mResult[static_cast<std::size_t>(b)], c.on) << "KZ-MAX target " << c.from;
  }
}

TEST_F(KZMaxToKZ4, SourcesAreRenumbered) {
  // Sources 6 and 7 have no number of their own in the KZ-4 arrangement: they end up on 2 and 0,
  // where 0 and 1 go too.
  const SMapCase kCases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {5, 5}, {6, 2}, {7, 0}, {8, 6}, {73, 71}, {74, 74}};
  for (const SMapCase& c : kCases) {
    SetKZMAssign(0, 1, 10, c.from);
    Convert();
    EXPECT_EQ(mResult[static_cast<std::size_t>(KZPL::AssignKZ4Base(0) + 8)], c.to) << "KZ-MAX source " << c.from;
  }
}

TEST_F(KZMaxToKZ4, PedalsComeBackFromAssignsElevenAndTwelve) {
  KZPL::WritePair(mSource.data(), 859, 137);  // assign 12: function 4 on source 1
  mSource[857] = 1;
  mSource[865] = 1;
  KZPL::WritePair(mSource.data(), 842, 492);  // assign 11: function 29 on source 3, not a pedal source
  mSource[840] = 1;
  mSource[848] = 3;
  mSource[874] = 0;
  mSource[875] = 0x33;
  Convert();
  EXPECT_EQ(mResult[526], 1);
  EXPECT_EQ(mResult[527], 4);
  EXPECT_EQ(mResult[528], 0x01);  // unchanged default
  EXPECT_EQ(mResult[529], 0x04);
  EXPECT_EQ(mResult[531], 0x33);

  // Source 7 is accepted as a pedal source where 3 was not. Byte 529 shows the difference, going
  // from the default 4 to 29.
  mSource[848] = 7;
  Convert();
  EXPECT_EQ(mResult[528], 1);
  EXPECT_EQ(mResult[529], 29);
}

TEST(KZ4Domain, ConvertToEachConvertsEveryPatchByMode) {
  KZPL::CConcreteParameterArray<KZPL::CPatch> array;
  array.Resize(2);
  for (std::size_t i = 0; i < array.size(); ++i) {
    Image image{};
    array.GetAt(i)->CopyToBuffer(image.data());
    KZPL::WritePair(image.data(), KZPL::AssignKZ4Base(0) + 2, 300);
    image[static_cast<std::size_t>(KZPL::AssignKZ4Base(0))] = 1;
    array.GetAt(i)->CopyFromBuffer(image.data());
  }
  auto target = [&array](std::size_t i) {
    Image image{};
    array.GetAt(i)->CopyToBuffer(image.data());
    return KZPL::ReadPair(image.data(), KZPL::AssignKZMBase(0) + 2);
  };
  // Keeping leaves the default target 162 in the first KZ-MAX assign, although the KZ-4 assign
  // already holds 300. The next mode turns that 300 into 308, and the last one brings it back.
  KZPL::CDomain::ConvertToEach(array, KZPL::CDomain::kConvertKeep);
  EXPECT_EQ(target(0), 162);
  KZPL::CDomain::ConvertToEach(array, KZPL::CDomain::kConvertKZ4ToKZMax);
  EXPECT_EQ(target(0), 308);
  EXPECT_EQ(target(1), 308);
  KZPL::CDomain::ConvertToEach(array, KZPL::CDomain::kConvertKZMaxToKZ4);
  Image image{};
  array.GetAt(1)->CopyToBuffer(image.data());
  EXPECT_EQ(KZPL::ReadPair(image.data(), KZPL::AssignKZ4Base(0) + 2), 300);
}

TEST(KZ4Domain, IsOneProcessWideObject) {
  EXPECT_EQ(&KZPL::Domain(), &KZPL::Domain());
  EXPECT_EQ(KZPL::CDomain::GetTargetName(), "KZ-MAX");
  // This is read before Initialize, so it relies on other tests leaving the selector at 0.
  EXPECT_EQ(KZPL::Domain().GetModelSelector(), 0);
  KZPL::Domain().Initialize();
  EXPECT_EQ(KZPL::Domain().GetReader(), nullptr);
}

TEST(KZ4Domain, SetModelIdByTheModelSelector) {
  // SetModelId writes into the ports that exist, so one of each has to be there to receive the
  // bytes.
  MidiIns().resize(1);
  MidiOuts().resize(1);
  KZPL::CDomain& domain = KZPL::Domain();
  domain.SetModelSelector(1);
  domain.SetModelId();
  EXPECT_EQ(MidiIns()[0].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x06}));
  EXPECT_EQ(MidiOuts()[0].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x06}));
  domain.SetModelSelector(0);
  domain.SetModelId();
  EXPECT_EQ(MidiIns()[0].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x0B}));
  EXPECT_EQ(MidiOuts()[0].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x0B}));
  MidiIns().Initialize();
  MidiOuts().Initialize();
  domain.SetModelId();  // without inputs and outputs nothing happens
}

}  // namespace
