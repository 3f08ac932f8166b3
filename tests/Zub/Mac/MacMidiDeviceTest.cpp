// The Mac MIDI devices: the input device with its queue and linked inputs, and the output device's choice of
// send, its buffer and its pacing at the wire speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MacMidiOutDevice.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using MacMidiTest::Bytes;

// A MIDI system that records the sends it is asked for.
class CRecordingSystem : public CMidiOperation {
 public:
  struct SSend {
    std::string kind;
    long port;
    // Keeps the address as it was passed, to tell whose buffer was sent. It is compared and not
    // read through, because the buffer may be reused or gone after the send.
    const unsigned char* bytes;
    Bytes message;
  };

  bool IsSystemAvailable() const override { return mAvailable; }
  long SendMidiMsg(long port, const unsigned char* bytes, long length) override {
    // The bytes are copied during the call, so the record stays right when the sender fills its
    // buffer again.
    mSends.push_back({"short", port, bytes, Bytes(bytes, bytes + length)});
    return 0;
  }
  long SendSysxMsg(long port, const unsigned char* bytes, long length) override {
    mSends.push_back({"sysex", port, bytes, Bytes(bytes, bytes + length)});
    return 0;
  }
  CMacMidiInDevice* CreateMidiInDevice(int) override { return nullptr; }
  CMacMidiOutDevice* CreateMidiOutDevice(int) override { return nullptr; }

  bool mAvailable = true;
  std::vector<SSend> mSends;
};

class MacMidiDevice : public MacMidiTest::CVirtualMidiFixture {};

TEST_F(MacMidiDevice, InputDeviceEntersTheRegistryWithAnIdleQueueThatHoldsAPatchAnswer) {
  auto* device = new CMacMidiInDevice();
  ASSERT_EQ(MidiInDevices().size(), 1u);
  EXPECT_EQ(MidiInDevices().front(), device);
  // Nine data sets of 255 bytes, four bytes a cell, and the one cell a ring leaves empty.
  EXPECT_EQ(device->GetQueue().GetCellCount(), CMacMidiInDevice::kQueueCells);
  // A data set of 255 bytes takes 64 cells, since 63 hold just 252 bytes. Nine of them make 576,
  // and the count must exceed that because one cell stays empty.
  EXPECT_GT(device->GetQueue().GetCellCount(), 9 * 64);
  EXPECT_FALSE(device->GetQueue().IsWatching());
  EXPECT_EQ(device->GetQueue().GetMidiInHandler(), nullptr);

  // The registry owns it: emptying the registry deletes it, and it stops watching on the way.
  device->GetQueue().StartQueueWatching();
  MidiInDevices().Initialize();
  EXPECT_TRUE(MidiInDevices().empty());
}

TEST_F(MacMidiDevice, InputDeviceLinksEachInputOnceAndHandsMessagesToAllOfThem) {
  auto* device = new CMacMidiInDevice();
  MacMidiTest::CRecordingReceiver first;
  MacMidiTest::CRecordingReceiver second;
  MidiIns()[0].mReceiver = &first;
  MidiIns()[1].mReceiver = &second;
  device->AddMidiInRef(&MidiIns()[0]);
  device->AddMidiInRef(&MidiIns()[1]);
  // The repeated link must change nothing. A second entry would make the size 3 and hand each
  // message to the first receiver twice.
  device->AddMidiInRef(&MidiIns()[0]);
  ASSERT_EQ(device->GetMidiIns().size(), 2u);
  EXPECT_EQ(MidiIns()[1].FindLinkedMidiInDevice(), device);

  CMidiInQueue& queue = device->GetQueue();
  queue.SetMidiInHandler(device);
  queue.StartQueueWatching();
  // Six notes, keys 60 to 65, are more than one batch of four, so the two polls below can be told
  // apart.
  for (unsigned char key = 60; key < 66; ++key) {
    const Bytes note{0x90, key, 0x64};
    queue.InsertQueue(note.data(), note.size(), CMidiInQueue::ContWhole);
  }
  // A transfer polls while the timer drain is suspended; each poll takes one batch.
  queue.Suspend();
  // The timer's call does nothing while the queue is suspended, so both receivers are still empty
  // before the first poll.
  queue.SpendTime(EventRecord{});
  EXPECT_TRUE(first.mMessages.empty());
  // Polling one logical input drains the queue of the device linked to it, and the device passes
  // the batch to both inputs. That is why the second receiver also has four messages, though its
  // own input was not polled.
  MidiIns()[0].ProcessQueue();
  EXPECT_EQ(first.mMessages.size(), 4u);
  EXPECT_EQ(second.mMessages.size(), 4u);
  device->ProcessQueue();
  // The second poll, made on the device itself, takes the two notes left: 4 + 2 = 6, the last with
  // key 65.
  ASSERT_EQ(first.mMessages.size(), 6u);
  EXPECT_EQ(first.mMessages.back(), (Bytes{0x90, 65, 0x64}));
  EXPECT_EQ(second.mMessages, first.mMessages);
}

