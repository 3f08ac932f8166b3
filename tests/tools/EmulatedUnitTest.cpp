// The emulated unit over the virtual driver, talked to by a plain MIDI client.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/tools/EmulatedUnitTestSupport.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace {

using namespace EmulatedUnitTest;
using namespace KZTool;

// A full data set on the wire: 7 header bytes, 4 address digits, 242 data bytes, the checksum and
// F7 make 255.
constexpr std::size_t kDt1Size = 255;

std::string EndpointName(MIDIEndpointRef endpoint) {
  std::string name;
  MIDIObjectGetStringProperty(endpoint, kMIDIPropertyName, &name);
  return name;
}

// The data of answer DT1s joined, after checking that each is well formed, for the unit and in address order
// from `address` on.
Bytes JoinDataSets(const std::vector<Bytes>& messages, UInt32 address, UInt8 deviceId = 0x10) {
  Bytes data;
  for (const Bytes& message : messages) {
    const auto parsed = ParseMavrel(message);
    // A message that does not parse adds nothing to the data, so the address checks of the
    // messages after it fail too.
    if (!parsed) {
      ADD_FAILURE() << "not a DT1: " << testing::PrintToString(message);
      continue;
    }
    EXPECT_EQ(parsed->command, kCommandDt1);
    EXPECT_EQ(parsed->deviceId, deviceId);
    EXPECT_TRUE(parsed->checksumValid);
    // The bytes joined so far give the next address expected: after one block of 242 it is address
    // + 242. A missing, repeated or swapped data set therefore shows up here.
    EXPECT_EQ(parsed->address, address + data.size());
    data.insert(data.end(), parsed->data.begin(), parsed->data.end());
  }
  return data;
}

using CEmulatedUnitEndpoints = CUnitFixture;

// The counts of one hold because the fixture shuts the MIDI services down before each test and its
// own client makes ports, not endpoints.
TEST_F(CEmulatedUnitEndpoints, AreNamedForTheAutomaticSetup) {
  CEmulatedUnit& unit = MakeUnit();
  ASSERT_EQ(MIDIGetNumberOfSources(), 1u);
  ASSERT_EQ(MIDIGetNumberOfDestinations(), 1u);
  EXPECT_EQ(MIDIGetSource(0), unit.Source());
  EXPECT_EQ(MIDIGetDestination(0), unit.Destination());
  EXPECT_NE(EndpointName(unit.Source()).find("VARN KZ-500"), std::string::npos);
  EXPECT_NE(EndpointName(unit.Destination()).find("VARN KZ-500"), std::string::npos);
  EXPECT_EQ(EndpointName(unit.Source()), unit.SourceName());
}

TEST_F(CEmulatedUnitEndpoints, AUnitWithACableMissingLacksThatEndpoint) {
  CEmulatedUnit::SOptions options;
  // Source() is then 0, and MakeUnit skips connecting the input port, so this test can look at
  // what the unit received but not at answers.
  options.withSource = false;
  CEmulatedUnit& unit = MakeUnit(options);
  EXPECT_EQ(unit.Source(), 0u);
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 1u);
  // It still takes what it is sent.
  Send(BuildDt1(0x10, 0x0C000000, Bytes(16, 'A')));
  // Sending returns before the unit is known to have handled the message, so the memory is read
  // after this wait.
  ASSERT_TRUE(unit.WaitForReceived(1));
  EXPECT_EQ(Range(unit.GetTemporaryPatch(), 0, 16), Bytes(16, 'A'));
}

// One request and the reply expected to it; `change` edits a default behaviour, so a case states
// just what differs from a normal unit.
struct SIdentityCase {
  const char* name;
  std::function<void(SUnitBehaviour&)> change;
  UInt8 requestId;
  Bytes reply;  // empty: no answer
};

// GoogleTest finds PrintTo by the argument's type and uses it to show the parameter; without it a
// failure would print the struct as raw bytes.
void PrintTo(const SIdentityCase& c, std::ostream* out) { *out << c.name; }

class CEmulatedUnitIdentity : public CUnitFixtureP<SIdentityCase> {};

