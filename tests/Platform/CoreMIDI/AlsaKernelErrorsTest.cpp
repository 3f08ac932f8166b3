// Errors of the sequencer that the callers must learn of.
#include <gtest/gtest.h>

#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using MidiTest::CAlsaKernelFixture;
using MidiTest::kFirstUnit;

class AlsaKernelErrors : public CAlsaKernelFixture {};

TEST_F(AlsaKernelErrors, ARefusedSourceSubscriptionFailsTheConnection) {
  struct SCase {
    int error;
    OSStatus status;
  };
  Plug(kFirstUnit);
  Start();
  const MIDIEndpointRef source = UnitSource();
  // Busy and not permitted have a status of their own; -ENOMEM stands for an error without one and
  // becomes kMIDIUnknownError.
  for (const SCase& c :
       {SCase{-EBUSY, kMIDIDeviceInUse}, SCase{-EPERM, kMIDINotPermitted}, SCase{-ENOMEM, kMIDIUnknownError}}) {
    SCOPED_TRACE(c.error);
    mKernel.SetRefusal(kFirstUnit.client, 0, c.error);
    EXPECT_EQ(MIDIPortConnectSource(mIn, source, nullptr), c.status);
    EXPECT_EQ(MIDIPortDisconnectSource(mIn, source), kMIDINoConnection) << "no connection is left behind";
  }
  // Zero lifts the refusal. The same source must now connect and deliver, which shows that the
  // failed attempts left nothing behind that blocks it.
  mKernel.SetRefusal(kFirstUnit.client, 0, 0);
  ASSERT_EQ(MIDIPortConnectSource(mIn, source, nullptr), noErr);
  mKernel.Transmit(kFirstUnit.client, 0, {0x90, 0x3C, 0x64});
  EXPECT_TRUE(mReceiver.WaitForBytes(3));
}

// Without the announcements no unit that comes or goes would ever be noticed.
TEST_F(AlsaKernelErrors, ARefusedAnnouncementSubscriptionFailsTheStart) {
  mKernel.SetRefusal(SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE, -EPERM);
  Plug(kFirstUnit);
  // StartDriver is used instead of Start because Start asserts that the client is created, and
  // here the failure shows in just that call.
  StartDriver();
  EXPECT_EQ(MIDIClientCreate("Program", nullptr, nullptr, &mProgram), kMIDIServerStartErr);
  EXPECT_EQ(mProgram, 0u);
  // The unit was plugged in before the start, yet a driver that failed to start must offer no
  // endpoints.
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
}

}  // namespace
