// The CoreMIDI layer on the virtual driver: the MIDI system's bookkeeping, endpoints and set-up, the output
// path, the input path with its enable and soft-thru flags, shared input devices, and the notifications of
// endpoints that go and come back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/EventLoop.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/Mac/MacMidiOutDevice.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using MacMidiTest::Bytes;

// Runs the MIDI layer against virtual endpoints. The MidiOperation tests cover the state shared by
// the whole application: its identity, the action table with one entry for each in port, and the
// current system. The CoreMidi tests follow the data: a source's packets arrive on a read thread,
// which uses the port's action to queue them or forward them, and ProcessQueue hands them to the
// receivers; sends go from a bound out port to the virtual unit. Because delivery runs beside the
// test, checks wait for a count first. Notifications act only once they are dispatched or the
// event loop runs.
std::string PString(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text) + 1, text[0]); }

// Starts no system by itself, so a test sees the shared state as it is before any system is
// current.
class MidiOperation : public MacMidiTest::CVirtualMidiFixture {};

TEST_F(MidiOperation, KeepsTheApplicationsIdentityAndPortCounts) {
  constexpr auto& longName = "An application name of forty characters."_pstr;
  CMidiOperation::Initialize(FourCC("KZ5L"), longName, 3, 1);
  EXPECT_EQ(CMidiOperation::GetAppSignature(), FourCC("KZ5L"));
  // The name goes in with 40 characters and is kept with its first 32.
  EXPECT_EQ(PString(CMidiOperation::GetAppIdentifier()), "An application name of forty cha");
  EXPECT_EQ(CMidiOperation::GetInportCounts(), 3u);
  EXPECT_EQ(CMidiOperation::GetOutportCounts(), 1u);
  // Initialize leaves the entries of all three in ports cleared: disabled, without a queue, and
  // with -1 for no thru port.
  for (long port = 0; port < 3; ++port) {
    const CMidiOperation::SMidiInAction action = CMidiOperation::GetMidiInAction(port);
    EXPECT_EQ(action.flags, 0u);
    EXPECT_FALSE(action.enabled);
    EXPECT_EQ(action.queue, nullptr);
    EXPECT_EQ(action.thruPort, -1);
  }
}

TEST_F(MidiOperation, ActionTableIgnoresPortsOutOfRange) {
  CMidiInQueue queue;
  // The fixture sets up two in ports, so 2 is the first number past the end. The setters ignore
  // such ports and the query answers false.
  for (long port : {-1L, 2L, 100L}) {
    CMidiOperation::SetInportEnabled(port, true);
    CMidiOperation::SetMidiInQueue(port, &queue);
    CMidiOperation::SetThruPort(port, 0);
    EXPECT_FALSE(CMidiOperation::IsInportEnabled(port));
  }
  CMidiOperation::SetInportEnabled(1, true);
  EXPECT_TRUE(CMidiOperation::IsInportEnabled(1));
  EXPECT_FALSE(CMidiOperation::IsInportEnabled(0));

  CMidiOperation::SetMidiInQueue(0, &queue);
  CMidiOperation::SetThruPort(0, 1);
  CMidiOperation::SMidiInAction action = CMidiOperation::GetMidiInAction(0);
  // Each setter raises its own flag. Whether the port is enabled is kept apart from the flags;
  // port 0 was never enabled here.
  EXPECT_EQ(action.flags, CMidiOperation::kActionQueue | CMidiOperation::kActionThru);
  EXPECT_EQ(action.thruPort, 1);
  // A null queue and a thru port of -1 lower the flags again. This also takes the local queue out
  // of the shared table before it is destroyed.
  CMidiOperation::SetMidiInQueue(0, nullptr);
  CMidiOperation::SetThruPort(0, -1);
  action = CMidiOperation::GetMidiInAction(0);
  EXPECT_EQ(action.flags, 0u);
  EXPECT_EQ(action.queue, nullptr);
}

TEST_F(MidiOperation, NamesTheCurrentSystem) {
  // Without a current system the class ID is 0 and the name "None", so callers need no check for
  // null first.
  EXPECT_EQ(CMidiOperation::GetCurrentClassID(), 0u);
  EXPECT_EQ(PString(CMidiOperation::GetCurrentSystemName()), "None");
  StartCoreMidi();
  EXPECT_EQ(CMidiOperation::GetCurrentClassID(), FourCC("OMS_"));
  EXPECT_EQ(PString(CMidiOperation::GetCurrentSystemName()), "CoreMIDI");
  // Destroying the current system also clears the shared pointer, which would otherwise point to a
  // dead object.
  mCoreMidi.reset();
  EXPECT_EQ(CMidiOperation::GetCurrent(), nullptr);
}

