// The request engine: matching of answers, attempts and time-outs, and what it shows when no answer comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubMidiRequester.h"
#include "tests/Zub/FrameWork/RequesterFakes.h"

namespace {

using RequesterTest::Bytes;
using RequesterTest::CMidiPair;

// Byte 3, counted from 0, is 06 both here and in kIdentityReply. That shared byte is what ties an
// answer to a long request.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7};
const Bytes kIdentityReply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x60, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};

// A DT1 of the unit for a linear address and data.
Bytes Dt1(UInt32 address, const Bytes& data) {
  CZubMidi unit;
  // The model id has to equal the one CMidiPair gives its two ports, otherwise the answers built
  // here would carry another unit's header than the requests.
  unit.mModelId = {0x00, 0x00, 0x60};
  return CZubMavrelMessage::MakeDt1(unit, address, data).GetMessage();
}

CZubLongMessage LongMessage(const Bytes& bytes) {
  CZubLongMessage message;
  message.SetMessage(bytes);
  return message;
}

// Binds a requester to both ports of the fake pair and makes it the input's receiver. An answer
// then travels from the script into the queue, from a poll of the queue to the input, and from
// there to the requester.
class RequesterTest : public ::testing::Test {
 protected:
  RequesterTest() {
    mPair.In().mReceiver = &mRequester;
    mRequester.mMidiIn = &mPair.In();
    mRequester.mMidiOut = &mPair.Out();
  }
  // The script answers every send with these messages.
  void AnswerWith(std::vector<Bytes> answers) {
    // The answers are captured by value because the parameter is gone by the time a send runs the
    // script. Post only queues them, so an answer is delivered by a later poll and not from inside
    // the send.
    mPair.mOutDevice->mScript = [this, answers](const Bytes&, std::size_t) {
      for (const Bytes& answer : answers) mPair.mInDevice->Post(answer);
    };
  }
  std::size_t Sent() const { return mPair.mOutDevice->mSent.size(); }

  // Declared before the requester, so the manager and its ports exist first and are destroyed
  // last. The requester holds plain pointers into them.
  CMidiPair mPair;
  CZubMidiRequester mRequester;
};

TEST_F(RequesterTest, ConstructedIdle) {
  // A local object is needed here, since the constructor of the fixture has already bound its own
  // requester to the ports.
  const CZubMidiRequester requester;
  EXPECT_EQ(requester.mMidiIn, nullptr);
  EXPECT_EQ(requester.mMidiOut, nullptr);
  EXPECT_EQ(requester.mTimeOut, 3000);
  EXPECT_EQ(requester.mAttempts, 2);
  EXPECT_EQ(requester.mState, CZubMidiRequester::RequestIdle);
  EXPECT_TRUE(requester.mExpectedAddress.empty());
  EXPECT_EQ(requester.mExpectedSize, 0);
  EXPECT_EQ(requester.mExpectedKey, 0);
}

TEST_F(RequesterTest, LongRequestEndsAtTheReplyThatRepeatsByte3) {
  AnswerWith({kIdentityReply});
  EXPECT_TRUE(mRequester.Request(LongMessage(kIdentityRequest)));
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);
  // The key is taken from byte 3 of the request. It stays set after the request has ended; only
  // the state goes back to idle.
  EXPECT_EQ(mRequester.mExpectedKey, 0x06);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(mPair.mOutDevice->mSent[0], kIdentityRequest);
  EXPECT_EQ(mPair.Dialogs(), 0u);
}

TEST_F(RequesterTest, ReplyToTheSecondAttemptStillCounts) {
  // The index counts sends from 0, so the first attempt gets no answer and has to time out before
  // the second one is answered.
  mPair.mOutDevice->mScript = [this](const Bytes&, std::size_t index) {
    if (index == 1) mPair.mInDevice->Post(kIdentityReply);
  };
  EXPECT_TRUE(mRequester.Request(LongMessage(kIdentityRequest)));
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(mPair.Dialogs(), 0u);
}

// Answers that do not end a long request: every attempt times out and the message is shown once.
TEST_F(RequesterTest, LongRequestIgnoresWhatDoesNotAnswerIt) {
  struct Case {
    const char* name;
    std::vector<Bytes> answers;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"byte 3 differs", {{0xF0, 0x7E, 0x10, 0x07, 0x02, 0xF7}}},
      {"too short for a byte 3", {{0xF0, 0x7E, 0xF7}}},
      {"a short message", {{0x90, 0x3C, 0x64}}},
      {"a data set", {Dt1(0x02000000, {0x01})}},
  };
  // The cases share one fixture, so the recorded sends and dialogs are cleared for each. Without
  // that the second case would count four sends instead of two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mPair.mOutDevice->mSent.clear();
    mPair.mErrors->mDialogs.clear();
    AnswerWith(c.answers);
    EXPECT_FALSE(mRequester.Request(LongMessage(kIdentityRequest)));
    // Two sends are the default of two attempts. The single dialog shows that the message belongs
    // to the whole request and not to each attempt.
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(mPair.Dialogs(), 1u);
    EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);
  }
}