TEST_P(CEmulatedUnitIdentity, AnswersAsTheBehaviourSays) {
  const SIdentityCase& c = GetParam();
  CEmulatedUnit& unit = MakeUnit();
  SUnitBehaviour behaviour;
  c.change(behaviour);
  unit.SetBehaviour(behaviour);
  Send(BuildIdentityRequest(c.requestId));
  // Settle returns once the request is in and the unit is idle, so an empty list of answers below
  // means silence and not an answer still to come.
  Settle(1);
  // The reply is checked twice: first in the unit's own record, then as it arrives at the client's
  // input port. The second needs its own wait, for the 15 bytes of an identity reply.
  EXPECT_EQ(unit.Answers(), c.reply.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.reply});
  if (!c.reply.empty()) {
    ASSERT_TRUE(WaitForBytes(15));
    EXPECT_EQ(Messages(), std::vector<Bytes>{c.reply});
  }
}

// A request to 0x7F is answered under the unit's own ID, here 0x13, and one to 0x11 is ignored by
// a unit at the default 0x10. OtherDeviceId makes that unit take the request but reply as 0x11.
INSTANTIATE_TEST_SUITE_P(
    Cases, CEmulatedUnitIdentity,
    testing::Values(SIdentityCase{"OwnId", [](SUnitBehaviour&) {}, 0x10, BuildIdentityReply(0x10)},
                    SIdentityCase{"Broadcast", [](SUnitBehaviour& b) { b.deviceId = 0x13; }, 0x7F,
                                  BuildIdentityReply(0x13)},
                    SIdentityCase{"AnotherUnitsId", [](SUnitBehaviour&) {}, 0x11, {}},
                    SIdentityCase{"Silent", [](SUnitBehaviour& b) { b.answerIdentity = false; }, 0x10, {}},
                    SIdentityCase{"OtherFamily", [](SUnitBehaviour& b) { b.family[0] = 0x61; }, 0x10,
                                  BuildIdentityReply(0x10, 0x61, 0x02)},
                    SIdentityCase{"OtherDeviceId", [](SUnitBehaviour& b) { b.replyWithOtherDeviceId = true; }, 0x10,
                                  BuildIdentityReply(0x11)}),
    [](const testing::TestParamInfo<SIdentityCase>& info) { return std::string(info.param.name); });

using CEmulatedUnitDataRequest = CUnitFixture;

// The image is a function because it has to be read from the unit the test makes, which does not
// exist yet when the cases are listed.
struct SPatchCase {
  const char* name;
  UInt32 address;
  Bytes firstDigits;
  std::function<Bytes(const CEmulatedUnit&)> image;
};

void PrintTo(const SPatchCase& c, std::ostream* out) { *out << c.name; }

class CEmulatedUnitPatchRequest : public CUnitFixtureP<SPatchCase> {};

// A patch is 2178 = 9 * 242 bytes, so the answer is nine full data sets with no short one at the
// end.
TEST_P(CEmulatedUnitPatchRequest, IsAnsweredWithNineDataSets) {
  const SPatchCase& c = GetParam();
  CEmulatedUnit& unit = MakeUnit();
  Send(BuildRq1(0x10, c.address, 2178));
  Settle(1);
  ASSERT_TRUE(WaitForBytes(9 * kDt1Size));
  const std::vector<Bytes> messages = Messages();
  ASSERT_EQ(messages.size(), 9u);
  // Bytes 7 to 10 are the address digits. They are compared as literal bytes, since JoinDataSets
  // decodes them with the same code that may have encoded them.
  EXPECT_EQ(Range(messages[0], 7, 11), c.firstDigits);
  for (const Bytes& message : messages) EXPECT_EQ(message.size(), kDt1Size);
  EXPECT_EQ(JoinDataSets(messages, c.address), c.image(unit));
  EXPECT_EQ(unit.Answers(), messages);
}