TEST_F(MidiOperation, SwitchingSystemsReleasesTheFormerOne) {
  const StTimeScale fast(1000);
  Unit().AddSource("VARN KZ-500");
  CCoreMidi first;
  CCoreMidi second;
  CMidiOperation::SetCurrent(&first);
  ASSERT_TRUE(first.IsAvailable());
  const MIDIClientRef client = first.GetClient();
  // Making the current system current again is no switch: the client stays the same, so nothing
  // was released and set up anew.
  CMidiOperation::SetCurrent(&first);
  EXPECT_EQ(first.GetClient(), client);
  EXPECT_TRUE(first.IsAvailable());

  // A switch releases the former system and sets up the new one, so only one of them holds a
  // client.
  CMidiOperation::SetCurrent(&second);
  EXPECT_FALSE(first.IsAvailable());
  EXPECT_EQ(first.GetClient(), 0u);
  EXPECT_TRUE(second.IsAvailable());
  EXPECT_EQ(CMidiOperation::GetCurrent(), &second);
  // Null releases the current system and leaves none in its place.
  CMidiOperation::SetCurrent(nullptr);
  EXPECT_FALSE(second.IsAvailable());
}

class CoreMidi : public MacMidiTest::CVirtualMidiFixture {
 protected:
  // The notices are looked up by text code. Adding both texts to the current page lets the tests
  // compare what is shown with known words.
  void SetUp() override {
    CVirtualMidiFixture::SetUp();
    KZ::CTextCodeTable& table = TextCodeTable();
    table.Add(table.GetPage(), CCoreMidi::kTextDisconnected, "MIDI devices are disconnected.");
    table.Add(table.GetPage(), CCoreMidi::kTextReconnected, "MIDI devices are reconnected.");
  }
};

TEST_F(CoreMidi, WithoutDevicesItStartsEmptyAndSendsNowhere) {
  CCoreMidi& midi = StartCoreMidi();
  EXPECT_TRUE(midi.GetSources().empty());
  EXPECT_TRUE(midi.GetDestinations().empty());
  // A set-up layer counts as available even with no endpoint to use.
  EXPECT_TRUE(midi.IsAvailable());
  EXPECT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
  EXPECT_EQ(midi.GetOutPortInfo(0).uniqueID, 0);
  EXPECT_EQ(midi.CreateMidiOutDevice(0), nullptr);
  EXPECT_EQ(midi.CreateMidiInDevice(0), nullptr);
  const Bytes note{0x90, 0x3C, 0x64};
  // An unbound port swallows the message and returns 0; only a port out of range gives -1. A
  // result of 0 is therefore no proof that anything was sent.
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), 0);
  EXPECT_EQ(midi.SendMidiMsg(2, note.data(), 3), -1);
  EXPECT_FALSE(midi.ValidOutport(0));
  // Enumerating again finds no device and leaves the system released.
  EXPECT_FALSE(midi.Initialize());
  EXPECT_FALSE(midi.IsAvailable());
}

TEST_F(CoreMidi, ListsEndpointsInOrderAndSetsUpItsClientAndPorts) {
  const MIDIEndpointRef first = Unit().AddSource("VARN KZ-500");
  const MIDIEndpointRef second = Unit().AddSource("Other");
  const MIDIEndpointRef destination = Unit().AddDestination("VARN KZ-500");
  // The constructor already lists the endpoints; the client and the two ports come only with
  // Setup.
  CCoreMidi midi;
  ASSERT_EQ(midi.GetSources().size(), 2u);
  EXPECT_EQ(midi.GetSources()[0]->GetEndpoint(), first);
  EXPECT_EQ(midi.GetSources()[1]->GetEndpoint(), second);
  ASSERT_EQ(midi.GetDestinations().size(), 1u);
  EXPECT_EQ(midi.GetDestinations()[0]->GetEndpoint(), destination);
  EXPECT_EQ(midi.GetSources()[0]->mInport, -1);
  EXPECT_EQ(midi.GetDestinations()[0]->mTextCode, -1);

  EXPECT_EQ(midi.GetClassID(), FourCC("OMS_"));
  EXPECT_EQ(PString(midi.GetSystemName()), "CoreMIDI");
  // The first tells whether the MIDI system is there, the second whether this layer is set up.
  // Until Setup, a send fails with -1 even on a valid port.
  EXPECT_TRUE(midi.IsSystemAvailable());
  EXPECT_FALSE(midi.IsAvailable());
  const Bytes note{0x90, 0x3C, 0x64};
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), -1);

  EXPECT_EQ(midi.Setup(), 0);
  EXPECT_TRUE(midi.IsAvailable());
  EXPECT_NE(midi.GetClient(), 0u);
  EXPECT_NE(midi.GetInputPort(), 0u);
  EXPECT_NE(midi.GetOutputPort(), 0u);
  // Release sets the client and both ports back to 0, so a released layer cannot be taken for a
  // running one.
  midi.Release();
  EXPECT_FALSE(midi.IsAvailable());
  EXPECT_EQ(midi.GetClient(), 0u);
  EXPECT_EQ(midi.GetInputPort(), 0u);
  EXPECT_EQ(midi.GetOutputPort(), 0u);
}

