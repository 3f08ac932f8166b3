/*
 * Checks the map between patch parameters and linear addresses in both directions, then the
 * storing of received data through it. Forward, a type, a number and a sub-type give an address;
 * backward, an address gives a type, a number and an offset into the patch image. SetParam joins
 * the backward steps to a write into a patch array, and the fixture for it compares the rows with
 * expected images.
 */
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubAddress.h"
#include "librarian/model/ParameterAddress.h"
#include "tests/librarian/model/ModelTestSupport.h"

using namespace ModelTest;

namespace {

constexpr int kUser = 0x21;
constexpr int kTemp = 0x11;

// Splits a linear address into four 7-bit digits, high digit first: 0x0231C790 gives 0x11, 0x47,
// 0x0F and 0x10.
Bytes Digits(long address) { return CZubAddress(static_cast<UInt32>(address)).GetNibbledAddress(4); }

struct AddressCase {
  const char* what;
  int type;
  int number;
  int subType;
  long linear;
  Bytes digits;
};

// A user patch lies at 0x02000000 + number * 0x4000, and sub-type 0x101 + 0x100 * k adds k * 242
// for blocks 0 to 8. Patch 199 with 0x901 gives 0x31C000 + 0x790 above the base, so 0x0231C790. At
// patch 128 the second digit overflows and the first goes from 0x10 to 0x11.
TEST(ParameterAddressTest, AddressesAndTheirDigits) {
  const AddressCase cases[] = {
      {"user patch 0", kUser, 0, 0x101, 0x02000000, {0x10, 0x00, 0x00, 0x00}},
      {"user patch 1", kUser, 1, 0x101, 0x02004000, {0x10, 0x01, 0x00, 0x00}},
      {"user patch 127", kUser, 127, 0x101, 0x021FC000, {0x10, 0x7F, 0x00, 0x00}},
      {"user patch 128", kUser, 128, 0x101, 0x02200000, {0x11, 0x00, 0x00, 0x00}},
      {"user patch 199", kUser, 199, 0x101, 0x0231C000, {0x11, 0x47, 0x00, 0x00}},
      {"temporary patch", kTemp, 0, 0x101, 0x0C000000, {0x60, 0x00, 0x00, 0x00}},
      {"temporary patch ignores the number", kTemp, 5, 0x201, 0x0C0000F2, {0x60, 0x00, 0x01, 0x72}},
      {"user 199 block 8", kUser, 199, 0x901, 0x0231C790, {0x11, 0x47, 0x0F, 0x10}},
      {"user 0 block 1", kUser, 0, 0x201, 0x020000F2, {0x10, 0x00, 0x01, 0x72}},
      {"user 0 block 2", kUser, 0, 0x301, 0x020001E4, {0x10, 0x00, 0x03, 0x64}},
      {"user 0 block 3", kUser, 0, 0x401, 0x020002D6, {0x10, 0x00, 0x05, 0x56}},
      {"user 0 block 4", kUser, 0, 0x501, 0x020003C8, {0x10, 0x00, 0x07, 0x48}},
      {"user 0 block 5", kUser, 0, 0x601, 0x020004BA, {0x10, 0x00, 0x09, 0x3A}},
      {"user 0 block 6", kUser, 0, 0x701, 0x020005AC, {0x10, 0x00, 0x0B, 0x2C}},
      {"user 0 block 7", kUser, 0, 0x801, 0x0200069E, {0x10, 0x00, 0x0D, 0x1E}},
      {"user 0 block 8", kUser, 0, 0x901, 0x02000790, {0x10, 0x00, 0x0F, 0x10}},
      {"temporary block 8", kTemp, 12, 0x901, 0x0C000790, {0x60, 0x00, 0x0F, 0x10}},
      {"unknown sub-type adds nothing", kUser, 2, 0x102, 0x02008000, {0x10, 0x02, 0x00, 0x00}},
      {"sub-type past block 8 adds nothing", kUser, 2, 0xA01, 0x02008000, {0x10, 0x02, 0x00, 0x00}},
      {"no patch type", 0x22, 3, 0x201, 0, {0x00, 0x00, 0x00, 0x00}},
      {"patch kind in another area: only the offset", 0x31, 3, 0x201, 0xF2, {0x00, 0x00, 0x01, 0x72}},
  };
  const CParameterAddress map;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fourth argument must not change the address; the next call leaves it out and expects the
    // same result.
    const long address = map.GetAddress(c.type, c.number, c.subType, 77);
    EXPECT_EQ(address, c.linear);
    EXPECT_EQ(map.GetAddress(c.type, c.number, c.subType), c.linear);
    EXPECT_EQ(Digits(address), c.digits);
  }
  EXPECT_EQ(map.GetAddress(kUser), 0x02000000);
  EXPECT_EQ(map.GetAddress(kUser, 3), 0x0200C000);
  EXPECT_EQ(map.GetAddress(kTemp, 3), 0x0C000000);
  // The whole image is requested with these size digits.
  EXPECT_EQ(Digits(map.GetSize(kUser, 0x101, false)), (Bytes{0x00, 0x00, 0x11, 0x02}));
}