// Patch 199 shows the carry between digits: 199 = 128 + 71, so the first digit goes from 0x10 to
// 0x11 and the second is 71 = 0x47.
INSTANTIATE_TEST_SUITE_P(Cases, CEmulatedUnitPatchRequest,
                         testing::Values(SPatchCase{"UserPatch3",
                                                    CUnitMemory::UserPatchAddress(3),
                                                    {0x10, 0x03, 0x00, 0x00},
                                                    [](const CEmulatedUnit& u) { return u.GetUserPatch(3); }},
                                         SPatchCase{"UserPatch199",
                                                    CUnitMemory::UserPatchAddress(199),
                                                    {0x11, 0x47, 0x00, 0x00},
                                                    [](const CEmulatedUnit& u) { return u.GetUserPatch(199); }},
                                         SPatchCase{"TemporaryPatch",
                                                    CUnitMemory::kTemporaryBase,
                                                    {0x60, 0x00, 0x00, 0x00},
                                                    [](const CEmulatedUnit& u) { return u.GetTemporaryPatch(); }}),
                         [](const testing::TestParamInfo<SPatchCase>& info) { return std::string(info.param.name); });

struct SRangeCase {
  const char* name;
  Bytes request;
  std::size_t dataBytes;  // 0: no answer
};

void PrintTo(const SRangeCase& c, std::ostream* out) { *out << c.name; }

class CEmulatedUnitRangeRequest : public CUnitFixtureP<SRangeCase> {};

// Refused requests count as received too; otherwise Settle(1) would fail in the cases that expect
// no answer.
TEST_P(CEmulatedUnitRangeRequest, IsAnsweredUpToThePatchsEnd) {
  CEmulatedUnit& unit = MakeUnit();
  Send(GetParam().request);
  Settle(1);
  std::size_t data = 0;
  // A data set has 13 bytes around its data: 7 of header, 4 of address, the checksum and F7. Keep
  // this in step with kDt1Size, which is 242 + 13.
  for (const Bytes& answer : unit.Answers()) data += answer.size() - 13;
  EXPECT_EQ(data, GetParam().dataBytes);
}

const UInt32 kPatch5 = CUnitMemory::UserPatchAddress(5);

// The answer stops at the end of the patch's image whatever size is asked for: from offset 2100
// there are 2178 - 2100 = 78 bytes left, and a request for 5000 does not run on into patch 6.
INSTANTIATE_TEST_SUITE_P(Cases, CEmulatedUnitRangeRequest,
                         testing::Values(SRangeCase{"OneBlock", BuildRq1(0x10, kPatch5 + 242, 242), 242},
                                         SRangeCase{"ClippedAtTheImagesEnd", BuildRq1(0x10, kPatch5 + 2100, 242), 78},
                                         SRangeCase{"MoreThanAPatch", BuildRq1(0x10, kPatch5, 5000), 2178},
                                         SRangeCase{"PastTheImage", BuildRq1(0x10, kPatch5 + 2178, 16), 0},
                                         SRangeCase{"PresetArea", BuildRq1(0x10, 0x04000000, 2178), 0},
                                         SRangeCase{"NoPatch200",
                                                    BuildRq1(0x10, CUnitMemory::UserPatchAddress(200), 2178), 0},
                                         SRangeCase{"AnotherDevice", BuildRq1(0x11, kPatch5, 2178), 0},
                                         SRangeCase{"SizeZero", BuildRq1(0x10, kPatch5, 0), 0},
                                         SRangeCase{"BadChecksum",
                                                    [] {
                                                      Bytes b = BuildRq1(0x10, kPatch5, 2178);
                                                      // An RQ1 is 17 bytes long: 7 of header, 4 of
                                                      // address, 4 of size, the checksum at index 15 and
                                                      // F7.
                                                      b[15] ^= 1;
                                                      return b;
                                                    }(),
                                                    0}),
                         [](const testing::TestParamInfo<SRangeCase>& info) { return std::string(info.param.name); });

const UInt32 kPatch9 = CUnitMemory::UserPatchAddress(9);

// The check gets the unit's recorded answers and the stored image, so a case can tell a spoiled
// message from spoiled data.
struct SMisbehaviourCase {
  const char* name;
  std::function<void(SUnitBehaviour&)> change;
  std::function<void(const std::vector<Bytes>&, const Bytes&)> check;  // answers, the patch image
};

void PrintTo(const SMisbehaviourCase& c, std::ostream* out) { *out << c.name; }

class CEmulatedUnitMisbehaviour : public CUnitFixtureP<SMisbehaviourCase> {};