TEST_F(CoreMidi, SendsOneMessageAsOnePacketWhenItFitsTheBuffer) {
  Unit().AddDestination("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
  EXPECT_TRUE(midi.ValidOutport(0));
  EXPECT_FALSE(midi.ValidOutport(1));

  // The result and the delivery are listed apart, because a message too long for the buffer and
  // one for an unbound port both return 0 and yet are not sent.
  struct SCase {
    long port;
    std::size_t length;
    long result;
    bool sent;
  };
  // The 1024-byte list holds its own header and the packet's besides the data.
  const std::vector<SCase> cases{{0, 3, 0, true},  {0, 1000, 0, true}, {0, 1024, 0, false}, {0, 1025, 0, false},
                                 {1, 3, 0, false}, {-1, 3, -1, false}, {2, 3, -1, false}};
  Bytes expected;
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port << ", " << c.length << " bytes");
    // The filler depends on the length, so the messages can be told apart: 1000 & 0x7F is 0x68.
    // The mask keeps it below 0x80, so no status byte turns up inside the system exclusive
    // message.
    Bytes message(c.length, static_cast<unsigned char>(c.length & 0x7F));
    message.front() = 0xF0;
    message.back() = 0xF7;
    EXPECT_EQ(midi.SendSysxMsg(c.port, message.data(), static_cast<long>(message.size())), c.result);
    if (c.sent) expected.insert(expected.end(), message.begin(), message.end());
  }
  // Sent after all cases. Had a refused message gone out, its bytes would stand before the marker;
  // so comparing 3 + 1000 + 2 = 1005 bytes in order also covers the cases that send nothing.
  const Bytes marker{0xC0, 0x01};
  EXPECT_EQ(midi.SendMidiMsg(0, marker.data(), 2), 0);
  expected.insert(expected.end(), marker.begin(), marker.end());
  ASSERT_TRUE(Unit().WaitForBytes(expected.size())) << Unit().Received().size() << " of " << expected.size();
  EXPECT_EQ(Unit().Received(), expected);
}

TEST_F(CoreMidi, ReceivedMessagesReachTheLinkedInput) {
  const MIDIEndpointRef source = Unit().AddSource("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  EXPECT_TRUE(midi.IsInportConnected());
  EXPECT_TRUE(midi.ValidInport(0));
  EXPECT_EQ(midi.GetSources()[0]->mInport, 0);
  CMacMidiInDevice* device = MacMidiTest::AttachInDevice(midi, 0);
  ASSERT_NE(device, nullptr);
  MacMidiTest::CRecordingReceiver receiver;
  MidiIns()[0].mReceiver = &receiver;

  const Bytes note{0x90, 0x3C, 0x64};
  // One system exclusive message in two halves, sent by separate calls. The input must hold the
  // first until the 0xF7 of the second ends it.
  const Bytes a{0xF0, 0x7E, 0x10, 0x06};
  const Bytes b{0x02, 0x41, 0x00, 0xF7};
  MacMidiTest::CVirtualUnit::Send(source, {note, {0xF8}, a});
  MacMidiTest::CVirtualUnit::Send(source, {b});
  // Two messages and not three: the 0xF8 between them is dropped, and the two halves of four bytes
  // count as one message of eight.
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] { return device->GetQueue().GetMessageCount() == 2; }));
  // The read thread only fills the queue; the receiver is called from here, on the test's own
  // thread.
  MidiIns()[0].ProcessQueue();
  EXPECT_EQ(receiver.mMessages, (std::vector<Bytes>{note, {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x00, 0xF7}}));
}

