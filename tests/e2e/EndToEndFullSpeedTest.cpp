// Reading all patches from a unit that answers at full USB speed, with no time on a cable: each answer comes
// as fast as the road takes it, and every patch must still arrive whole.
#include <gtest/gtest.h>

#include "tests/e2e/EndToEndSetup.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace EndToEnd;
using KZTool::EMessageKind;
using KZTool::SUnitBehaviour;

struct SFullSpeedCase {
  const char* name;
  std::size_t packetBytes;  // 0: each message in one packet
};

void PrintTo(const SFullSpeedCase& c, std::ostream* out) { *out << c.name; }

class EndToEndFullSpeed : public testing::TestWithParam<SFullSpeedCase> {};

TEST_P(EndToEndFullSpeed, AllTwoHundredPatchesArriveWhole) {
  // Each patch's time-out is waited out whatever comes; a fast clock keeps the read short, and the answers,
  // which take no clock time at all, still come within it: 200 ms of real time, for a loaded machine.
  SStartup startup;
  startup.timeScale = 10.0;
  CStartedApplication app(startup);
  SUnitBehaviour behaviour;
  behaviour.fullSpeed = true;
  behaviour.packetBytes = GetParam().packetBytes;
  app.Unit().SetBehaviour(behaviour);
  std::vector<int> rows;
  for (int row = 0; row < kUserPatches; ++row) rows.push_back(row);

  ASSERT_TRUE(app.Reader().Read(kUserType, rows, &app.Data()));

  for (int row = 0; row < kUserPatches; ++row) EXPECT_EQ(app.Image(row), app.Unit().GetUserPatch(row)) << row;
  EXPECT_EQ(app.Unit().Received(EMessageKind::Rq1).size(), std::size_t(kUserPatches));
  EXPECT_TRUE(app.Errors().mTexts.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, EndToEndFullSpeed,
                         testing::Values(SFullSpeedCase{"WholeMessages", 0}, SFullSpeedCase{"UsbPackets", 48}),
                         [](const testing::TestParamInfo<SFullSpeedCase>& info) { return info.param.name; });

}  // namespace
