// The Standard MIDI File import of the device reader: our own exports restore the patch images; events that
// are no data set of the set-up unit are skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMessage.h"
#include "tests/librarian/model/ReaderFakeUnit.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

namespace {

using TransferTest::Bytes;
using TransferTest::CTransferSetup;
using TransferTest::Image;

class SmfImport : public ::testing::Test {
 protected:
  SmfImport() {
    mFresh.GetParameterArray()->Resize(TransferTest::kUserPatches);
    // Storing data empties this memo, so a row that still has it was not touched by an import.
    for (CParameter* patch : *mFresh.GetParameterArray()) patch->SetMemo(2, "kept unless data come");
    // Fresh rows start with the same image, so that of row 0 also serves as the untouched state of
    // row 7.
    mBefore = Image(mFresh, 0);
  }
  // The stream closes when the function returns, so the file is whole before Import opens it. Each
  // call overwrites the file of the one before.
  std::filesystem::path Export(int type, const std::vector<int>& rows) {
    const std::filesystem::path path = mDir / "export.mid";
    std::ofstream stream(path, std::ios::binary);
    EXPECT_TRUE(mSetup.Writer().WriteSmf(stream, type, rows, mSetup.mData.GetParameterArray()));
    return path;
  }
  bool Import(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return mSetup.Reader().ReadSmf(stream, &mFresh);
  }

  CTransferSetup mSetup;
  KZTest::TempDir mDir;
  CData mFresh;
  Bytes mBefore;
};

TEST_F(SmfImport, AnExportOfAllPatchesRestoresTheirImages) {
  std::vector<int> rows;
  // Written backwards, so a row can only be right if the address of its data sets, not their place
  // in the file, decides where they go.
  for (int row = TransferTest::kUserPatches - 1; row >= 0; --row) rows.push_back(row);
  EXPECT_TRUE(Import(Export(0x21, rows)));
  for (int row = 0; row < TransferTest::kUserPatches; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Image(mFresh, row), Image(mSetup.mData, row));
    EXPECT_TRUE(mFresh.GetParameterArray()->at(std::size_t(row))->GetMemo(2).empty());
  }
  EXPECT_TRUE(mSetup.Reader().IsSmfMode());
  // The row list is just {0} although 200 rows were filled: an import takes its rows from the
  // addresses, not from this list.
  EXPECT_EQ(mSetup.Reader().GetRows(), std::vector<int>{0});
  EXPECT_TRUE(mSetup.mOutDevice->mSent.empty());
}

// A file stream on a folder or on a file far larger than any export fails without taking its size in memory;
// a pipe's bytes are read as they come.
TEST_F(SmfImport, StreamsOnItemsThatAreNoPlainFiles) {
  {
    std::ifstream folder(mDir.Path(), std::ios::binary);
    EXPECT_FALSE(mSetup.Reader().ReadSmf(folder, &mFresh));
  }
  const std::filesystem::path exported = Export(0x21, {7});
  const Bytes bytes = KZTest::ReadBytes(exported);
  KZTest::WriteBytes(mDir / "huge.mid", bytes);
  if (KZTest::MakeSparseFile(mDir / "huge.mid")) {
    EXPECT_FALSE(Import(mDir / "huge.mid"));
  }
  EXPECT_EQ(Image(mFresh, 7), mBefore);
  // A pipe has no size to ask for beforehand. The feeder stays in scope until the import is over.
  const KZTest::CPipeFeeder pipe(mDir / "export.pipe", bytes);
  EXPECT_TRUE(Import(pipe.Path()));
  EXPECT_EQ(Image(mFresh, 7), Image(mSetup.mData, 7));
}

TEST_F(SmfImport, UserPatchesGoToTheirOwnRows) {
  EXPECT_TRUE(Import(Export(0x21, {7})));
  EXPECT_EQ(Image(mFresh, 7), Image(mSetup.mData, 7));
  EXPECT_EQ(Image(mFresh, 0), mBefore);
}