TEST_F(RequesterTest, DataRequestSendsTheRq1AndEndsAtItsDataSet) {
  // The whole 2178 bytes come in one data set, because the size of a single answer is compared
  // with the size asked for.
  AnswerWith({Dt1(0x02000000, Bytes(2178, 0x01))});
  EXPECT_TRUE(mRequester.Request(CZubAddress(0x02000000), 2178));
  ASSERT_EQ(Sent(), 1u);
  // The linear address 0x02000000 becomes 10 00 00 00 in groups of seven bits. The size 2178 is 17
  // * 128 + 2, hence 00 00 11 02. The checksum brings address and size to a multiple of 80H: 10H +
  // 11H + 02H = 23H, and 80H - 23H = 5DH.
  EXPECT_EQ(mPair.mOutDevice->mSent[0], (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00,
                                               0x00, 0x11, 0x02, 0x5D, 0xF7}));
  EXPECT_EQ(mRequester.mExpectedAddress, (Bytes{0x10, 0x00, 0x00, 0x00}));
  EXPECT_EQ(mRequester.mExpectedSize, 2178);
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);
  EXPECT_EQ(mPair.Dialogs(), 0u);
}

// The request is for 4 bytes at 10 00 00 00. Three or five bytes fail on the size, and the linear
// address 0x02004000 fails because it becomes 10 01 00 00.
TEST_F(RequesterTest, DataRequestIgnoresDataSetsThatDoNotAnswerIt) {
  struct Case {
    const char* name;
    Bytes answer;
  };
  const std::vector<Case> cases = {
      {"right address, one byte too few", Dt1(0x02000000, Bytes(3, 0x01))},
      {"right address, one byte too many", Dt1(0x02000000, Bytes(5, 0x01))},
      {"other address", Dt1(0x02004000, Bytes(4, 0x01))},
      {"a long message", kIdentityReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mPair.mOutDevice->mSent.clear();
    mPair.mErrors->mDialogs.clear();
    AnswerWith({c.answer});
    EXPECT_FALSE(mRequester.Request(CZubAddress(0x02000000), 4));
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(mPair.Dialogs(), 1u);
    EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);
  }
}

TEST_F(RequesterTest, WithoutAttemptsNothingIsSentAndTheMessageIsShown) {
  // With no attempts nothing is sent, yet each form of the request still ends in the failure
  // message, which makes two dialogs for the two calls.
  mRequester.mAttempts = 0;
  EXPECT_FALSE(mRequester.Request(LongMessage(kIdentityRequest)));
  EXPECT_FALSE(mRequester.Request(CZubAddress(0x02000000), 4));
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(mPair.Dialogs(), 2u);
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);
}

TEST_F(RequesterTest, WithoutInputOrOutputBothFormsFailSilently) {
  for (const bool withIn : {false, true}) {
    SCOPED_TRACE(withIn ? "no output" : "no input");
    // Exactly one port is missing in each pass: first the input, then the output. Unlike a
    // time-out, a missing port ends the request before any send and without a dialog.
    mRequester.mMidiIn = withIn ? &mPair.In() : nullptr;
    mRequester.mMidiOut = withIn ? nullptr : &mPair.Out();
    EXPECT_FALSE(mRequester.Request(LongMessage(kIdentityRequest)));
    EXPECT_FALSE(mRequester.Request(CZubAddress(0x02000000), 4));
  }
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(mPair.Dialogs(), 0u);
}

// Only the kind of message that the state waits for is taken; the others change nothing.
TEST_F(RequesterTest, ReceiveOperationsFollowTheState) {
  const CZubLongMessage reply = LongMessage(kIdentityReply);
  CZubMavrelMessage data;
  ASSERT_TRUE(data.ParseMessage(Dt1(0x02000000, Bytes(4, 0x01)), 4));
  const CZubShortMessage note(0x90, 0x3C, 0x64);

  // The expected values are set by hand, as no request runs here. They fit both the reply and the
  // data set, so a refusal below can only come from the state.
  mRequester.mExpectedKey = 0x06;
  mRequester.mExpectedAddress = {0x10, 0x00, 0x00, 0x00};
  mRequester.mExpectedSize = 4;

  mRequester.mState = CZubMidiRequester::RequestIdle;
  EXPECT_FALSE(mRequester.ReceiveMessage(reply));
  EXPECT_FALSE(mRequester.ReceiveMessage(data));
  // A short message is reported as taken even in the idle state, and it leaves that state as it
  // was.
  EXPECT_TRUE(mRequester.ReceiveMessage(note));
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestIdle);

  mRequester.mState = CZubMidiRequester::RequestWaitingData;
  // The message of the wrong kind has to come first: once the data set is taken the state moves
  // on, and the refusal would no longer be tested in the waiting state.
  EXPECT_FALSE(mRequester.ReceiveMessage(reply));
  EXPECT_TRUE(mRequester.ReceiveMessage(data));
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestDataReceived);

  mRequester.mState = CZubMidiRequester::RequestWaitingReply;
  // The data set still fits the expected address and size, but this state waits for a reply by
  // key.
  EXPECT_FALSE(mRequester.ReceiveMessage(data));
  EXPECT_TRUE(mRequester.ReceiveMessage(reply));
  EXPECT_EQ(mRequester.mState, CZubMidiRequester::RequestReplyReceived);
}

}  // namespace
