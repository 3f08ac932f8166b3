// The device writer against a scripted unit: the nine data sets of a patch, their pacing, the temporary area,
// cancelling, and every way a write fails.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiSender.h"
#include "librarian/model/Domain.h"
#include "tests/librarian/model/ReaderFakeUnit.h"

namespace {

using TransferTest::Bytes;
using TransferTest::CTransferSetup;
using TransferTest::Image;

// Last two address digits of transfer block k: 242 * k in 7-bit digits.
const std::vector<Bytes> kBlockDigits = {{0x00, 0x00}, {0x01, 0x72}, {0x03, 0x64}, {0x05, 0x56}, {0x07, 0x48},
                                         {0x09, 0x3A}, {0x0B, 0x2C}, {0x0D, 0x1E}, {0x0F, 0x10}};

class WriterTest : public ::testing::Test {
 protected:
  bool Write(int type, const std::vector<int>& rows) {
    return mSetup.Writer().Write(type, rows, mSetup.mData.GetParameterArray());
  }
  // The nine data sets of one patch image at the given first two address digits.
  void ExpectBlocks(const std::vector<Bytes>& sent, const Bytes& high, const Bytes& image) {
    // A failed ASSERT leaves only this helper, not the calling test; it returns here before
    // sent[k] could reach past the end.
    ASSERT_EQ(sent.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
      SCOPED_TRACE(k);
      const Bytes& dt1 = sent[k];
      ASSERT_EQ(dt1.size(), 255u);
      EXPECT_EQ(Bytes(dt1.begin(), dt1.begin() + 7), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12}));
      // Block k starts at 242 * k: for k = 5 that is 1210 = 9 * 128 + 58, the digits 09H 3AH.
      EXPECT_EQ(Bytes(dt1.begin() + 7, dt1.begin() + 11),
                (Bytes{high[0], high[1], kBlockDigits[k][0], kBlockDigits[k][1]}));
      EXPECT_EQ(Bytes(dt1.begin() + 11, dt1.begin() + 253),
                Bytes(image.begin() + long(242 * k), image.begin() + long(242 * (k + 1))));
      CZubMavrelMessage parsed;
      ASSERT_TRUE(parsed.ParseMessage(dt1, 4));
      EXPECT_EQ(parsed.GetCheckSum(), parsed.CheckSum());
    }
  }

  CTransferSetup mSetup;
};

TEST_F(WriterTest, WritingRow0SendsNinePacedDataSets) {
  const Bytes image = Image(mSetup.mData, 0);
  EXPECT_TRUE(Write(0x21, {0}));
  // Taken at once, since the pause after the last data set is measured against it and the checks
  // below would lengthen it.
  const UInt64 end = Microseconds();

  EXPECT_EQ(mSetup.Sent("identity").size(), 1u);
  ExpectBlocks(mSetup.Sent("DT1"), {0x10, 0x00}, image);
  EXPECT_EQ(mSetup.mUnit.mUser[0], image);
  EXPECT_TRUE(mSetup.mErrors->mTexts.empty());

  // Every data set keeps the line for its wire time, then the writer pauses 20 ms before the next one.
  const auto& sent = mSetup.mOutDevice->mSent;
  // The identity request comes first, then the nine data sets; the loop starts at 1 to leave the
  // request out.
  ASSERT_EQ(sent.size(), 10u);
  // At MIDI's 31250 bits a second and 10 bits to a byte, one byte takes 320 microseconds, so 255
  // bytes take 81.6 ms.
  constexpr UInt64 kWire = 255 * 320;
  constexpr UInt64 kPause = CZubMidiSender::sInterval * 1000;
  for (std::size_t i = 1; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(sent[i].end - sent[i].start, kWire);
    if (i + 1 < sent.size()) {
      EXPECT_GT(sent[i + 1].start - sent[i].end, kPause);
    }
  }
  EXPECT_GT(end - sent.back().end, kPause);

  std::vector<std::string> calls = {"Start 1 '' 1", "Step 1"};
  // The text is set once for each data set, not once for each patch. ACancelLeavesWhatWasSent
  // counts on this.
  for (int k = 0; k < 9; ++k) calls.push_back("Text User Patch U01-1");
  calls.push_back("End");
  EXPECT_EQ(mSetup.mProgress.mCalls, calls);
  EXPECT_FALSE(mSetup.Writer().IsSmfMode());
}

