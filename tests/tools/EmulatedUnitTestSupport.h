// A plain MIDI client that talks to the emulated unit on a fresh virtual driver: an output port to the unit's
// MIDI in and an input port on its MIDI out that keeps every packet with its time and packet list.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/Toolbox/Clock.h"
#include "tools/emulated_unit/EmulatedUnit.h"

namespace EmulatedUnitTest {

using KZTool::Bytes;
using KZTool::CEmulatedUnit;

inline Bytes Range(const Bytes& bytes, std::size_t from, std::size_t to) {
  return Bytes(bytes.begin() + long(from), bytes.begin() + long(to));
}

struct SPacket {
  Bytes bytes;
  MIDITimeStamp stamp = 0;
  std::size_t list = 0;  // which packet list brought it, counted from 0
};

template <class Base = ::testing::Test>
class CUnitFixtureT : public Base {
 protected:
  void SetUp() override {
    // The unit paces on the toolbox clock: a raised scale keeps its answers short and their gaps as they are.
    mScale = std::make_unique<StTimeScale>(10.0);
    ASSERT_EQ(MIDIServicesShutdown(), noErr);
    ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
    ASSERT_EQ(MIDIClientCreate("Unit tester", nullptr, nullptr, &mClient), noErr);
    ASSERT_EQ(MIDIOutputPortCreate(mClient, "out", &mOutPort), noErr);
    ASSERT_EQ(MIDIInputPortCreate(mClient, "in", &CUnitFixtureT::Read, this, &mInPort), noErr);
  }
  void TearDown() override {
    mUnit.reset();
    MIDIClientDispose(mClient);
    EXPECT_EQ(MIDIServicesShutdown(), noErr);
    ::unsetenv("KZ_MIDI_DRIVER");
    mScale.reset();
  }

  CEmulatedUnit& MakeUnit(const CEmulatedUnit::SOptions& options = {}) {
    mUnit = std::make_unique<CEmulatedUnit>(options);
    if (mUnit->Source() != 0) {
      EXPECT_EQ(MIDIPortConnectSource(mInPort, mUnit->Source(), nullptr), noErr);
    }
    return *mUnit;
  }
  CEmulatedUnit& Unit() { return *mUnit; }

  // One packet list with one packet per entry, to the unit's MIDI in.
  void Send(const std::vector<Bytes>& packets) {
    std::vector<UInt64> storage(4096);
    auto* list = reinterpret_cast<MIDIPacketList*>(storage.data());
    MIDIPacket* packet = MIDIPacketListInit(list);
    for (const Bytes& bytes : packets) {
      packet = MIDIPacketListAdd(list, storage.size() * 8, packet, 0, bytes.size(), bytes.data());
      ASSERT_NE(packet, nullptr);
    }
    ASSERT_EQ(MIDISend(mOutPort, mUnit->Destination(), list), noErr);
  }
  void Send(const Bytes& message) { Send(std::vector<Bytes>{message}); }

  // Waits until the unit has received count messages and sent every answer.
  void Settle(std::size_t count) {
    ASSERT_TRUE(mUnit->WaitForReceived(count));
    ASSERT_TRUE(mUnit->WaitUntilIdle());
  }
  // Waits until `bytes` answer bytes have come in.
  bool WaitForBytes(std::size_t bytes) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(30), [&] { return mBytes >= bytes; });
  }
  // Forgets the packets received so far; the list count goes on.
  void ClearPackets() {
    const std::lock_guard<std::mutex> lock(mMutex);
    mPackets.clear();
    mBytes = 0;
  }
  std::vector<SPacket> Packets() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mPackets;
  }
  // The answers as whole messages (each answer packet joined to the next until F7).
  std::vector<Bytes> Messages() {
    std::vector<Bytes> messages;
    Bytes current;
    for (const SPacket& packet : Packets()) {
      current.insert(current.end(), packet.bytes.begin(), packet.bytes.end());
      if (!current.empty() && current.back() == 0xF7) messages.push_back(std::move(current)), current.clear();
    }
    return messages;
  }

 private:
  static void Read(const MIDIPacketList* list, void* refCon, void*) {
    auto* self = static_cast<CUnitFixtureT*>(refCon);
    const std::lock_guard<std::mutex> lock(self->mMutex);
    const MIDIPacket* packet = &list->packet[0];
    for (UInt32 i = 0; i < list->numPackets; ++i, packet = MIDIPacketNext(packet)) {
      self->mPackets.push_back({Bytes(packet->data, packet->data + packet->length), packet->timeStamp, self->mLists});
      self->mBytes += packet->length;
    }
    ++self->mLists;
    self->mChanged.notify_all();
  }

  std::unique_ptr<StTimeScale> mScale;
  MIDIClientRef mClient = 0;
  MIDIPortRef mOutPort = 0;
  MIDIPortRef mInPort = 0;
  std::unique_ptr<CEmulatedUnit> mUnit;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<SPacket> mPackets;
  std::size_t mLists = 0;
  std::size_t mBytes = 0;
};

using CUnitFixture = CUnitFixtureT<>;
template <class Param>
using CUnitFixtureP = CUnitFixtureT<::testing::TestWithParam<Param>>;

}  // namespace EmulatedUnitTest
