// A unit that is missing or misbehaves: the message the user sees and what becomes of the patches.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/e2e/EndToEndSetup.h"
#include "tools/emulated_unit/UnitMemory.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace EndToEnd;
using KZTool::EMessageKind;
using KZTool::SUnitBehaviour;

enum class EOperation { Read, Write };
// What the rows read (3 and 7), or the unit's patch written (0), hold afterwards.
// A read that fails ends with the patch that did not arrive whole: what the rows before it received stays (the
// window then restores its own copy).
enum class EOutcome { Unchanged, FromUnit, FirstFromUnit, FirstWithoutBlocksTwoAndFive };

struct SFailureCase {
  const char* name;
  EOperation operation;
  std::function<void(SStartup&)> startup;
  std::function<void(SUnitBehaviour&)> behaviour;
  bool result;
  std::vector<int> codes;
  // What the unit received: identity requests, data requests, data sets.
  std::size_t identityRequests;
  std::size_t dataRequests;
  std::size_t dataSets;
  EOutcome outcome;
  // A faster clock multiplies every scheduling delay on the way of an answer; answers in many packet lists
  // need a slower one still, since the real cost of a list does not shrink with it.
  double timeScale = 10.0;
  // What happens while the read shows its n-th progress text, just before the n-th patch request.
  std::function<void(CStartedApplication&, int)> duringRead = nullptr;
};

// The case's name, also in the test's name.
void PrintTo(const SFailureCase& c, std::ostream* out) { *out << c.name; }

void Nothing(SStartup&) {}
void Normal(SUnitBehaviour&) {}

class EndToEndFailure : public testing::TestWithParam<SFailureCase> {};

