// What virtual sources send and what is sent to virtual destinations, on the driver's threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "Platform/Toolbox/Clock.h"
#include "tests/Platform/CoreMIDI/MidiTestSupport.h"

namespace {

using Bytes = std::vector<UInt8>;
using MidiTest::CPacketListBuffer;
using MidiTest::CReceiver;

// Two clients stand on either side of the driver: a unit with one source and one destination, and
// a program with an input and an output port. Receive plays the unit sending, and MIDISend on the
// output port plays the program answering. Delivery happens on another thread, so a test waits for
// a number of bytes on a receiver before it compares what arrived. The input port starts
// unconnected; a test that wants to hear the source connects it first.
class VirtualDelivery : public MidiTest::CDriverFixture<MidiTest::kVirtual> {
 protected:
  // A failed assertion here keeps the test body from running, so the bodies can use these
  // references without checking them.
  void SetUp() override {
    CDriverFixture::SetUp();
    mUnit = NewClient("Emulated unit");
    ASSERT_EQ(MIDISourceCreate(mUnit, "Unit out", &mSource), noErr);
    ASSERT_EQ(MIDIDestinationCreate(mUnit, "Unit in", &CReceiver::ReadProc, &mUnitReceiver, &mDestination), noErr);
    mProgram = NewClient("Program");
    ASSERT_EQ(MIDIInputPortCreate(mProgram, "in", &CReceiver::ReadProc, &mProgramReceiver, &mIn), noErr);
    ASSERT_EQ(MIDIOutputPortCreate(mProgram, "out", &mOut), noErr);
  }

  // Puts the packets into one list and hands it over as if the unit had sent it. Adding is checked
  // with EXPECT because ASSERT cannot be used in a function that returns a value; the result of
  // MIDIReceived is left to the caller.
  OSStatus Receive(const std::vector<Bytes>& packets) {
    CPacketListBuffer list;
    for (const Bytes& packet : packets) {
      EXPECT_TRUE(list.Add(packet));
    }
    return MIDIReceived(mSource, list.List());
  }

  MIDIClientRef mUnit = 0;
  MIDIClientRef mProgram = 0;
  MIDIEndpointRef mSource = 0;
  MIDIEndpointRef mDestination = 0;
  MIDIPortRef mIn = 0;
  MIDIPortRef mOut = 0;
  // The addresses of the receivers are given to the driver as reference constants, so they must
  // stay in place while the ports and the destination use them.
  CReceiver mUnitReceiver;
  CReceiver mProgramReceiver;
  // Only its address counts: it marks the connection and differs from the address given to the
  // port.
  int mConnection = 0;
};

TEST_F(VirtualDelivery, SourceDataReachesTheConnectedPortOnTheReadThread) {
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, &mConnection), noErr);
  const MIDITimeStamp before = MIDIGetCurrentHostTime();
  ASSERT_EQ(Receive({{0x90, 0x3C, 0x64}, {0xF0, 0x41, 0x10, 0xF7}}), noErr);
  // 3 bytes of note on and 4 of system exclusive make 7.
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(7));
  const MidiTest::SReceived got = mProgramReceiver.Received();
  EXPECT_EQ(got.bytes, (Bytes{0x90, 0x3C, 0x64, 0xF0, 0x41, 0x10, 0xF7}));
  // Both packets travel in one list, so there is one call of the read procedure but two time
  // stamps.
  ASSERT_EQ(got.lists, 1u);
  EXPECT_NE(got.threads[0], std::this_thread::get_id());
  EXPECT_EQ(got.readRefCons[0], &mProgramReceiver);
  EXPECT_EQ(got.connRefCons[0], &mConnection);
  ASSERT_EQ(got.stamps.size(), 2u);
  EXPECT_GE(got.stamps[0], before);  // time 0 became the time of the call
}

