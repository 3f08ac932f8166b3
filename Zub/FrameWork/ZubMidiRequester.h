// The request engine: sends a request through a logical MIDI output and waits on the main thread for the
// matching answer on a logical MIDI input, with a time-out per attempt and a number of attempts.
#pragma once

#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMidiReceiver.h"

class CZubAddress;
class CZubMidiIn;
class CZubMidiOut;

class CZubMidiRequester : public IZubMidiReceiver {
 public:
  // Shared with the readers, which read and set them.
  enum ERequestState : SInt32 {
    RequestIdle = 0,
    RequestWaitingData = 1,
    RequestDataReceived = 2,
    RequestWaitingReply = 3,
    RequestReplyReceived = 4
  };

  CZubMidiRequester() = default;
  ~CZubMidiRequester() override = default;

  // A data set answers when a data request waits for exactly its address digits and its number of bytes.
  bool ReceiveMessage(const CZubMavrelMessage& message) override;
  // A long message answers when a long request waits and it repeats the request's byte 3.
  bool ReceiveMessage(const CZubLongMessage& message) override;
  // Taken, and changes nothing.
  bool ReceiveMessage(const CZubShortMessage& message) override;

  // An RQ1 for `size` bytes at `address`, then the wait for its DT1; true when it came. After the last
  // attempt the connection-problem message is shown once.
  virtual bool Request(const CZubAddress& address, long size);
  // A System Exclusive request, then the wait for its reply; true when it came.
  virtual bool Request(const CZubLongMessage& request);

  // Set directly by the owner; not owned. Without either, a request returns false at once and shows nothing.
  CZubMidiIn* mMidiIn = nullptr;
  CZubMidiOut* mMidiOut = nullptr;
  // Wait per attempt in clock units of 1024 microseconds, and the number of attempts.
  SInt32 mTimeOut = 3000;
  SInt32 mAttempts = 2;
  SInt32 mState = RequestIdle;
  // What the answer to the pending request must carry.
  std::vector<unsigned char> mExpectedAddress;
  SInt32 mExpectedSize = 0;
  UInt8 mExpectedKey = 0;

 protected:
  CZubMidiRequester(const CZubMidiRequester&) = default;
  CZubMidiRequester& operator=(const CZubMidiRequester&) = default;

 private:
  // Polls the input until the state becomes `done` or the time-out passes; true in the first case.
  bool WaitFor(SInt32 done);
};
