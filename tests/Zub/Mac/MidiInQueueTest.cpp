// The input queue on its own: cells per chunk, joining of parts, what it drops, a full ring, the batches of the
// timer drain, allocation, watching, and leaving the in ports when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/EventLoop.h"
#include "Zub/Mac/MidiOperation.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using MacMidiTest::Bytes;
using State = CMidiInQueue::EContState;

constexpr long kCells = 512;
// One cell always stays empty, to tell a full ring from an empty one.
constexpr long kUsable = kCells - 1;

// A System Exclusive frame of `length` bytes in all.
Bytes Sysex(std::size_t length, unsigned char seed = 1) {
  // The length must be at least 1, as front() needs a byte to write. The data bytes are masked to
  // seven bits so that none looks like a status byte, and the seed makes frames of equal length
  // differ. Sysex(5) gives F0 02 03 04 F7.
  Bytes bytes(length, 0);
  bytes.front() = 0xF0;
  for (std::size_t i = 1; i + 1 < length; ++i) bytes[i] = static_cast<unsigned char>((seed + i) & 0x7F);
  if (length > 1) bytes.back() = 0xF7;
  return bytes;
}

// Drives the queue directly on the test's own thread, without a driver or in ports, so the outcome
// depends on the calls alone and the timer has a say just where a test runs the event loop.
class MidiInQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mQueue.AllocateQueue(kCells));
    mQueue.SetMidiInHandler(&mHandler);
    // Chunks are dropped until the queue is watching, so this has to come before the first insert.
    mQueue.StartQueueWatching();
  }
  void Insert(const Bytes& bytes, State state = CMidiInQueue::ContWhole) {
    mQueue.InsertQueue(bytes.data(), bytes.size(), state);
  }
  // Counts from the usable 511 cells, so an empty ring gives 0. It includes cells of parts whose
  // message is not complete yet, which GetMessageCount leaves out.
  long UsedCells() const { return kUsable - mQueue.GetFreeCells(); }
  std::vector<Bytes> DrainAll() {
    // The limit is above the 511 messages that the ring could hold at the very most, so one call
    // empties it. The result is what the handler has received since it was last cleared, including
    // earlier drains.
    mQueue.CheckQueueMessage(1000);
    return mHandler.mMessages;
  }

  CMidiInQueue mQueue;
  MacMidiTest::CRecordingHandler mHandler;
};

TEST_F(MidiInQueue, StartsEmptyWithFourMessagesPerTick) {
  CMidiInQueue fresh;
  EXPECT_EQ(fresh.GetCellCount(), 0);
  EXPECT_FALSE(fresh.IsWatching());
  EXPECT_FALSE(fresh.IsSuspended());
  EXPECT_EQ(fresh.GetMidiInHandler(), nullptr);
  EXPECT_EQ(fresh.GetMessagesPerTick(), 4);
  std::vector<unsigned char> message{1, 2, 3};
  EXPECT_FALSE(fresh.GetQueueMessage(message));
  // A failed read also empties the caller's vector, so old bytes cannot be taken for a message.
  EXPECT_TRUE(message.empty());
}

TEST_F(MidiInQueue, ChunkTakesOneCellPerFourBytesAndComesOutWhole) {
  struct SCase {
    std::size_t length;
    long cells;
  };
  // The cell count is the length divided by four, rounded up: 4 bytes take 1 cell, 5 take 2 and
  // 300 take 75.
  const std::vector<SCase> cases{{1, 1}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {256, 64}, {300, 75}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.length);
    // A frame of one byte would be a lone 0xF0, so the closing byte 0xF7 stands in as the shortest
    // chunk.
    const Bytes chunk = c.length == 1 ? Bytes{0xF7} : Sysex(c.length);
    Insert(chunk);
    EXPECT_EQ(UsedCells(), c.cells);
    EXPECT_EQ(mQueue.GetMessageCount(), 1);
    std::vector<unsigned char> message;
    ASSERT_TRUE(mQueue.GetQueueMessage(message));
    EXPECT_EQ(message, chunk);
    // Reading gives the cells back at once, so each case starts from an empty ring.
    EXPECT_EQ(UsedCells(), 0);
    EXPECT_FALSE(mQueue.GetQueueMessage(message));
  }
}