TEST_F(VirtualDelivery, EveryConnectedPortReceivesAndADisconnectedOneNoLonger) {
  CReceiver second;
  MIDIPortRef other = 0;
  ASSERT_EQ(MIDIInputPortCreate(mProgram, "in 2", &CReceiver::ReadProc, &second, &other), noErr);
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, nullptr), noErr);
  ASSERT_EQ(MIDIPortConnectSource(other, mSource, nullptr), noErr);
  ASSERT_EQ(Receive({{0xC0, 0x01}}), noErr);
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(2));
  ASSERT_TRUE(second.WaitForBytes(2));

  ASSERT_EQ(MIDIPortDisconnectSource(mIn, mSource), noErr);
  ASSERT_EQ(Receive({{0xC0, 0x02}}), noErr);
  // The receiver counts from its creation: 2 bytes of the first list and 2 of the second.
  ASSERT_TRUE(second.WaitForBytes(4));
  // The read thread delivers in order: once the second port has the list, the first was passed over.
  EXPECT_EQ(mProgramReceiver.Received().bytes, (Bytes{0xC0, 0x01}));
  EXPECT_EQ(second.Received().bytes, (Bytes{0xC0, 0x01, 0xC0, 0x02}));
}

// Connections belong to the source, not to its presence: a unit switched off and on again is heard again.
TEST_F(VirtualDelivery, ConnectionOutlivesTheSourcesAbsence) {
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, nullptr), noErr);
  ASSERT_EQ(MIDIEndpointDispose(mSource), noErr);
  // The reference is still known after the dispose, but data from an absent source is refused and
  // not kept for later; the last check finds only the 0xC0 0x03 sent afterwards.
  EXPECT_EQ(Receive({{0xC0, 0x01}}), kMIDINotPermitted);
  MIDIEndpointRef again = 0;
  ASSERT_EQ(MIDISourceCreate(mUnit, "Unit out", &again), noErr);
  // The same client and name give the old reference back, which is why the port hears the source
  // without connecting again.
  ASSERT_EQ(again, mSource);
  ASSERT_EQ(Receive({{0xC0, 0x03}}), noErr);
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(2));
  EXPECT_EQ(mProgramReceiver.Received().bytes, (Bytes{0xC0, 0x03}));
}

TEST_F(VirtualDelivery, SentBytesReachTheDestinationInOrderWithReceiveTimes) {
  const MIDITimeStamp before = MIDIGetCurrentHostTime();
  Bytes expected;
  for (UInt8 i = 0; i < 20; ++i) {
    CPacketListBuffer list(1024);
    // The loop counter inside the message makes a swapped or lost one visible; 20 messages of 4
    // bytes give 80.
    const Bytes message = {0xF0, 0x41, i, 0xF7};
    ASSERT_TRUE(list.Add(message));
    ASSERT_EQ(MIDISend(mOut, mDestination, list.List()), noErr);
    expected.insert(expected.end(), message.begin(), message.end());
  }
  // Taken before waiting for delivery, so the upper bound holds only if the stamps are from the
  // send and not from the moment the read thread ran.
  const MIDITimeStamp after = MIDIGetCurrentHostTime();
  ASSERT_TRUE(mUnitReceiver.WaitForBytes(expected.size()));
  const MidiTest::SReceived got = mUnitReceiver.Received();
  EXPECT_EQ(got.bytes, expected);
  ASSERT_EQ(got.stamps.size(), 20u);
  EXPECT_GE(got.stamps.front(), before);
  EXPECT_LE(got.stamps.back(), after);
  EXPECT_TRUE(std::is_sorted(got.stamps.begin(), got.stamps.end()));
  EXPECT_NE(got.threads.front(), std::this_thread::get_id());
  // A destination is sent to directly, without a connection that could carry a reference constant.
  EXPECT_EQ(got.connRefCons.front(), nullptr);
}

TEST_F(VirtualDelivery, AGivenTimeIsKept) {
  CPacketListBuffer list;
  // Only a time of 0 is replaced by the current one; this one comes out unchanged.
  ASSERT_TRUE(list.Add({0xFE}, 123456789));
  ASSERT_EQ(MIDISend(mOut, mDestination, list.List()), noErr);
  ASSERT_TRUE(mUnitReceiver.WaitForBytes(1));
  EXPECT_EQ(mUnitReceiver.Received().stamps, (std::vector<MIDITimeStamp>{123456789}));
}

