// The device reader against a scripted unit: requests, what is stored where, the identity check and its reply
// filter, and every way a read fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubTimeCounter.h"
#include "librarian/model/Domain.h"
#include "tests/librarian/model/ReaderFakeUnit.h"

namespace {

using TransferTest::Bytes;
using TransferTest::CTransferSetup;
using TransferTest::Image;

// The third byte is the device ID, 10H as the set-up output has it.
// TheIdentityRequestCarriesTheOutputsDeviceId moves the output to 11H and expects this byte to
// follow.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7};

class ReaderTest : public ::testing::Test {
 protected:
  bool Read(int type, const std::vector<int>& rows) { return mSetup.Reader().Read(type, rows, &mSetup.mData); }
  // What a data row holds before a read. Name and seed differ from row to row, so an image that
  // lands in the wrong row shows up as a difference.
  Bytes Old(int row) const { return TransferTest::PatchImage("OLD " + std::to_string(row), 500 + row); }
  // Storing data in a row empties this memo while untouched rows keep theirs, so it tells a
  // written row from one whose image merely looks right.
  const std::string& Memo(int row) { return mSetup.mData.GetParameterArray()->at(std::size_t(row))->GetMemo(1); }

  CTransferSetup mSetup;
};

TEST_F(ReaderTest, ReadingRows3And7RequestsTheirPatchesAndStoresThem) {
  // Taken before the read, so the time also covers the identity exchange; the last check is a
  // lower bound only.
  const long start = CZubTimeCounter::GetCurrentTime();
  EXPECT_TRUE(Read(0x21, {3, 7}));
  const long elapsed = CZubTimeCounter::GetCurrentTime() - start;

  EXPECT_EQ(mSetup.Sent("identity"), std::vector<Bytes>{kIdentityRequest});
  // Each request names an address and a size, both in 7-bit digits: 00H 00H 11H 02H is 17 * 128 +
  // 2 = 2178 bytes, one whole patch. The byte before F7H brings address and size to a multiple of
  // 128: for row 3, 10H + 03H + 11H + 02H = 38, and 128 - 38 = 90 = 5AH.
  EXPECT_EQ(
      mSetup.Sent("RQ1"),
      (std::vector<Bytes>{
          {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5A, 0xF7},
          {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x07, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x56, 0xF7}}));
  for (int row = 0; row < TransferTest::kUserPatches; ++row) {
    SCOPED_TRACE(row);
    const bool read = row == 3 || row == 7;
    EXPECT_EQ(Image(mSetup.mData, row), read ? mSetup.mUnit.mUser[std::size_t(row)] : Old(row));
    EXPECT_EQ(Memo(row).empty(), read);
  }
  // Labels count four patches to a group, both numbers from 1: row 7 is group 7 / 4 + 1 = 2, patch
  // 7 % 4 + 1 = 4, hence U02-4.
  EXPECT_EQ(mSetup.mProgress.mCalls, (std::vector<std::string>{"Start 2 '' 1", "Step 1", "Text User Patch U01-4",
                                                               "Step 2", "Text User Patch U02-4", "End"}));
  EXPECT_TRUE(mSetup.mErrors->mTexts.empty());
  EXPECT_EQ(mSetup.Reader().mState, CZubMidiRequester::RequestIdle);
  EXPECT_FALSE(mSetup.Reader().IsSmfMode());
  EXPECT_EQ(Domain().mTargetState, 0);
  // Each patch is waited for the whole fixed time, however early its data came.
  EXPECT_GE(elapsed, 2 * 2000);
}

// The unit's answer comes in data sets of any size; each lands at its own offset.
TEST_F(ReaderTest, DataSetsOfAnySizeAreStoredAtTheirOffsets) {
  for (const std::size_t chunk : {100u, 256u, 2178u}) {
    SCOPED_TRACE(chunk);
    mSetup.mUnit.mChunk = chunk;
    // A new image for each size, since the one stored in the previous round would otherwise
    // satisfy the comparison by itself.
    mSetup.mUnit.mUser[0] = TransferTest::PatchImage("CHUNK " + std::to_string(chunk), int(chunk));
    EXPECT_TRUE(Read(0x21, {0}));
    EXPECT_EQ(Image(mSetup.mData, 0), mSetup.mUnit.mUser[0]);
  }
}

TEST_F(ReaderTest, EachStoreSuspendsTheInputQueues) {
  EXPECT_TRUE(Read(0x21, {3}));
  // The patch comes in nine data sets, and each store makes one suspend and one resume. A depth of
  // 1 at most means that the pairs do not nest, and a final depth of 0 that the queues run again.
  EXPECT_EQ(mSetup.mInDevice->mSuspends, 9);
  EXPECT_EQ(mSetup.mInDevice->mResumes, 9);
  EXPECT_EQ(mSetup.mInDevice->mMaxDepth, 1);
  EXPECT_EQ(mSetup.mInDevice->mDepth, 0);
}

TEST_F(ReaderTest, DataForAnotherPatchGoesToItsOwnRow) {
  const Bytes other = TransferTest::PatchImage("STRAY 5", 55);
  // Addresses here are plain numbers with 7 bits to a digit: 0x4000 is 128 * 128, one step of the
  // second digit, so this is 10H 05H 00H 00H, the start of row 5. Only 242 of the 2178 bytes come,
  // so the rest of row 5 must stay old. The read still succeeds, because row 5 is not in its list.
  mSetup.mUnit.mExtraAnswers = {
      TransferTest::Dt1(0x10, 0x02000000 + 5 * 0x4000, Bytes(other.begin(), other.begin() + 242))};
  EXPECT_TRUE(Read(0x21, {3}));
  Bytes expected = Old(5);
  std::copy(other.begin(), other.begin() + 242, expected.begin());
  EXPECT_EQ(Image(mSetup.mData, 5), expected);
  EXPECT_TRUE(Memo(5).empty());
}

TEST_F(ReaderTest, TheTemporaryPatchGoesToTheListedRow) {
  EXPECT_TRUE(Read(0x11, {12}));
  // The address 60H 00H 00H 00H carries no row number, so the row list alone decides where the
  // answer is stored. Row 0 is compared below to show that the zero digit is not taken for a row.
  EXPECT_EQ(mSetup.Sent("RQ1"), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x60, 0x00, 0x00, 0x00,
                                                     0x00, 0x00, 0x11, 0x02, 0x0D, 0xF7}}));
  EXPECT_EQ(Image(mSetup.mData, 12), mSetup.mUnit.mTemporary);
  EXPECT_EQ(Image(mSetup.mData, 0), Old(0));
  EXPECT_EQ(mSetup.mProgress.mCalls,
            (std::vector<std::string>{"Start 1 '' 1", "Step 1", "Text Temporary Patch", "End"}));
}

