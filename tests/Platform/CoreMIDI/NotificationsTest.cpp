// Setup notifications: queued when endpoints come and go, delivered on the thread that dispatches them.
#include <gtest/gtest.h>

#include <thread>

#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace {

// A copy of one notification, taken while the callback runs. Equality looks at id, child and
// childType only, so a test that cares about thread, parent or property has to check that field by
// itself. A message that names no object leaves the defaults in place, which lets it compare equal
// to Note(id).
struct SNote {
  MIDINotificationMessageID id = 0;
  MIDIObjectRef child = 0;
  MIDIObjectType childType = kMIDIObjectType_Other;
  MIDIObjectRef parent = 0;
  MIDIPropertyID property = nullptr;
  std::thread::id thread;
  friend bool operator==(const SNote& a, const SNote& b) {
    return a.id == b.id && a.child == b.child && a.childType == b.childType;
  }
};

// googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of SNote.
std::ostream& operator<<(std::ostream& out, const SNote& note) {
  return out << "{" << note.id << ", " << note.child << ", " << note.childType << "}";
}

// Collects messages in the order they are delivered. It has no lock, unlike CReceiver, because its
// procedure runs inside MIDIDispatchNotifications on the test's own thread.
class CNotes {
 public:
  static void Proc(const MIDINotification* message, void* refCon) {
    auto* self = static_cast<CNotes*>(refCon);
    SNote note;
    note.id = message->messageID;
    note.thread = std::this_thread::get_id();
    // The ID decides which larger structure the message really is, so it must be tested before the
    // downcast. Other messages, such as kMIDIMsgSetupChanged, keep only their ID and thread.
    if (message->messageID == kMIDIMsgObjectAdded || message->messageID == kMIDIMsgObjectRemoved) {
      EXPECT_EQ(message->messageSize, sizeof(MIDIObjectAddRemoveNotification));
      const auto* change = static_cast<const MIDIObjectAddRemoveNotification*>(message);
      note.child = change->child;
      note.childType = change->childType;
      note.parent = change->parent;
      EXPECT_EQ(change->parentType, kMIDIObjectType_Device);
    } else if (message->messageID == kMIDIMsgPropertyChanged) {
      const auto* change = static_cast<const MIDIObjectPropertyChangeNotification*>(message);
      note.child = change->object;
      note.childType = change->objectType;
      note.property = change->propertyName;
    }
    self->notes.push_back(note);
  }
  std::vector<SNote> notes;
};

SNote Note(MIDINotificationMessageID id, MIDIObjectRef child = 0, MIDIObjectType type = kMIDIObjectType_Other) {
  SNote note;
  note.id = id;
  note.child = child;
  note.childType = type;
  return note;
}

void Ignore(const MIDIPacketList*, void*, void*) {}

class Notifications : public MidiTest::CDriverFixture<MidiTest::kVirtual> {};

TEST_F(Notifications, AddedAndRemovedEndpointsAreNamedAsTheChild) {
  CNotes program;
  NewClient("Program", &CNotes::Proc, &program);
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0, dest = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  ASSERT_EQ(MIDIDestinationCreate(unit, "In", &Ignore, nullptr, &dest), noErr);
  EXPECT_TRUE(program.notes.empty()) << "nothing before the dispatch";

  // Each of the two creations queues an object message and a setup change, hence 4. The count is
  // of messages, not of deliveries per client: two clients exist here and it is still 4.
  EXPECT_EQ(MIDIDispatchNotifications(), 4u);
  EXPECT_EQ(
      program.notes,
      (std::vector<SNote>{Note(kMIDIMsgObjectAdded, source, kMIDIObjectType_Source), Note(kMIDIMsgSetupChanged),
                          Note(kMIDIMsgObjectAdded, dest, kMIDIObjectType_Destination), Note(kMIDIMsgSetupChanged)}));
  // Thread and parent are outside SNote's equality, so the comparison above has not covered them.
  EXPECT_EQ(program.notes.front().thread, std::this_thread::get_id());
  EXPECT_NE(program.notes.front().parent, 0u);
  program.notes.clear();

  ASSERT_EQ(MIDIEndpointDispose(dest), noErr);
  MIDIEndpointRef again = 0;
  ASSERT_EQ(MIDIDestinationCreate(unit, "In", &Ignore, nullptr, &again), noErr);
  // A removal and an addition that wait together do not cancel out: both pairs are delivered, in
  // order. The added child is expected to be the old `dest`, so an endpoint made again under the
  // same name on the same client gets its former reference back.
  EXPECT_EQ(MIDIDispatchNotifications(), 4u);
  EXPECT_EQ(
      program.notes,
      (std::vector<SNote>{Note(kMIDIMsgObjectRemoved, dest, kMIDIObjectType_Destination), Note(kMIDIMsgSetupChanged),
                          Note(kMIDIMsgObjectAdded, dest, kMIDIObjectType_Destination), Note(kMIDIMsgSetupChanged)}));
  EXPECT_EQ(MIDIDispatchNotifications(), 0u);
}

