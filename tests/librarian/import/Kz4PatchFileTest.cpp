// Reading KZ-4 patch files (Standard MIDI Files of DT1 data sets) and the older models' address map.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/import/Domain.h"
#include "librarian/import/KZMImporter.h"
#include "librarian/import/ParameterAddress.h"
#include "librarian/import/PatchTail.h"
#include "librarian/import/Reader.h"
#include "tests/librarian/import/Kz4TestSupport.h"
#include "tests/librarian/import/KzlTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

namespace {

using ImportTest::Bytes;
using KZPL::CParameterAddress;

using ImportTest::Kz4Dt1;
using ImportTest::Kz4PatchMessages;

// The reader and the array last for one test, but CParameterAddress::mImportIndexes is static and
// outlives it. It pairs with the array by position: entry i holds the user patch number of the
// patch at index i.
class Kz4PatchFile : public testing::Test {
 protected:
  // 0x41 and 0x10 are the maker and device bytes that Kz4Dt1 writes by default, so a message
  // passes the reader's filter unless a test changes one of them.
  Kz4PatchFile() {
    mOut.mVenderId = 0x41;
    mOut.mDeviceId = 0x10;
    mReader.mMidiOut = &mOut;
  }
  bool Read(const Bytes& file) {
    // The string is built from a byte range, so zero bytes inside the file do not end it early.
    std::istringstream stream(std::string(file.begin(), file.end()), std::ios::binary);
    return mReader.ReadSmf(stream, mArray);
  }
  bool ReadMessages(const std::vector<Bytes>& messages) { return Read(ImportTest::SmfOfSysex({messages})); }
  std::string Name(std::size_t i) const { return mArray.GetAt(i)->GetName(); }

  CZubMidiOut mOut;
  KZPL::CReader mReader;
  KZPL::CConcreteParameterArray<KZPL::CPatch> mArray;
};

// Three messages touch two patches. "Five" overwrites "INIT" of the default name, then "!"
// replaces its first letter although its address ends in 04H. The later message for patch 5 finds
// the existing entry, so the order stays 5, 2.
TEST_F(Kz4PatchFile, PatchesComeInTheOrderTheirNumbersAppear) {
  ASSERT_TRUE(
      ReadMessages({Kz4Dt1({0x08, 0x05, 0x12, 0x00}, {'F', 'i', 'v', 'e'}),
                    Kz4Dt1({0x08, 0x02, 0x12, 0x00}, {'T', 'w', 'o'}), Kz4Dt1({0x08, 0x05, 0x12, 0x04}, {'!'})}));
  ASSERT_EQ(mArray.size(), 2u);
  EXPECT_EQ(Name(0), "!ive PATCH      ");  // data always lands at the block's first byte
  EXPECT_EQ(Name(1), "TwoT PATCH      ");
  EXPECT_EQ(CParameterAddress::mImportIndexes, (std::vector<int>{5, 2}));
}

// The name fills all 16 bytes, so no default text shows through. 7EH at index 3 reads back as a
// closing brace and 7FH at index 15 as an opening one; the letters and the 11 spaces are kept.
TEST_F(Kz4PatchFile, NameCharactersAboveTheBracesAreReplaced) {
  Bytes name = {0x41, 0x42, 0x43, 0x7E};
  name.resize(16, ' ');
  name[15] = 0x7F;
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x08, 0x00, 0x12, 0x00}, name)}));
  ASSERT_EQ(mArray.size(), 1u);
  EXPECT_EQ(Name(0), "ABC}           {");
}