TEST_F(ReaderTest, ADataTypeOfNoPatchOnlyAdvancesTheProgress) {
  EXPECT_TRUE(Read(0x22, {1, 2, 3}));
  EXPECT_EQ(mSetup.Sent("identity").size(), 1u);
  EXPECT_TRUE(mSetup.Sent("RQ1").empty());
  EXPECT_EQ(mSetup.mProgress.mCalls, (std::vector<std::string>{"Start 3 '' 1", "Step 1", "Step 2", "Step 3", "End"}));
}

TEST_F(ReaderTest, DataSetsOutsideAReadChangeNothing) {
  const Bytes before = Image(mSetup.mData, 3);
  // The message goes straight to the input and is a proper data set for row 3, so only the fact
  // that no read is running keeps it out.
  mSetup.In().ReceiveMessage(TransferTest::Dt1(0x10, 0x02000000 + 3 * 0x4000, Bytes(242, 0x11)));
  EXPECT_EQ(Image(mSetup.mData, 3), before);
  EXPECT_FALSE(Memo(3).empty());
}

TEST_F(ReaderTest, ACancelEndsTheReadKeepingWhatWasRead) {
  // The second text is the label of row 7, set before its request goes out. That is why only one
  // request is sent and row 3 stays read. A cancel gives false like a failure, but shows no error.
  mSetup.mProgress.mCancelAtText = 2;
  EXPECT_FALSE(Read(0x21, {3, 7}));
  EXPECT_EQ(mSetup.Sent("RQ1").size(), 1u);
  EXPECT_EQ(Image(mSetup.mData, 3), mSetup.mUnit.mUser[3]);
  EXPECT_EQ(Image(mSetup.mData, 7), Old(7));
  EXPECT_EQ(mSetup.mProgress.mCalls.back(), "End");
  EXPECT_TRUE(mSetup.mErrors->mTexts.empty());
  EXPECT_EQ(mSetup.Reader().mState, CZubMidiRequester::RequestIdle);
}

