/*
 * Sends a request and polls the input until the matching answer arrives or the time runs out, then
 * tries again. Request sets the state and the expected values, ReceiveMessage moves the state on
 * from inside ProcessQueue, and WaitFor sees the change. For this to work, the engine must be
 * reachable as the receiver of the input it polls.
 */
#include "Zub/FrameWork/ZubMidiRequester.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubTimeCounter.h"

namespace {

constexpr long kTimer = 0;
constexpr std::size_t kKeyIndex = 3;

}  // namespace

bool CZubMidiRequester::ReceiveMessage(const CZubMavrelMessage& message) {
  if (mState != RequestWaitingData) return false;
  if (message.Get(CZubMavrelMessage::FieldAddress) != mExpectedAddress) return false;
  // Address and size must both match, so a data set of 8 bytes does not answer a request for 16.
  if (message.GetFieldLength(CZubMavrelMessage::FieldData) != mExpectedSize) return false;
  mState = RequestDataReceived;
  return true;
}

// A message too short to have a byte 3 answers nothing.
bool CZubMidiRequester::ReceiveMessage(const CZubLongMessage& message) {
  if (mState != RequestWaitingReply) return false;
  const std::vector<unsigned char>& bytes = message.GetMessage();
  // The request F0 7E 7F 06 01 F7 has 06 in byte 3, as does its reply F0 7E 10 06 02, so the two
  // match.
  if (bytes.size() <= kKeyIndex || bytes[kKeyIndex] != mExpectedKey) return false;
  mState = RequestReplyReceived;
  return true;
}

bool CZubMidiRequester::ReceiveMessage(const CZubShortMessage&) { return true; }

// The time-out is tested before each poll, so that a reply taken in by the last poll still counts and nothing
// is polled after the time-out.
bool CZubMidiRequester::WaitFor(SInt32 done) {
  CZubTimeCounter counter;
  // The default 3000 units of 1024 microseconds make 3.072 seconds per attempt, or about 6.1
  // seconds for two.
  counter.Set(kTimer, mTimeOut);
  while (!counter.IsTimeout(kTimer)) {
    mMidiIn->ProcessQueue();
    if (mState == done) {
      // Back to idle, so a second copy of the answer is no longer taken.
      mState = RequestIdle;
      return true;
    }
  }
  return false;
}

bool CZubMidiRequester::Request(const CZubAddress& address, long size) {
  if (mMidiIn == nullptr || mMidiOut == nullptr) return false;
  for (SInt32 attempt = 0; attempt < mAttempts; ++attempt) {
    mState = RequestWaitingData;
    // State and expectations are set before the send, so that an answer delivered early still
    // matches. The input parses addresses with its own mAddressSize, which must agree with the
    // output's.
    mExpectedAddress = address.GetNibbledAddress(mMidiOut->mAddressSize);
    mExpectedSize = SInt32(size);
    static_cast<IZubMidiOut&>(*mMidiOut).SendMavrelRq1Message(address, size);
    if (WaitFor(RequestDataReceived)) return true;
  }
  HandleErrorS(ZubMessageConnectionProblem);
  mState = RequestIdle;
  return false;
}

bool CZubMidiRequester::Request(const CZubLongMessage& request) {
  if (mMidiIn == nullptr || mMidiOut == nullptr) return false;
  const std::vector<unsigned char>& bytes = request.GetMessage();
  for (SInt32 attempt = 0; attempt < mAttempts; ++attempt) {
    mState = RequestWaitingReply;
    mExpectedAddress.clear();
    mExpectedSize = 0;
    // A request of fewer than four bytes expects 0 in byte 3 of the reply.
    mExpectedKey = bytes.size() > kKeyIndex ? bytes[kKeyIndex] : 0;
    static_cast<IZubMidiOut&>(*mMidiOut).SendLongMessage(request);
    if (WaitFor(RequestReplyReceived)) return true;
  }
  // Reached only after every attempt has timed out, or at once when mAttempts is 0 or less.
  HandleErrorS(ZubMessageConnectionProblem);
  mState = RequestIdle;
  return false;
}
