// The input queue between two threads: a producer thread sends a million bytes through a virtual source in
// packets of random sizes, the read thread splits them into the queue of in port 0, and the main thread
// drains it. Every complete message must arrive whole and in order, and nothing else.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using MacMidiTest::Bytes;

constexpr std::size_t kStreamBytes = 1000000;
constexpr std::size_t kMaxPacket = 300;
constexpr std::size_t kMaxSysexData = 200;

// A byte stream of channel messages, System Exclusive messages and real-time bytes, with the packets it is
// sent in. Packets end between messages or inside System Exclusive, never inside a channel message, as a
// MIDI driver cuts them. Real-time bytes stand between messages; the queue drops them.
struct SStream {
  std::vector<Bytes> packets;
  std::vector<Bytes> messages;      // what must arrive
  std::vector<std::size_t> queued;  // per packet: its bytes that take room in the ring (all but real-time)
  std::size_t openSysex = 0;        // bytes of System Exclusive begun before the end of the largest packet
};

SStream MakeStream(unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes;
  std::vector<bool> cuttable;  // a packet may end before bytes[i]
  std::vector<bool> realTime;
  SStream stream;
  auto add = [&](unsigned char byte, bool cut, bool rt = false) {
    bytes.push_back(byte);
    cuttable.push_back(cut);
    realTime.push_back(rt);
  };
  while (bytes.size() < kStreamBytes) {
    const unsigned kind = random() % 100;
    if (kind < 8) {
      add(random() % 2 ? 0xF8 : 0xFE, true, true);
    } else if (kind < 40) {
      const Bytes note{static_cast<unsigned char>(0x90 | (random() % 16)), static_cast<unsigned char>(random() % 128),
                       static_cast<unsigned char>(random() % 128)};
      add(note[0], true);
      add(note[1], false);
      add(note[2], false);
      stream.messages.push_back(note);
    } else if (kind < 50) {
      const Bytes program{0xC0, static_cast<unsigned char>(random() % 128)};
      add(program[0], true);
      add(program[1], false);
      stream.messages.push_back(program);
    } else {
      const std::size_t data = kind < 95 ? random() % 40 : random() % (kMaxSysexData + 1);
      Bytes sysex{0xF0};
      for (std::size_t i = 0; i < data; ++i) sysex.push_back(static_cast<unsigned char>(random() % 128));
      sysex.push_back(0xF7);
      for (std::size_t i = 0; i < sysex.size(); ++i) add(sysex[i], true);
      stream.messages.push_back(sysex);
    }
  }
  cuttable.push_back(true);

  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = std::min(bytes.size(), start + 1 + random() % kMaxPacket);
    while (!cuttable[end]) --end;
    if (end == start) {
      end = start + 1;
      while (!cuttable[end]) ++end;
    }
    stream.packets.emplace_back(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(end));
    std::size_t queued = 0;
    for (std::size_t i = start; i < end; ++i) queued += realTime[i] ? 0 : 1;
    stream.queued.push_back(queued);
    start = end;
  }
  return stream;
}

class QueueStress : public MacMidiTest::CVirtualMidiFixture {
 protected:
  class CCountingHandler : public CMidiInHandler {
   public:
    void ProcessMessage(std::vector<unsigned char>& message) override {
      mMessages.push_back(message);
      mBytes.fetch_add(message.size(), std::memory_order_release);
    }
    std::vector<Bytes> mMessages;
    std::atomic<std::size_t> mBytes{0};
  };

  void SetUp() override {
    CVirtualMidiFixture::SetUp();
    mSource = Unit().AddSource("Stress source");
    CCoreMidi& midi = StartCoreMidi();
    ASSERT_TRUE(midi.SetInPortInfo(0, "Stress source"));
    ASSERT_TRUE(mQueue.AllocateQueue(512));
    mQueue.SetMidiInHandler(&mHandler);
    CMidiOperation::SetMidiInQueue(0, &mQueue);
    CMidiOperation::SetInportEnabled(0, true);
    mQueue.StartQueueWatching();
  }
  void TearDown() override {
    mCoreMidi.reset();
    CMidiOperation::MidiInQueueDied(&mQueue);
    CVirtualMidiFixture::TearDown();
  }
  static void SendPacket(MIDIEndpointRef source, const Bytes& packet) {
    // One packet per list: the driver never has to cut it.
    MacMidiTest::CPacketList list({packet}, packet.size() + 64);
    MIDIReceived(source, list.List());
  }

