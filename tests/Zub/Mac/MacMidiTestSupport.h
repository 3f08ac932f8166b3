// Helpers of the Mac MIDI layer's tests: packet lists, a recording message handler, an emulated device with a
// virtual source and destination, and a fixture that runs each test on a fresh virtual driver with the MIDI
// bookkeeping of the application (two in ports, two out ports) and a MIDI manager of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubMidiReceiver.h"
#include "Zub/Mac/CoreMidi.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MidiInQueue.h"
#include "Zub/Mac/TimerTextOut.h"

namespace MacMidiTest {

using Bytes = std::vector<unsigned char>;

// One packet list holding the given packets.
class CPacketList {
 public:
  explicit CPacketList(const std::vector<Bytes>& packets = {}, std::size_t size = 65536) : mStorage((size + 7) / 8) {
    mCurrent = MIDIPacketListInit(List());
    for (const Bytes& packet : packets) EXPECT_TRUE(Add(packet));
  }
  MIDIPacketList* List() { return reinterpret_cast<MIDIPacketList*>(mStorage.data()); }
  bool Add(const Bytes& bytes) {
    MIDIPacket* next = MIDIPacketListAdd(List(), mStorage.size() * 8, mCurrent, 0, bytes.size(), bytes.data());
    if (next != nullptr) mCurrent = next;
    return next != nullptr;
  }

 private:
  std::vector<UInt64> mStorage;
  MIDIPacket* mCurrent;
};

// Keeps every whole message a queue hands over.
class CRecordingHandler : public CMidiInHandler {
 public:
  void ProcessMessage(std::vector<unsigned char>& message) override { mMessages.push_back(message); }
  std::vector<Bytes> mMessages;
};

// Keeps what a logical input hands its receiver, as bytes.
class CRecordingReceiver : public IZubMidiReceiver {
 public:
  bool ReceiveMessage(const CZubMavrelMessage& message) override {
    mMessages.push_back(message.GetMessage());
    return false;
  }
  bool ReceiveMessage(const CZubLongMessage& message) override {
    mMessages.push_back(message.GetMessage());
    return false;
  }
  bool ReceiveMessage(const CZubShortMessage& message) override {
    mMessages.push_back(message.GetMessage());
    return false;
  }
  std::vector<Bytes> mMessages;
};

// Polls until the condition holds; false after a generous real-time limit, so that a fault fails the test
// instead of hanging it.
inline bool WaitUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// An emulated device: a client of its own with virtual sources and destinations; what is sent to its
// destinations is collected on the driver's receiver thread.
class CVirtualUnit {
 public:
  explicit CVirtualUnit(const char* clientName = "Emulated unit") {
    EXPECT_EQ(MIDIClientCreate(clientName, nullptr, nullptr, &mClient), noErr);
  }
  ~CVirtualUnit() { MIDIClientDispose(mClient); }
  CVirtualUnit(const CVirtualUnit&) = delete;
  CVirtualUnit& operator=(const CVirtualUnit&) = delete;

  MIDIEndpointRef AddSource(const char* name) {
    MIDIEndpointRef source = 0;
    EXPECT_EQ(MIDISourceCreate(mClient, name, &source), noErr);
    return source;
  }
  MIDIEndpointRef AddDestination(const char* name) {
    MIDIEndpointRef destination = 0;
    EXPECT_EQ(MIDIDestinationCreate(mClient, name, &CVirtualUnit::Read, this, &destination), noErr);
    return destination;
  }
  static void Send(MIDIEndpointRef source, const std::vector<Bytes>& packets) {
    CPacketList list(packets);
    EXPECT_EQ(MIDIReceived(source, list.List()), noErr);
  }

  // Every byte received so far, in order.
  Bytes Received() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
  }
  bool WaitForBytes(std::size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(30), [&] { return mReceived.size() >= count; });
  }

  MIDIClientRef Client() const { return mClient; }

 private:
  static void Read(const MIDIPacketList* list, void* refCon, void*) {
    auto* self = static_cast<CVirtualUnit*>(refCon);
    const std::lock_guard<std::mutex> lock(self->mMutex);
    const MIDIPacket* packet = &list->packet[0];
    for (UInt32 i = 0; i < list->numPackets; ++i, packet = MIDIPacketNext(packet)) {
      self->mReceived.insert(self->mReceived.end(), packet->data, packet->data + packet->length);
    }
    self->mChanged.notify_all();
  }

  MIDIClientRef mClient = 0;
  std::mutex mMutex;
  std::condition_variable mChanged;
  Bytes mReceived;
};

// What the start-up does for in port i: the port's device, linked to MIDI in i, its queue attached, enabled
// and watching. Null when the port has no device.
inline CMacMidiInDevice* AttachInDevice(CCoreMidi& midi, int port) {
  CMacMidiInDevice* device = midi.CreateMidiInDevice(port);
  if (device == nullptr) return nullptr;
  device->AddMidiInRef(&MidiIns()[static_cast<std::size_t>(port)]);
  CMidiOperation::SetMidiInQueue(port, &device->GetQueue());
  CMidiOperation::SetInportEnabled(port, true);
  device->GetQueue().SetMidiInHandler(device);
  device->GetQueue().StartQueueWatching();
  return device;
}

inline constexpr auto& kAppName = "KZ-500 Librarian"_pstr;
inline constexpr unsigned long kAppSignature = FourCC("KZ5L");

// A fresh virtual driver, the application's port counts, a MIDI manager with three inputs and three outputs,
// and an empty timed message window.
class CVirtualMidiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MIDIServicesShutdown(), noErr) << "a client of an earlier test is still alive";
    ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
    CMidiOperation::Initialize(kAppSignature, kAppName, 2, 2);
    mManager = std::make_unique<CZubMidiManager>();
    MidiIns().resize(3);
    MidiOuts().resize(3);
    TimerTexts().Clear();
  }
  void TearDown() override {
    // Destroying the current system also stops it being current, without the pause of a switch.
    mCoreMidi.reset();
    mManager.reset();
    mUnit.reset();
    CMidiOperation::Uninitialize();
    EXPECT_EQ(MIDIServicesShutdown(), noErr);
  }

  CVirtualUnit& Unit() {
    if (!mUnit) mUnit = std::make_unique<CVirtualUnit>();
    return *mUnit;
  }
  // The layer over the endpoints present now, set up as the current system.
  CCoreMidi& StartCoreMidi() {
    mCoreMidi = std::make_unique<CCoreMidi>();
    CMidiOperation::SetCurrent(mCoreMidi.get());
    return *mCoreMidi;
  }
  static CTimerTextOut& TimerTexts() { return *dynamic_cast<CTimerTextOut*>(ZubTimerTextOut()); }

  std::unique_ptr<CZubMidiManager> mManager;
  std::unique_ptr<CVirtualUnit> mUnit;
  std::unique_ptr<CCoreMidi> mCoreMidi;
};

}  // namespace MacMidiTest
