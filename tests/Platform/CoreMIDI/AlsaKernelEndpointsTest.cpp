// The endpoints the ALSA driver finds on a sequencer, and how it follows ports that come and go.
#include <gtest/gtest.h>

#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using MidiTest::CAlsaKernelFixture;
using MidiTest::kFirstUnit;

class AlsaKernelEndpoints : public CAlsaKernelFixture {};

TEST_F(AlsaKernelEndpoints, OtherClientsPortsAreTheEndpoints) {
  // All clients are added before the start, so the driver has to find them by looking through the
  // sequencer, without an announcement.
  Plug(kFirstUnit);
  mKernel.AddClient(14, "Midi Through", SND_SEQ_KERNEL_CLIENT);
  mKernel.AddPort(14, 0, "Midi Through Port-0", MidiTest::CFakeKernel::kDeviceCaps);
  mKernel.AddClient(130, "Synth", SND_SEQ_USER_CLIENT);
  mKernel.AddPort(130, 0, "Synth input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  Start();
  // Neither the system's ports nor the program's own.
  EXPECT_EQ(MIDIGetNumberOfSources(), 2u);
  // The unit and Midi Through count in both directions; Synth can only be written to, which makes
  // it the third destination but no source.
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 3u);
  EXPECT_NE(UnitSource(), 0u);
  EXPECT_NE(UnitDestination(), 0u);
  EXPECT_NE(Find(true, "Midi Through Midi Through Port-0"), 0u);
  EXPECT_NE(Find(false, "Synth Synth input"), 0u);
  EXPECT_EQ(Find(true, "Synth Synth input"), 0u);
}

TEST_F(AlsaKernelEndpoints, APluggedUnitIsFollowed) {
  Start();
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
  Plug(kFirstUnit);
  // The unit appears after the start, so it is the read thread that adds it, at a time the test
  // cannot know; hence the wait.
  ASSERT_TRUE(WaitFor([] { return UnitDestination() != 0; }));
  // The reference is taken before the unit goes, since a removed endpoint is no longer listed. It
  // must stay usable and report itself offline.
  const MIDIEndpointRef dest = UnitDestination();
  mKernel.RemoveClient(kFirstUnit.client);
  ASSERT_TRUE(WaitFor([] { return MIDIGetNumberOfDestinations() == 0; }));
  SInt32 offline = 0;
  EXPECT_EQ(MIDIObjectGetIntegerProperty(dest, kMIDIPropertyOffline, &offline), noErr);
  EXPECT_EQ(offline, 1);
}

}  // namespace
