// Which endpoint is which unit: two identical USB units differ only by their cards' long names, which hold
// their places on the bus.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/CoreMIDI/EndpointNames.h"
#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using KZMIDI::DeriveUniqueID;
using KZMIDI::EDirection;
using MidiTest::Bytes;
using MidiTest::CAlsaKernelFixture;
using MidiTest::CFakeKernel;
using MidiTest::kFirstUnit;
using MidiTest::kSecondUnit;

// A complete three-byte message: note on, channel 1, note 60 at velocity 100.
const Bytes kNoteOn = {0x90, 0x3C, 0x64};

// The defaulted comparison lets a whole notification, kind and endpoint together, be looked up
// with std::find.
struct SNote {
  MIDINotificationMessageID id;
  MIDIObjectRef child;
  friend bool operator==(const SNote&, const SNote&) = default;
};

// Additions and removals are kept; other messages, such as the one that the setup changed, are
// dropped because they name no child.
void Collect(const MIDINotification* message, void* refCon) {
  if (message->messageID == kMIDIMsgObjectAdded || message->messageID == kMIDIMsgObjectRemoved) {
    const auto* change = static_cast<const MIDIObjectAddRemoveNotification*>(message);
    static_cast<std::vector<SNote>*>(refCon)->push_back({message->messageID, change->child});
  }
}

class AlsaKernelUnits : public CAlsaKernelFixture {
 protected:
  // Delivers what is pending on the calling thread, then searches everything collected so far.
  // Since mNotes is not cleared between calls, a false result covers the whole test up to this
  // point.
  bool Notified(const SNote& note) {
    MIDIDispatchNotifications();
    return std::find(mNotes.begin(), mNotes.end(), note) != mNotes.end();
  }
  std::vector<SNote> mNotes;
};

// Both units share client and port names, so the endpoint references and IDs can be told apart by
// the cards' long names alone.
TEST_F(AlsaKernelUnits, EachKeepsItsEndpointsWhenTheOtherIsUnplugged) {
  Plug(kFirstUnit);
  Plug(kSecondUnit);
  Start(&Collect, &mNotes);
  const MIDIEndpointRef first = UnitDestination(0);
  const MIDIEndpointRef second = UnitDestination(1);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  const SInt32 firstID = UniqueID(first);
  const SInt32 secondID = UniqueID(second);
  EXPECT_NE(firstID, secondID);

  mKernel.RemoveClient(kFirstUnit.client);
  // The removal is picked up asynchronously, so the count has to settle at one before the
  // remaining endpoint is examined.
  ASSERT_TRUE(WaitFor([] { return MIDIGetNumberOfDestinations() == 1; }));
  EXPECT_EQ(UnitDestination(), second);
  EXPECT_EQ(UniqueID(second), secondID);
  EXPECT_TRUE(Notified({kMIDIMsgObjectRemoved, first}));
  EXPECT_FALSE(Notified({kMIDIMsgObjectRemoved, second}));
  MIDIObjectRef found = 0;
  // While its unit is away an ID finds nothing, even though the reference is kept for the unit's
  // return.
  EXPECT_EQ(MIDIObjectFindByUniqueID(firstID, &found, nullptr), kMIDIObjectNotFound);
  ASSERT_EQ(MIDIObjectFindByUniqueID(secondID, &found, nullptr), noErr);
  EXPECT_EQ(found, second);
  ASSERT_EQ(Send(second, kNoteOn), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kSecondUnit.client, 0), kNoteOn);

  // Plugged in again at the same place on the bus, the first unit comes back as itself, whatever client
  // and card number it gets now.
  constexpr MidiTest::SUnit kBack{32, 3, kFirstUnit.longName};
  Plug(kBack);
  ASSERT_TRUE(WaitFor([] { return MIDIGetNumberOfDestinations() == 2; }));
  EXPECT_TRUE(Notified({kMIDIMsgObjectAdded, first}));
  EXPECT_EQ(UniqueID(first), firstID);
  EXPECT_EQ(UniqueID(second), secondID);
  // The reference taken before the unplugging now has to lead to client 32.
  ASSERT_EQ(Send(first, kNoteOn), noErr);
  EXPECT_EQ(mKernel.ReceivedBy(kBack.client, 0), kNoteOn);
  // Still one note, the one sent earlier: the send to the first unit did not reach the second as
  // well.
  EXPECT_EQ(mKernel.ReceivedBy(kSecondUnit.client, 0), kNoteOn);
}

// Stored preferences hold the IDs of endpoints that belong to no card: they stay what they were.
TEST_F(AlsaKernelUnits, IDsOfEndpointsOfNoCardStayAsTheyWere) {
  // AddClient gives no card, even to a kernel client, so these endpoints have no long name to add
  // to their identity.
  mKernel.AddClient(14, "Midi Through", SND_SEQ_KERNEL_CLIENT);
  mKernel.AddPort(14, 0, "Midi Through Port-0", CFakeKernel::kDeviceCaps);
  mKernel.AddClient(130, "Synth", SND_SEQ_USER_CLIENT);
  mKernel.AddPort(130, 0, "Synth input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  Plug(kFirstUnit);
  Start();
  // The expected IDs here are derived without a card argument; the plugged unit below is the
  // contrast, with its card's long name included.
  EXPECT_EQ(UniqueID(Find(true, "Midi Through Midi Through Port-0")),
            DeriveUniqueID(EDirection::Source, "Midi Through", "Midi Through Port-0", 0));
  EXPECT_EQ(UniqueID(Find(false, "Midi Through Midi Through Port-0")),
            DeriveUniqueID(EDirection::Destination, "Midi Through", "Midi Through Port-0", 0));
  EXPECT_EQ(UniqueID(Find(false, "Synth Synth input")),
            DeriveUniqueID(EDirection::Destination, "Synth", "Synth input", 0));
  EXPECT_EQ(UniqueID(UnitSource()), DeriveUniqueID(EDirection::Source, MidiTest::kUnitClientName,
                                                   MidiTest::kUnitPortName, 0, kFirstUnit.longName));
}

}  // namespace