TEST_F(Kz4PatchFile, DataFillsABlockFromItsFirstByte) {
  // The digits 16H 05H give 22 * 128 + 5 = 0x0B05, which lies in the first assign's range. That
  // picks the block; the remainder 5 is not used as an offset.
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x08, 0x01, 0x16, 0x05}, {0x01, 0x00, 0x02, 0x2C})}));
  ASSERT_EQ(mArray.size(), 1u);
  EXPECT_EQ(CParameterAddress::mImportIndexes, (std::vector<int>{1}));
  const auto& assign = mArray.GetAt(0)->GetBlock(KZPL::kBlockAssignKZ4).GetBytes();
  EXPECT_EQ(assign[0], 0x01);
  EXPECT_EQ(assign[3], 0x2C);
  // Had the 05H been taken as an offset, the leading 01H would have landed here.
  EXPECT_EQ(assign[5], 0x00);
}

// FX1 owns 256 addresses (0x0000 to 0x00FF) but its block holds 130 bytes, so 200 data bytes fit
// the address range and still overrun the block. The 70 extra bytes must not reach COMP.
TEST_F(Kz4PatchFile, LongDataIsCutToTheBlock) {
  ASSERT_TRUE(
      ReadMessages({Kz4Dt1({0x08, 0x00, 0x00, 0x00}, Bytes(200, 0x33)), Kz4Dt1({0x08, 0x00, 0x02, 0x00}, {0x44})}));
  const KZPL::CPatch& patch = *mArray.GetAt(0);
  EXPECT_EQ(patch.GetSize(), 880);
  EXPECT_EQ(patch.GetBlock(KZPL::kBlockFX1).GetBytes().back(), 0x33);
  EXPECT_EQ(patch.GetBlock(KZPL::kBlockComp).GetBytes()[0], 0x44);
  // Byte 0 of COMP has its own data; byte 1 would be 0x33 if the long FX1 data had run over.
  EXPECT_EQ(patch.GetBlock(KZPL::kBlockComp).GetBytes()[1], 0x00);
}

TEST_F(Kz4PatchFile, FilterDropsWhatIsNotASoundDataSetForOutputTwo) {
  Bytes badSum = Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'B'});
  // The sum is the last byte but one, just before F7. Flipping one bit makes it disagree with the
  // address and data.
  badSum[badSum.size() - 2] ^= 0x01;
  Bytes otherMaker = Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'M'});
  otherMaker[1] = 0x43;
  Bytes request = Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {0, 0, 0, 16});
  // Index 6 is the command byte, after F0, maker, device and three model bytes: 12H sets data, 11H
  // requests it. The sum still fits because it does not cover the header.
  request[6] = 0x11;
  // The read reports success although every message is dropped: the result speaks for the form of
  // the file, not for whether it held patches.
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x0D, 0x00, 0x12, 0x00}, {'T'}),        // temporary patch
                            Kz4Dt1({0x07, 0x7F, 0x12, 0x00}, {'L'}),        // below the user patches
                            Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'D'}, 0x11),  // other device ID
                            badSum, otherMaker, request}));
  EXPECT_TRUE(mArray.empty());
  // Another model ID is accepted; patches 128 and up start with 09H.
  ASSERT_TRUE(
      ReadMessages({Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'Y'}, 0x10, 0x60), Kz4Dt1({0x09, 0x7F, 0x12, 0x00}, {'Z'})}));
  ASSERT_EQ(mArray.size(), 2u);
  // 08H 03H is patch 3; 09H 7FH is 128 + 127 = 255, the highest user patch.
  EXPECT_EQ(CParameterAddress::mImportIndexes, (std::vector<int>{3, 255}));
}

// The filter takes the expected maker and device from the output, so with a null pointer there is
// nothing to match. The messages are dropped, yet the file still counts as read.
TEST_F(Kz4PatchFile, WithoutOutputTwoNothingIsAccepted) {
  mReader.mMidiOut = nullptr;
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'Y'})}));
  EXPECT_TRUE(mArray.empty());
}