TEST_F(MacMidiDevice, OutputDeviceEntersTheRegistryWithItsPort) {
  auto* device = new CMacMidiOutDevice(1);
  ASSERT_EQ(MidiOutDevices().size(), 1u);
  EXPECT_EQ(MidiOutDevices().front(), device);
  EXPECT_EQ(device->GetPort(), 1);
}

TEST_F(MacMidiDevice, PacingKeepsTheWireTimeOfTheMessage) {
  struct SCase {
    unsigned long length;
    long elapsed;
    long delay;  // -1: no pause
  };
  // The MIDI wire carries 31250 bits a second and ten bits a byte, so a byte takes 0.32 ms. 256
  // bytes take 81.92 ms, cut to 81, and 40 ms already gone leave 41. Three bytes take 0.96 ms,
  // which gives a delay of 0 right after the start and no pause once 1 ms has passed.
  const std::vector<SCase> cases{{3, 0, 0},     {4, 0, 1},     {256, 0, 81}, {11, 0, 3},
                                 {256, 40, 41}, {256, 82, -1}, {3, 1, -1},   {0, 0, -1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes after " << c.elapsed);
    EXPECT_EQ(CMacMidiOutDevice::PacingDelay(c.length, c.elapsed), c.delay);
  }
}

TEST_F(MacMidiDevice, OutputDeviceSendsShortMessagesAndSystemExclusiveApart) {
  const StTimeScale fast(1000);
  CRecordingSystem system;
  CMidiOperation::SetCurrent(&system);
  CMacMidiOutDevice device(1);

  struct SCase {
    std::size_t length;
    std::string kind;
    bool copied;  // through the shared buffer rather than the message's own bytes
  };
  // The cases sit on both sides of two limits. Up to 4 bytes go out as a short message and from 5
  // on as System Exclusive; up to 1024 bytes pass through the shared buffer, while 1025 are sent
  // from the message's own memory.
  const std::vector<SCase> cases{{1, "short", true}, {3, "short", true},    {4, "short", true},
                                 {5, "sysex", true}, {1024, "sysex", true}, {1025, "sysex", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.length);
    // Each case must look at its own send, so the record of the one before is emptied and index 0
    // is the current one.
    system.mSends.clear();
    Bytes message(c.length, 0x11);
    // The first byte is 0xF0 in each case, so the length alone decides the kind of send: even a
    // 4-byte message starting with 0xF0 goes out as short.
    message.front() = 0xF0;
    device.SendMessage(message);
    ASSERT_EQ(system.mSends.size(), 1u);
    EXPECT_EQ(system.mSends[0].kind, c.kind);
    EXPECT_EQ(system.mSends[0].port, 1);
    EXPECT_EQ(system.mSends[0].message, message);
    // Compares addresses, not contents. The message is still alive here, so a different address
    // means that the bytes were copied first.
    EXPECT_EQ(system.mSends[0].bytes != message.data(), c.copied);
  }
}

TEST_F(MacMidiDevice, OutputDeviceSendsNothingWithoutAnAvailableSystem) {
  CMacMidiOutDevice device(0);
  // No system has been made current at this point, so the device has to cope with having none
  // before it meets one that is unavailable.
  device.SendMessage({0x90, 0x3C, 0x64});

  CRecordingSystem system;
  system.mAvailable = false;
  CMidiOperation::SetCurrent(&system);
  device.SendMessage({0x90, 0x3C, 0x64});
  EXPECT_TRUE(system.mSends.empty());
}

TEST_F(MacMidiDevice, LogicalOutputReachesTheDestinationThroughTheDevice) {
  const StTimeScale fast(1000);
  // The destination has to exist before the layer starts, because the layer is built over the
  // endpoints present at that moment and the port is then set by name.
  const MIDIEndpointRef destination = Unit().AddDestination("VARN KZ-500");
  ASSERT_NE(destination, 0u);
  CCoreMidi& midi = StartCoreMidi();
  ASSERT_TRUE(midi.SetOutPortInfo(0, "VARN KZ-500"));
  CMacMidiOutDevice* device = midi.CreateMidiOutDevice(0);
  ASSERT_NE(device, nullptr);
  // The logical output sends through whatever device it is linked to. The link is made by hand
  // here, in place of the application's start-up.
  MidiOuts()[0].mDevice = device;

  const Bytes note{0x90, 0x3C, 0x64};
  const Bytes sysex{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00,
                    0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5D, 0xF7};
  MidiOuts()[0].SendShortMessage(CZubShortMessage(note));
  CZubLongMessage request;
  ASSERT_TRUE(request.SetMessage(sysex));
  MidiOuts()[0].SendLongMessage(request);
  // The bytes arrive on the driver's receiver thread, so reading at once could find just a part of
  // them. The wait is for 3 + 17 = 20 bytes.
  ASSERT_TRUE(Unit().WaitForBytes(note.size() + sysex.size()));
  // The note was sent first and must come first: the short and the long way out may not overtake
  // each other.
  Bytes expected = note;
  expected.insert(expected.end(), sysex.begin(), sysex.end());
  EXPECT_EQ(Unit().Received(), expected);
}

}  // namespace
