// A scripted unit on a MIDI device pair for the device reader and writer: the output device hands every message
// to the unit and keeps the time the message takes on the wire; the unit answers through the input device's
// queue, which gives at most four messages per poll. Plus a progress bar and an error output that record.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/model/AppReader.h"
#include "librarian/model/Data.h"
#include "librarian/model/Writer.h"
#include "tests/support/MidiTestSupport.h"

namespace TransferTest {

using Bytes = std::vector<unsigned char>;

constexpr int kUserPatches = 200;
constexpr std::size_t kImageSize = 2178;

// A patch image: the name, then bytes that differ from patch to patch and from position to position.
Bytes PatchImage(const std::string& name, int seed);

class CFakeUnit {
 public:
  CFakeUnit();

  // Handles one message the unit receives; what it answers goes into `answers`.
  void Receive(const Bytes& message, std::deque<Bytes>& answers);

  // The unit's device ID; it answers messages for it (the identity request also for 7FH).
  unsigned char mDeviceId = 0x10;
  // What the unit answers to the identity request; none when empty.
  Bytes mIdentityReply;
  // Data bytes per DT1 of an answer to a data request.
  std::size_t mChunk = 242;
  // When set, every answer to a data request is followed by these messages.
  std::vector<Bytes> mExtraAnswers;
  // When set, changes the data sets that answer data request n (counted from 0) before they go out: a unit
  // that drops, garbles or misaddresses what it sends.
  std::function<void(std::vector<Bytes>& dataSets, std::size_t request)> mAlterAnswer;
  std::array<Bytes, kUserPatches> mUser;
  Bytes mTemporary;
  // Data requests and data sets the unit accepted, in order.
  std::vector<Bytes> mRequests;
  std::vector<Bytes> mDataSets;

 private:
  Bytes* Memory(UInt32 address, std::size_t& offset);
};

class CUnitInDevice : public CZubMidiInDevice {
 public:
  CUnitInDevice() { MidiInDevices().push_back(this); }
  void Link(CZubMidiIn& in) { mMidiIns.push_back(&in); }
  void ProcessQueue() override;

  std::deque<Bytes> mQueue;
  // Suspensions of this device's queue by the application's reader: calls, and how deep they nest now.
  int mSuspends = 0;
  int mResumes = 0;
  int mDepth = 0;
  int mMaxDepth = 0;
};

class CUnitOutDevice : public CZubMidiOutDevice {
 public:
  CUnitOutDevice(CFakeUnit& unit, CUnitInDevice* answers) : mUnit(unit), mAnswers(answers) {
    MidiOutDevices().push_back(this);
  }
  // Hands the message to the unit, then keeps the caller for the message's time on a 31250-baud cable.
  void SendMessage(const Bytes& bytes) override;

  struct SSent {
    Bytes bytes;
    UInt64 start;  // scaled clock, microseconds
    UInt64 end;
  };
  std::vector<SSent> mSent;

 private:
  CFakeUnit& mUnit;

 public:
  // Where the unit's answers go; none without an input device.
  CUnitInDevice* mAnswers;
};

using KZTest::CRecordingErrorOut;
using KZTest::CRecordingProgressBar;

// Input and output 0 of the unit on the device pair, the domain's reader and writer bound to them, the
// recording outputs, and a clock that runs fast. Everything goes when the fixture goes.
class CTransferSetup {
 public:
  explicit CTransferSetup(double timeScale = 50.0);
  ~CTransferSetup();
  CTransferSetup(const CTransferSetup&) = delete;
  CTransferSetup& operator=(const CTransferSetup&) = delete;

  CZubMidiIn& In() { return MidiIns()[0]; }
  CZubMidiOut& Out() { return MidiOuts()[0]; }
  CAppReader& Reader() { return *mReader; }
  CWriter& Writer() { return *mWriter; }
  // Sent messages of one kind: "identity", "RQ1" or "DT1".
  std::vector<Bytes> Sent(const std::string& kind) const;
  // Takes both devices out of the registries, as an unplugged setup would.
  void RemoveInDevice();
  void RemoveOutDevice();

  CFakeUnit mUnit;
  CRecordingProgressBar mProgress;
  CData mData;  // 200 patches named "OLD n"

 private:
  std::unique_ptr<CZubMidiManager> mManager;
  StTimeScale mScale;

 public:
  CUnitInDevice* mInDevice;     // owned by the registry
  CUnitOutDevice* mOutDevice;   // owned by the registry
  CRecordingErrorOut* mErrors;  // owned by the framework object
  CAppReader* mReader;          // owned by the domain
  CWriter* mWriter;             // owned by the domain
};

// A DT1 of the unit, its checksum set.
Bytes Dt1(unsigned char deviceId, UInt32 address, const Bytes& data);
Bytes Image(const CData& data, int row);
// Identity replies: the unit's, and variants.
Bytes IdentityReply(unsigned char deviceId = 0x10);

}  // namespace TransferTest
