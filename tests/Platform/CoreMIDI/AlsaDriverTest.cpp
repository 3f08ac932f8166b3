// The ALSA driver as far as it can be seen without a sequencer: which ports become endpoints, and a machine
// without a sequencer.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/CoreMIDI/AlsaDriver.h"
#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace {

using KZMIDI::CAlsaDriver;
using KZMIDI::EDirection;
using KZMIDI::SEndpointInfo;

// A direction counts only when the port has both the capability itself and the one to subscribe to
// it, and SND_SEQ_PORT_CAP_NO_EXPORT rules out both directions whatever else is set.
TEST(AlsaPorts, ReadablePortsAreSourcesAndWritablePortsDestinations) {
  constexpr unsigned R = SND_SEQ_PORT_CAP_READ;
  constexpr unsigned SR = SND_SEQ_PORT_CAP_SUBS_READ;
  constexpr unsigned W = SND_SEQ_PORT_CAP_WRITE;
  constexpr unsigned SW = SND_SEQ_PORT_CAP_SUBS_WRITE;
  struct SCase {
    const char* what;
    unsigned caps;
    std::vector<EDirection> directions;
  };
  const SCase cases[] = {
      {"both ways", R | SR | W | SW | SND_SEQ_PORT_CAP_DUPLEX, {EDirection::Source, EDirection::Destination}},
      {"output of a device", R | SR, {EDirection::Source}},
      {"input of a device", W | SW, {EDirection::Destination}},
      {"readable without subscription", R, {}},
      {"writable without subscription", W, {}},
      {"not to be exported", R | SR | W | SW | SND_SEQ_PORT_CAP_NO_EXPORT, {}},
      {"nothing", 0, {}},
  };
  for (const SCase& c : cases) {
    std::vector<SEndpointInfo> endpoints;
    CAlsaDriver::AddPortEndpoints(endpoints, "KZ-500", 24, "KZ-500 MIDI 1", 0, c.caps);
    std::vector<EDirection> directions;
    for (const SEndpointInfo& e : endpoints) {
      directions.push_back(e.direction);
      // The name is the device name, a space and the port name. The port name here begins with the
      // device name itself, hence "KZ-500" twice.
      EXPECT_EQ(e.name, "KZ-500 KZ-500 MIDI 1");
      EXPECT_EQ(e.deviceName, "KZ-500");
      EXPECT_EQ(e.portName, "KZ-500 MIDI 1");
      EXPECT_EQ(e.address, KZMIDI::AlsaAddress(24, 0));
    }
    // The loop above checks only endpoints that were added; this comparison finds missing or
    // surplus ones, and also fixes the order, source before destination.
    EXPECT_EQ(directions, c.directions) << c.what;
  }
}

TEST(AlsaPorts, AddressesTellClientsAndPortsApart) {
  // Adding the two numbers would give 25 for both addresses, and 25 again for both in the next
  // line.
  EXPECT_NE(KZMIDI::AlsaAddress(24, 1), KZMIDI::AlsaAddress(25, 0));
  EXPECT_NE(KZMIDI::AlsaAddress(1, 24), KZMIDI::AlsaAddress(24, 1));
  // The client stands above the low byte and the port in it: 128 is 0x80 and 255 is 0xFF, together
  // 0x80FF.
  EXPECT_EQ(KZMIDI::AlsaAddress(128, 255), 0x80FFu);
}

// These tests hold only where there is no sequencer, so they are skipped when its device node
// exists. The base fixture is set up first in either case.
class AlsaWithoutSequencer : public MidiTest::CDriverFixture<MidiTest::kAlsa> {
 protected:
  void SetUp() override {
    CDriverFixture::SetUp();
    if (::access("/dev/snd/seq", F_OK) == 0) {
      GTEST_SKIP() << "this machine has a sequencer";
    }
  }
};

// The program starts and runs without MIDI: no devices, nothing to send to, nothing received.
TEST_F(AlsaWithoutSequencer, HasNoDevicesAndStillServesClients) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MIDIGetNumberOfDevices(), 0u);  // starts the driver
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the missing sequencer is no error to report";
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
  EXPECT_STREQ(MIDIDriverName(), "alsa");
  // Clients and ports must still be created without error, so that a program needs no special path
  // for a machine without MIDI.
  const MIDIClientRef client = NewClient("Program");
  MIDIPortRef in = 0, out = 0;
  EXPECT_EQ(MIDIInputPortCreate(
                client, "in", [](const MIDIPacketList*, void*, void*) {}, nullptr, &in),
            noErr);
  EXPECT_EQ(MIDIOutputPortCreate(client, "out", &out), noErr);
  MidiTest::CPacketListBuffer list;
  ASSERT_TRUE(list.Add({0xC0, 0x01}));
  // With no destinations, index 0 names no endpoint, and the send must report that instead of
  // seeming to succeed.
  EXPECT_EQ(MIDISend(out, MIDIGetDestination(0), list.List()), kMIDIUnknownEndpoint);
  EXPECT_EQ(MIDIDispatchNotifications(), 0u);
}

TEST_F(AlsaWithoutSequencer, OffersNoVirtualEndpoints) {
  const MIDIClientRef client = NewClient("Program");
  MIDIEndpointRef source = 0;
  // Creating the client works as above; it is the virtual source that is refused, with an error
  // the program can tell from a failed start.
  EXPECT_EQ(MIDISourceCreate(client, "Out", &source), kMIDINotPermitted);
}

}  // namespace
