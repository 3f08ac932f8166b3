// The send engine: one DT1 through the output, then the pause that lets the unit store it.
#include <gtest/gtest.h>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMidiSender.h"
#include "tests/Zub/FrameWork/RequesterFakes.h"

namespace {

using RequesterTest::Bytes;
using RequesterTest::CMidiPair;

// The interval is in milliseconds and Microseconds() counts in microseconds, so 20 becomes 20000.
constexpr UInt64 kIntervalMicroseconds = CZubMidiSender::sInterval * 1000;

class SenderTest : public ::testing::Test {
 protected:
  SenderTest() { mSender.mMidiOut = &mPair.Out(); }

  CMidiPair mPair;
  CZubMidiSender mSender;
};

TEST_F(SenderTest, SendsOneDt1AndPausesAfterIt) {
  EXPECT_EQ(CZubMidiSender::sInterval, 20);
  const UInt64 start = Microseconds();
  EXPECT_TRUE(mSender.Send(CZubAddress(0), {0x10}));
  const UInt64 end = Microseconds();
  ASSERT_EQ(mPair.mOutDevice->mSent.size(), 1u);
  // The checksum covers address and data: their sum is 10H, and 80H - 10H = 70H.
  EXPECT_EQ(mPair.mOutDevice->mSent[0],
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7}));
  // The time is taken from the moment the device got the message, so a pause made before the send
  // would not satisfy this.
  EXPECT_GT(end - mPair.mOutDevice->mSendTimes[0], kIntervalMicroseconds);
  EXPECT_GE(mPair.mOutDevice->mSendTimes[0], start);
}

TEST_F(SenderTest, AnOutputWithoutDeviceStillGetsTheMessageAndThePause) {
  mPair.Out().mDevice = nullptr;
  const UInt64 start = Microseconds();
  EXPECT_TRUE(mSender.Send(CZubAddress(0x0C000000), Bytes(242, 0x7F)));
  EXPECT_GT(Microseconds() - start, kIntervalMicroseconds);
  // Seven header bytes, four address bytes, 242 data bytes, the checksum and F7 make 255.
  EXPECT_EQ(mPair.Out().GetLatestMessage().size(), 255u);
  EXPECT_TRUE(mPair.mOutDevice->mSent.empty());
}

TEST_F(SenderTest, WithoutOutputThereIsNothingToSendThrough) {
  // The fixture's own sender already has an output, so a fresh one is used.
  CZubMidiSender unbound;
  EXPECT_FALSE(unbound.Send(CZubAddress(0), {0x10}));
  EXPECT_TRUE(mPair.mOutDevice->mSent.empty());
}

}  // namespace
