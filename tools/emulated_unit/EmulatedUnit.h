// An emulated KZ-500 on the virtual MIDI driver. It has a client of its own with one source (its MIDI out)
// and one destination (its MIDI in), named so that the automatic MIDI setup finds them; it answers the
// universal identity request and data requests for its user and temporary patches, stores every data set it
// receives, and can be told to misbehave (SUnitBehaviour).
//
// What reaches its destination is handled on the driver's receiver thread; its answers go out on a thread of
// its own, paced at the cable's speed unless it runs at full speed. Every operation may be called from any
// thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "tools/emulated_unit/PacedSender.h"
#include "tools/emulated_unit/SysexAssembler.h"
#include "tools/emulated_unit/UnitBehaviour.h"
#include "tools/emulated_unit/UnitMemory.h"

namespace KZTool {

class CEmulatedUnit {
 public:
  static constexpr int kUserPatchCount = CUnitMemory::kUserPatchCount;
  static constexpr std::size_t kPatchSize = CUnitMemory::kPatchSize;

  struct SOptions {
    // The client's name; the endpoints are "<name> MIDI OUT" (source) and "<name> MIDI IN" (destination).
    std::string name = "VARN KZ-500";
    // A unit with a cable missing lacks the endpoint.
    bool withSource = true;
    bool withDestination = true;
  };

  // One whole System Exclusive message the unit received, with the time of its first packet (nanoseconds of
  // the toolbox clock).
  struct SReceived {
    Bytes bytes;
    MIDITimeStamp stamp = 0;
    EMessageKind Kind() const { return Classify(bytes); }
  };

  // Needs the in-process driver (KZ_MIDI_DRIVER=virtual or emulated); throws std::runtime_error when the endpoints
  // cannot be made.
  CEmulatedUnit();
  explicit CEmulatedUnit(const SOptions& options);
  ~CEmulatedUnit();
  CEmulatedUnit(const CEmulatedUnit&) = delete;
  CEmulatedUnit& operator=(const CEmulatedUnit&) = delete;

  MIDIEndpointRef Source() const { return mSource; }
  MIDIEndpointRef Destination() const { return mDestination; }
  std::string SourceName() const;
  std::string DestinationName() const;

  void SetBehaviour(const SUnitBehaviour& behaviour);
  SUnitBehaviour GetBehaviour() const;

  // The patch images; see CUnitMemory.
  bool SetUserPatch(int number, const Bytes& image);
  bool SetTemporaryPatch(const Bytes& image);
  Bytes GetUserPatch(int number) const;
  Bytes GetTemporaryPatch() const;

  // Every System Exclusive message received so far, in order, whether the unit took it or not.
  std::vector<SReceived> Received() const;
  // Those of one kind.
  std::vector<SReceived> Received(EMessageKind kind) const;
  void ClearReceived();
  // Waits until at least count messages have been received; false after the real-time limit.
  bool WaitForReceived(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Every message the unit has queued for sending, in order.
  std::vector<Bytes> Answers() const;
  // Waits until every answer queued so far has gone out.
  bool WaitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  static void ReadProc(const MIDIPacketList* list, void* readRefCon, void* connRefCon);
  // One whole message, on the driver's receiver thread.
  void Handle(const Bytes& message, MIDITimeStamp stamp);
  void HandleIdentityRequest(const Bytes& message);
  void HandleMavrel(const SMavrelMessage& message);
  void AnswerDataRequest(UInt32 address, UInt32 size);
  // Under mMutex.
  void Answer(Bytes message);

  SOptions mOptions;
  MIDIClientRef mClient = 0;
  MIDIEndpointRef mSource = 0;
  MIDIEndpointRef mDestination = 0;

  mutable std::mutex mMutex;
  std::condition_variable mReceivedChanged;
  SUnitBehaviour mBehaviour;
  CUnitMemory mMemory;
  std::vector<SReceived> mReceived;
  std::vector<Bytes> mAnswers;
  // Touched only by the driver's receiver thread.
  CSysexAssembler mAssembler;
  std::unique_ptr<CPacedSender> mSender;
};

}  // namespace KZTool