TEST_F(SmfImport, WhatTheSetUpUnitWouldNotTakeIsSkipped) {
  struct Case {
    const char* name;
    void (*exportAs)(CZubMidiOut&);
    int type;
  };
  const std::vector<Case> cases = {
      {"another device ID", [](CZubMidiOut& out) { out.mDeviceId = 0x11; }, 0x21},
      {"another model ID",
       [](CZubMidiOut& out) {
         out.mModelId = {0x00, 0x60};
       },
       0x21},
      {"another manufacturer", [](CZubMidiOut& out) { out.mVenderId = 0x42; }, 0x21},
      {"the temporary patch", [](CZubMidiOut&) {}, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are changed for the export only and restored before the import, which compares
    // the events with them. Left changed, file and set-up unit would agree, and the case would
    // test nothing.
    const CZubMidiOut saved = mSetup.Out();
    c.exportAs(mSetup.Out());
    const std::filesystem::path path = Export(c.type, {0});
    mSetup.Out().mDeviceId = saved.mDeviceId;
    mSetup.Out().mModelId = saved.mModelId;
    mSetup.Out().mVenderId = saved.mVenderId;
    // Skipped events are no failure; only the untouched image and memo show that nothing was
    // taken.
    EXPECT_TRUE(Import(path));
    EXPECT_EQ(Image(mFresh, 0), mBefore);
    EXPECT_FALSE(mFresh.GetParameterArray()->at(0)->GetMemo(2).empty());
  }
}

// Single events as the parser hands them over, after an import has set the target.
TEST_F(SmfImport, EventFilter) {
  // An export without rows stores nothing but leaves mFresh as the reader's target, into which the
  // single events below go.
  ASSERT_TRUE(Import(Export(0x21, {})));
  const Bytes data(242, 0x2A);
  const Bytes good = TransferTest::Dt1(0x10, 0x02000000 + 9 * 0x4000, data);
  auto with = [&](std::size_t index, unsigned char value) {
    Bytes bytes = good;
    bytes[index] = value;
    return bytes;
  };
  Bytes rq1 = TransferTest::Dt1(0x10, 0x02000000 + 9 * 0x4000, {0x00, 0x00, 0x11, 0x02});
  // Index 6 is the command: 12H becomes 11H, a data request. The checksum covers only address and
  // data, so it stays right.
  rq1[6] = 0x11;
  struct Case {
    const char* name;
    Bytes event;
    bool stored;
  };
  // The good data set has to be last: row 9 is not reset between the cases, so its bytes, once
  // stored, would make a later check for false fail. In the first case index 253 is the checksum
  // of the 255 bytes, and the mask keeps the changed value within 7 bits.
  const std::vector<Case> cases = {
      {"wrong checksum", with(253, UInt8((good[253] + 1) & 0x7F)), false},
      {"device ID 7FH", with(2, 0x7F), false},
      {"manufacturer 42H", with(1, 0x42), false},
      {"model ID 00H 00H 61H", with(5, 0x61), false},
      {"data request", rq1, false},
      {"a universal message", {0xF0, 0x7E, 0x10, 0x06, 0x02, 0xF7}, false},
      {"too short to parse", {0xF0, 0x41, 0x10, 0x60, 0xF7}, false},
      {"the unit's data set", good, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZubLongMessage message;
    ASSERT_TRUE(message.SetMessage(c.event));
    mSetup.Reader().ReadLongMessage(0, message);
    const Bytes image = Image(mFresh, 9);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 242) == data, c.stored);
  }
}

TEST_F(SmfImport, ReadDataStopsAtTheEndOfTheFile) {
  Bytes bytes(120);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = UInt8(i);
  KZTest::WriteBytes(mDir / "short.bin", bytes);
  EXPECT_FALSE(Import(mDir / "short.bin"));  // no Standard MIDI File, but it is loaded

  AReader& reader = mSetup.Reader();
  // Only 20 bytes are left from 100 on, so the answer is shorter than asked. A start at or past
  // the end, a negative one or a count of 0 gives no bytes.
  EXPECT_EQ(reader.ReadData(100, 50), Bytes(bytes.begin() + 100, bytes.end()));
  EXPECT_EQ(reader.ReadData(0, 3), (Bytes{0, 1, 2}));
  EXPECT_TRUE(reader.ReadData(120, 50).empty());
  EXPECT_TRUE(reader.ReadData(500, 1).empty());
  EXPECT_TRUE(reader.ReadData(-1, 5).empty());
  EXPECT_TRUE(reader.ReadData(10, 0).empty());
}

TEST_F(SmfImport, UnreadableOrBrokenFilesGiveFalse) {
  std::ifstream closed;
  EXPECT_FALSE(mSetup.Reader().ReadSmf(closed, &mFresh));

  KZTest::WriteBytes(mDir / "empty.mid", {});
  EXPECT_FALSE(Import(mDir / "empty.mid"));

  // Cut inside the last event: what came before is stored, the read still fails.
  Bytes file = KZTest::ReadBytes(Export(0x21, {4}));
  // The 10 bytes are the 4 of the end event and the last 6 of the ninth data set. Eight whole data
  // sets remain, 8 * 242 = 1936 bytes of the image.
  file.resize(file.size() - 10);
  KZTest::WriteBytes(mDir / "cut.mid", file);
  EXPECT_FALSE(Import(mDir / "cut.mid"));
  const Bytes image = Image(mFresh, 4);
  const Bytes source = Image(mSetup.mData, 4);
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 242 * 8), Bytes(source.begin(), source.begin() + 242 * 8));
}

}  // namespace