TEST_F(MidiInQueue, PartsJoinIntoOneMessageOnlyOnceTheLastPartIsIn) {
  Insert({0xF0, 0x41, 0x10}, CMidiInQueue::ContFirst);
  Insert({0x00, 0x00, 0x60, 0x12, 0x01}, CMidiInQueue::ContMiddle);
  // Eight bytes are in the ring by now, yet they must stay invisible: a reader that took them
  // would hand over half a message.
  EXPECT_EQ(mQueue.GetMessageCount(), 0);
  std::vector<unsigned char> message;
  EXPECT_FALSE(mQueue.GetQueueMessage(message));

  Insert({0x02, 0x7D, 0xF7}, CMidiInQueue::ContLast);
  EXPECT_EQ(mQueue.GetMessageCount(), 1);
  ASSERT_TRUE(mQueue.GetQueueMessage(message));
  EXPECT_EQ(message, (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x01, 0x02, 0x7D, 0xF7}));
}

TEST_F(MidiInQueue, DropsEmptyAndUnreceivableChunks) {
  // These begin with system common or real-time status bytes. Among the statuses from 0xF0 up, the
  // kept list below has just 0xF0 and 0xF7.
  const std::vector<Bytes> dropped{{0xF1, 0x05}, {0xF2, 0x01, 0x02}, {0xF3, 0x01}, {0xF6}, {0xF8}, {0xFA}, {0xFE},
                                   {0xFF}};
  for (const Bytes& chunk : dropped) Insert(chunk);
  mQueue.InsertQueue(nullptr, 0, CMidiInQueue::ContWhole);
  // The byte is a valid note status, so here it is the length of zero that gets the chunk dropped,
  // not its content.
  const unsigned char none[] = {0x90};
  mQueue.InsertQueue(none, 0, CMidiInQueue::ContWhole);
  EXPECT_EQ(UsedCells(), 0);
  EXPECT_EQ(mQueue.GetMessageCount(), 0);

  // Chunks may also begin with a data byte, as 3C 64 does under running status. 0xEF is the
  // highest status below the system range and must still pass.
  const std::vector<Bytes> kept{{0x90, 0x3C, 0x64}, {0x3C, 0x64}, {0xF0, 0x01, 0xF7}, {0xF7}, {0xEF, 0x00}};
  for (const Bytes& chunk : kept) Insert(chunk);
  EXPECT_EQ(DrainAll(), kept);
}

TEST_F(MidiInQueue, DropsEverythingWhileNotWatching) {
  mQueue.StopQueueWatching();
  Insert({0x90, 0x3C, 0x64});
  EXPECT_EQ(mQueue.GetMessageCount(), 0);
  EXPECT_EQ(UsedCells(), 0);
}

TEST_F(MidiInQueue, QueueWithoutCellsDropsEverything) {
  CMidiInQueue bare;
  bare.StartQueueWatching();
  const Bytes note{0x90, 0x3C, 0x64};
  bare.InsertQueue(note.data(), note.size(), CMidiInQueue::ContWhole);
  EXPECT_EQ(bare.GetMessageCount(), 0);
  // Without cells the free count is 0 and not -1, although one cell is otherwise held back.
  EXPECT_EQ(bare.GetFreeCells(), 0);
}