TEST_F(WriterTest, PatchesGoToTheirOwnAddressesInTheGivenOrder) {
  // Both rows lie past 127, so they carry into the first digit: 199 = 128 + 71 gives 11H 47H, and
  // 128 gives 11H 00H. The descending order shows that the rows are not sorted.
  EXPECT_TRUE(Write(0x21, {199, 128}));
  const std::vector<Bytes> sent = mSetup.Sent("DT1");
  ASSERT_EQ(sent.size(), 18u);
  ExpectBlocks({sent.begin(), sent.begin() + 9}, {0x11, 0x47}, Image(mSetup.mData, 199));
  ExpectBlocks({sent.begin() + 9, sent.end()}, {0x11, 0x00}, Image(mSetup.mData, 128));
  EXPECT_EQ(mSetup.mUnit.mUser[199], Image(mSetup.mData, 199));
  EXPECT_EQ(mSetup.mUnit.mUser[128], Image(mSetup.mData, 128));
}

TEST_F(WriterTest, TheTemporaryAreaIgnoresTheRowNumber) {
  // Row 5 chooses the image to send and has no part in the address.
  EXPECT_TRUE(Write(0x11, {5}));
  ExpectBlocks(mSetup.Sent("DT1"), {0x60, 0x00}, Image(mSetup.mData, 5));
  EXPECT_EQ(mSetup.mUnit.mTemporary, Image(mSetup.mData, 5));
  EXPECT_EQ(mSetup.mProgress.mCalls[2], "Text Temporary Patch");
}

TEST_F(WriterTest, NoRowsOrNoPatchTypeWriteNothing) {
  EXPECT_TRUE(Write(0x21, {}));
  EXPECT_TRUE(Write(0x22, {0, 1}));
  EXPECT_TRUE(mSetup.Sent("DT1").empty());
  // Each of the two calls asked for the identity, although there was nothing to send.
  EXPECT_EQ(mSetup.Sent("identity").size(), 2u);
  EXPECT_EQ(mSetup.mProgress.mCalls,
            (std::vector<std::string>{"Start 0 '' 1", "End", "Start 2 '' 1", "Step 1", "Step 2", "End"}));
}

// A cancel during the third patch: the first two are written whole, the third in part.
TEST_F(WriterTest, ACancelLeavesWhatWasSent) {
  // Text 21 belongs to the third block of the third patch and comes before that block is sent, so
  // 9 + 9 + 2 = 20 data sets go out.
  mSetup.mProgress.mCancelAtText = 9 + 9 + 3;
  const std::array<Bytes, 3> before = {mSetup.mUnit.mUser[0], mSetup.mUnit.mUser[1], mSetup.mUnit.mUser[2]};
  EXPECT_FALSE(Write(0x21, {0, 1, 2}));
  EXPECT_EQ(mSetup.Sent("DT1").size(), 20u);
  EXPECT_EQ(mSetup.mUnit.mUser[0], Image(mSetup.mData, 0));
  EXPECT_EQ(mSetup.mUnit.mUser[1], Image(mSetup.mData, 1));
  // Two blocks are 484 bytes; the rest of the unit's patch keeps its old content, since a cancel
  // takes nothing back.
  Bytes partial = before[2];
  const Bytes image = Image(mSetup.mData, 2);
  std::copy(image.begin(), image.begin() + 2 * 242, partial.begin());
  EXPECT_EQ(mSetup.mUnit.mUser[2], partial);
  EXPECT_EQ(mSetup.mProgress.mCalls.back(), "End");
  EXPECT_TRUE(mSetup.mErrors->mTexts.empty());
}