TEST_F(CoreMidi, DisabledPortDropsWhatItReceives) {
  const MIDIEndpointRef first = Unit().AddSource("First");
  const MIDIEndpointRef second = Unit().AddSource("Second");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "First"));
  ASSERT_TRUE(midi.SetInPortInfo(1, "Second"));
  CMacMidiInDevice* disabled = MacMidiTest::AttachInDevice(midi, 0);
  CMacMidiInDevice* enabled = MacMidiTest::AttachInDevice(midi, 1);
  ASSERT_NE(disabled, nullptr);
  ASSERT_NE(enabled, nullptr);
  // Must follow AttachInDevice, which leaves the port enabled, as port 1 shows by receiving
  // without a further call.
  CMidiOperation::SetInportEnabled(0, false);

  // One read thread delivers both sources in order: once the second has arrived, the first was handled.
  MacMidiTest::CVirtualUnit::Send(first, {{0x90, 0x3C, 0x64}});
  MacMidiTest::CVirtualUnit::Send(second, {{0x90, 0x3E, 0x64}});
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] { return enabled->GetQueue().GetMessageCount() == 1; }));
  // Zero means something only after the wait above; earlier it could just mean that the packet had
  // not come yet.
  EXPECT_EQ(disabled->GetQueue().GetMessageCount(), 0);
}

TEST_F(CoreMidi, SoftThruForwardsTheListToTheThruPort) {
  const MIDIEndpointRef thruSource = Unit().AddSource("Thru");
  const MIDIEndpointRef markerSource = Unit().AddSource("Marker");
  Unit().AddDestination("Out");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(1, "Thru"));
  ASSERT_TRUE(midi.SetInPortInfo(0, "Marker"));
  ASSERT_TRUE(midi.SetOutPortInfo(0, "Out"));
  CMacMidiInDevice* marker = MacMidiTest::AttachInDevice(midi, 0);
  ASSERT_NE(marker, nullptr);
  // In port 1 forwards to out port 0. It has no device attached, so forwarding does not depend on
  // a queue.
  CMidiOperation::SetThruPort(1, 0);

  // Disabled: nothing goes thru.
  MacMidiTest::CVirtualUnit::Send(thruSource, {{0x90, 0x01, 0x01}});
  MacMidiTest::CVirtualUnit::Send(markerSource, {{0xC0, 0x01}});
  // A message that is not forwarded cannot be waited for. The marker comes through the same read
  // thread, so its arrival shows that the first one has been dealt with while the port was
  // disabled.
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] { return marker->GetQueue().GetMessageCount() == 1; }));

  CMidiOperation::SetInportEnabled(1, true);
  const Bytes note{0x90, 0x3C, 0x64};
  const Bytes sysex{0xF0, 0x41, 0x10, 0xF7};
  MacMidiTest::CVirtualUnit::Send(thruSource, {note, sysex});
  ASSERT_TRUE(Unit().WaitForBytes(note.size() + sysex.size()));
  // Holds only the seven bytes sent after enabling; the earlier 0x90 0x01 0x01 would stand in
  // front of them.
  EXPECT_EQ(Unit().Received(), (Bytes{0x90, 0x3C, 0x64, 0xF0, 0x41, 0x10, 0xF7}));
}

TEST_F(CoreMidi, InputsOnOneSourceShareOneDeviceAndBothReceive) {
  const MIDIEndpointRef source = Unit().AddSource("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  ASSERT_TRUE(midi.SetInPortInfo(1, "VARN KZ-500"));
  // The source keeps the lowest port it is connected for.
  EXPECT_EQ(midi.GetSources()[0]->mInport, 0);
  CMacMidiInDevice* first = MacMidiTest::AttachInDevice(midi, 0);
  CMacMidiInDevice* second = MacMidiTest::AttachInDevice(midi, 1);
  ASSERT_NE(first, nullptr);
  // The second port finds the device made for the first, since both are bound to one source. Two
  // devices would mean two queues for the same packets.
  EXPECT_EQ(second, first);
  EXPECT_EQ(MidiInDevices().size(), 1u);
  MacMidiTest::CRecordingReceiver receivers[2];
  MidiIns()[0].mReceiver = &receivers[0];
  MidiIns()[1].mReceiver = &receivers[1];

  const Bytes note{0x90, 0x3C, 0x64};
  MacMidiTest::CVirtualUnit::Send(source, {note});
  // The message is queued once, and the device's ProcessQueue passes that one copy to both inputs.
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] { return first->GetQueue().GetMessageCount() == 1; }));
  first->ProcessQueue();
  EXPECT_EQ(receivers[0].mMessages, std::vector<Bytes>{note});
  EXPECT_EQ(receivers[1].mMessages, std::vector<Bytes>{note});
}