// A program that starts after the unit enumerates it; it must not hear of it as newly added.
TEST_F(Notifications, AClientHearsOnlyOfWhatHappensAfterItsCreation) {
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  CNotes program;
  NewClient("Program", &CNotes::Proc, &program);
  // The two messages of the creation were still queued when Program was made. They are counted as
  // dispatched although Program is not given them.
  EXPECT_EQ(MIDIDispatchNotifications(), 2u);
  EXPECT_TRUE(program.notes.empty());
  ASSERT_EQ(MIDIEndpointDispose(source), noErr);
  MIDIDispatchNotifications();
  EXPECT_EQ(program.notes, (std::vector<SNote>{Note(kMIDIMsgObjectRemoved, source, kMIDIObjectType_Source),
                                               Note(kMIDIMsgSetupChanged)}));
}

TEST_F(Notifications, QueuedFromAnyThreadDeliveredOnTheDispatchingThread) {
  CNotes program;
  NewClient("Program", &CNotes::Proc, &program);
  const MIDIClientRef unit = NewClient("Emulated unit");
  std::thread other([unit] {
    MIDIEndpointRef source = 0;
    EXPECT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  });
  // Once the thread has ended, its messages are queued for certain. An empty list after this shows
  // that queuing alone calls no procedure.
  other.join();
  EXPECT_TRUE(program.notes.empty());
  MIDIDispatchNotifications();
  ASSERT_EQ(program.notes.size(), 2u);
  for (const SNote& note : program.notes) {
    EXPECT_EQ(note.thread, std::this_thread::get_id());
  }
}

TEST_F(Notifications, ASignalTellsTheLoopThatSomethingWaits) {
  int signals = 0;
  MIDISetNotificationSignal([](void* refCon) { ++*static_cast<int*>(refCon); }, &signals);
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  ASSERT_EQ(MIDIObjectSetIntegerProperty(source, kMIDIPropertyUniqueID, 77), noErr);
  ASSERT_EQ(MIDIEndpointDispose(source), noErr);
  // The signal points at a local, so it is taken away before the test returns and TearDown goes on
  // to dispose of the client.
  MIDISetNotificationSignal(nullptr, nullptr);
  // One signal for each change, not for each message: creating, setting the ID and disposing make
  // 3, though creating and disposing queue two messages apiece. No dispatch is needed in between
  // for the next signal to come.
  EXPECT_EQ(signals, 3);
}

TEST_F(Notifications, ChangingTheUniqueIDIsAPropertyChange) {
  CNotes program;
  NewClient("Program", &CNotes::Proc, &program);
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  // Delivers the messages of the creation first, so that the size checked below counts the
  // property change alone. No setup change accompanies it.
  MIDIDispatchNotifications();
  program.notes.clear();
  ASSERT_EQ(MIDIObjectSetIntegerProperty(source, kMIDIPropertyUniqueID, 77), noErr);
  MIDIDispatchNotifications();
  ASSERT_EQ(program.notes.size(), 1u);
  EXPECT_EQ(program.notes[0], Note(kMIDIMsgPropertyChanged, source, kMIDIObjectType_Source));
  EXPECT_EQ(program.notes[0].property, kMIDIPropertyUniqueID);
  EXPECT_STREQ(MIDIPropertyKeyName(program.notes[0].property), "uniqueID");
}

// Disposing a client from inside a notification stops its own later notifications.
TEST_F(Notifications, AClientDisposedDuringDispatchHearsNoMore) {
  // Both collectors and the second client's reference travel through one refCon, since a lambda
  // passed as a plain function pointer cannot capture.
  struct SPair {
    CNotes first;
    CNotes second;
    MIDIClientRef secondClient = 0;
  };
  SPair pair;
  NewClient(
      "First",
      [](const MIDINotification* message, void* refCon) {
        auto* p = static_cast<SPair*>(refCon);
        CNotes::Proc(message, &p->first);
        // Runs at the first message only. Zeroing the reference keeps the second message, the
        // setup change, from disposing the same client again.
        if (p->secondClient != 0) {
          EXPECT_EQ(MIDIClientDispose(p->secondClient), noErr);
          p->secondClient = 0;
        }
      },
      &pair);
  // Second is created after First and is expected to have its turn after it. It is therefore gone
  // before it hears even the message that is being delivered when First disposes it.
  pair.secondClient = NewClient("Second", &CNotes::Proc, &pair.second);
  // The callback will dispose this client, so TearDown must not do it again.
  Forget(pair.secondClient);
  const MIDIClientRef unit = NewClient("Emulated unit");
  MIDIEndpointRef source = 0;
  ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
  MIDIDispatchNotifications();
  EXPECT_EQ(pair.first.notes.size(), 2u);
  EXPECT_TRUE(pair.second.notes.empty());
}

TEST_F(Notifications, ShutdownDropsWhatWasNotDelivered) {
  {
    const MIDIClientRef unit = NewClient("Emulated unit");
    MIDIEndpointRef source = 0;
    ASSERT_EQ(MIDISourceCreate(unit, "Out", &source), noErr);
    // Shutdown succeeds only when no client is alive. Disposing the unit does not dispatch
    // anything, so the messages of the creation are still waiting when the services stop.
    ASSERT_EQ(MIDIClientDispose(unit), noErr);
    Forget(unit);
  }
  ASSERT_EQ(MIDIServicesShutdown(), noErr);
  EXPECT_EQ(MIDIDispatchNotifications(), 0u);
}

}  // namespace