  MIDIEndpointRef mSource = 0;
  CMidiInQueue mQueue;
  CCountingHandler mHandler;
};

// Every message that is sent arrives: the producer holds back while the bytes in flight could fill the ring.
TEST_F(QueueStress, EveryMessageArrivesWholeAndInOrder) {
  const SStream stream = MakeStream(20240501);
  // A packet of at most 300 bytes (302 with a channel message carried over) and an unfinished System Exclusive
  // message of at most 201 bytes take at most 503 of the 511 usable cells.
  constexpr std::size_t kBudget = 503;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    std::size_t sent = 0;
    std::size_t completeSent = 0;  // bytes of the messages finished in the packets sent so far
    std::size_t open = 0;          // bytes of the System Exclusive message still unfinished
    for (std::size_t p = 0; p < stream.packets.size(); ++p) {
      const Bytes& packet = stream.packets[p];
      for (;;) {
        const std::size_t consumed = mHandler.mBytes.load(std::memory_order_acquire);
        const std::size_t inFlight = sent - consumed;
        if (inFlight + stream.queued[p] <= kBudget || consumed == completeSent) break;
        std::this_thread::yield();
      }
      SendPacket(mSource, packet);
      sent += stream.queued[p];
      for (unsigned char byte : packet) {
        if (byte >= 0xF8) continue;
        if (byte == 0xF0 || open > 0) ++open;
        if (byte == 0xF7) {
          completeSent += open;
          open = 0;
        } else if (open == 0) {
          ++completeSent;
        }
      }
    }
    done.store(true, std::memory_order_release);
  });

  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (mHandler.mMessages.size() < stream.messages.size() && std::chrono::steady_clock::now() < limit) {
    mQueue.CheckQueueMessage(64);
  }
  producer.join();
  EXPECT_TRUE(done.load());
  // Nothing more may come.
  mQueue.CheckQueueMessage(64);
  ASSERT_EQ(mHandler.mMessages.size(), stream.messages.size());
  for (std::size_t i = 0; i < stream.messages.size(); ++i) {
    ASSERT_EQ(mHandler.mMessages[i], stream.messages[i]) << "message " << i;
  }
}

// The ring overflows while the main thread does not drain: messages are lost, but only whole ones.
TEST_F(QueueStress, OverflowLosesOnlyWholeMessages) {
  const SStream stream = MakeStream(7);
  std::atomic<std::size_t> bytesSent{0};
  std::thread producer([&] {
    for (const Bytes& packet : stream.packets) {
      SendPacket(mSource, packet);
      bytesSent.fetch_add(packet.size(), std::memory_order_release);
    }
  });
  // The driver holds at most 64 lists of one packet; past 100000 bytes sent the ring has certainly overflowed.
  while (bytesSent.load(std::memory_order_acquire) < 100000) std::this_thread::yield();
  // From now on drain only when the ring is nearly full, so that it overflows again and again.
  while (bytesSent.load(std::memory_order_acquire) < kStreamBytes) {
    if (mQueue.GetFreeCells() < 50) mQueue.CheckQueueMessage(4);
    std::this_thread::yield();
  }
  producer.join();
  // A last message shows that the read thread has gone through every list; it may itself meet a full ring,
  // so it is sent again until one gets through. None of the stream's messages looks like it.
  const Bytes end{0xF0, 0x7D, 0x55, 0x2A, 0x55, 0xF7};
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] {
    SendPacket(mSource, end);
    for (int i = 0; i < 100; ++i) {
      mQueue.CheckQueueMessage(64);
      std::this_thread::yield();
    }
    return !mHandler.mMessages.empty() && mHandler.mMessages.back() == end;
  }));
  while (!mHandler.mMessages.empty() && mHandler.mMessages.back() == end) mHandler.mMessages.pop_back();

  const std::vector<Bytes>& delivered = mHandler.mMessages;
  EXPECT_LT(delivered.size(), stream.messages.size());
  EXPECT_GT(delivered.size(), 0u);
  std::size_t next = 0;
  for (std::size_t i = 0; i < delivered.size(); ++i) {
    while (next < stream.messages.size() && stream.messages[next] != delivered[i]) ++next;
    ASSERT_LT(next, stream.messages.size())
        << "message " << i << " of " << delivered.size() << " is no message that was sent, or out of order";
    ++next;
  }
}

}  // namespace
