// How the services follow a hardware driver's endpoints as ports come and go (what the ALSA driver reports
// on every announcement), seen through a driver of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreMIDI/EndpointNames.h"
#include "Platform/CoreMIDI/MidiServer.h"

namespace {

using KZMIDI::CMidiServer;
using KZMIDI::EDirection;
using KZMIDI::SEndpointInfo;

// A driver without hardware: it publishes the list it was given and records what the server asks
// of it, so a test can check both the requests and their order.
class CFakeDriver : public KZMIDI::CMidiDriver {
 public:
  CFakeDriver(CMidiServer& server, std::vector<SEndpointInfo> initial)
      : mServer(server), mInitial(std::move(initial)) {}
  const char* Name() const override { return "fake"; }
  OSStatus Start() override {
    // False asks for no notifications: these ports are the starting state, not a change. Rescan
    // passes true for the same call.
    mServer.ReplaceDriverEndpoints(mInitial, false);
    return noErr;
  }
  void Stop() override {}
  OSStatus Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList*) override {
    // The address is recorded beside the reference because the reference stays the same over a
    // reconnection while the address does not.
    sent.emplace_back(dest, address);
    return noErr;
  }
  OSStatus SetListening(UInt64 address, bool on) override {
    listening.emplace_back(address, on);
    return noErr;
  }

  // Calls in the order they came, successful from the driver's point of view. The server's own
  // refusals never get here.
  std::vector<std::pair<MIDIEndpointRef, UInt64>> sent;
  std::vector<std::pair<UInt64, bool>> listening;

 private:
  CMidiServer& mServer;
  std::vector<SEndpointInfo> mInitial;
};

// Builds one entry as a scan would report it. The address holds the client number in its high byte
// and the port in the low one: 0x1800 is client 24, port 0, and 0x1900 is client 25, port 0. No
// card name is set, so identity rests on direction, the two names and the rank among equals.
SEndpointInfo Port(EDirection direction, const char* client, const char* port, UInt64 address) {
  SEndpointInfo info;
  info.direction = direction;
  info.deviceName = client;
  info.portName = port;
  info.name = KZMIDI::AlsaEndpointName(client, port);
  info.address = address;
  return info;
}

struct SNote {
  MIDINotificationMessageID id;
  MIDIObjectRef child;
  friend bool operator==(const SNote&, const SNote&) = default;
};

// Lets a failed comparison print the notes as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SNote& note) {
  return out << "{" << note.id << ", " << note.child << "}";
}

// Keeps every message in order, with child 0 for those that carry no object. The tests can so
// check that the setup change comes last.
void Collect(const MIDINotification* message, void* refCon) {
  MIDIObjectRef child = 0;
  if (message->messageID == kMIDIMsgObjectAdded || message->messageID == kMIDIMsgObjectRemoved) {
    child = static_cast<const MIDIObjectAddRemoveNotification*>(message)->child;
  }
  static_cast<std::vector<SNote>*>(refCon)->push_back({message->messageID, child});
}

void Ignore(const MIDIPacketList*, void*, void*) {}

// Each test starts with two devices, each having a source and a destination, and one client with
// an input and an output port. Tests change the device list through Rescan, then dispatch the
// notifications themselves, so no waiting is needed.
class DriverEndpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<CFakeDriver>(
        mServer, std::vector<SEndpointInfo>{Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1800),
                                            Port(EDirection::Destination, "KZ-500", "MIDI 1", 0x1800),
                                            Port(EDirection::Source, "Midi Through", "Port-0", 0x0E00),
                                            Port(EDirection::Destination, "Midi Through", "Port-0", 0x0E00)});
    // Taken before the move: the server owns the driver from the next line on, and this pointer is
    // only for reading its records.
    mDriver = driver.get();
    mServer.StartWith(std::move(driver));
    ASSERT_EQ(mServer.CreateClient("Program", &Collect, &mNotes, &mClient), noErr);
    ASSERT_EQ(mServer.CreatePort(mClient, true, &Ignore, nullptr, &mIn), noErr);
    ASSERT_EQ(mServer.CreatePort(mClient, false, nullptr, nullptr, &mOut), noErr);
    // Index 0 is the KZ-500, since endpoints are listed in the order the driver reported them;
    // Midi Through is at index 1.
    mSource = mServer.EndpointAt(EDirection::Source, 0);
    mDestination = mServer.EndpointAt(EDirection::Destination, 0);
  }
  void TearDown() override { mServer.DisposeClient(mClient); }

  // The announcement of a port that comes, goes or moves: the driver reports all its ports again.
  void Rescan(const std::vector<SEndpointInfo>& present) { mServer.ReplaceDriverEndpoints(present, true); }

  SInt32 UniqueID(MIDIEndpointRef ref) {
    SInt32 id = 0;
    EXPECT_EQ(mServer.GetInteger(ref, kMIDIPropertyUniqueID, &id), noErr);
    return id;
  }

  CMidiServer mServer;
  CFakeDriver* mDriver = nullptr;
  std::vector<SNote> mNotes;
  MIDIClientRef mClient = 0;
  MIDIPortRef mIn = 0;
  MIDIPortRef mOut = 0;
  MIDIEndpointRef mSource = 0;
  MIDIEndpointRef mDestination = 0;
};

