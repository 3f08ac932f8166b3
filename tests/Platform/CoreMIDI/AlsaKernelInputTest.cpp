// What the unit sends, through the kernel to the program's input port.
#include <gtest/gtest.h>

#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using MidiTest::Bytes;
using MidiTest::CAlsaKernelFixture;
using MidiTest::kFirstUnit;

const Bytes kNoteOn = {0x90, 0x3C, 0x64};

class AlsaKernelInput : public CAlsaKernelFixture {
 protected:
  void SetUp() override {
    CAlsaKernelFixture::SetUp();
    Plug(kFirstUnit);
    Start();
    ASSERT_EQ(MIDIPortConnectSource(mIn, UnitSource(), nullptr), noErr);
  }
};

// Unplugged and plugged in again before the read thread comes round: the kernel dropped the subscription
// with the port, though the port is where it was.
TEST_F(AlsaKernelInput, ResumesAfterAQuickReplugAtTheSameAddress) {
  mKernel.HoldInput(true);
  mKernel.RemoveClient(kFirstUnit.client);
  Plug(kFirstUnit);
  mKernel.HoldInput(false);
  constexpr MidiTest::CFakeKernel::SAddress kProgramPort{MidiTest::CFakeKernel::kProgramClient, 0};
  ASSERT_TRUE(WaitFor([this] { return mKernel.IsSubscribed({kFirstUnit.client, 0}, kProgramPort); }));
  mKernel.Transmit(kFirstUnit.client, 0, kNoteOn);
  ASSERT_TRUE(mReceiver.WaitForBytes(3));
  EXPECT_EQ(mReceiver.Received().bytes, kNoteOn);
}

}  // namespace