TEST_F(Kz4PatchFile, EveryReadNumbersAfresh) {
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x08, 0x07, 0x12, 0x00}, {'A'})}));
  // Emptying the array keeps it in step with the list, which starts over on the next read: entry 0
  // of both must belong to patch 9.
  mArray.Resize(0);
  ASSERT_TRUE(ReadMessages({Kz4Dt1({0x08, 0x09, 0x12, 0x00}, {'B'})}));
  EXPECT_EQ(CParameterAddress::mImportIndexes, (std::vector<int>{9}));
  ASSERT_EQ(mArray.size(), 1u);
  EXPECT_EQ(Name(0), "BNIT PATCH      ");
}

TEST_F(Kz4PatchFile, FilesThatAreNoMidiFilesFail) {
  EXPECT_FALSE(Read({}));
  EXPECT_FALSE(Read({'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'}));
  Bytes cut = ImportTest::SmfOfSysex({{Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'Y'})}});
  // The cut takes bytes after the data set, so its patch is already stored when the reader finds
  // that the track ends too soon.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(Read(cut));
  EXPECT_EQ(mArray.size(), 1u);  // what came before the fault stays; the command discards it
  mArray.Resize(0);
  // A well-formed file with no messages is no failure, unlike the empty stream above.
  EXPECT_TRUE(ReadMessages({}));
  EXPECT_TRUE(mArray.empty());
  EXPECT_TRUE(mReader.ReadData(0, 10).empty());
}

// A file stream on a folder, on a file far larger than any patch file, or on a pipe: the first two fail, the
// pipe's bytes are read as they come.
TEST_F(Kz4PatchFile, StreamsOnItemsThatAreNoPlainFiles) {
  // Declared first so that it is destroyed last: the stream and the pipe feeder below go before
  // the folder that holds the pipe.
  const KZTest::TempDir dir;
  const Bytes file = ImportTest::SmfOfSysex({{Kz4Dt1({0x08, 0x03, 0x12, 0x00}, {'Y'})}});
  {
    std::ifstream folder(dir.Path(), std::ios::binary);
    EXPECT_FALSE(mReader.ReadSmf(folder, mArray));
  }
  KZTest::WriteBytes(dir / "huge.mid", file);
  // The check for an oversized file runs only where the helper reports that it could make one.
  if (KZTest::MakeSparseFile(dir / "huge.mid")) {
    std::ifstream huge(dir / "huge.mid", std::ios::binary);
    EXPECT_FALSE(mReader.ReadSmf(huge, mArray));
  }
  EXPECT_TRUE(mArray.empty());
  // A pipe cannot be seeked, so this read works only if the reader does not depend on finding the
  // file size first.
  const KZTest::CPipeFeeder pipe(dir / "patches.pipe", file);
  std::ifstream stream(pipe.Path(), std::ios::binary);
  EXPECT_TRUE(mReader.ReadSmf(stream, mArray));
  ASSERT_EQ(mArray.size(), 1u);
  EXPECT_EQ(Name(0), "YNIT PATCH      ");
}

