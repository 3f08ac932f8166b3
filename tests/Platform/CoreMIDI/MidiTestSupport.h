// Helpers of the MIDI services' tests: a driver chosen per fixture, and receivers that collect what a read
// procedure gets on the driver's thread so that the test thread can wait for it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"

namespace MidiTest {

// Runs each test on a freshly started driver of the given kind.
template <const char* kDriver>
class CDriverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MIDIServicesShutdown(), noErr) << "a client of an earlier test is still alive";
    ::setenv("KZ_MIDI_DRIVER", kDriver, 1);
  }
  void TearDown() override {
    for (MIDIClientRef client : mClients) {
      MIDIClientDispose(client);
    }
    EXPECT_EQ(MIDIServicesShutdown(), noErr);
    ::unsetenv("KZ_MIDI_DRIVER");
  }
  MIDIClientRef NewClient(const char* name, MIDINotifyProc proc = nullptr, void* refCon = nullptr) {
    MIDIClientRef client = 0;
    EXPECT_EQ(MIDIClientCreate(name, proc, refCon, &client), noErr);
    mClients.push_back(client);
    return client;
  }
  // A client disposed by the test itself.
  void Forget(MIDIClientRef client) { std::erase(mClients, client); }

 private:
  std::vector<MIDIClientRef> mClients;
};

inline constexpr char kVirtual[] = "virtual";
inline constexpr char kAlsa[] = "alsa";

// What one read procedure received.
struct SReceived {
  std::vector<UInt8> bytes;
  std::vector<MIDITimeStamp> stamps;
  std::vector<std::thread::id> threads;
  std::vector<void*> readRefCons;
  std::vector<void*> connRefCons;
  std::size_t lists = 0;
};

class CReceiver {
 public:
  static void ReadProc(const MIDIPacketList* list, void* readRefCon, void* connRefCon) {
    auto* self = static_cast<CReceiver*>(readRefCon);
    const std::lock_guard<std::mutex> lock(self->mMutex);
    const MIDIPacket* packet = &list->packet[0];
    for (UInt32 i = 0; i < list->numPackets; ++i, packet = MIDIPacketNext(packet)) {
      self->mReceived.bytes.insert(self->mReceived.bytes.end(), packet->data, packet->data + packet->length);
      self->mReceived.stamps.push_back(packet->timeStamp);
    }
    self->mReceived.threads.push_back(std::this_thread::get_id());
    self->mReceived.readRefCons.push_back(readRefCon);
    self->mReceived.connRefCons.push_back(connRefCon);
    ++self->mReceived.lists;
    self->mChanged.notify_all();
  }

  // Waits until at least `count` bytes arrived; false when they do not come at all.
  bool WaitForBytes(std::size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mReceived.bytes.size() >= count; });
  }

  SReceived Received() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  SReceived mReceived;
};

// One packet list holding the given packets.
class CPacketListBuffer {
 public:
  explicit CPacketListBuffer(std::size_t size = 65536) : mStorage((size + 7) / 8) {
    mCurrent = MIDIPacketListInit(List());
  }
  MIDIPacketList* List() { return reinterpret_cast<MIDIPacketList*>(mStorage.data()); }
  std::size_t Size() const { return mStorage.size() * 8; }
  bool Add(const std::vector<UInt8>& bytes, MIDITimeStamp time = 0) {
    MIDIPacket* next = MIDIPacketListAdd(List(), Size(), mCurrent, time, bytes.size(), bytes.data());
    if (next != nullptr) {
      mCurrent = next;
    }
    return next != nullptr;
  }

 private:
  std::vector<UInt64> mStorage;
  MIDIPacket* mCurrent;
};

}  // namespace MidiTest