TEST_F(DriverEndpoints, StartListsTheDriversPortsWithoutNotifications) {
  EXPECT_EQ(mServer.NumberOf(EDirection::Source), 2u);
  EXPECT_EQ(mServer.NumberOf(EDirection::Destination), 2u);
  // Four endpoints make two devices: a source and a destination with the same device name belong
  // together.
  EXPECT_EQ(mServer.NumberOfDevices(), 2u);
  std::string name;
  ASSERT_EQ(mServer.GetString(mSource, kMIDIPropertyName, &name), noErr);
  EXPECT_EQ(name, "KZ-500 MIDI 1");
  EXPECT_EQ(UniqueID(mSource), KZMIDI::DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 0));
  EXPECT_EQ(UniqueID(mDestination), KZMIDI::DeriveUniqueID(EDirection::Destination, "KZ-500", "MIDI 1", 0));
  // The ID of a driver's endpoint is derived from its names, so a client may not replace it.
  EXPECT_EQ(mServer.SetInteger(mSource, kMIDIPropertyUniqueID, 5), kMIDINotPermitted);
  EXPECT_EQ(mServer.DispatchNotifications(), 0u);
}

// The unit is unplugged and plugged in again, where the sequencer gives it another client number.
TEST_F(DriverEndpoints, AReconnectedDeviceIsTheSameEndpointAndIsListenedToAgain) {
  // Connected before the unplugging, so that the test can see whether the connection outlasts the
  // device's absence.
  ASSERT_EQ(mServer.ConnectSource(mIn, mSource, nullptr), noErr);
  EXPECT_EQ(mDriver->listening, (std::vector<std::pair<UInt64, bool>>{{0x1800, true}}));
  const SInt32 sourceID = UniqueID(mSource);

  // Leaving the KZ-500 out of the list is what reports it gone; there is no separate call for a
  // removal.
  Rescan({Port(EDirection::Source, "Midi Through", "Port-0", 0x0E00),
          Port(EDirection::Destination, "Midi Through", "Port-0", 0x0E00)});
  mServer.DispatchNotifications();
  EXPECT_EQ(mNotes,
            (std::vector<SNote>{
                {kMIDIMsgObjectRemoved, mSource}, {kMIDIMsgObjectRemoved, mDestination}, {kMIDIMsgSetupChanged, 0}}));
  EXPECT_EQ(mServer.NumberOf(EDirection::Source), 1u);
  EXPECT_EQ(mServer.NumberOfDevices(), 1u);
  // The reference to a removed endpoint stays valid for reading properties, and tells by this one
  // that the device is away.
  SInt32 offline = 0;
  ASSERT_EQ(mServer.GetInteger(mDestination, kMIDIPropertyOffline, &offline), noErr);
  EXPECT_EQ(offline, 1);
  MIDIPacketList list{};
  // An empty packet list is enough here, as the send is refused for the missing endpoint before
  // the driver is asked.
  EXPECT_EQ(mServer.Send(mOut, mDestination, &list), kMIDIObjectNotFound);

  mNotes.clear();
  // The same names return at client 25 instead of 24, and after Midi Through. Matching by address
  // or by position would take them for new endpoints.
  Rescan({Port(EDirection::Source, "Midi Through", "Port-0", 0x0E00),
          Port(EDirection::Destination, "Midi Through", "Port-0", 0x0E00),
          Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1900),
          Port(EDirection::Destination, "KZ-500", "MIDI 1", 0x1900)});
  mServer.DispatchNotifications();
  EXPECT_EQ(mNotes,
            (std::vector<SNote>{
                {kMIDIMsgObjectAdded, mSource}, {kMIDIMsgObjectAdded, mDestination}, {kMIDIMsgSetupChanged, 0}}));
  // The position follows the new report, 1 instead of 0, while the reference is the old one.
  EXPECT_EQ(mServer.EndpointAt(EDirection::Source, 1), mSource);
  EXPECT_EQ(UniqueID(mSource), sourceID);
  // No second ConnectSource was made: the kept connection makes the server ask for listening at
  // 0x1900 by itself.
  EXPECT_EQ(mDriver->listening.back(), (std::pair<UInt64, bool>{0x1900, true}));
  EXPECT_EQ(mServer.Send(mOut, mDestination, &list), noErr);
  EXPECT_EQ(mDriver->sent.back(), (std::pair<MIDIEndpointRef, UInt64>{mDestination, 0x1900}));
}