// The same KZ-4 patches imported from a ".kzl" file and from a patch file give the same KZ-500 patches.
TEST_F(Kz4PatchFile, ImportsLikeAKzlFileOfTheSamePatches) {
  KZPL::CPatch patch;
  patch.SetName("Shared");
  // The data goes into the third assign and leaves the first two at their defaults, so the checks
  // at the end also show which slot a used assign moves to.
  unsigned char* assign = patch.GetBlock(KZPL::kBlockAssignKZ4 + 2).GetData();
  assign[0] = 1;
  assign[2] = 0x02;
  assign[3] = 0x2C;  // target 300
  assign[8] = 40;
  patch.GetBlock(KZPL::kBlockCtlPedal).GetData()[1] = 4;
  patch.SetMemo(1, "only in the librarian file");

  // The number 12 only sets the addresses; the patch still becomes entry 0 of the array.
  ASSERT_TRUE(ReadMessages(Kz4PatchMessages(patch, 12)));
  ASSERT_EQ(mArray.size(), 1u);
  // ReadSmf leaves the patches in the KZ-4 layout, so this step must come before the tail. The
  // ".kzl" reader does the same conversion itself while reading.
  KZPL::CDomain::ConvertToEach(mArray, KZPL::CDomain::kConvertKZ4ToKZMax);
  CConcreteParameterArray<CPatch> fromPatchFile;
  KZPL::RunPatchTail(mArray, fromPatchFile, false);

  ImportTest::CMessageCatcher messages;
  KZTest::TempDir dir;
  const std::string path = (dir / "same.kzl").string();
  KZTest::WriteBytes(path, ImportTest::KzlFile(ImportTest::kSignatureKZ4, {&patch}));
  CKZMImporter importer;
  ASSERT_TRUE(importer.Convert(path));

  std::vector<unsigned char> a(CPatch::ImageSize);
  std::vector<unsigned char> b(CPatch::ImageSize);
  fromPatchFile.GetAt(0)->CopyToBuffer(a.data());
  importer.GetTarget().GetParameterArray()->GetAt(0)->CopyToBuffer(b.data());
  // The images match although the memos differ, because CopyToBuffer does not write memos. They
  // are compared separately below.
  EXPECT_EQ(a, b);
  // A patch file carries no memos; the librarian file keeps its own.
  EXPECT_EQ(fromPatchFile.GetAt(0)->GetMemo(1), "");
  EXPECT_EQ(importer.GetTarget().GetParameterArray()->GetAt(0)->GetMemo(1), "only in the librarian file");
  // The third assign takes the first slot: target 300 = KZ-MAX 308 = KZ-500 456, source 40 = 42 = 41.
  EXPECT_EQ(a[1440], 1);
  // The target is held as two 7-bit digits, high one first: 3 * 128 + 72 = 456.
  EXPECT_EQ(a[1441] * 128 + a[1442], 456);
  EXPECT_EQ(a[1447], 41);
  EXPECT_EQ(a[1349], 5);  // the CTL pedal on function 4 (target 137)
}

TEST(Kz4AddressMap, RowsOfTheInPatchMap) {
  struct SCase {
    int offset;
    int subType;
    int subNumber;
  };
  // Offsets are linear, with the 7-bit digits already joined, so the address bytes 03H 00H are
  // 0x0180. The rows probe edges of the ranges. Repeated blocks lie 0x80 apart: 0x0EFF is 0x3FF
  // past 0x0B00, and 1023 / 128 gives sub-number 7.
  const SCase kCases[] = {
      {0x0000, 0x0101, 0}, {0x00FF, 0x0101, 0}, {0x0100, 0x0201, 0},  {0x017F, 0x0201, 0}, {0x0180, 0x0301, 0},
      {0x0200, 0x0401, 0}, {0x0280, 0x0501, 0}, {0x0300, 0x0601, 0},  {0x0380, 0x0701, 0}, {0x0400, 0x0801, 0},
      {0x0480, 0x0901, 0}, {0x057F, 0x0901, 0}, {0x0580, 0x0A01, 0},  {0x0600, 0x0B01, 0}, {0x0680, 0x0C01, 0},
      {0x0700, 0x0D01, 0}, {0x0780, 0x0E01, 0}, {0x0800, 0x0F01, 0},  {0x0880, 0x1001, 0}, {0x0900, 0x1101, 0},
      {0x0980, 0x1201, 0}, {0x0A00, 0x1301, 0}, {0x0A80, 0x1401, 0},  {0x0AFF, 0x1401, 0}, {0x0B00, 0x1501, 0},
      {0x0B7F, 0x1501, 0}, {0x0B80, 0x1501, 1}, {0x0EFF, 0x1501, 7},  {0x0F00, 0x1601, 0}, {0x0FFF, 0x1601, 0},
      {0x1000, 0x1701, 0}, {0x1080, 0x1701, 1}, {0x15FF, 0x1701, 11}, {0x1600, 0x1801, 0}, {0x167F, 0x1801, 0},
      {0x1680, 0x1901, 0}, {0x3FFF, 0x1901, 0},
  };
  const int user = CParameterAddress::kTypeUser;
  for (const SCase& c : kCases) {
    // Patch 3 rather than 0 is used, so a lookup that forgot to take off the patch's own 0x4000 *
    // 3 would give a wrong row.
    const CZubAddress address(0x01000000 + 0x4000 * 3 + static_cast<UInt32>(c.offset));
    EXPECT_EQ(CParameterAddress::GetType(address), user) << c.offset;
    EXPECT_EQ(CParameterAddress::GetNum(address, user), 3) << c.offset;
    EXPECT_EQ(CParameterAddress::GetSubType(address, user, 3), c.subType) << c.offset;
    EXPECT_EQ(CParameterAddress::GetSubTypeNum(address, user, 3, c.subType), c.subNumber) << c.offset;
  }
}