TEST_F(CoreMidi, ReleaseStopsEveryAttachedQueue) {
  Unit().AddSource("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  CMacMidiInDevice* device = MacMidiTest::AttachInDevice(midi, 0);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->GetQueue().IsWatching());
  // The device outlives the release, so its queue has to be stopped here. The source stays in the
  // list but is free again, with -1 as its port.
  midi.Release();
  EXPECT_FALSE(device->GetQueue().IsWatching());
  EXPECT_FALSE(midi.IsInportConnected());
  EXPECT_EQ(midi.GetSources()[0]->mInport, -1);
}

TEST_F(CoreMidi, RebuildKeepsUniqueIDsAndBindsThemAgain) {
  Unit().AddSource("VARN KZ-500");
  Unit().AddDestination("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  ASSERT_TRUE(midi.SetOutPortInfo(1, "VARN KZ-500"));
  const SInt32 in = midi.GetInPortInfo(0).uniqueID;
  const SInt32 out = midi.GetOutPortInfo(1).uniqueID;
  ASSERT_NE(in, 0);
  ASSERT_NE(out, 0);

  // Drops the pointers, as the list they point into is built anew, but keeps the IDs, by which
  // Initialize finds the endpoints again.
  midi.Uninitialize();
  EXPECT_FALSE(midi.IsAvailable());
  EXPECT_EQ(midi.GetInPortInfo(0).port, nullptr);
  EXPECT_EQ(midi.GetOutPortInfo(1).port, nullptr);
  EXPECT_EQ(midi.GetInPortInfo(0).uniqueID, in);

  ASSERT_TRUE(midi.Initialize());
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[0]);
  EXPECT_EQ(midi.GetOutPortInfo(1).port, midi.GetDestinations()[0]);
  EXPECT_EQ(midi.GetOutPortInfo(1).uniqueID, out);

  midi.Release();
  // On a released layer the endpoints are listed again, but port 0 stays without one.
  midi.UpdateDevices();
  EXPECT_EQ(midi.GetSources().size(), 1u);
  EXPECT_EQ(midi.GetInPortInfo(0).port, nullptr);
}

TEST_F(CoreMidi, NotificationsMarkTheSetupChanged) {
  CCoreMidi& midi = StartCoreMidi();
  struct SCase {
    MIDINotificationMessageID id;
    bool changes;
  };
  // The table has no 2 or 3, which CoreMIDI sends with a longer structure than the plain
  // MIDINotification built here.
  const std::vector<SCase> cases{{0, false}, {7, false}, {-1, false}, {1, true}, {4, true}, {5, true}, {6, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    // A new object for each case, because the mark stays once it is set and would hide a later
    // case that changes nothing.
    CCoreMidi fresh;
    MIDINotification notification{c.id, sizeof(MIDINotification)};
    fresh.HandleAppHook(&notification);
    EXPECT_EQ(fresh.IsSetupChanged(), c.changes);
  }
  midi.HandleAppHook(nullptr);
  EXPECT_FALSE(midi.IsSetupChanged());
}

TEST_F(CoreMidi, RemovedAndAddedDestinationIsReportedOnceAtTheNextSend) {
  const MIDIEndpointRef destination = Unit().AddDestination("VARN KZ-500");
  const MIDIEndpointRef other = Unit().AddDestination("Other");
  const MIDIEndpointRef source = Unit().AddSource("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
  ASSERT_TRUE(midi.SetOutPortInfo(1, "Other"));
  const Bytes note{0x90, 0x3C, 0x64};

  // Sources and other destinations are not reported on out port 0.
  ASSERT_EQ(MIDIEndpointDispose(source), noErr);
  ASSERT_EQ(MIDIEndpointDispose(other), noErr);
  MIDIDispatchNotifications();
  EXPECT_TRUE(midi.IsSetupChanged());
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), 0);
  EXPECT_TRUE(TimerTexts().GetTexts().empty());
  // Delivered before the destination goes, which would drop it on the way.
  ASSERT_TRUE(Unit().WaitForBytes(3));

  ASSERT_EQ(MIDIEndpointDispose(destination), noErr);
  MIDIDispatchNotifications();
  // The dispatch only stores the text code with the destination. The next send shows it and uses
  // it up, so the second send adds nothing. Sending to the absent endpoint still returns 0.
  EXPECT_TRUE(TimerTexts().GetTexts().empty());
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), 0);
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), 0);
  EXPECT_EQ(TimerTexts().GetTexts(), std::vector<std::string>{"MIDI devices are disconnected."});

  TimerTexts().Clear();
  // The virtual driver gives the returning endpoint its old reference, so the binding works again
  // without a new enumeration.
  ASSERT_EQ(Unit().AddDestination("VARN KZ-500"), destination);
  MIDIDispatchNotifications();
  // Also a send that is refused for its length shows the notice.
  const Bytes tooLong(1025, 0x01);
  EXPECT_EQ(midi.SendSysxMsg(0, tooLong.data(), 1025), 0);
  EXPECT_EQ(midi.SendMidiMsg(0, note.data(), 3), 0);
  EXPECT_EQ(TimerTexts().GetTexts(), std::vector<std::string>{"MIDI devices are reconnected."});
  // The note sent before the removal and the one after the return.
  ASSERT_TRUE(Unit().WaitForBytes(6));
  EXPECT_EQ(Unit().Received(), (Bytes{0x90, 0x3C, 0x64, 0x90, 0x3C, 0x64}));
}