TEST_P(CEmulatedUnitMisbehaviour, ChangesTheAnswerToAPatchRequest) {
  CEmulatedUnit& unit = MakeUnit();
  SUnitBehaviour behaviour;
  GetParam().change(behaviour);
  // The behaviour has to be in place before the request goes out, as it decides how that request
  // is answered.
  unit.SetBehaviour(behaviour);
  Send(BuildRq1(0x10, kPatch9, 2178));
  Settle(1);
  GetParam().check(unit.Answers(), unit.GetUserPatch(9));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CEmulatedUnitMisbehaviour,
    testing::Values(SMisbehaviourCase{
                        "Silent", [](SUnitBehaviour& b) { b.answerDataRequests = false; },
                        [](const std::vector<Bytes>& answers, const Bytes&) { EXPECT_TRUE(answers.empty()); }},
                    SMisbehaviourCase{"WrongChecksum", [](SUnitBehaviour& b) { b.wrongChecksum = true; },
                                      [](const std::vector<Bytes>& answers, const Bytes& image) {
                                        // An ASSERT leaves just this lambda, not the whole test,
                                        // and it needs the lambda to return void.
                                        ASSERT_EQ(answers.size(), 9u);
                                        // The data are joined by hand because JoinDataSets expects
                                        // valid checksums. Here the checksum alone may be wrong;
                                        // the data must still equal the image.
                                        Bytes data;
                                        for (const Bytes& answer : answers) {
                                          const auto parsed = ParseMavrel(answer);
                                          ASSERT_TRUE(parsed);
                                          EXPECT_FALSE(parsed->checksumValid);
                                          data.insert(data.end(), parsed->data.begin(), parsed->data.end());
                                        }
                                        EXPECT_EQ(data, image);
                                      }},
                    SMisbehaviourCase{"OtherDeviceId", [](SUnitBehaviour& b) { b.replyWithOtherDeviceId = true; },
                                      [](const std::vector<Bytes>& answers, const Bytes& image) {
                                        EXPECT_EQ(JoinDataSets(answers, kPatch9, 0x11), image);
                                      }},
                    SMisbehaviourCase{"DropsTheFirstAndTheLastDataSet",
                                      [](SUnitBehaviour& b) {
                                        // Data sets are numbered from 0 within an answer, so 0 and
                                        // 8 are the two ends of a patch's nine.
                                        b.droppedDataSets = {0, 8};
                                      },
                                      [](const std::vector<Bytes>& answers, const Bytes& image) {
                                        // Sets 1 to 7 remain, covering offsets 242 up to 8 * 242 =
                                        // 1936. They keep their own addresses, so the join has to
                                        // start one block into the patch.
                                        EXPECT_EQ(JoinDataSets(answers, kPatch9 + 242), Range(image, 242, 8 * 242));
                                      }},
                    SMisbehaviourCase{"SmallerDataSets", [](SUnitBehaviour& b) { b.dataSetSize = 128; },
                                      [](const std::vector<Bytes>& answers, const Bytes& image) {
                                        EXPECT_EQ(answers.size(), 18u);  // 17 of 128 bytes and one of 2
                                        // The addresses follow the smaller size: the sets start
                                        // 128 apart, and the last, of 2 bytes, sits at offset 17 *
                                        // 128 = 2176.
                                        EXPECT_EQ(JoinDataSets(answers, kPatch9), image);
                                      }}),
    [](const testing::TestParamInfo<SMisbehaviourCase>& info) { return std::string(info.param.name); });

