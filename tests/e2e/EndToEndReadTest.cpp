// Reading patches from the emulated unit through the whole MIDI road.
#include <gtest/gtest.h>

#include "Platform/Toolbox/Clock.h"
#include "tests/e2e/EndToEndSetup.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace EndToEnd;
using KZTool::EMessageKind;

// Each read of a patch waits its whole time-out; a raised clock keeps the tests short. Scheduling delays on
// the way of an answer grow with the scale, and an answer must fit in its patch's time-out.
SStartup Fast(double scale = 10.0) {
  SStartup startup;
  startup.timeScale = scale;
  return startup;
}

std::vector<Bytes> BytesOf(const std::vector<CEmulatedUnit::SReceived>& received) {
  std::vector<Bytes> bytes;
  for (const auto& message : received) bytes.push_back(message.bytes);
  return bytes;
}

TEST(EndToEndRead, RowsThreeAndSevenSendTwoRequestsAndStoreTheUnitsPatches) {
  CStartedApplication app(Fast());
  const CData before = app.Data();

  const UInt64 start = Microseconds();
  ASSERT_TRUE(app.Reader().Read(kUserType, {3, 7}, &app.Data()));
  const UInt64 end = Microseconds();

  EXPECT_EQ(BytesOf(app.Unit().Received()),
            (std::vector<Bytes>{
                {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7},
                {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5A, 0xF7},
                {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x07, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x56, 0xF7},
            }));
  for (int row = 0; row < kUserPatches; ++row) {
    if (row == 3 || row == 7) {
      EXPECT_EQ(app.Image(row), app.Unit().GetUserPatch(row)) << row;
      EXPECT_EQ(MemoOf(app.Data(), row), "") << "a stored data set clears the memos";
    } else {
      ASSERT_EQ(app.Image(row), ImageOf(before, row)) << row;
      ASSERT_EQ(MemoOf(app.Data(), row), MemoOf(before, row)) << row;
    }
  }
  EXPECT_EQ(app.Progress().mCalls, (std::vector<std::string>{"Start 2 '' 1", "Step 1", "Text User Patch U01-4",
                                                             "Step 2", "Text User Patch U02-4", "End"}));
  EXPECT_TRUE(app.Errors().mTexts.empty());
  // The reader waits out its time-out for each patch, however early the data came (less one clock unit
  // each, since a time-out starts within a unit).
  EXPECT_GE(end - start, UInt64(2 * 1999 * 1024));
}

TEST(EndToEndRead, TheTemporaryPatchGoesToTheListedRow) {
  CStartedApplication app(Fast());
  ASSERT_TRUE(app.Reader().Read(kTemporaryType, {12}, &app.Data()));
  const auto requests = app.Unit().Received(EMessageKind::Rq1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(Range(requests[0].bytes, 7, 15), (Bytes{0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02}));
  EXPECT_EQ(app.Image(12), app.Unit().GetTemporaryPatch());
  EXPECT_EQ(app.Progress().mCalls, (std::vector<std::string>{"Start 1 '' 1", "Step 1", "Text Temporary Patch", "End"}));
}

TEST(EndToEndRead, AllTwoHundredUserPatches) {
  // 200 time-outs of 2.048 s; at 10 times the clock's speed about forty seconds. The unit paces its answers
  // on the same clock, so an answer (2295 bytes, 0.73 s on the cable) still fits in its patch's time-out; what
  // does not scale is the real time of each wake-up on the way, which a faster clock multiplies: here 130 ms of
  // real time are left for it, which a loaded machine may take.
  CStartedApplication app(Fast(10.0));
  std::vector<int> rows;
  for (int row = 0; row < kUserPatches; ++row) rows.push_back(row);

  ASSERT_TRUE(app.Reader().Read(kUserType, rows, &app.Data()));

  for (int row = 0; row < kUserPatches; ++row) EXPECT_EQ(app.Image(row), app.Unit().GetUserPatch(row)) << row;
  const auto requests = app.Unit().Received(EMessageKind::Rq1);
  ASSERT_EQ(requests.size(), 200u);
  for (int row = 0; row < kUserPatches; ++row) {
    EXPECT_EQ(Range(requests[std::size_t(row)].bytes, 7, 11), KZTool::AddressDigits(0x02000000 + row * 0x4000));
  }
  EXPECT_EQ(app.Progress().mCalls.size(), 2u + 2 * 200);
  EXPECT_EQ(app.Progress().mCalls[399], "Step 200");
  EXPECT_EQ(app.Progress().mCalls[400], "Text User Patch U50-4");
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

TEST(EndToEndRead, SystemExclusiveInPiecesArrivesWhole) {
  // Every piece is a packet list of its own. The real cost of a list does not shrink with the clock's scale,
  // so the smallest pieces get a slower clock: the answer must still fit in its patch's time-out.
  struct SCase {
    std::size_t pieceBytes;
    double scale;
  };
  for (const SCase& c : {SCase{1, 1.0}, SCase{7, 4.0}, SCase{100, 10.0}, SCase{254, 10.0}}) {
    SCOPED_TRACE(c.pieceBytes);
    CStartedApplication app(Fast(c.scale));
    KZTool::SUnitBehaviour behaviour;
    behaviour.packetBytes = c.pieceBytes;
    app.Unit().SetBehaviour(behaviour);
    ASSERT_TRUE(app.Reader().Read(kUserType, {0, 199}, &app.Data()));
    EXPECT_EQ(app.Image(0), app.Unit().GetUserPatch(0));
    EXPECT_EQ(app.Image(199), app.Unit().GetUserPatch(199));
  }
}

TEST(EndToEndRead, ACancelEndsTheReadAndKeepsWhatCame) {
  CStartedApplication app(Fast());
  const CData before = app.Data();
  app.Progress().mCancelAtText = 2;
  EXPECT_FALSE(app.Reader().Read(kUserType, {0, 1, 2}, &app.Data()));
  EXPECT_EQ(app.Image(0), app.Unit().GetUserPatch(0));
  EXPECT_EQ(app.Image(1), ImageOf(before, 1));
  EXPECT_EQ(app.Unit().Received(EMessageKind::Rq1).size(), 1u);
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

}  // namespace