TEST_F(VirtualDelivery, SendingToARemovedDestinationFailsUntilItComesBack) {
  CPacketListBuffer list;
  ASSERT_TRUE(list.Add({0xC0, 0x01}));
  ASSERT_EQ(MIDIEndpointDispose(mDestination), noErr);
  EXPECT_EQ(MIDISend(mOut, mDestination, list.List()), kMIDIObjectNotFound);
  MIDIEndpointRef again = 0;
  ASSERT_EQ(MIDIDestinationCreate(mUnit, "Unit in", &CReceiver::ReadProc, &mUnitReceiver, &again), noErr);
  ASSERT_EQ(again, mDestination);
  EXPECT_EQ(MIDISend(mOut, mDestination, list.List()), noErr);
  ASSERT_TRUE(mUnitReceiver.WaitForBytes(2));
}

// A packet longer than a driver buffer arrives in several packets, every byte in order.
TEST_F(VirtualDelivery, PacketsLargerThanABufferArriveWhole) {
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, nullptr), noErr);
  Bytes big(20000);
  for (std::size_t i = 0; i < big.size(); ++i) {
    // Masking to 7 bits keeps the data bytes below 0x80, so that only the first and last byte are
    // status bytes and the whole is one system exclusive message.
    big[i] = UInt8(i & 0x7F);
  }
  big.front() = 0xF0;
  big.back() = 0xF7;
  // The short packet behind the big one shows that the pieces are finished before the next packet
  // begins.
  ASSERT_EQ(Receive({big, {0xC0, 0x05}}), noErr);
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(big.size() + 2));
  Bytes expected = big;
  expected.insert(expected.end(), {0xC0, 0x05});
  EXPECT_EQ(mProgramReceiver.Received().bytes, expected);
}

// Far more than the driver's buffers hold, from a thread of its own: the sender waits for room, nothing
// is lost or reordered.
TEST_F(VirtualDelivery, ManyPacketsFromAnotherThreadArriveCompleteAndInOrder) {
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, nullptr), noErr);
  constexpr std::size_t kTotal = 1000000;
  Bytes sent(kTotal);
  // The fixed seed repeats the same bytes on each run. The generator fills the data first and is
  // then used by the producer alone, so it needs no lock.
  std::mt19937 random(7);
  for (UInt8& b : sent) {
    b = UInt8(random());
  }
  std::thread producer([&] {
    std::uniform_int_distribution<std::size_t> sizes(1, 600);
    std::size_t at = 0;
    while (at < kTotal) {
      CPacketListBuffer batch(8192);
      // At most 4 packets of 600 bytes, 2400 in all, which leaves ample room in the list for their
      // headers.
      std::size_t packets = 1 + random() % 4;
      for (; packets > 0 && at < kTotal; --packets) {
        // The last packet is cut to what remains, so that exactly kTotal bytes are sent.
        const std::size_t n = std::min(sizes(random), kTotal - at);
        // A failed assertion leaves only the lambda; the thread still ends and can be joined.
        ASSERT_TRUE(batch.Add(Bytes(sent.begin() + std::ptrdiff_t(at), sent.begin() + std::ptrdiff_t(at + n))));
        at += n;
      }
      ASSERT_EQ(MIDIReceived(mSource, batch.List()), noErr);
    }
  });
  producer.join();
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(kTotal));
  // Compared as a bool so that a mismatch does not print the two long vectors.
  EXPECT_TRUE(mProgramReceiver.Received().bytes == sent);
}

// The program forwards input to an output from inside its read procedure (soft thru).
TEST_F(VirtualDelivery, AReadProcedureMaySendAndReceive) {
  struct SThru {
    MIDIPortRef out;
    MIDIEndpointRef dest;
  };
  SThru thru{mOut, mDestination};
  MIDIPortRef forwarding = 0;
  ASSERT_EQ(MIDIInputPortCreate(
                mProgram, "thru",
                [](const MIDIPacketList* list, void* refCon, void*) {
                  // The read procedure is a plain function pointer, so the lambda cannot capture;
                  // port and destination come through the reference constant. The send runs on the
                  // thread that is delivering, and would hang if the driver kept a lock it needs
                  // during the call.
                  const auto* t = static_cast<const SThru*>(refCon);
                  MIDISend(t->out, t->dest, list);
                },
                &thru, &forwarding),
            noErr);
  ASSERT_EQ(MIDIPortConnectSource(forwarding, mSource, nullptr), noErr);
  ASSERT_EQ(Receive({{0x90, 0x40, 0x7F}}), noErr);
  ASSERT_TRUE(mUnitReceiver.WaitForBytes(3));
  EXPECT_EQ(mUnitReceiver.Received().bytes, (Bytes{0x90, 0x40, 0x7F}));
}