// Packets from two data sets do not share a packet list. With two packets to a list, a set of
// three fills one list and half of the next, and the second set starts a new one: 0 0 1, then 2 2
// 3.
TEST_F(CEmulatedUnitDataRequest, SplitsSystemExclusiveOverPacketsWhenTold) {
  struct SCase {
    std::size_t packetsPerList;
    std::vector<std::size_t> lists;  // the list of each packet: 100 + 100 + 55 bytes for each data set
  };
  CEmulatedUnit& unit = MakeUnit();
  for (const SCase& c : {SCase{1, {0, 1, 2, 3, 4, 5}}, SCase{2, {0, 0, 1, 2, 2, 3}}, SCase{5, {0, 0, 0, 1, 1, 1}}}) {
    SCOPED_TRACE(c.packetsPerList);
    // One unit serves all three rounds. Without clearing its record, Settle(1) could be met by the
    // request of the round before; without clearing the client's packets, WaitForBytes could be
    // met by old bytes.
    unit.ClearReceived();
    ClearPackets();
    SUnitBehaviour behaviour;
    behaviour.packetBytes = 100;
    behaviour.packetsPerList = c.packetsPerList;
    unit.SetBehaviour(behaviour);
    Send(BuildRq1(0x10, CUnitMemory::kTemporaryBase, 242 * 2));
    Settle(1);
    ASSERT_TRUE(WaitForBytes(2 * kDt1Size));
    const std::vector<SPacket> packets = Packets();
    ASSERT_EQ(packets.size(), 6u);
    for (std::size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].bytes.size(), i % 3 == 2 ? 55u : 100u);
      // ClearPackets does not reset the client's list counter, so list numbers are compared
      // relative to the round's first packet.
      EXPECT_EQ(packets[i].list - packets[0].list, c.lists[i]);
    }
    const std::vector<Bytes> answers = unit.Answers();
    // Taking the last two answers keeps the comparison right whether or not the unit still holds
    // those of earlier rounds.
    EXPECT_EQ(Messages(), std::vector<Bytes>(answers.end() - 2, answers.end()));
  }
}

TEST_F(CEmulatedUnitDataRequest, KeepsToTheCablesSpeed) {
  CEmulatedUnit& unit = MakeUnit();
  SUnitBehaviour behaviour;
  behaviour.packetBytes = 200;
  unit.SetBehaviour(behaviour);
  Send(BuildRq1(0x10, CUnitMemory::UserPatchAddress(0), 2178));
  Settle(1);
  ASSERT_TRUE(WaitForBytes(9 * kDt1Size));
  const std::vector<SPacket> packets = Packets();
  // Each 255-byte data set is cut into 200 + 55 bytes, so nine sets make 18 packets.
  ASSERT_EQ(packets.size(), 18u);
  for (std::size_t i = 1; i < packets.size(); ++i) {
    // The time the packet before needs on the cable, turned from microseconds into the nanoseconds
    // of the stamps. It is a lower bound: a busy machine may send later, but a packet may not
    // overtake the bytes ahead of it.
    const MIDITimeStamp wire = packets[i - 1].bytes.size() * CPacedSender::kByteMicroseconds * 1000;
    EXPECT_GE(packets[i].stamp - packets[i - 1].stamp, wire) << "packet " << i;
  }
}

// A unit on USB: no time on a cable at all. With the clock all but standing still, a paced answer would take
// days; this one comes at once.
TEST_F(CEmulatedUnitDataRequest, AtFullSpeedTakesNoTimeOnTheCable) {
  CEmulatedUnit& unit = MakeUnit();
  SUnitBehaviour behaviour;
  behaviour.fullSpeed = true;
  behaviour.packetBytes = 200;
  unit.SetBehaviour(behaviour);
  // The scale needs a name so that it lasts to the end of the test; a nameless temporary would be
  // gone before the request is sent. WaitForBytes counts 30 seconds of real time, not of this
  // clock, so a paced answer would fail the wait.
  const StTimeScale standing(1e-6);
  Send(BuildRq1(0x10, CUnitMemory::UserPatchAddress(0), 2178));
  Settle(1);
  ASSERT_TRUE(WaitForBytes(9 * kDt1Size));
  EXPECT_EQ(Messages(), unit.Answers());
}

using CEmulatedUnitDataSet = CUnitFixture;