TEST_F(MidiInQueue, MessagesSurviveManyTurnsOfTheRing) {
  std::vector<Bytes> sent;
  for (std::size_t i = 0; i < 3000; ++i) {
    // Lengths run from 1 to 300 in a scattered order: 1, 38, 75 and so on. As 37 and 300 share no
    // factor, 300 rounds meet each length once, so messages cross the end of the ring at many
    // different places.
    const std::size_t length = 1 + (i * 37) % 300;
    sent.push_back(length < 2 ? Bytes{0xF7} : Sysex(length, static_cast<unsigned char>(i)));
    Insert(sent.back());
    // Takes three messages after each three inserts, so at most 3 * 75 = 225 cells are in use.
    // Nothing is dropped for lack of room, and a difference at the end points to the wrapping.
    if (i % 3 == 2) mQueue.CheckQueueMessage(3);
  }
  EXPECT_EQ(DrainAll(), sent);
}

// The ring holds 7 messages of 64 cells (448), leaving 63 cells free for the steps of each case.
TEST_F(MidiInQueue, FullRingDropsTheWholeMessageThatDoesNotFit) {
  struct SStep {
    Bytes bytes;
    State state;
  };
  struct SCase {
    std::string name;
    std::vector<SStep> steps;
    std::vector<Bytes> delivered;  // after the seven fillers
    long usedAfter;                // cells in use after the steps, fillers included
  };
  // Needs 64 cells, one more than the 63 that the fillers leave.
  const Bytes big = Sysex(256, 9);
  const Bytes note{0x90, 0x3C, 0x64};
  // Takes 10 cells and fits behind a first part of one cell. That leaves 52, so it is the last
  // part, big, that fails.
  const Bytes head(40, 0x11);
  // A result of 449 is the 448 cells of the fillers plus one for the note, which shows that parts
  // already stored were taken back. Once a part is dropped, dropping goes on up to the next last
  // part, even across a new first part, as the third case shows. The final case fills the ring:
  // 252 bytes take 63 cells, and 448 + 63 = 511.
  const std::vector<SCase> cases{
      {"whole message without room", {{big, CMidiInQueue::ContWhole}, {note, CMidiInQueue::ContWhole}}, {note}, 449},
      {"middle part without room: its first part is taken back and its last part dropped",
       {{Bytes{0xF0, 0x01}, CMidiInQueue::ContFirst},
        {big, CMidiInQueue::ContMiddle},
        {Bytes{0x02, 0xF7}, CMidiInQueue::ContLast},
        {note, CMidiInQueue::ContWhole}},
       {note},
       449},
      {"middle parts after the drop are dropped too",
       {{Bytes{0xF0, 0x01}, CMidiInQueue::ContFirst},
        {big, CMidiInQueue::ContMiddle},
        {Bytes{0x03}, CMidiInQueue::ContMiddle},
        {Bytes{0xF0, 0x04}, CMidiInQueue::ContFirst},
        {Bytes{0x05, 0xF7}, CMidiInQueue::ContLast},
        {note, CMidiInQueue::ContWhole}},
       {note},
       449},
      {"last part without room: the parts before it are taken back",
       {{Bytes{0xF0, 0x01}, CMidiInQueue::ContFirst},
        {head, CMidiInQueue::ContMiddle},
        {big, CMidiInQueue::ContLast},
        {note, CMidiInQueue::ContWhole}},
       {note},
       449},
      {"first part without room",
       {{big, CMidiInQueue::ContFirst}, {Bytes{0x02, 0xF7}, CMidiInQueue::ContLast}, {note, CMidiInQueue::ContWhole}},
       {note},
       449},
      {"a message that just fits", {{Sysex(252), CMidiInQueue::ContWhole}}, {Sysex(252)}, 511},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also ends a discard that the case before may have left open. The handler's list is emptied
    // too, since DrainAll returns what has gathered there.
    mQueue.ClearQueue();
    mHandler.mMessages.clear();
    std::vector<Bytes> expected;
    for (int i = 0; i < 7; ++i) {
      expected.push_back(Sysex(256, static_cast<unsigned char>(i)));
      Insert(expected.back());
    }
    ASSERT_EQ(mQueue.GetFreeCells(), 63);
    for (const SStep& step : c.steps) Insert(step.bytes, step.state);
    EXPECT_EQ(UsedCells(), c.usedAfter);
    expected.insert(expected.end(), c.delivered.begin(), c.delivered.end());
    // The fillers must come out unchanged and in order: taking back a broken message may not touch
    // those before it.
    EXPECT_EQ(DrainAll(), expected);
  }
}