TEST(ParameterAddressTest, SubTypesAndSizes) {
  const CParameterAddress map;
  // The nine block sub-types run from 0x101 to 0x901: the high part is the block plus 1 and the
  // low byte is 0x01, so 0x301 is block 2.
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(map.SubTypeToBlockType(0x101 + 0x100 * k), k);
    EXPECT_EQ(map.GetSize(kUser, 0x101 + 0x100 * k, true), 242);
    EXPECT_EQ(map.GetSize(kTemp, 0x101 + 0x100 * k, true), 242);
  }
  EXPECT_EQ(map.SubTypeToBlockType(0x102), -1);
  EXPECT_EQ(map.SubTypeToBlockType(0x100), -1);
  // With false the size is that of the whole image, 9 * 242 = 2178, which belongs to 0x101; block
  // sub-type 0x201 gives 0.
  EXPECT_EQ(map.GetSize(kUser, 0x101, false), 2178);
  EXPECT_EQ(map.GetSize(kUser, 0x201, false), 0);
  EXPECT_EQ(map.GetSize(0x22, 0x101, false), 0);
  EXPECT_EQ(map.GetSize(0x20, 0x101, true), 0);
}

// Four patches share a bank and both parts count from 1: number 7 gives 7 / 4 + 1 = 2 and 7 % 4 +
// 1 = 4, so U02-4.
TEST(ParameterAddressTest, ProgressTexts) {
  const struct {
    int type;
    int number;
    const char* expected;
  } cases[] = {
      {kUser, 0, "User Patch U01-1"},
      {kUser, 7, "User Patch U02-4"},
      {kUser, 199, "User Patch U50-4"},
      {kUser, 4, "User Patch U02-1"},
      {kTemp, 0, "Temporary Patch"},
      {kTemp, 150, "Temporary Patch"},
      {0x22, 7, ""},
      {0x31, 7, ""},
      {0x10, 0, ""},
      {0x01, 0, ""},
  };
  const CParameterAddress map;
  for (const auto& c : cases) EXPECT_EQ(map.GetParamString(c.type, c.number, 0x101, 0), c.expected) << c.type;
}

TEST(ParameterAddressTest, ReverseMapping) {
  const CParameterAddress map;
  // Both sides of each border are tested: the user area ends at 0x03FFFFFF, and the temporary one
  // covers 0x1000 addresses.
  EXPECT_EQ(map.GetType(0x01FFFFFF), 0);
  EXPECT_EQ(map.GetType(0x02000000), kUser);
  EXPECT_EQ(map.GetType(0x03FFFFFF), kUser);
  EXPECT_EQ(map.GetType(0x04000000), 0);
  EXPECT_EQ(map.GetType(0x0C000000), kTemp);
  EXPECT_EQ(map.GetType(0x0C000FFF), kTemp);
  EXPECT_EQ(map.GetType(0x0C001000), 0);

  // An address inside a 0x4000 slot gives the number of that slot, so 0x0231C7FF is still patch
  // 199.
  EXPECT_EQ(map.GetNum(0x0231C000, kUser), 199);
  EXPECT_EQ(map.GetNum(0x0231C7FF, kUser), 199);
  EXPECT_EQ(map.GetNum(0x0C000100, kTemp), 0);
  EXPECT_EQ(map.GetNum(0x0C000100, 0x22), -1);

  int offset = -1;
  // Offset 0x881 = 2177 is the last byte of the image; one further, the lookup gives 0 and sets
  // the offset to 0.
  EXPECT_EQ(map.GetSubType(0x02004881, kUser, 1, offset), 0x101);
  EXPECT_EQ(offset, 2177);
  EXPECT_EQ(map.GetSubType(0x02004882, kUser, 1, offset), 0);
  EXPECT_EQ(offset, 0);
  // An address in block 1 is still reported as the whole image, 0x101, with the block's start as
  // the offset.
  EXPECT_EQ(map.GetSubType(0x0C0000F2, kTemp, 0, offset), 0x101);
  EXPECT_EQ(offset, 0xF2);
  EXPECT_EQ(map.GetSubType(0x0C0000F2, 0x22, 0, offset), 0);

  EXPECT_EQ(map.GetSubTypeNum(0, kUser, 0, 0), 0);
  EXPECT_EQ(map.GetSubTypeNum(0, 0x20, 0, 0), -1);
  EXPECT_EQ(map.ToDataTypeName(0), "");
  EXPECT_EQ(map.ToDataTypeName(1), "Patch");
  EXPECT_EQ(map.ToDataTypeName(2), "");
}

