// Sending to a unit through the kernel: the device opens only for a subscriber, a subscription can be refused,
// and the kernel's pool can be full for a while.
#include <gtest/gtest.h>

#include <thread>

#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using MidiTest::Bytes;
using MidiTest::CAlsaKernelFixture;
using MidiTest::CFakeKernel;
using MidiTest::kFirstUnit;

const Bytes kIdentityRequest = {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7};
const Bytes kDataRequest = {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x03,
                            0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5A, 0xF7};
constexpr CFakeKernel::SAddress kProgramPort{CFakeKernel::kProgramClient, 0};
constexpr CFakeKernel::SAddress kUnitPort{kFirstUnit.client, 0};

Bytes Joined(const Bytes& a, const Bytes& b) {
  Bytes joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

class AlsaKernelSend : public CAlsaKernelFixture {
 protected:
  void SetUp() override {
    CAlsaKernelFixture::SetUp();
    Plug(kFirstUnit);
  }
};

TEST_F(AlsaKernelSend, ReachesTheUnitThroughASubscriptionThatIsKept) {
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  ASSERT_EQ(Send(dest, kIdentityRequest), noErr);
  ASSERT_EQ(Send(dest, kDataRequest), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), Joined(kIdentityRequest, kDataRequest));
  EXPECT_TRUE(mKernel.IsSubscribed(kProgramPort, kUnitPort));
}

TEST_F(AlsaKernelSend, IsSubscribedAgainWhenTheUnitComesBack) {
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  ASSERT_EQ(Send(dest, kIdentityRequest), noErr);
  mKernel.RemoveClient(kFirstUnit.client);
  ASSERT_TRUE(WaitFor([] { return UnitDestination() == 0; }));
  EXPECT_EQ(Send(dest, kIdentityRequest), kMIDIObjectNotFound);
  // Plugged in again, the unit's client has another number.
  static constexpr MidiTest::SUnit kBack{kFirstUnit.client + 8, kFirstUnit.card, kFirstUnit.longName};
  Plug(kBack);
  ASSERT_TRUE(WaitFor([] { return UnitDestination() != 0; }));
  ASSERT_EQ(UnitDestination(), dest);
  // Before any send: the device is open again at once.
  EXPECT_TRUE(WaitFor([this] { return mKernel.IsSubscribed(kProgramPort, {kBack.client, 0}); }));
  ASSERT_EQ(Send(dest, kDataRequest), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kBack.client, 0), kDataRequest);
}

// Unplugged and plugged in again before the read thread comes round: the port is where it was, but the
// kernel dropped the subscription with it.
TEST_F(AlsaKernelSend, IsSubscribedAgainAfterAQuickReplugAtTheSameAddress) {
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  ASSERT_EQ(Send(dest, kIdentityRequest), noErr);
  mKernel.HoldInput(true);
  mKernel.RemoveClient(kFirstUnit.client);
  Plug(kFirstUnit);
  mKernel.HoldInput(false);
  EXPECT_TRUE(WaitFor([this] { return mKernel.IsSubscribed(kProgramPort, kUnitPort); }));
  ASSERT_EQ(Send(dest, kDataRequest), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), kDataRequest);
}

// What a refused subscription means to the sender; nothing goes out, and the next send tries again.
TEST_F(AlsaKernelSend, ARefusedSubscriptionIsReported) {
  struct SCase {
    int error;
    OSStatus status;
  };
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  for (const SCase& c : {SCase{-EBUSY, kMIDIDeviceInUse}, SCase{-EPERM, kMIDINotPermitted},
                         SCase{-ENODEV, kMIDIObjectNotFound}, SCase{-ENOMEM, kMIDIMessageSendErr}}) {
    SCOPED_TRACE(c.error);
    mKernel.SetRefusal(kFirstUnit.client, 0, c.error);
    EXPECT_EQ(Send(dest, kIdentityRequest), c.status);
    EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), Bytes());
  }
  mKernel.SetRefusal(kFirstUnit.client, 0, 0);
  EXPECT_EQ(Send(dest, kIdentityRequest), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), kIdentityRequest);
}

// Another program's subscription opened the device already; ours is made all the same.
TEST_F(AlsaKernelSend, DoesNotRelyOnAnotherProgramsSubscription) {
  mKernel.SubscribeOther(kFirstUnit.client, 0);
  Start();
  ASSERT_EQ(Send(UnitDestination(), kIdentityRequest), noErr);
  EXPECT_TRUE(mKernel.IsSubscribed(kProgramPort, kUnitPort));
}

// The kernel's pool is full for a while: the send waits for room, and meanwhile input goes on.
TEST_F(AlsaKernelSend, WaitsForRoomWithoutHoldingUpInput) {
  Start();
  ASSERT_EQ(MIDIPortConnectSource(mIn, UnitSource(), nullptr), noErr);
  const MIDIEndpointRef dest = UnitDestination();
  ASSERT_EQ(Send(dest, kIdentityRequest), noErr);
  mKernel.SetOutputFull(true);
  OSStatus status = 1;
  std::thread sender([&] { status = Send(dest, kDataRequest); });
  const bool refused = WaitFor([this] { return mKernel.OutputRefusals() > 0; });
  mKernel.Transmit(kFirstUnit.client, 0, {0x90, 0x3C, 0x64});
  const bool received = mReceiver.WaitForBytes(3);
  mKernel.SetOutputFull(false);
  sender.join();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(received);
  EXPECT_EQ(status, noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), Joined(kIdentityRequest, kDataRequest));
}

// Room that never comes: the send gives up, and nothing of its message goes out later.
TEST_F(AlsaKernelSend, GivesUpWhenNoRoomComes) {
  Start();
  const MIDIEndpointRef dest = UnitDestination();
  ASSERT_EQ(Send(dest, kIdentityRequest), noErr);
  mKernel.SetOutputFull(true);
  Bytes longMessage(600, 0x01);
  longMessage.front() = 0xF0;
  longMessage.back() = 0xF7;
  EXPECT_EQ(Send(dest, longMessage), kMIDIMessageSendErr);
  mKernel.SetOutputFull(false);
  EXPECT_EQ(Send(dest, kDataRequest), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kFirstUnit.client, 0), Joined(kIdentityRequest, kDataRequest));
}

}  // namespace
