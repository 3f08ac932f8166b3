/*
 * Checks the pure functions that name an endpoint and give it a persistent ID. The display name
 * joins client and port names, while the ID is derived from direction, names, rank among equals
 * and, where present, the card's long name. Fixed values guard the derivation against change, a
 * set of near-identical inputs checks that each part counts, and the last test covers stepping
 * from one ID to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/CoreMIDI/EndpointNames.h"

namespace {

using KZMIDI::AlsaEndpointName;
using KZMIDI::DeriveUniqueID;
using KZMIDI::EDirection;
using KZMIDI::NextUniqueID;

// A port name that repeats the client's is not shortened. The space is put in only between two
// names that are not empty, so a missing one leaves no blank at either end.
TEST(EndpointNames, ClientNameThenPortName) {
  struct SCase {
    const char* client;
    const char* port;
    const char* name;
  };
  const SCase cases[] = {
      {"KZ-500", "KZ-500 MIDI 1", "KZ-500 KZ-500 MIDI 1"},
      {"Midi Through", "Midi Through Port-0", "Midi Through Midi Through Port-0"},
      {"VARN KZ-500", "", "VARN KZ-500"},
      {"", "Port 1", "Port 1"},
      {"", "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(AlsaEndpointName(c.client, c.port), c.name) << c.client << " / " << c.port;
  }
}

// Stored preferences hold these values: the derivation must never change. The card's long name counts only
// where there is one.
TEST(EndpointNames, UniqueIDsAreFixedValuesOfTheNames) {
  constexpr const char* kUsb = "VARN KZ-500 at usb-0000:00:14.0-2, full speed";
  struct SCase {
    EDirection direction;
    const char* device;
    const char* port;
    unsigned rank;
    const char* card;
    UInt32 id;
  };
  // Rows one and four differ only in the card's name, as do two and five: an empty name must give
  // the value stored before, and a given one must change it.
  const SCase cases[] = {
      {EDirection::Source, "KZ-500", "KZ-500 MIDI 1", 0, "", 0x8CE010A6u},
      {EDirection::Destination, "KZ-500", "KZ-500 MIDI 1", 0, "", 0x3B4217BFu},
      {EDirection::Source, "VARN KZ-500", "Unit", 1, "", 0x9763B99Bu},
      {EDirection::Source, "KZ-500", "KZ-500 MIDI 1", 0, kUsb, 0x256C6C83u},
      {EDirection::Destination, "KZ-500", "KZ-500 MIDI 1", 0, kUsb, 0xBD9338C2u},
  };
  for (const SCase& c : cases) {
    // Compared unsigned because IDs are signed: a value such as 0x8CE010A6 is negative as a
    // MIDIUniqueID.
    EXPECT_EQ(static_cast<UInt32>(DeriveUniqueID(c.direction, c.device, c.port, c.rank, c.card)), c.id)
        << c.port << " " << c.card;
  }
}

TEST(EndpointNames, EveryPartOfTheIdentityChangesTheID) {
  const std::set<MIDIUniqueID> ids = {
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 0),
      DeriveUniqueID(EDirection::Destination, "KZ-500", "MIDI 1", 0),
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 2", 0),
      DeriveUniqueID(EDirection::Source, "KZ-501", "MIDI 1", 0),
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 1),
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 2),
      // The split between the two names counts, not only their joined text.
      DeriveUniqueID(EDirection::Source, "KZ-500 MIDI", " 1", 0),
      DeriveUniqueID(EDirection::Source, "KZ-500 MIDI 1", "", 0),
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 0, "KZ-500 at usb-1"),
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 0, "KZ-500 at usb-2"),
      // The rank and the card's name are told apart too.
      DeriveUniqueID(EDirection::Source, "KZ-500", "MIDI 1", 0, "1"),
  };
  // Eleven inputs went in; two equal IDs would have merged in the set and left fewer.
  EXPECT_EQ(ids.size(), 11u);
  for (const MIDIUniqueID id : ids) {
    // Neither 0 nor -1 may be given out as an ID; NextUniqueID steps over the same two.
    EXPECT_NE(id, 0);
    EXPECT_NE(id, -1);
  }
}

TEST(EndpointNames, NextIDSkipsTheReservedValues) {
  struct SCase {
    MIDIUniqueID id;
    MIDIUniqueID next;
  };
  // From -2 the next number would be -1 and then 0, both reserved, so the result is 1. The largest
  // positive value goes on to the most negative one, which is allowed.
  const SCase cases[] = {{-2, 1}, {-1, 1}, {0, 1}, {1, 2}, {0x7FFFFFFF, static_cast<MIDIUniqueID>(0x80000000u)}};
  for (const SCase& c : cases) {
    EXPECT_EQ(NextUniqueID(c.id), c.next) << c.id;
  }
}

}  // namespace