TEST(ParameterAddressTest, GetParamGivesTheImageOfARow) {
  // Declared before the data, so templates are unloaded before the patches are made and again
  // after they are gone.
  CNoTemplate noTemplate;
  CData data;
  Fill(*data.GetParameterArray(), {"A", "B"});
  const CParameterAddress map;
  // Sub-type 0x301 names block 2, yet the result is the first block of the row, where the image
  // starts.
  CBlock* block = map.GetParam(kUser, 1, 0x301, 0, data.GetParameterArray());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block, data.GetParameterArray()->GetAt(1)->GetBlock(0, 0));
  EXPECT_EQ(map.GetParam(kUser, 2, 0x101, 0, data.GetParameterArray()), nullptr);
  EXPECT_EQ(map.GetParam(kUser, -1, 0x101, 0, data.GetParameterArray()), nullptr);
  EXPECT_EQ(map.GetParam(kUser, 0, 0x101, 1, data.GetParameterArray()), nullptr);
  EXPECT_EQ(map.GetPatchParam(0, 0x101, 0, nullptr), nullptr);
}

// One received data set and its expected effect. A temporary patch takes its target row from rows;
// from and count give the bytes of the changed row's image.
struct SetParamCase {
  const char* what;
  unsigned long address;
  int dataSize;
  std::vector<int> rows;
  bool smfMode;
  bool expected;
  int changedRow;  // -1: nothing changes
  int from;        // first byte stored
  int count;       // bytes stored
};

class SetParamTest : public ::testing::Test {
 protected:
  // Runs before each test and again before each table case, so Resize(0) must first drop the rows
  // an earlier case changed.
  void SetUp() override {
    auto& array = *mData.GetParameterArray();
    array.Resize(0);
    for (int i = 0; i < kRows; ++i) array.push_back(MakePatch("ROW", 0, {"m1", "m2", "m3", "m4"}));
  }

  void Expect(const SetParamCase& c, bool result) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(result, c.expected);
    const auto& array = *mData.GetParameterArray();
    ASSERT_EQ(static_cast<int>(array.size()), kRows);
    // All rows are compared, not just the target, so a write to a wrong patch or outside the
    // expected bytes fails too.
    for (int row = 0; row < kRows; ++row) {
      const CPatch& patch = *array.GetAt(static_cast<size_t>(row));
      const Bytes image = Image(patch);
      Bytes expected = PatchImage("ROW");
      const bool changed = row == c.changedRow;
      if (changed)
        for (int i = 0; i < c.count; ++i) expected[static_cast<size_t>(c.from + i)] = Value(i);
      EXPECT_EQ(image, expected) << "row " << row;
      // Every stored data set empties the memos of its patch.
      EXPECT_EQ(patch.GetMemo(1), changed ? "" : "m1") << "row " << row;
      EXPECT_EQ(patch.GetMemo(4), changed ? "" : "m4") << "row " << row;
    }
  }

  // Gives 0x40 to 0x7F and repeats after 64 bytes. No value is 0, so stored bytes stand out from
  // the zero fill of the rows.
  static unsigned char Value(int i) { return static_cast<unsigned char>(0x40 | (i & 0x3F)); }
  static Bytes Data(int size) {
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) data[static_cast<size_t>(i)] = Value(i);
    return data;
  }

  static constexpr int kRows = 100;
  CNoTemplate mNoTemplate;
  CData mData;
};