TEST_P(EndToEndFailure, ShowsTheMessageAndGivesTheResult) {
  const SFailureCase& c = GetParam();
  SStartup startup;
  startup.timeScale = c.timeScale;
  c.startup(startup);
  CStartedApplication app(startup);
  SUnitBehaviour behaviour;
  c.behaviour(behaviour);
  if (startup.withUnit) app.Unit().SetBehaviour(behaviour);
  const CData before = app.Data();
  if (c.duringRead) app.Progress().mOnText = [&](int text) { c.duringRead(app, text); };

  const bool result = c.operation == EOperation::Read
                          ? app.Reader().Read(kUserType, {3, 7}, &app.Data())
                          : app.Writer().Write(kUserType, {0}, app.Data().GetParameterArray());

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(app.Errors().Codes(), c.codes);
  EXPECT_EQ(app.Reader().mState, CZubMidiRequester::RequestIdle);
  if (app.HasUnit()) {
    EXPECT_EQ(app.Unit().Received(EMessageKind::IdentityRequest).size(), c.identityRequests);
    EXPECT_EQ(app.Unit().Received(EMessageKind::Rq1).size(), c.dataRequests);
    EXPECT_EQ(app.Unit().Received(EMessageKind::Dt1).size(), c.dataSets);
  }
  if (c.operation == EOperation::Write) {
    if (startup.withUnit) {
      EXPECT_EQ(app.Unit().GetUserPatch(0),
                c.outcome == EOutcome::FromUnit ? app.Image(0) : KZTool::CUnitMemory::DefaultUserImage(0));
    }
    return;
  }
  for (int row : {3, 7}) {
    SCOPED_TRACE(row);
    const Bytes unit = app.HasUnit() ? app.Unit().GetUserPatch(row) : KZTool::CUnitMemory::DefaultUserImage(row);
    const Bytes old = ImageOf(before, row);
    EOutcome outcome = c.outcome;
    if (row == 7 && (outcome == EOutcome::FirstFromUnit || outcome == EOutcome::FirstWithoutBlocksTwoAndFive)) {
      outcome = EOutcome::Unchanged;
    }
    switch (outcome) {
      case EOutcome::Unchanged:
        EXPECT_EQ(app.Image(row), old);
        EXPECT_EQ(MemoOf(app.Data(), row), MemoOf(before, row));
        break;
      case EOutcome::FromUnit:
      case EOutcome::FirstFromUnit: EXPECT_EQ(app.Image(row), unit); break;
      case EOutcome::FirstWithoutBlocksTwoAndFive:
        for (std::size_t k = 0; k < 9; ++k) {
          const Bytes& expected = (k == 2 || k == 5) ? old : unit;
          EXPECT_EQ(Range(app.Image(row), 242 * k, 242 * (k + 1)), Range(expected, 242 * k, 242 * (k + 1))) << k;
        }
        EXPECT_EQ(MemoOf(app.Data(), row), "");
        break;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EndToEndFailure,
    testing::Values(
        // No device to talk to: message 12 before anything is sent.
        SFailureCase{"ReadWithoutUnit", EOperation::Read, [](SStartup& s) { s.withUnit = false; }, Normal, false,
                     {kNoMidiSetup}, 0, 0, 0, EOutcome::Unchanged},
        SFailureCase{"ReadWithoutTheUnitsMidiOut", EOperation::Read,
                     [](SStartup& s) { s.unit.withSource = false; }, Normal, false, {kNoMidiSetup}, 0, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadWithoutTheUnitsMidiIn", EOperation::Read,
                     [](SStartup& s) { s.unit.withDestination = false; }, Normal, false, {kNoMidiSetup}, 0, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"WriteWithoutUnit", EOperation::Write, [](SStartup& s) { s.withUnit = false; }, Normal, false,
                     {kNoMidiSetup}, 0, 0, 0, EOutcome::Unchanged},
        SFailureCase{"WriteWithoutTheUnitsMidiOut", EOperation::Write,
                     [](SStartup& s) { s.unit.withSource = false; }, Normal, false, {kNoMidiSetup}, 0, 0, 0,
                     EOutcome::Unchanged},
        // The identity check fails: message 2 once, after two attempts when nothing acceptable answers.
        SFailureCase{"ReadFromASilentUnit", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.answerIdentity = false; }, false, {kConnectionProblem}, 2, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadFromAnotherFamily", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.family[0] = 0x61; }, false, {kConnectionProblem}, 1, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadFromAUnitAnsweringForAnotherDevice", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.replyWithOtherDeviceId = true; }, false, {kConnectionProblem}, 2,
                     0, 0, EOutcome::Unchanged},
        SFailureCase{"ReadFromAUnitSetToAnotherDeviceId", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.deviceId = 0x11; }, false, {kConnectionProblem}, 2, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadWithTheProgramSetToAnotherDeviceId", EOperation::Read,
                     [](SStartup& s) { s.deviceIdPreference = 18; }, Normal, false, {kConnectionProblem}, 2, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"WriteToASilentUnit", EOperation::Write, Nothing,
                     [](SUnitBehaviour& b) { b.answerIdentity = false; }, false, {kConnectionProblem}, 2, 0, 0,
                     EOutcome::Unchanged},
        SFailureCase{"WriteToAnotherFamily", EOperation::Write, Nothing,
                     [](SUnitBehaviour& b) { b.family[1] = 0x03; }, false, {kConnectionProblem}, 1, 0, 0,
                     EOutcome::Unchanged},
        // The unit confirms its identity, but a patch does not arrive whole: message 2, and the read ends there.
        SFailureCase{"ReadWithWrongChecksums", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.wrongChecksum = true; }, false, {kConnectionProblem}, 1, 1, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadWithDataRequestsUnanswered", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.answerDataRequests = false; }, false, {kConnectionProblem}, 1, 1, 0,
                     EOutcome::Unchanged},
        SFailureCase{"ReadWithPartOfEachPatchDropped", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.droppedDataSets = {2, 5}; }, false, {kConnectionProblem}, 1, 1, 0,
                     EOutcome::FirstWithoutBlocksTwoAndFive},
        SFailureCase{"ReadFromAUnitSetToAnotherDeviceIdAfterItsIdentity", EOperation::Read, Nothing, Normal, false,
                     {kConnectionProblem}, 1, 1, 0, EOutcome::Unchanged, 10.0,
                     [](CStartedApplication& app, int text) {
                       if (text != 1) return;
                       SUnitBehaviour other = app.Unit().GetBehaviour();
                       other.deviceId = 0x11;
                       app.Unit().SetBehaviour(other);
                     }},
        SFailureCase{"ReadWithDataSetsForAnotherDeviceId", EOperation::Read, Nothing, Normal, false,
                     {kConnectionProblem}, 1, 1, 0, EOutcome::Unchanged, 10.0,
                     [](CStartedApplication& app, int text) {
                       if (text != 1) return;
                       SUnitBehaviour other = app.Unit().GetBehaviour();
                       other.replyWithOtherDeviceId = true;
                       app.Unit().SetBehaviour(other);
                     }},
        SFailureCase{"ReadFromAUnitUnpluggedHalfWay", EOperation::Read, Nothing, Normal, false, {kConnectionProblem},
                     0, 0, 0, EOutcome::FirstFromUnit, 10.0,
                     [](CStartedApplication& app, int text) {
                       if (text == 2) app.UnplugUnit();
                     }},
        SFailureCase{"ReadInSmallPieces", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) { b.packetBytes = 16; }, true, {}, 1, 2, 0, EOutcome::FromUnit, 4.0},
        SFailureCase{"ReadInPiecesSharingPacketLists", EOperation::Read, Nothing,
                     [](SUnitBehaviour& b) {
                       b.packetBytes = 10;
                       b.packetsPerList = 4;
                     },
                     true, {}, 1, 2, 0, EOutcome::FromUnit, 4.0},
        SFailureCase{"WriteWithAnswersInPieces", EOperation::Write, Nothing,
                     [](SUnitBehaviour& b) { b.packetBytes = 2; }, true, {}, 1, 0, 9, EOutcome::FromUnit}),
    [](const testing::TestParamInfo<SFailureCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(EndToEndUnplugged, AUnitUnpluggedAfterStartUpIsReportedAtTheNextSend) {
  SStartup startup;
  startup.timeScale = 20.0;
  CStartedApplication app(startup);
  app.UnplugUnit();

  // The devices are still set up, so the identity check runs and goes unanswered.
  EXPECT_FALSE(app.Writer().Write(kUserType, {0}, app.Data().GetParameterArray()));
  EXPECT_EQ(app.Errors().Codes(), std::vector<int>{kConnectionProblem});
  EXPECT_EQ(CStartedApplication::TimerTexts(), std::vector<std::string>{"MIDI devices are disconnected."});
}

}  // namespace