TEST_F(DriverEndpoints, ARescanWithoutChangesTellsNothing) {
  // Names and addresses equal those given at the start, so nothing is queued, not even a setup
  // change.
  Rescan({Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1800),
          Port(EDirection::Destination, "KZ-500", "MIDI 1", 0x1800),
          Port(EDirection::Source, "Midi Through", "Port-0", 0x0E00),
          Port(EDirection::Destination, "Midi Through", "Port-0", 0x0E00)});
  EXPECT_EQ(mServer.DispatchNotifications(), 0u);
}

// The driver is told only when the first port connects and when the last one leaves, not at each
// connection between.
TEST_F(DriverEndpoints, ASourceIsListenedToWhileAnyPortIsConnected) {
  MIDIPortRef second = 0;
  ASSERT_EQ(mServer.CreatePort(mClient, true, &Ignore, nullptr, &second), noErr);
  ASSERT_EQ(mServer.ConnectSource(mIn, mSource, nullptr), noErr);
  ASSERT_EQ(mServer.ConnectSource(second, mSource, nullptr), noErr);
  // Connecting the same pair again does not count twice: the single disconnect below is enough to
  // end it, and the source then stays on for the second port alone.
  ASSERT_EQ(mServer.ConnectSource(mIn, mSource, nullptr), noErr);
  ASSERT_EQ(mServer.DisconnectSource(mIn, mSource), noErr);
  EXPECT_EQ(mDriver->listening, (std::vector<std::pair<UInt64, bool>>{{0x1800, true}}));
  // Disposing of a port drops its connections too. This was the last one, so the driver is told to
  // stop.
  ASSERT_EQ(mServer.DisposePort(second), noErr);
  EXPECT_EQ(mDriver->listening, (std::vector<std::pair<UInt64, bool>>{{0x1800, true}, {0x1800, false}}));
}

TEST_F(DriverEndpoints, IdenticalDevicesGetDifferentIDs) {
  // Neither name nor direction tells these two apart, so they are ranked: the one at 0x1800 keeps
  // rank 0 and with it the old reference, the other gets rank 1 and an ID derived from that.
  Rescan({Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1800), Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1900)});
  ASSERT_EQ(mServer.NumberOf(EDirection::Source), 2u);
  const MIDIEndpointRef twin = mServer.EndpointAt(EDirection::Source, 1);
  EXPECT_EQ(mServer.EndpointAt(EDirection::Source, 0), mSource);
  EXPECT_NE(twin, mSource);
  EXPECT_EQ(UniqueID(twin), KZMIDI::DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 1));
}

// A port that the sequencer renumbers without its going away is followed to its new address.
TEST_F(DriverEndpoints, AMovedSourceIsListenedToAtItsNewAddress) {
  ASSERT_EQ(mServer.ConnectSource(mIn, mSource, nullptr), noErr);
  // Only the source's address changes, from port 0 to port 1 of client 24. To clients it is the
  // same endpoint, so they hear nothing, but the driver has to listen at the new place.
  Rescan({Port(EDirection::Source, "KZ-500", "MIDI 1", 0x1801),
          Port(EDirection::Destination, "KZ-500", "MIDI 1", 0x1800),
          Port(EDirection::Source, "Midi Through", "Port-0", 0x0E00),
          Port(EDirection::Destination, "Midi Through", "Port-0", 0x0E00)});
  EXPECT_EQ(mDriver->listening.back(), (std::pair<UInt64, bool>{0x1801, true}));
  EXPECT_EQ(mServer.DispatchNotifications(), 0u);
}

// The two references have different owners: refCon belongs to the port and conn to the connection
// between port and source.
TEST_F(DriverEndpoints, DeliveryReachesTheConnectedPortsWithTheirReferences) {
  struct SGot {
    std::vector<void*> conns;
  };
  // The callback captures nothing, as it must convert to a plain function pointer, and so reaches
  // this through refCon.
  SGot got;
  MIDIPortRef port = 0;
  ASSERT_EQ(
      mServer.CreatePort(
          mClient, true,
          [](const MIDIPacketList*, void* refCon, void* conn) { static_cast<SGot*>(refCon)->conns.push_back(conn); },
          &got, &port),
      noErr);
  int tag = 0;
  ASSERT_EQ(mServer.ConnectSource(port, mSource, &tag), noErr);
  KZMIDI::CDeliveryContext context;
  MIDIPacketList list{};
  mServer.DeliverFromSource(context, mSource, &list);
  // The second source is not connected to this port, so its delivery adds nothing and one entry
  // remains.
  mServer.DeliverFromSource(context, mServer.EndpointAt(EDirection::Source, 1), &list);
  EXPECT_EQ(got.conns, std::vector<void*>{&tag});
}

}  // namespace