// User addresses choose their own row; temporary ones take rows[0] and are refused in SMF mode or
// when that row is missing or outside the array. Data running past the image is cut: offset 2100
// leaves 2178 - 2100 = 78 bytes. An offset of 2178 or more is refused, even inside the 0x4000
// slot. Empty data still succeeds.
TEST_F(SetParamTest, StoresReceivedDataSets) {
  const SetParamCase cases[] = {
      {"user patch 1, block 0", 0x02004000, 242, {0}, false, true, 1, 0, 242},
      {"user patch 1, block 1", 0x020040F2, 242, {0}, false, true, 1, 242, 242},
      {"user patch 99, whole image", 0x0218C000, 2178, {0}, false, true, 99, 0, 2178},
      {"runs past the image", 0x02004000 + 2100, 242, {0}, false, true, 1, 2100, 78},
      {"last byte of the image", 0x02004881, 242, {0}, false, true, 1, 2177, 1},
      {"user data ignores the row list", 0x02008000, 10, {5}, false, true, 2, 0, 10},
      {"user data in SMF mode", 0x02008000, 10, {0}, true, true, 2, 0, 10},
      {"temporary patch to the first listed row", 0x0C000000, 242, {7, 3}, false, true, 7, 0, 242},
      {"temporary patch, block 8", 0x0C000790, 242, {12}, false, true, 12, 1936, 242},
      {"temporary patch in SMF mode", 0x0C000000, 242, {0}, true, false, -1, 0, 0},
      {"temporary patch without a row", 0x0C000000, 242, {}, false, false, -1, 0, 0},
      {"temporary row beyond the array", 0x0C000000, 242, {100}, false, false, -1, 0, 0},
      {"temporary row negative", 0x0C000000, 242, {-1}, false, false, -1, 0, 0},
      {"user patch 150 of 100", 0x02258000, 242, {0}, false, false, -1, 0, 0},
      {"offset past the image", 0x02004882, 242, {0}, false, false, -1, 0, 0},
      {"end of a user slot", 0x02007FFF, 1, {0}, false, false, -1, 0, 0},
      {"temporary offset past the image", 0x0C000FFF, 1, {0}, false, false, -1, 0, 0},
      {"preset area", 0x04000000, 242, {0}, false, false, -1, 0, 0},
      {"end of the temporary range", 0x0C001000, 242, {0}, false, false, -1, 0, 0},
      {"below the user area", 0x01FFFFFF, 242, {0}, false, false, -1, 0, 0},
      {"address zero", 0x00000000, 242, {0}, false, false, -1, 0, 0},
      {"between the areas", 0x08000000, 242, {0}, false, false, -1, 0, 0},
      {"empty data still clears the memos", 0x02004000, 0, {0}, false, true, 1, 0, 0},
  };
  const CParameterAddress map;
  for (const auto& c : cases) {
    SetUp();
    Expect(c, map.SetParam(c.address, Data(c.dataSize), &mData, c.rows, c.smfMode));
  }
}

// Leaving out the SMF flag must act like false, so the temporary patch goes to row 4.
TEST_F(SetParamTest, WithoutAReaderTheTemporaryPatchIsStored) {
  const CParameterAddress map;
  const SetParamCase c{"temporary patch", 0x0C000000, 242, {4}, false, true, 4, 0, 242};
  Expect(c, map.SetParam(CZubAddress(0x0C000000), Data(242), &mData, c.rows));
}

// SetPatchParam refuses block sub-type 0x201 and a null array. The last call has both right and
// succeeds, which shows that the other arguments did not cause the refusals.
TEST_F(SetParamTest, MissingTargetOrWrongSubType) {
  const CParameterAddress map;
  EXPECT_FALSE(map.SetParam(0x02000000ul, Data(4), nullptr, {0}, false));
  const Bytes data = Data(4);
  EXPECT_FALSE(map.SetPatchParam(0, 0x201, 0, data.data(), 4, 0, mData.GetParameterArray()));
  EXPECT_FALSE(map.SetPatchParam(0, 0x101, 0, data.data(), 4, 0, nullptr));
  EXPECT_TRUE(map.SetPatchParam(0, 0x101, 0, data.data(), 4, 0, mData.GetParameterArray()));
}

}  // namespace