// User patches fill 256 steps of 0x4000 from 0x01000000, which ends at 0x013FFFFF. The addresses
// just outside each range give type 0, which stands for no patch area.
TEST(Kz4AddressMap, PatchRangesAndAddresses) {
  const int user = CParameterAddress::kTypeUser;
  const int temporary = CParameterAddress::kTypeTemporary;
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x00FFFFFF)), 0);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x01000000)), user);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x013FFFFF)), user);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x01400000)), 0);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x01A00000)), temporary);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x01BFFFFF)), temporary);
  EXPECT_EQ(CParameterAddress::GetType(CZubAddress(0x01C00000)), 0);
  EXPECT_EQ(CParameterAddress::GetNum(CZubAddress(0x013FC000), user), 255);
  EXPECT_EQ(CParameterAddress::GetNum(CZubAddress(0x01A00000), temporary), 0);
  // An unknown type gives -1 because 0 is a valid patch number.
  EXPECT_EQ(CParameterAddress::GetNum(CZubAddress(0x01A00000), 0), -1);
  EXPECT_EQ(CParameterAddress::GetAddress(user), 0x01000000ul);
  EXPECT_EQ(CParameterAddress::GetAddress(temporary), 0x01A00000ul);
  EXPECT_EQ(CParameterAddress::GetAddress(0), 0ul);
  EXPECT_EQ(CParameterAddress::GetAddress(user, 129), 0x01000000ul + 0x4000ul * 129);
  // Sub-number 2 adds 2 * 0x80 = 0x100 to the start of the row.
  EXPECT_EQ(CParameterAddress::GetAddress(user, 1, 0x1501, 2), 0x01000000ul + 0x4000 + 0x0B00 + 0x100);
  EXPECT_EQ(CParameterAddress::GetAddress(user, 0, 0x1701, 11), 0x01000000ul + 0x1000 + 0x580);
  EXPECT_EQ(CParameterAddress::GetAddress(user, 0, 0x1101), 0x01000900ul);
  EXPECT_EQ(CParameterAddress::GetAddress(user, 0, 0x1A01), 0ul);
  // The address bytes of user patch n: 08H + (n >> 7), n & 7FH, 00H, 00H.
  EXPECT_EQ(ImportTest::Kz4AddressBytes(CParameterAddress::GetAddress(user, 200)), (Bytes{0x09, 0x48, 0x00, 0x00}));
}

