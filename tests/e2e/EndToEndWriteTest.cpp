// Writing patches to the emulated unit through the whole MIDI road.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/EndToEndSetup.h"
#include "tools/emulated_unit/UnitMemory.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace EndToEnd;
using KZTool::EMessageKind;

// Each data set takes its time on the cable (255 bytes of 0.32 ms) and is followed by the 20 ms pause.
constexpr double kDataSetSpacingMs = 20.0 + 255 * 0.32;
constexpr double kToleranceMs = 2.0;

double Milliseconds(MIDITimeStamp nanoseconds) { return double(nanoseconds) / 1e6; }

TEST(EndToEndWrite, RowZeroGoesOutAsNineDataSetsPacedByThePauseAndTheCable) {
  // Real time: the receive time stamps are on the scaled clock, which would multiply every scheduling delay
  // by the scale.
  CStartedApplication app;
  const Bytes image = app.Image(0);

  ASSERT_TRUE(app.Writer().Write(kUserType, {0}, app.Data().GetParameterArray()));
  const MIDITimeStamp returned = Microseconds() * 1000;

  const std::vector<SDataSet> sets = DataSets(app.Unit().Received(EMessageKind::Dt1));
  ASSERT_EQ(sets.size(), 9u);
  const std::vector<Bytes> digits = {{0x10, 0x00, 0x00, 0x00}, {0x10, 0x00, 0x01, 0x72}, {0x10, 0x00, 0x03, 0x64},
                                     {0x10, 0x00, 0x05, 0x56}, {0x10, 0x00, 0x07, 0x48}, {0x10, 0x00, 0x09, 0x3A},
                                     {0x10, 0x00, 0x0B, 0x2C}, {0x10, 0x00, 0x0D, 0x1E}, {0x10, 0x00, 0x0F, 0x10}};
  const auto dt1s = app.Unit().Received(EMessageKind::Dt1);
  std::vector<double> gaps;
  for (std::size_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dt1s[k].bytes.size(), 255u);
    EXPECT_EQ(Range(dt1s[k].bytes, 0, 7), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12}));
    EXPECT_EQ(Range(dt1s[k].bytes, 7, 11), digits[k]);
    EXPECT_EQ(sets[k].data, Range(image, 242 * k, 242 * (k + 1)));
    const MIDITimeStamp next = k + 1 < 9 ? sets[k + 1].stamp : returned;
    gaps.push_back(Milliseconds(next - sets[k].stamp));
    // Nothing can make the pacing shorter; a busy machine can only make it longer.
    EXPECT_GE(gaps.back(), kDataSetSpacingMs - kToleranceMs);
  }
  std::nth_element(gaps.begin(), gaps.begin() + 4, gaps.end());
  EXPECT_LE(gaps[4], kDataSetSpacingMs + kToleranceMs) << "the median gap";
  EXPECT_EQ(app.Unit().GetUserPatch(0), image);
  EXPECT_EQ(app.Unit().GetUserPatch(1), KZTool::CUnitMemory::DefaultUserImage(1));
  EXPECT_EQ(app.Progress().mCalls.front(), "Start 1 '' 1");
  EXPECT_EQ(app.Progress().mCalls.back(), "End");
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

TEST(EndToEndWrite, TheTemporaryAreaBothWays) {
  SStartup startup;
  startup.timeScale = 10.0;
  CStartedApplication app(startup);
  const Bytes image = app.Image(5);

  ASSERT_TRUE(app.Writer().Write(kTemporaryType, {5}, app.Data().GetParameterArray()));
  const std::vector<SDataSet> sets = DataSets(app.Unit().Received(EMessageKind::Dt1));
  ASSERT_EQ(sets.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(sets[k].address, 0x0C000000u + 242 * k);
  EXPECT_EQ(Range(app.Unit().Received(EMessageKind::Dt1)[8].bytes, 7, 11), (Bytes{0x60, 0x00, 0x0F, 0x10}));
  EXPECT_EQ(app.Unit().GetTemporaryPatch(), image);
  EXPECT_EQ(app.Unit().GetUserPatch(5), KZTool::CUnitMemory::DefaultUserImage(5));

  ASSERT_TRUE(app.Reader().Read(kTemporaryType, {6}, &app.Data()));
  EXPECT_EQ(app.Image(6), image);
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

TEST(EndToEndWrite, WhatIsWrittenReadsBack) {
  SStartup startup;
  startup.timeScale = 10.0;
  CStartedApplication app(startup);
  const Bytes first = app.Image(10);
  const Bytes second = app.Image(150);
  ASSERT_TRUE(app.Writer().Write(kUserType, {10, 150}, app.Data().GetParameterArray()));
  EXPECT_EQ(app.Unit().GetUserPatch(10), first);
  EXPECT_EQ(app.Unit().GetUserPatch(150), second);

  // Another unit's patches in the rows, then the unit's back.
  ASSERT_TRUE(app.Reader().Read(kUserType, {11, 151}, &app.Data()));
  app.Unit().SetUserPatch(11, first);
  app.Unit().SetUserPatch(151, second);
  ASSERT_TRUE(app.Reader().Read(kUserType, {10, 150}, &app.Data()));
  EXPECT_EQ(app.Image(10), first);
  EXPECT_EQ(app.Image(150), second);
}

TEST(EndToEndWrite, ACancelLeavesWhatWasSent) {
  SStartup startup;
  startup.timeScale = 10.0;
  CStartedApplication app(startup);
  // Nine texts a patch: the 22nd is the fourth block of the third patch.
  app.Progress().mCancelAtText = 22;
  EXPECT_FALSE(app.Writer().Write(kUserType, {0, 1, 2}, app.Data().GetParameterArray()));
  EXPECT_EQ(app.Unit().Received(EMessageKind::Dt1).size(), 21u);
  EXPECT_EQ(app.Unit().GetUserPatch(0), app.Image(0));
  EXPECT_EQ(app.Unit().GetUserPatch(1), app.Image(1));
  EXPECT_EQ(Range(app.Unit().GetUserPatch(2), 0, 3 * 242), Range(app.Image(2), 0, 3 * 242));
  EXPECT_EQ(Range(app.Unit().GetUserPatch(2), 3 * 242, kImageSize),
            Range(KZTool::CUnitMemory::DefaultUserImage(2), 3 * 242, kImageSize));
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

}  // namespace