// Once MIDIPortDispose returns, the port's read procedure is not running and will not run again.
TEST_F(VirtualDelivery, DisposingAPortWaitsForItsReadProcedure) {
  // The mutex guards entered and release. The other two are atomic because they are read without
  // it.
  struct SGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool release = false;
    std::atomic<bool> left{false};
    std::atomic<int> calls{0};
  };
  SGate gate;
  MIDIPortRef port = 0;
  ASSERT_EQ(MIDIInputPortCreate(
                mProgram, "slow",
                [](const MIDIPacketList*, void* refCon, void*) {
                  auto* g = static_cast<SGate*>(refCon);
                  ++g->calls;
                  std::unique_lock<std::mutex> lock(g->mutex);
                  g->entered = true;
                  g->changed.notify_all();
                  // Waiting gives up the mutex, so the test can take it and open the gate while
                  // the read thread is held here.
                  g->changed.wait(lock, [g] { return g->release; });
                  g->left = true;
                },
                &gate, &port),
            noErr);
  ASSERT_EQ(MIDIPortConnectSource(port, mSource, nullptr), noErr);
  ASSERT_EQ(Receive({{0xC0, 0x01}}), noErr);
  {
    std::unique_lock<std::mutex> lock(gate.mutex);
    // The dispose must begin while the procedure is inside; otherwise there would be nothing to
    // wait for.
    ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate.entered; }));
  }
  std::atomic<bool> disposed{false};
  bool leftBeforeDisposeReturned = false;
  // On a thread of its own, because the dispose blocks until the gate opens and the test has to
  // open it.
  std::thread disposer([&] {
    EXPECT_EQ(MIDIPortDispose(port), noErr);
    // A plain bool is enough, since it is read only after the join.
    leftBeforeDisposeReturned = gate.left;
    disposed = true;
    gate.changed.notify_all();
  });
  {
    // A dispose that does not wait returns while the procedure is still held here.
    std::unique_lock<std::mutex> lock(gate.mutex);
    // With a dispose that waits, this runs to its full 200 ms. One that returned early would find
    // left still false, since release is not yet set.
    gate.changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return disposed.load(); });
    gate.release = true;
    gate.changed.notify_all();
  }
  disposer.join();
  EXPECT_TRUE(leftBeforeDisposeReturned);
  ASSERT_EQ(Receive({{0xC0, 0x02}}), noErr);
  // Anything after the dispose goes to nobody; a second list through the program's port proves the read
  // thread went past it.
  ASSERT_EQ(MIDIPortConnectSource(mIn, mSource, nullptr), noErr);
  ASSERT_EQ(Receive({{0xC0, 0x03}}), noErr);
  ASSERT_TRUE(mProgramReceiver.WaitForBytes(2));
  // Only the first list got through to the disposed port.
  EXPECT_EQ(gate.calls.load(), 1);
}

TEST_F(VirtualDelivery, AReadProcedureMayDisposeItsOwnPort) {
  struct SSelf {
    MIDIPortRef port = 0;
    // Starts at a value other than noErr, so the check fails if the dispose never stored its
    // result.
    OSStatus result = 1;
    CReceiver done;
  };
  SSelf self;
  ASSERT_EQ(MIDIInputPortCreate(
                mProgram, "once",
                [](const MIDIPacketList* list, void* refCon, void*) {
                  auto* s = static_cast<SSelf*>(refCon);
                  // Waiting for the running procedure would mean waiting for itself here, so this
                  // call has to return at once.
                  s->result = MIDIPortDispose(s->port);
                  // Comes after the dispose: these bytes tell the test that the result has been
                  // written.
                  CReceiver::ReadProc(list, &s->done, nullptr);
                },
                &self, &self.port),
            noErr);
  ASSERT_EQ(MIDIPortConnectSource(self.port, mSource, nullptr), noErr);
  ASSERT_EQ(Receive({{0xC0, 0x01}}), noErr);
  ASSERT_TRUE(self.done.WaitForBytes(2));
  EXPECT_EQ(self.result, noErr);
}

}  // namespace