// Patch and assign numbers count from 0 in the code and from 1 in the text. The temporary patch
// has no number, and rows with a single block show none either.
TEST(Kz4AddressMap, ProgressTexts) {
  const int user = CParameterAddress::kTypeUser;
  const int temporary = CParameterAddress::kTypeTemporary;
  EXPECT_EQ(CParameterAddress::GetParamString(user, 0, 0x0101, 0), "User Patch 1: PATCH FX1");
  EXPECT_EQ(CParameterAddress::GetParamString(user, 9, 0x1101, 0), "User Patch 10: PATCH NAME");
  EXPECT_EQ(CParameterAddress::GetParamString(temporary, 0, 0x1501, 2), "Temporary Patch: PATCH ASSIGN 3");
  EXPECT_EQ(CParameterAddress::GetParamString(user, 0, 0x1701, 11), "User Patch 1: PATCH ASSIGN 12");
  EXPECT_EQ(CParameterAddress::GetParamString(user, 0, 0x1601, 0), "User Patch 1: PATCH ASSIGN INPUT SENS");
  EXPECT_EQ(CParameterAddress::GetParamString(user, 0, 0x1901, 0), "User Patch 1: PATCH ASSIGN CC#7");
  EXPECT_EQ(CParameterAddress::GetParamString(user, 0, 0x0E01, 0), "User Patch 1: PATCH AMP CTL SW");
}

TEST(Kz4AddressMap, SetParamAndPatchParam) {
  KZPL::CConcreteParameterArray<KZPL::CPatch> array;
  // The list is static and may still hold numbers from earlier tests. With an empty array, a
  // leftover 4 would point to a patch that does not exist.
  CParameterAddress::mImportIndexes.clear();
  EXPECT_FALSE(CParameterAddress::SetParam(CZubAddress(0x01400000), {1}, &array));
  // A temporary patch address is valid, so the call succeeds, but nothing is stored. An address
  // outside both areas fails.
  EXPECT_TRUE(CParameterAddress::SetParam(CZubAddress(0x01A00900), {'T'}, &array));
  EXPECT_TRUE(array.empty());
  EXPECT_FALSE(CParameterAddress::SetPatchParam(0, 0x1101, 0, nullptr, 0, nullptr));
  EXPECT_FALSE(CParameterAddress::SetPatchParam(0, 0x1A01, 0, nullptr, 0, &array));
  EXPECT_FALSE(CParameterAddress::SetPatchParam(0, 0x1501, 8, nullptr, 0, &array));  // no ninth assign
  // The refused calls must check the block and sub-number before adding a patch, or an empty entry
  // would be left behind.
  EXPECT_TRUE(array.empty());

  const unsigned char on[] = {1};
  // Patch 4 is not in the list yet, so this write creates it with default data as entry 0.
  ASSERT_TRUE(CParameterAddress::SetPatchParam(4, 0x1701, 11, on, 1, &array));
  ASSERT_EQ(array.size(), 1u);
  EXPECT_EQ(array.GetAt(0)->GetBlock(KZPL::kBlockAssignKZM + 11).GetBytes()[0], 1);
  EXPECT_EQ(CParameterAddress::GetPatchParam(4, 0x1701, 11, &array), &array.GetAt(0)->GetBlock(40));
  EXPECT_EQ(CParameterAddress::GetParam(CParameterAddress::kTypeUser, 4, 0x1101, 0, &array),
            &array.GetAt(0)->GetBlock(KZPL::kBlockName));
  // Looking up a patch that was not imported gives null and, unlike SetPatchParam, does not create
  // it.
  EXPECT_EQ(CParameterAddress::GetPatchParam(5, 0x1101, 0, &array), nullptr);
  EXPECT_EQ(CParameterAddress::GetParam(CParameterAddress::kTypeTemporary, 0, 0x1101, 0, &array), nullptr);

  // FX1 data also empties the memos.
  array.GetAt(0)->SetMemo(3, "memo");
  const unsigned char fx1[] = {1, 0, 5};
  // Number 4 is already listed, so the data goes into the same patch and the array keeps its one
  // entry.
  ASSERT_TRUE(CParameterAddress::SetPatchParam(4, 0x0101, 0, fx1, 3, &array));
  EXPECT_EQ(array.GetAt(0)->GetMemo(3), "");
  EXPECT_EQ(array.GetAt(0)->GetBlock(KZPL::kBlockFX1).GetBytes()[2], 5);
  EXPECT_EQ(array.size(), 1u);
}

}  // namespace