TEST_F(CoreMidi, EventLoopDeliversTheNotifications) {
  const MIDIEndpointRef destination = Unit().AddDestination("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
  ASSERT_EQ(MIDIEndpointDispose(destination), noErr);
  // Nothing is dispatched by hand here; the loop runs in short slices until the notification has
  // come through.
  EXPECT_TRUE(MacMidiTest::WaitUntil([&] {
    RunCurrentEventLoop(0.01);
    return midi.IsSetupChanged();
  }));
  EXPECT_EQ(midi.GetDestinations()[0]->mTextCode, CCoreMidi::kTextDisconnected);

  // Released, the layer takes no more notifications.
  midi.Release();
  MIDIDispatchNotifications();
  Unit().AddDestination("VARN KZ-500");
  RunCurrentEventLoop(0.01);
  EXPECT_EQ(midi.GetDestinations()[0]->mTextCode, CCoreMidi::kTextDisconnected);
}

TEST_F(CoreMidi, DeviceRebuildReenumeratesOnlyAfterANotification) {
  // This fixture does not empty the store, and bindings saved there would change the outcome of
  // the rebuild below.
  UPreference::CleanUp();
  Unit().AddSource("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  const MIDIClientRef client = midi.GetClient();
  // Without a notification nothing is rebuilt, which the unchanged client shows.
  midi.PreSettingDevice();
  EXPECT_EQ(midi.GetClient(), client);

  Unit().AddSource("Another");
  MIDIDispatchNotifications();
  ASSERT_TRUE(midi.IsSetupChanged());
  // Now the layer is set up anew: the mark is cleared and the new source is listed.
  midi.PreSettingDevice();
  EXPECT_FALSE(midi.IsSetupChanged());
  EXPECT_TRUE(midi.IsAvailable());
  EXPECT_EQ(midi.GetSources().size(), 2u);
  // Without saved settings the remembered binding is bound again, but not connected yet.
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[0]);
  EXPECT_FALSE(midi.IsInportConnected());
}

TEST_F(CoreMidi, CreatesDevicesOnlyForBoundPorts) {
  Unit().AddSource("VARN KZ-500");
  Unit().AddDestination("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();
  // Endpoints exist, but no port is bound to them yet, so there is nothing to create a device for.
  EXPECT_EQ(midi.CreateMidiInDevice(0), nullptr);
  EXPECT_EQ(midi.CreateMidiOutDevice(0), nullptr);
  ASSERT_TRUE(midi.SetInPortInfo(0, "VARN KZ-500"));
  ASSERT_TRUE(midi.SetOutPortInfo(1, "VARN KZ-500"));
  EXPECT_EQ(midi.CreateMidiInDevice(-1), nullptr);
  EXPECT_EQ(midi.CreateMidiInDevice(2), nullptr);
  EXPECT_EQ(midi.CreateMidiOutDevice(2), nullptr);
  EXPECT_NE(midi.CreateMidiInDevice(0), nullptr);
  CMacMidiOutDevice* out = midi.CreateMidiOutDevice(1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPort(), 1);
  // New devices are entered in the application's lists. One entry in each shows that the refused
  // calls above added none.
  EXPECT_EQ(MidiInDevices().size(), 1u);
  EXPECT_EQ(MidiOutDevices().size(), 1u);
}

}  // namespace