TEST_F(MidiInQueue, ClearingEndsTheDiscardOfADroppedMessage) {
  for (int i = 0; i < 7; ++i) Insert(Sysex(256));
  Insert(Sysex(256), CMidiInQueue::ContFirst);  // no room: the rest of it is to be dropped
  mQueue.ClearQueue();
  const Bytes note{0x90, 0x3C, 0x64};
  // With the discard still on, this last part would be swallowed. After the clearing it is
  // accepted and comes out as a message, although no first part came before it.
  Insert({0x01, 0x02}, CMidiInQueue::ContLast);
  Insert(note);
  EXPECT_EQ(DrainAll(), (std::vector<Bytes>{{0x01, 0x02}, note}));
}

TEST_F(MidiInQueue, TimerTickTakesFourMessagesUnlessSuspended) {
  for (unsigned char i = 0; i < 5; ++i) Insert({0x90, i, 0x64});
  const EventRecord tick;
  // Calls the timer's entry directly, so the test can count ticks without waiting: four messages
  // on the first and the fifth on the second.
  mQueue.SpendTime(tick);
  EXPECT_EQ(mHandler.mMessages.size(), 4u);
  mQueue.SpendTime(tick);
  EXPECT_EQ(mHandler.mMessages.size(), 5u);

  for (unsigned char i = 0; i < 6; ++i) Insert({0x80, i, 0x00});
  mQueue.Suspend();
  EXPECT_TRUE(mQueue.IsSuspended());
  mQueue.SpendTime(tick);
  EXPECT_EQ(mHandler.mMessages.size(), 5u);
  // Draining by hand goes on while suspended.
  mQueue.CheckQueueMessage(0);
  // A limit of 0 means the usual batch of four, hence 5 + 4 = 9. The limit of 1 then takes one,
  // and the last of the six is left for the tick after Resume.
  EXPECT_EQ(mHandler.mMessages.size(), 9u);
  mQueue.CheckQueueMessage(1);
  EXPECT_EQ(mHandler.mMessages.size(), 10u);
  mQueue.Resume();
  mQueue.SpendTime(tick);
  EXPECT_EQ(mHandler.mMessages.size(), 11u);
  EXPECT_EQ(mHandler.mMessages.back(), (Bytes{0x80, 5, 0x00}));
}

TEST_F(MidiInQueue, WithoutHandlerMessagesAreTakenAndDropped) {
  mQueue.SetMidiInHandler(nullptr);
  Insert({0x90, 0x3C, 0x64});
  mQueue.CheckQueueMessage(0);
  // The message leaves the ring even though nobody receives it, so a queue without a handler does
  // not fill up.
  EXPECT_EQ(mQueue.GetMessageCount(), 0);
  EXPECT_TRUE(mHandler.mMessages.empty());
}

TEST_F(MidiInQueue, WatchingRunsTheRepeatingDrainAndClearsTheRing) {
  EXPECT_TRUE(mQueue.IsWatching());
  EXPECT_TRUE(mQueue.IsRepeating());
  Insert({0x90, 0x3C, 0x64});
  mQueue.StopQueueWatching();
  EXPECT_FALSE(mQueue.IsWatching());
  EXPECT_FALSE(mQueue.IsRepeating());
  // Stopping throws away what was waiting, so old input does not turn up when watching starts
  // again.
  EXPECT_EQ(mQueue.GetMessageCount(), 0);

  mQueue.StartQueueWatching();
  Insert({0x90, 0x3C, 0x64});
  // Starting again while watching keeps what is queued.
  mQueue.StartQueueWatching();
  EXPECT_EQ(mQueue.GetMessageCount(), 1);
}

