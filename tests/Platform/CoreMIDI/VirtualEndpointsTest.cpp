// Endpoints that the process creates itself: lists, names, unique IDs, devices and the errors of the calls.
#include <gtest/gtest.h>

#include <string>

#include "Platform/CoreMIDI/EndpointNames.h"
#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace {

using KZMIDI::DeriveUniqueID;
using KZMIDI::EDirection;

// Clients create endpoints, and the tests look at them through the global lists, the properties
// and the search by unique ID. An endpoint is recognised by its direction, its client's name, its
// own name and a number that separates equal names; the default unique ID is derived from these.
// Disposing takes it off the lists but keeps its reference and properties, and creating it again
// revives the same object. A test that disposes a client itself must also tell the fixture to
// forget it.
class VirtualEndpoints : public MidiTest::CDriverFixture<MidiTest::kVirtual> {};

// A failed call is recorded as a test failure and gives an empty string, so the test goes on.
std::string Name(MIDIObjectRef obj) {
  std::string name;
  EXPECT_EQ(MIDIObjectGetStringProperty(obj, kMIDIPropertyName, &name), noErr);
  return name;
}

SInt32 Integer(MIDIObjectRef obj, MIDIPropertyID property) {
  SInt32 value = 0;
  EXPECT_EQ(MIDIObjectGetIntegerProperty(obj, property, &value), noErr);
  return value;
}

// Ports and destinations refuse a null read procedure, so tests that expect no data pass this one.
void Ignore(const MIDIPacketList*, void*, void*) {}

TEST_F(VirtualEndpoints, StartEmpty) {
  EXPECT_EQ(MIDIGetNumberOfDevices(), 0u);
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
  // An index past the end gives 0 rather than an error; the indexes start at 0.
  EXPECT_EQ(MIDIGetSource(0), 0u);
  EXPECT_STREQ(MIDIDriverName(), "virtual");
}

TEST_F(VirtualEndpoints, AreListedInOrderOfCreationWithNamesAndDerivedIDs) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef first = 0, second = 0, dest = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "VARN KZ-500", &first), noErr);
  ASSERT_EQ(MIDISourceCreate(unit, "Other", &second), noErr);
  ASSERT_EQ(MIDIDestinationCreate(unit, "VARN KZ-500", &Ignore, nullptr, &dest), noErr);

  ASSERT_EQ(MIDIGetNumberOfSources(), 2u);
  EXPECT_EQ(MIDIGetSource(0), first);
  EXPECT_EQ(MIDIGetSource(1), second);
  EXPECT_EQ(MIDIGetSource(2), 0u);
  ASSERT_EQ(MIDIGetNumberOfDestinations(), 1u);
  EXPECT_EQ(MIDIGetDestination(0), dest);
  // Three endpoints but one device, because they share a client.
  EXPECT_EQ(MIDIGetNumberOfDevices(), 1u);

  EXPECT_EQ(Name(first), "VARN KZ-500");
  EXPECT_EQ(Name(dest), "VARN KZ-500");
  // The direction goes into the ID, so a source and a destination with the same names get
  // different ones. The final 0 means the first of that name.
  EXPECT_EQ(Integer(first, kMIDIPropertyUniqueID),
            DeriveUniqueID(EDirection::Source, "Emulated unit", "VARN KZ-500", 0));
  EXPECT_EQ(Integer(dest, kMIDIPropertyUniqueID),
            DeriveUniqueID(EDirection::Destination, "Emulated unit", "VARN KZ-500", 0));
  EXPECT_EQ(Integer(first, kMIDIPropertyOffline), 0);

  MIDIObjectRef found = 0;
  MIDIObjectType type = kMIDIObjectType_Other;
  ASSERT_EQ(MIDIObjectFindByUniqueID(Integer(dest, kMIDIPropertyUniqueID), &found, &type), noErr);
  EXPECT_EQ(found, dest);
  EXPECT_EQ(type, kMIDIObjectType_Destination);
}