TEST_F(WriterTest, FailuresReportAndWriteNothing) {
  struct Case {
    const char* name;
    void (*arrange)(CTransferSetup&);
    std::vector<int> codes;
  };
  // A missing device gives code 12; a unit that cannot be confirmed gives code 2, whatever the
  // reason.
  const std::vector<Case> cases = {
      {"no input device", [](CTransferSetup& s) { s.RemoveInDevice(); }, {12}},
      {"no output device", [](CTransferSetup& s) { s.RemoveOutDevice(); }, {12}},
      {"the unit does not answer", [](CTransferSetup& s) { s.mUnit.mIdentityReply.clear(); }, {2}},
      {"another family answers", [](CTransferSetup& s) { s.mUnit.mIdentityReply[7] = 0x03; }, {2}},
      // Without a reader the unit cannot be confirmed.
      {"no reader in the domain",
       [](CTransferSetup& s) {
         // The input has to let go of the reader first: the empty pointer handed to the domain
         // takes the reader's place, and the input must not go on pointing to the old one.
         s.In().mReceiver = nullptr;
         Domain().SetReader(std::unique_ptr<CAppReader>());
       },
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTransferSetup setup;
    const Bytes before = setup.mUnit.mUser[0];
    c.arrange(setup);
    EXPECT_FALSE(setup.Writer().Write(0x21, {0}, setup.mData.GetParameterArray()));
    EXPECT_EQ(setup.mErrors->Codes(), c.codes);
    EXPECT_TRUE(setup.Sent("DT1").empty());
    EXPECT_TRUE(setup.mUnit.mDataSets.empty());
    EXPECT_EQ(setup.mUnit.mUser[0], before);
    EXPECT_TRUE(setup.mProgress.mCalls.empty());
  }
}

// Rows that hold no patch end the write instead of sending what is not there.
TEST_F(WriterTest, RowsWithoutAPatchEndTheWrite) {
  CConcreteParameterArray<CPatch> three;
  three.Resize(3);
  for (const int row : {3, -1}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(mSetup.Writer().Write(0x21, {0, row}, &three));
  }
  // Row 0 is sent whole in each of the two writes before the bad row ends it: 2 * 9 = 18. The
  // count is still 18 at the end, so an uninitialised patch and a null array send nothing.
  EXPECT_EQ(mSetup.Sent("DT1").size(), 18u);

  CConcreteParameterArray<CPatch> empty;
  empty.push_back(std::make_unique<CPatch>());  // never initialised: no image
  EXPECT_FALSE(mSetup.Writer().Write(0x21, {0}, &empty));
  EXPECT_FALSE(mSetup.Writer().Write(0x21, {0}, nullptr));
  EXPECT_EQ(mSetup.Sent("DT1").size(), 18u);
}

TEST_F(WriterTest, WritePatchSendsTheNineBlocksWithoutProgress) {
  // WritePatch takes only a type and a row and reads from the array of the last Write. A write
  // without rows sets that array and sends no data set, so the nine blocks checked below come from
  // WritePatch alone.
  mSetup.Writer().Write(0x21, {}, mSetup.mData.GetParameterArray());  // binds the source
  mSetup.mProgress.mCalls.clear();
  EXPECT_TRUE(mSetup.Writer().WritePatch(0x21, 4));
  ExpectBlocks(mSetup.Sent("DT1"), {0x10, 0x04}, Image(mSetup.mData, 4));
}

TEST_F(WriterTest, WriteDataGrowsTheImageWithZeros) {
  CWriter& writer = mSetup.Writer();
  // Writing past the end fills the gap with zeros: offset 4 and two bytes give a size of 6. A
  // write inside the image replaces bytes and keeps the size; a negative offset writes nothing and
  // returns 0.
  EXPECT_EQ(writer.WriteData(4, {1, 2}), 2);
  EXPECT_EQ(writer.GetSmfBuffer(), (Bytes{0, 0, 0, 0, 1, 2}));
  EXPECT_EQ(writer.WriteData(1, {9}), 1);
  EXPECT_EQ(writer.GetSmfBuffer(), (Bytes{0, 9, 0, 0, 1, 2}));
  EXPECT_EQ(writer.WriteData(-1, {9}), 0);
  EXPECT_EQ(writer.GetSmfBuffer().size(), 6u);
}

}  // namespace
