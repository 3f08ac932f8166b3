// Broadcasters and listeners: messages in joining order, leaving and joining during a broadcast, and either
// side going away first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LListener.h"

namespace {

// One call of ListenToMessage as it was logged. The defaulted == compares name, message and param
// pointer, so a whole log can be checked with one EXPECT_EQ.
struct SHeard {
  std::string who;
  MessageT message;
  void* param;
  friend bool operator==(const SHeard&, const SHeard&) = default;
};

// Logs into a vector shared with the other listeners, so the order of the entries is the order of
// the calls across all of them.
class CListener : public LListener {
 public:
  CListener(std::string name, std::vector<SHeard>& log) : mName(std::move(name)), mLog(log) {}
  void ListenToMessage(MessageT message, void* ioParam) override {
    mLog.push_back({mName, message, ioParam});
    // Runs after the entry is logged, so a hook that removes this listener can't lose the record
    // of the call.
    if (onMessage) onMessage(message);
  }
  std::function<void(MessageT)> onMessage;

 private:
  std::string mName;
  std::vector<SHeard>& mLog;
};

class BroadcasterTest : public ::testing::Test {
 protected:
  // Must stay above the listeners, which hold a reference to it. Members are destroyed in reverse
  // order, so the log goes last.
  std::vector<SHeard> mLog;
  LBroadcaster mBroadcaster;
  CListener mFirst{"first", mLog};
  CListener mSecond{"second", mLog};
};

TEST_F(BroadcasterTest, SendsEachMessageToItsListenersInJoiningOrder) {
  mBroadcaster.AddListener(&mSecond);
  mBroadcaster.AddListener(&mFirst);
  mBroadcaster.AddListener(&mSecond);  // once only
  SInt32 value = 42;
  mBroadcaster.BroadcastMessage(FourCC("sort"), &value);
  EXPECT_EQ(mLog, (std::vector<SHeard>{{"second", FourCC("sort"), &value}, {"first", FourCC("sort"), &value}}));
  EXPECT_TRUE(mBroadcaster.HasListener(&mFirst));
  EXPECT_TRUE(mFirst.HasBroadcaster(&mBroadcaster));
}

TEST_F(BroadcasterTest, StoppedBroadcastersAndListenersAreSilent) {
  mBroadcaster.AddListener(&mFirst);
  mBroadcaster.AddListener(&mSecond);
  // Stopping mutes the listener but keeps it joined: message 3 reaches it without another
  // AddListener.
  mSecond.StopListening();
  mBroadcaster.BroadcastMessage(1);
  // A message sent while stopped is dropped and not kept for later: the log goes from 1 straight
  // to 3.
  mBroadcaster.StopBroadcasting();
  mBroadcaster.BroadcastMessage(2);
  mBroadcaster.StartBroadcasting();
  mSecond.StartListening();
  mBroadcaster.BroadcastMessage(3);
  EXPECT_EQ(mLog, (std::vector<SHeard>{{"first", 1, nullptr}, {"first", 3, nullptr}, {"second", 3, nullptr}}));
}

TEST_F(BroadcasterTest, ListenersThatLeaveDuringABroadcastAreNotCalledAgain) {
  mBroadcaster.AddListener(&mFirst);
  mBroadcaster.AddListener(&mSecond);
  CListener third("third", mLog);
  mBroadcaster.AddListener(&third);
  // The first removes itself and the second; a new one joins: it hears only the next message.
  CListener late("late", mLog);
  // The hook runs in the middle of message 7, with the second listener not yet reached and the
  // third still to come. The broadcast has to survive losing both its current entry and the next
  // one.
  mFirst.onMessage = [&](MessageT) {
    mBroadcaster.RemoveListener(&mFirst);
    mBroadcaster.RemoveListener(&mSecond);
    mBroadcaster.AddListener(&late);
  };
  mBroadcaster.BroadcastMessage(7);
  mFirst.onMessage = nullptr;
  mBroadcaster.BroadcastMessage(8);
  EXPECT_EQ(mLog, (std::vector<SHeard>{
                      {"first", 7, nullptr}, {"third", 7, nullptr}, {"third", 8, nullptr}, {"late", 8, nullptr}}));
}

TEST_F(BroadcasterTest, AListenerThatGoesAwayLeavesItsBroadcasters) {
  LBroadcaster other;
  {
    // Destroyed while joined to two broadcasters. If either kept its pointer, the messages below
    // would go to a dead object.
    CListener shortLived("short", mLog);
    mBroadcaster.AddListener(&shortLived);
    other.AddListener(&shortLived);
  }
  mBroadcaster.BroadcastMessage(1);
  other.BroadcastMessage(2);
  EXPECT_TRUE(mLog.empty());
}

TEST_F(BroadcasterTest, ABroadcasterThatGoesAwayTellsItsListeners) {
  auto* broadcaster = new LBroadcaster;
  broadcaster->AddListener(&mFirst);
  delete broadcaster;
  ASSERT_EQ(mLog.size(), 1u);
  EXPECT_EQ(mLog[0].message, msg_BroadcasterDied);
  // Only the address is compared here, as the object is already deleted.
  EXPECT_EQ(mLog[0].param, broadcaster);
  EXPECT_FALSE(mFirst.HasBroadcaster(broadcaster));
}

TEST_F(BroadcasterTest, ACopyHasNoListenersOfItsOwn) {
  mBroadcaster.AddListener(&mFirst);
  // The first listener stays joined to the original alone, so a message from the copy reaches
  // nobody.
  LBroadcaster copy(mBroadcaster);
  copy.BroadcastMessage(5);
  EXPECT_TRUE(mLog.empty());
}

}  // namespace
