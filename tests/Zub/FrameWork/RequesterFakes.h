// A MIDI device pair for the request and send engines: an output device that hands every message to a script,
// which may answer through the input device's queue; the queue gives at most four messages per poll.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"

namespace RequesterTest {

using Bytes = std::vector<unsigned char>;

class CQueuedInDevice : public CZubMidiInDevice {
 public:
  CQueuedInDevice() { MidiInDevices().push_back(this); }
  void Link(CZubMidiIn& in) { mMidiIns.push_back(&in); }
  void Post(const Bytes& bytes) { mQueue.push_back(bytes); }
  void ProcessQueue() override {
    ++mPolls;
    for (int i = 0; i < 4 && !mQueue.empty(); ++i) {
      const Bytes bytes = mQueue.front();
      mQueue.pop_front();
      ReceiveMessage(bytes);
    }
  }

  std::deque<Bytes> mQueue;
  long mPolls = 0;
};

class CScriptedOutDevice : public CZubMidiOutDevice {
 public:
  using Script = std::function<void(const Bytes& sent, std::size_t index)>;
  CScriptedOutDevice() { MidiOutDevices().push_back(this); }
  void SendMessage(const Bytes& bytes) override {
    mSent.push_back(bytes);
    mSendTimes.push_back(Microseconds());
    if (mScript) mScript(bytes, mSent.size() - 1);
  }

  Script mScript;
  std::vector<Bytes> mSent;
  std::vector<UInt64> mSendTimes;  // on the scaled clock, in microseconds
};

// Input and output 0 with the unit's identity on the device pair, a recording error output and a fast clock;
// every device and list goes with the fixture's own MIDI manager.
class CMidiPair {
 public:
  explicit CMidiPair(double timeScale = 100.0) : mScale(timeScale) {
    MidiIns().resize(1);
    MidiOuts().resize(1);
    for (CZubMidi* midi : {static_cast<CZubMidi*>(&In()), static_cast<CZubMidi*>(&Out())})
      midi->mModelId = {0x00, 0x00, 0x60};
    mInDevice = new CQueuedInDevice;
    mInDevice->Link(In());
    mOutDevice = new CScriptedOutDevice;
    Out().mDevice = mOutDevice;
    mErrors = new CTextOutRecorder;
    ZubL().SetErrorOut(mErrors);
  }
  ~CMidiPair() { ZubL().SetErrorOut(nullptr); }
  CMidiPair(const CMidiPair&) = delete;
  CMidiPair& operator=(const CMidiPair&) = delete;

  CZubMidiIn& In() { return MidiIns()[0]; }
  CZubMidiOut& Out() { return MidiOuts()[0]; }
  // Codes are matched by their texts; an empty table makes every message the same empty text.
  std::size_t Dialogs() const { return mErrors->mDialogs.size(); }

 private:
  // The framework object comes first, so that its own manager does not take over from this one.
  std::unique_ptr<CZubMidiManager> mManager = (ZubL(), std::make_unique<CZubMidiManager>());
  StTimeScale mScale;

 public:
  CQueuedInDevice* mInDevice;      // owned by the registry
  CScriptedOutDevice* mOutDevice;  // owned by the registry
  CTextOutRecorder* mErrors;       // owned by the framework object
};

}  // namespace RequesterTest