// A failed read leaves the data as they were; what it shows depends on where it failed.
TEST_F(ReaderTest, FailuresReportAndReadNothing) {
  struct Case {
    const char* name;
    void (*arrange)(CTransferSetup&);
    std::vector<int> codes;
    std::size_t identityRequests;
    bool checked;  // whether the identity check ran
  };
  // A missing device gives code 12 before the identity check starts. A silent unit is asked twice
  // and one of another family once, both ending in code 2. A reader with no input or output
  // pointer fails its check without a message or a request.
  const std::vector<Case> cases = {
      {"no input device", [](CTransferSetup& s) { s.RemoveInDevice(); }, {12}, 0, false},
      {"no output device", [](CTransferSetup& s) { s.RemoveOutDevice(); }, {12}, 0, false},
      {"the unit does not answer", [](CTransferSetup& s) { s.mUnit.mIdentityReply.clear(); }, {2}, 2, true},
      {"another family answers", [](CTransferSetup& s) { s.mUnit.mIdentityReply[6] = 0x61; }, {2}, 1, true},
      {"reader without input", [](CTransferSetup& s) { s.Reader().mMidiIn = nullptr; }, {}, 0, true},
      {"reader without output", [](CTransferSetup& s) { s.Reader().mMidiOut = nullptr; }, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTransferSetup setup;
    c.arrange(setup);
    // The domain is shared by all cases. Starting from 0 makes -1 a sign that this case's check
    // ran and failed, while 0 shows that the read ended before it.
    Domain().mTargetState = 0;
    EXPECT_FALSE(setup.Reader().Read(0x21, {3, 7}, &setup.mData));
    EXPECT_EQ(setup.mErrors->Codes(), c.codes);
    EXPECT_EQ(setup.Sent("identity").size(), c.identityRequests);
    EXPECT_TRUE(setup.Sent("RQ1").empty());
    EXPECT_TRUE(setup.mUnit.mRequests.empty());
    EXPECT_EQ(Image(setup.mData, 3), Old(3));
    // The progress starts only once the unit is confirmed, so there is not even an End here.
    EXPECT_TRUE(setup.mProgress.mCalls.empty());
    EXPECT_EQ(Domain().mTargetState, c.checked ? -1 : 0);
  }
}

// A unit that confirms its identity but whose patch does not arrive whole by the end of the patch's wait: the
// read fails as any broken connection does, and ends with that patch.
TEST_F(ReaderTest, APatchThatDoesNotArriveWholeFailsTheRead) {
  using DataSets = std::vector<Bytes>;
  const struct {
    const char* name;
    // Gets the data sets of one answer to change, and the number of the request they answer,
    // counted from 0.
    std::function<void(DataSets&, std::size_t)> alter;
    std::size_t requests;  // data requests sent before the read ends
    bool firstRead;        // whether row 3 holds the unit's patch afterwards
  } cases[] = {
      {"no patch answered", [](DataSets& sets, std::size_t) { sets.clear(); }, 1, false},
      {"only the first patch answered",
       [](DataSets& sets, std::size_t request) {
         if (request > 0) sets.clear();
       },
       2, true},
      {"data sets for another device ID",
       [](DataSets& sets, std::size_t) {
         for (Bytes& set : sets) set = TransferTest::Dt1(0x11, 0x02000000 + 3 * 0x4000, Bytes(242, 0x11));
       },
       1, false},
      {"a garbled checksum", [](DataSets& sets, std::size_t) { sets[4][sets[4].size() - 2] ^= 0x01; }, 1, false},
      {"one data set missing", [](DataSets& sets, std::size_t) { sets.erase(sets.begin() + 8); }, 1, false},
      {"one byte short",
       [](DataSets& sets, std::size_t) {
         // A data set ends with its last data byte, the checksum and F7H, so the byte third from
         // the end is data. The checksum is then worked out again, which leaves a well-formed
         // message and 2177 bytes: the read must fail for the missing byte, not for a bad sum.
         Bytes& last = sets.back();
         last.erase(last.end() - 3);
         last[last.size() - 2] = 0;
         CZubMavrelMessage message;
         if (message.ParseMessage(last, 4)) {
           message.SetCheckSum();
           last = message.GetMessage();
         }
       },
       1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTransferSetup setup;
    setup.mUnit.mAlterAnswer = c.alter;
    EXPECT_FALSE(setup.Reader().Read(0x21, {3, 7}, &setup.mData));
    EXPECT_EQ(setup.mErrors->Codes(), std::vector<int>{2});
    EXPECT_EQ(setup.Sent("RQ1").size(), c.requests);
    // Only a match with the unit's patch is compared, because a broken answer may have filled part
    // of row 3, and the test leaves open how much.
    EXPECT_EQ(Image(setup.mData, 3) == setup.mUnit.mUser[3], c.firstRead);
    EXPECT_EQ(Image(setup.mData, 7), Old(7));
    EXPECT_EQ(setup.mProgress.mCalls.back(), "End");
    EXPECT_EQ(setup.Reader().mState, CZubMidiRequester::RequestIdle);
  }
  // The temporary patch likewise.
  CTransferSetup setup;
  setup.mUnit.mAlterAnswer = [](DataSets& sets, std::size_t) { sets.pop_back(); };
  EXPECT_FALSE(setup.Reader().Read(0x11, {12}, &setup.mData));
  EXPECT_EQ(setup.mErrors->Codes(), std::vector<int>{2});
}

// Data for a patch still to be read that come early count for it; the same bytes twice count once.
TEST_F(ReaderTest, WhatArrivesWholeReadsAsBefore) {
  const Bytes seven = mSetup.mUnit.mUser[7];
  mSetup.mUnit.mAlterAnswer = [&](std::vector<Bytes>& sets, std::size_t request) {
    if (request == 0) {
      // The answer for row 3 also brings row 7, and its first data set twice.
      sets.push_back(sets.front());
      // Row 7 comes in pieces of 1000, 1000 and 178 bytes, the last one cut short by stop.
      for (std::size_t at = 0; at < TransferTest::kImageSize; at += 1000) {
        const std::size_t stop = std::min<std::size_t>(at + 1000, TransferTest::kImageSize);
        sets.push_back(TransferTest::Dt1(0x10, 0x02000000 + 7 * 0x4000 + UInt32(at),
                                         Bytes(seven.begin() + long(at), seven.begin() + long(stop))));
      }
    } else {
      // The request for row 7 gets no answer at all, so the read can succeed only if the early
      // data counted.
      sets.clear();
    }
  };
  EXPECT_TRUE(Read(0x21, {3, 7}));
  EXPECT_TRUE(mSetup.mErrors->Codes().empty());
  EXPECT_EQ(Image(mSetup.mData, 3), mSetup.mUnit.mUser[3]);
  EXPECT_EQ(Image(mSetup.mData, 7), seven);
}

// The identity reply filter: only an exact reply of the maker counts; one of another family ends the wait.
TEST_F(ReaderTest, IdentityReplyFilter) {
  const Bytes good = TransferTest::IdentityReply();
  auto with = [&](std::size_t index, unsigned char value) {
    Bytes reply = good;
    reply[index] = value;
    return reply;
  };
  // Both length cases change the reply behind the family bytes at 6 and 7, so manufacturer and
  // family still match and the length alone decides.
  Bytes shorter = good;
  shorter.erase(shorter.begin() + 8);
  Bytes longer = good;
  longer.insert(longer.begin() + 8, 0x00);
  struct Case {
    const char* name;
    Bytes reply;
    bool confirmed;
    std::size_t requests;  // identity requests sent
    std::vector<int> codes;
  };
  // An ignored reply lets the wait run out, and the request is sent a second time before code 2.
  // The two family cases have the right maker and device ID, so they end the check after one
  // request. The revision byte at index 10 plays no part in the decision.
  const std::vector<Case> cases = {
      {"the unit's reply", good, true, 1, {}},
      {"14 bytes", shorter, false, 2, {2}},
      {"16 bytes", longer, false, 2, {2}},
      {"manufacturer 42H", with(5, 0x42), false, 2, {2}},
      {"another device ID", with(2, 0x11), false, 2, {2}},
      {"not a reply", with(4, 0x03), false, 2, {2}},
      {"family 61H 02H", with(6, 0x61), false, 1, {2}},
      {"family 60H 03H", with(7, 0x03), false, 1, {2}},
      {"other revision bytes", with(10, 0x7F), true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTransferSetup setup;
    setup.mUnit.mIdentityReply = c.reply;
    EXPECT_EQ(setup.Reader().CheckTargetModel(), c.confirmed);
    EXPECT_EQ(setup.Sent("identity").size(), c.requests);
    EXPECT_EQ(setup.mErrors->Codes(), c.codes);
    EXPECT_EQ(Domain().mTargetState, c.confirmed ? 0 : -1);
    EXPECT_EQ(setup.Reader().mState, CZubMidiRequester::RequestIdle);
  }
}

TEST_F(ReaderTest, TheIdentityRequestCarriesTheOutputsDeviceId) {
  // Output, unit and reply have to agree on 11H. IdentityReplyFilter refuses a reply from 11H
  // while the output is at 10H, so the filter goes by the output's current ID.
  mSetup.Out().mDeviceId = 0x11;
  mSetup.mUnit.mDeviceId = 0x11;
  mSetup.mUnit.mIdentityReply = TransferTest::IdentityReply(0x11);
  EXPECT_TRUE(mSetup.Reader().CheckTargetModel());
  EXPECT_EQ(mSetup.Sent("identity"), (std::vector<Bytes>{{0xF0, 0x7E, 0x11, 0x06, 0x01, 0xF7}}));
}

TEST_F(ReaderTest, TheReplyFilterWaitsOnlyDuringTheIdentityRequest) {
  CZubLongMessage reply;
  ASSERT_TRUE(reply.SetMessage(TransferTest::IdentityReply()));
  // The reply is an exact one. Starting from -1 would reveal a wrongly accepted reply, since a
  // confirmed unit leaves 0.
  Domain().mTargetState = -1;
  EXPECT_FALSE(mSetup.Reader().ReceiveMessage(reply));
  EXPECT_EQ(Domain().mTargetState, -1);
  EXPECT_EQ(mSetup.Reader().mState, CZubMidiRequester::RequestIdle);
}

}  // namespace