// The program binds ports by unique ID and recognises a destination that comes back by its reference.
TEST_F(VirtualEndpoints, ComeBackWithTheSameReferenceAndID) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "VARN KZ-500", &source), noErr);
  // Replaces the derived ID, so that finding 0x12345 again below proves it was kept and not
  // derived anew.
  ASSERT_EQ(MIDIObjectSetIntegerProperty(source, kMIDIPropertyUniqueID, 0x12345), noErr);
  ASSERT_EQ(MIDIEndpointDispose(source), noErr);
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDevices(), 0u);
  // Gone, but its properties stay readable for those who still hold it.
  EXPECT_EQ(Integer(source, kMIDIPropertyOffline), 1);
  EXPECT_EQ(Name(source), "VARN KZ-500");
  // The search covers only endpoints that are present, although the property itself could still be
  // read by reference.
  EXPECT_EQ(MIDIObjectFindByUniqueID(0x12345, nullptr, nullptr), kMIDIObjectNotFound);

  MIDIEndpointRef again = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "VARN KZ-500", &again), noErr);
  EXPECT_EQ(again, source);
  EXPECT_EQ(Integer(again, kMIDIPropertyUniqueID), 0x12345);
  EXPECT_EQ(Integer(again, kMIDIPropertyOffline), 0);
}

TEST_F(VirtualEndpoints, EndpointsWithTheSameNamesStayApart) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef a = 0, b = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Twin", &a), noErr);
  ASSERT_EQ(MIDISourceCreate(unit, "Twin", &b), noErr);
  EXPECT_NE(a, b);
  EXPECT_NE(Integer(a, kMIDIPropertyUniqueID), Integer(b, kMIDIPropertyUniqueID));
  // The second of two equal names is derived with 1 where the first has 0.
  EXPECT_EQ(Integer(b, kMIDIPropertyUniqueID), DeriveUniqueID(EDirection::Source, "Emulated unit", "Twin", 1));
}

TEST_F(VirtualEndpoints, DevicesAreTheCreatingClients) {
  const MIDIClientRef one = NewClient("Unit one");
  const MIDIClientRef two = NewClient("Unit two");
  MIDIEndpointRef a = 0, b = 0, c = 0;
  ASSERT_EQ(MIDISourceCreate(one, "Out", &a), noErr);
  ASSERT_EQ(MIDIDestinationCreate(one, "In", &Ignore, nullptr, &b), noErr);
  ASSERT_EQ(MIDISourceCreate(two, "Out", &c), noErr);
  EXPECT_EQ(MIDIGetNumberOfDevices(), 2u);
  // Both sources are called Out; the client's name alone sets their IDs apart.
  EXPECT_NE(Integer(a, kMIDIPropertyUniqueID), Integer(c, kMIDIPropertyUniqueID));
}

TEST_F(VirtualEndpoints, DisposingTheClientRemovesItsEndpoints) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0, dest = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  ASSERT_EQ(MIDIDestinationCreate(unit, "In", &Ignore, nullptr, &dest), noErr);
  ASSERT_EQ(MIDIClientDispose(unit), noErr);
  // The client is already gone, and disposing it a second time gives an error, as the last check
  // shows.
  Forget(unit);
  EXPECT_EQ(MIDIGetNumberOfSources(), 0u);
  EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);
  EXPECT_EQ(MIDIClientDispose(unit), kMIDIInvalidClient);
}

TEST_F(VirtualEndpoints, SettingTheUniqueID) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef a = 0, b = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "A", &a), noErr);
  ASSERT_EQ(MIDISourceCreate(unit, "B", &b), noErr);
  struct SCase {
    SInt32 id;
    OSStatus result;
  };
  // The cases run in order on one endpoint. 0 and -1 are refused, other negative numbers are not.
  // Setting 1000 twice succeeds, since an endpoint does not clash with its own ID. The last case
  // leaves -5, which the check on the other endpoint relies on.
  const SCase cases[] = {{0, paramErr}, {-1, paramErr}, {1000, noErr}, {1000, noErr}, {-5, noErr}};
  for (const SCase& c : cases) {
    EXPECT_EQ(MIDIObjectSetIntegerProperty(a, kMIDIPropertyUniqueID, c.id), c.result) << c.id;
  }
  EXPECT_EQ(Integer(a, kMIDIPropertyUniqueID), -5);
  EXPECT_EQ(MIDIObjectSetIntegerProperty(b, kMIDIPropertyUniqueID, -5), kMIDIIDNotUnique);
  // Offline is an integer but cannot be set from outside; the name fails earlier, by its type.
  EXPECT_EQ(MIDIObjectSetIntegerProperty(a, kMIDIPropertyOffline, 1), kMIDINotPermitted);
  EXPECT_EQ(MIDIObjectSetIntegerProperty(a, kMIDIPropertyName, 1), kMIDIWrongPropertyType);
}

