// The ALSA driver started on the fake kernel, with a program client that sends through an output port and
// receives through an input port, as the layer above uses them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Platform/CoreMIDI/AlsaDriver.h"
#include "Platform/CoreMIDI/MidiServer.h"
#include "tests/Platform/CoreMIDI/FakeSequencer.h"
#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace MidiTest {

// A unit as a USB MIDI device shows itself: its client is named after the card, its port after the client.
struct SUnit {
  int client;
  int card;
  const char* longName;
};
inline constexpr const char* kUnitClientName = "KZ-500";
inline constexpr const char* kUnitPortName = "KZ-500 MIDI 1";
inline constexpr const char* kUnitEndpointName = "KZ-500 KZ-500 MIDI 1";
inline constexpr SUnit kFirstUnit{24, 1, "VARN KZ-500 at usb-0000:00:14.0-1, full speed"};
inline constexpr SUnit kSecondUnit{28, 2, "VARN KZ-500 at usb-0000:00:14.0-2, full speed"};

class CAlsaKernelFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MIDIServicesShutdown(), noErr) << "a client of an earlier test is alive"; }
  void TearDown() override {
    if (mProgram != 0) MIDIClientDispose(mProgram);
    EXPECT_EQ(MIDIServicesShutdown(), noErr);
  }

  void Plug(const SUnit& unit) {
    mKernel.AddUnit(unit.client, kUnitClientName, unit.card, unit.longName, kUnitPortName);
  }
  // Starts the driver on the kernel as it is now.
  void StartDriver() {
    KZMIDI::CMidiServer& server = KZMIDI::CMidiServer::Instance();
    server.StartWith(std::make_unique<KZMIDI::CAlsaDriver>(server, std::make_unique<CFakeSequencer>(mKernel)));
  }
  // And the program's client and ports.
  void Start(MIDINotifyProc notify = nullptr, void* refCon = nullptr) {
    StartDriver();
    ASSERT_EQ(MIDIClientCreate("Program", notify, refCon, &mProgram), noErr);
    ASSERT_EQ(MIDIInputPortCreate(mProgram, "in", &CReceiver::ReadProc, &mReceiver, &mIn), noErr);
    ASSERT_EQ(MIDIOutputPortCreate(mProgram, "out", &mOut), noErr);
  }

  // The first present endpoint of that name (the `index`th of them).
  static MIDIEndpointRef Find(bool source, const std::string& name, unsigned index = 0) {
    const unsigned long count = source ? MIDIGetNumberOfSources() : MIDIGetNumberOfDestinations();
    for (unsigned long i = 0; i < count; ++i) {
      const MIDIEndpointRef endpoint = source ? MIDIGetSource(i) : MIDIGetDestination(i);
      std::string found;
      if (MIDIObjectGetStringProperty(endpoint, kMIDIPropertyName, &found) == noErr && found == name && index-- == 0) {
        return endpoint;
      }
    }
    return 0;
  }
  static MIDIEndpointRef UnitSource(unsigned index = 0) { return Find(true, kUnitEndpointName, index); }
  static MIDIEndpointRef UnitDestination(unsigned index = 0) { return Find(false, kUnitEndpointName, index); }
  static SInt32 UniqueID(MIDIEndpointRef endpoint) {
    SInt32 id = 0;
    EXPECT_EQ(MIDIObjectGetIntegerProperty(endpoint, kMIDIPropertyUniqueID, &id), noErr);
    return id;
  }

  OSStatus Send(MIDIEndpointRef dest, const Bytes& bytes) {
    CPacketListBuffer list;
    EXPECT_TRUE(list.Add(bytes));
    return MIDISend(mOut, dest, list.List());
  }

  // Waits for what the read thread does on its own, such as following an announcement.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  CFakeKernel mKernel;
  MIDIClientRef mProgram = 0;
  MIDIPortRef mIn = 0;
  MIDIPortRef mOut = 0;
  CReceiver mReceiver;
};

}  // namespace MidiTest
