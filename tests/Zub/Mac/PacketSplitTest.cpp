// How the input path cuts received packets into chunks for the queue of their in port: System Exclusive over
// several packets, running status, real-time bytes, long packets, and the in-SysEx state of each port.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using MacMidiTest::Bytes;
// Each list is the packets of one read callback.
using Lists = std::vector<std::vector<Bytes>>;

// Every data byte is the index masked to seven bits, so none can be taken for a status byte: in
// Sysex(300), byte 127 is 7FH and byte 128 starts again at 00H. The length counts F0H and F7H and
// must be at least 2.
Bytes Sysex(std::size_t length) {
  Bytes bytes(length, 0);
  bytes.front() = 0xF0;
  for (std::size_t i = 1; i + 1 < length; ++i) bytes[i] = static_cast<unsigned char>(i & 0x7F);
  bytes.back() = 0xF7;
  return bytes;
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class PacketSplit : public MacMidiTest::CVirtualMidiFixture {
 protected:
  // Both ports get a queue and a handler of their own, so a chunk that lands on the wrong port
  // shows up in the other list. The tests call PostInportQueue directly, with no source connected.
  void SetUp() override {
    CVirtualMidiFixture::SetUp();
    mCoreMidi = std::make_unique<CCoreMidi>();
    for (int port = 0; port < 2; ++port) {
      ASSERT_TRUE(mQueues[port].AllocateQueue(512));
      mQueues[port].SetMidiInHandler(&mHandlers[port]);
      mQueues[port].StartQueueWatching();
      CMidiOperation::SetMidiInQueue(port, &mQueues[port]);
    }
  }
  void TearDown() override {
    // The queues are members and outlive TearDown, but CMidiOperation was given their addresses,
    // so they are reported gone while they still exist.
    for (CMidiInQueue& queue : mQueues) CMidiOperation::MidiInQueueDied(&queue);
    CVirtualMidiFixture::TearDown();
  }
  // As the read thread does it: one list at a time under the in-port lock.
  void Post(const Lists& lists, short port = 0) {
    // The lock is released between lists, so whatever a port remembers of an unfinished message
    // has to survive from one call to the next.
    for (const std::vector<Bytes>& packets : lists) {
      MacMidiTest::CPacketList list(packets);
      const std::lock_guard<std::mutex> lock(CMidiOperation::InportLock());
      mCoreMidi->PostInportQueue(list.List(), port);
    }
  }
  // Drains the queue and returns what the handler has recorded so far. The record is not emptied
  // here, so a test with several rounds has to clear mMessages itself.
  std::vector<Bytes> Delivered(int port = 0) {
    mQueues[port].CheckQueueMessage(1000);
    return mHandlers[port].mMessages;
  }

  CMidiInQueue mQueues[2];
  MacMidiTest::CRecordingHandler mHandlers[2];
};

TEST_F(PacketSplit, CutsPacketsIntoWholeMessages) {
  struct SCase {
    std::string name;
    Lists lists;
    std::vector<Bytes> expected;
  };
  const Bytes sysex14{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x10, 0x00, 0x00, 0x00, 0x01, 0x6F, 0xF7};
  const Bytes note{0x90, 0x3C, 0x64};
  const Bytes a{0xF0, 0x41, 0x10, 0x00};
  const Bytes b{0x00, 0x60, 0x12};
  const Bytes c{0x10, 0x00, 0x6F, 0xF7};
  // The outer braces of the input are callbacks, the next ones packets: {{a}, {b}, {c}} is three
  // callbacks, {{a, b, c}} is one callback with three packets, and both must give the same 11-byte
  // message. Where {a} is followed by c and a note, the port is still inside System Exclusive when
  // c arrives, so F7H ends an 8-byte message and 90H begins a new one.
  const std::vector<SCase> cases{
      {"one whole System Exclusive message", {{sysex14}}, {sysex14}},
      {"System Exclusive over three packets", {{a}, {b}, {c}}, {Join({a, b, c})}},
      {"three packets in one list", {{a, b, c}}, {Join({a, b, c})}},
      {"only the first two packets", {{a}, {b}}, {}},
      {"note-on before System Exclusive", {{Join({note, sysex14})}}, {note, sysex14}},
      {"two System Exclusive messages back to back", {{Join({sysex14, sysex14})}}, {sysex14, sysex14}},
      {"note-on after the end of an earlier System Exclusive", {{a}, {Join({c, note})}}, {Join({a, c}), note}},
      {"real-time bytes outside System Exclusive", {{{0xF8}}, {{0xFE}}, {Join({note, {0xF8}})}}, {note}},
      {"real-time byte after F7H", {{Join({sysex14, {0xFE}, note})}}, {sysex14, note}},
      {"timing clock inside System Exclusive",
       {{{0xF0, 0x41, 0xF8, 0x10, 0xFE, 0xF7}}},
       {{0xF0, 0x41, 0xF8, 0x10, 0xFE, 0xF7}}},
      {"channel status inside System Exclusive", {{{0xF0, 0x41, 0x90, 0xF7}}}, {{0xF0, 0x41, 0x90, 0xF7}}},
      {"running status", {{{0x3C, 0x64, 0x3E, 0x64}}}, {{0x3C, 0x64, 0x3E, 0x64}}},
      {"running status after a status", {{{0x90, 0x3C, 0x64, 0x3E, 0x64}}}, {{0x90, 0x3C, 0x64, 0x3E, 0x64}}},
      {"separate channel messages",
       {{{0x90, 0x3C, 0x64, 0xC0, 0x05, 0xB0, 0x07, 0x7F}}},
       {{0x90, 0x3C, 0x64}, {0xC0, 0x05}, {0xB0, 0x07, 0x7F}}},
      {"system common messages are dropped", {{{0xF1, 0x05, 0xF6, 0xF2, 0x01, 0x02, 0xC0, 0x01}}}, {{0xC0, 0x01}}},
      {"a packet of 256 bytes", {{Sysex(256)}}, {Sysex(256)}},
      {"a chunk of 300 bytes", {{Sysex(300)}}, {Sysex(300)}},
      {"System Exclusive whose F7H never came joins the next one",
       {{{0xF0, 0x01, 0x02}}, {{0xF0, 0x03, 0xF7}}, {note}},
       {{0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7}, note}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Post(c.lists);
    // Compared only after the whole case is posted, so an unfinished message must be absent rather
    // than delivered in part.
    EXPECT_EQ(Delivered(), c.expected);
    // Each case leaves the port outside System Exclusive, except the one that stops in the middle.
    mHandlers[0].mMessages.clear();
    mQueues[0].ClearQueue();
    // After "only the first two packets" the port still counts as inside System Exclusive, and the
    // next case's note would be joined to it. A lone F7H ends that state; the second ClearQueue
    // then removes whatever this byte left in the ring.
    Post({{{0xF7}}});
    mQueues[0].ClearQueue();
  }
}

TEST_F(PacketSplit, EachPortKeepsItsOwnSystemExclusiveState) {
  const Bytes note{0x90, 0x3C, 0x64};
  Post({{{0xF0, 0x41, 0x10}}}, 0);
  // Port 0 is in the middle of a message here. With a shared state this note would count as its
  // continuation, and the F7H that follows on port 0 would no longer close the right message.
  Post({{note}}, 1);
  Post({{{0x20, 0xF7}}}, 0);
  EXPECT_EQ(Delivered(0), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x20, 0xF7}}));
  EXPECT_EQ(Delivered(1), (std::vector<Bytes>{note}));
}

TEST_F(PacketSplit, PortWithoutQueueTakesNothing) {
  // Only the registration is removed. The queue and its handler stay usable, so a chunk that still
  // got there would be seen by the checks below.
  CMidiOperation::SetMidiInQueue(1, nullptr);
  Post({{{0x90, 0x3C, 0x64}}}, 1);
  EXPECT_TRUE(Delivered(1).empty());
  EXPECT_EQ(mQueues[1].GetMessageCount(), 0);
}

}  // namespace