TEST_F(VirtualEndpoints, CallsWithTheWrongObjects) {
  const MIDIClientRef client = NewClient("Program");
  MIDIPortRef in = 0, out = 0;
  ASSERT_EQ(MIDIInputPortCreate(client, "in", &Ignore, nullptr, &in), noErr);
  ASSERT_EQ(MIDIOutputPortCreate(client, "out", &out), noErr);
  MIDIEndpointRef source = 0, dest = 0;
  ASSERT_EQ(MIDISourceCreate(client, "Out", &source), noErr);
  ASSERT_EQ(MIDIDestinationCreate(client, "In", &Ignore, nullptr, &dest), noErr);
  MidiTest::CPacketListBuffer list;
  // The list is valid, so the errors below come from the objects and not from the data.
  ASSERT_TRUE(list.Add({0x90, 0x3C, 0x64}));

  EXPECT_EQ(MIDIPortConnectSource(in, dest, nullptr), kMIDIWrongEndpointType);
  EXPECT_EQ(MIDIPortConnectSource(out, source, nullptr), kMIDIInvalidPort);
  EXPECT_EQ(MIDIPortConnectSource(in, 999999, nullptr), kMIDIUnknownEndpoint);
  // Both objects are of the right kind here; they were just never connected.
  EXPECT_EQ(MIDIPortDisconnectSource(in, source), kMIDINoConnection);
  EXPECT_EQ(MIDISend(in, dest, list.List()), kMIDIInvalidPort);
  EXPECT_EQ(MIDISend(out, source, list.List()), kMIDIWrongEndpointType);
  EXPECT_EQ(MIDISend(out, dest, nullptr), paramErr);
  EXPECT_EQ(MIDIReceived(dest, list.List()), kMIDIWrongEndpointType);
  // The failing creates here and below are given references that are still in use. They must leave
  // them unchanged: the port is disposed and the destination sent to at the end of the test.
  EXPECT_EQ(MIDIInputPortCreate(client, "no procedure", nullptr, nullptr, &in), paramErr);
  EXPECT_EQ(MIDIInputPortCreate(0, "no client", &Ignore, nullptr, &in), kMIDIInvalidClient);
  EXPECT_EQ(MIDIDestinationCreate(client, "no procedure", nullptr, nullptr, &dest), paramErr);

  std::string text;
  SInt32 value = 0;
  EXPECT_EQ(MIDIObjectGetStringProperty(source, kMIDIPropertyUniqueID, &text), kMIDIWrongPropertyType);
  EXPECT_EQ(MIDIObjectGetIntegerProperty(source, kMIDIPropertyName, &value), kMIDIWrongPropertyType);
  EXPECT_EQ(MIDIObjectGetIntegerProperty(123456, kMIDIPropertyUniqueID, &value), kMIDIObjectNotFound);
  EXPECT_EQ(MIDIPortDispose(in), noErr);
  EXPECT_EQ(MIDIPortDispose(in), kMIDIInvalidPort);
  EXPECT_EQ(MIDIEndpointDispose(source), noErr);
  // A second dispose answers differently from that of a port: the endpoint's reference stays known
  // while it is absent, whereas the port's is no longer valid.
  EXPECT_EQ(MIDIEndpointDispose(source), kMIDINotPermitted);
  EXPECT_EQ(MIDISend(out, dest, list.List()), noErr);
}

TEST_F(VirtualEndpoints, ShutdownWaitsForTheLastClient) {
  const MIDIClientRef client = NewClient("Program");
  EXPECT_EQ(MIDIServicesShutdown(), kMIDINotPermitted);
  ASSERT_EQ(MIDIClientDispose(client), noErr);
  Forget(client);
  EXPECT_EQ(MIDIServicesShutdown(), noErr);
  // Without a driver the name is empty; while one runs it is "virtual".
  EXPECT_STREQ(MIDIDriverName(), "");
}

}  // namespace