TEST_F(MidiInQueue, EventLoopTimerDrainsTheQueue) {
  for (unsigned char i = 0; i < 9; ++i) Insert({0x90, i, 0x64});
  // Nine messages need three ticks at four a tick, and when the timer fires is up to the event
  // loop. The loop is therefore run in short slices until the messages are there.
  EXPECT_TRUE(MacMidiTest::WaitUntil([&] {
    RunCurrentEventLoop(0.02);
    return mHandler.mMessages.size() == 9;
  }));
}

TEST_F(MidiInQueue, AllocationKeepsMatchingCellsAndReplacesOthers) {
  Insert({0x90, 0x3C, 0x64});
  // Asking for the size it already has keeps the ring and its contents, so the call can be
  // repeated without losing input.
  EXPECT_TRUE(mQueue.AllocateQueue(kCells));
  EXPECT_EQ(mQueue.GetMessageCount(), 1);

  // Another size brings a new ring, and the queued message goes with the old one. Of its 16 cells
  // 15 can be used.
  EXPECT_TRUE(mQueue.AllocateQueue(16));
  EXPECT_EQ(mQueue.GetCellCount(), 16);
  EXPECT_EQ(mQueue.GetMessageCount(), 0);
  EXPECT_EQ(mQueue.GetFreeCells(), 15);

  // Zero cells count as a failure, and the old ring is gone as well. The queue is still watching,
  // but the insert below finds no cells and is dropped.
  EXPECT_FALSE(mQueue.AllocateQueue(0));
  EXPECT_EQ(mQueue.GetCellCount(), 0);
  Insert({0x90, 0x3C, 0x64});
  EXPECT_EQ(mQueue.GetMessageCount(), 0);

  EXPECT_TRUE(mQueue.AllocateQueue(kCells));
  mQueue.ReleaseQueue();
  EXPECT_EQ(mQueue.GetCellCount(), 0);
}

// A queue that goes leaves every in port it was attached to.
class MidiInQueueAttached : public ::testing::Test {
 protected:
  // The queues attach to in ports, so this fixture sets up two of them, which the other one does
  // not need. Queues local to a test body are destroyed before TearDown, while the ports are still
  // set up.
  void SetUp() override { CMidiOperation::Initialize(FourCC("KZ5L"), MacMidiTest::kAppName, 2, 2); }
  void TearDown() override { CMidiOperation::Uninitialize(); }
};

TEST_F(MidiInQueueAttached, DestructionDetachesFromEveryPort) {
  // Held by pointer so that the test can choose the moment of its destruction.
  auto queue = std::make_unique<CMidiInQueue>();
  CMidiInQueue other;
  CMidiOperation::SetMidiInQueue(0, queue.get());
  CMidiOperation::SetMidiInQueue(1, queue.get());
  // Gives port 1 a second action, to show that losing the queue clears the queue's flag and leaves
  // the thru connection alone.
  CMidiOperation::SetThruPort(1, 0);
  queue.reset();
  for (long port = 0; port < 2; ++port) {
    const CMidiOperation::SMidiInAction action = CMidiOperation::GetMidiInAction(port);
    // The pointer and the flag have to go together on both ports, since the one queue was attached
    // to each.
    EXPECT_EQ(action.queue, nullptr);
    EXPECT_EQ(action.flags & CMidiOperation::kActionQueue, 0u);
  }
  EXPECT_NE(CMidiOperation::GetMidiInAction(1).flags & CMidiOperation::kActionThru, 0u);

  CMidiOperation::SetMidiInQueue(0, &other);
  CMidiInQueue unrelated;
  // Reporting the end of a queue that is attached nowhere must not detach another one: ports are
  // matched by the queue they hold.
  CMidiOperation::MidiInQueueDied(&unrelated);
  EXPECT_EQ(CMidiOperation::GetMidiInAction(0).queue, &other);
}

}  // namespace