TEST_F(CEmulatedUnitDataSet, StoresWhatItTakesAndRecordsEverything) {
  CEmulatedUnit& unit = MakeUnit();
  const Bytes block(242, 0x2A);
  Bytes badSum = BuildDt1(0x10, CUnitMemory::UserPatchAddress(2), block);
  // The byte before F7 is the checksum. The message still has the right form, so it is recorded,
  // but its data must not reach patch 2.
  badSum[badSum.size() - 2] ^= 1;
  const std::vector<Bytes> sent = {
      BuildDt1(0x10, CUnitMemory::UserPatchAddress(1) + 242, block),   // taken
      BuildDt1(0x10, CUnitMemory::UserPatchAddress(0) + 2100, block),  // 78 bytes taken
      BuildDt1(0x11, CUnitMemory::UserPatchAddress(3), block),         // another unit's
      badSum,                                                          // refused
      BuildDt1(0x10, CUnitMemory::kTemporaryBase + 2 * 242, block),    // taken
  };
  // Microseconds() times 1000 is in the unit of the time stamps. Taken before the first Send, it
  // is the earliest stamp a received message may have.
  const UInt64 before = Microseconds() * 1000;
  for (const Bytes& message : sent) Send(message);
  // All five messages count here, including the two that are not stored.
  Settle(sent.size());

  const std::vector<CEmulatedUnit::SReceived> received = unit.Received(EMessageKind::Dt1);
  // The record is made whatever becomes of a message: one for device 0x11 and one with a bad
  // checksum appear in it, in the order sent and with the bytes unchanged.
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i].bytes, sent[i]);
    EXPECT_GE(received[i].stamp, before);
    if (i > 0) {
      EXPECT_GE(received[i].stamp, received[i - 1].stamp);
    }
  }
  EXPECT_EQ(Range(unit.GetUserPatch(1), 242, 484), block);
  // The write began at offset 242, so the block before it must still hold the defaults.
  EXPECT_EQ(Range(unit.GetUserPatch(1), 0, 242), Range(CUnitMemory::DefaultUserImage(1), 0, 242));
  EXPECT_EQ(Range(unit.GetUserPatch(0), 2100, 2178), Bytes(78, 0x2A));
  // Patches 2 and 3 were the targets of the bad checksum and of the other device's message; both
  // must be untouched.
  EXPECT_EQ(unit.GetUserPatch(2), CUnitMemory::DefaultUserImage(2));
  EXPECT_EQ(unit.GetUserPatch(3), CUnitMemory::DefaultUserImage(3));
  EXPECT_EQ(Range(unit.GetTemporaryPatch(), 484, 726), block);
  // A data set is stored or dropped without a reply, so the sender gets no sign of a refusal.
  EXPECT_TRUE(unit.Answers().empty());

  unit.ClearReceived();
  EXPECT_TRUE(unit.Received().empty());
}

TEST_F(CEmulatedUnitDataSet, JoinsWhatComesInPieces) {
  CEmulatedUnit& unit = MakeUnit();
  const Bytes dt1 = BuildDt1(0x10, CUnitMemory::UserPatchAddress(4), Bytes(242, 0x33));
  // Three packets in one list, with a real time byte between two pieces of the DT1; the rest
  // follows in a second list. The unit has to keep its partial message from one list to the next.
  Send({Bytes(dt1.begin(), dt1.begin() + 3), {0xF8}, Bytes(dt1.begin() + 3, dt1.begin() + 200)});
  Send(Bytes(dt1.begin() + 200, dt1.end()));
  // Whole messages are counted, not packets: the four packets sent make one, recorded without the
  // F8.
  Settle(1);
  EXPECT_EQ(unit.Received()[0].bytes, dt1);
  EXPECT_EQ(Range(unit.GetUserPatch(4), 0, 242), Bytes(242, 0x33));
}

// The setters bypass MIDI and keep the rules of the unit's memory: a number past 199 or an image
// of another size gives false, and the image set before stays as it was.
TEST_F(CEmulatedUnitDataSet, PatchesAreSettableAndReadable) {
  CEmulatedUnit& unit = MakeUnit();
  const Bytes image = CUnitMemory::PatchImage("MY SOUND", 77);
  EXPECT_TRUE(unit.SetUserPatch(42, image));
  EXPECT_TRUE(unit.SetTemporaryPatch(image));
  EXPECT_FALSE(unit.SetUserPatch(200, image));
  EXPECT_FALSE(unit.SetTemporaryPatch(Bytes(100)));
  EXPECT_EQ(unit.GetUserPatch(42), image);
  EXPECT_EQ(unit.GetTemporaryPatch(), image);
  // What it answers is what was set.
  Send(BuildRq1(0x10, CUnitMemory::UserPatchAddress(42), 2178));
  Settle(1);
  // Reading the patch back over MIDI shows that requests are served from the same memory that the
  // setters change.
  EXPECT_EQ(JoinDataSets(unit.Answers(), CUnitMemory::UserPatchAddress(42)), image);
}

}  // namespace
