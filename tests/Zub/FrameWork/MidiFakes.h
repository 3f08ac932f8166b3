// Stand-ins for what surrounds the logical MIDI inputs and outputs: a receiver, devices and a device-memory model.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubBuffer.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubMidiReceiver.h"

using Bytes = std::vector<unsigned char>;

// Remembers each message it was handed, with its kind.
class CFakeReceiver : public IZubMidiReceiver {
 public:
  struct SReceived {
    char kind;  // 'M' address-mapped, 'L' long, 'S' short
    Bytes bytes;
  };
  bool ReceiveMessage(const CZubMavrelMessage& message) override {
    // The letter records which overload was chosen. The bytes could not tell, since an
    // address-mapped message is also a valid long one.
    mReceived.push_back({'M', message.GetMessage()});
    return true;
  }
  bool ReceiveMessage(const CZubLongMessage& message) override {
    mReceived.push_back({'L', message.GetMessage()});
    return true;
  }
  bool ReceiveMessage(const CZubShortMessage& message) override {
    mReceived.push_back({'S', message.GetMessage()});
    return true;
  }
  std::vector<SReceived> mReceived;
};

// An output device that keeps what it was asked to send; it enters the registry like a real one.
class CFakeOutDevice : public CZubMidiOutDevice {
 public:
  // Registers itself on construction, so a test need not add it. The counter is optional and
  // belongs to the test; it must outlive the device, because the destructor still writes to it.
  explicit CFakeOutDevice(int* deletions = nullptr) : mDeletions(deletions) { MidiOutDevices().push_back(this); }
  ~CFakeOutDevice() override {
    if (mDeletions) ++*mDeletions;
  }
  // Keeps a copy in sending order, so a test can compare whole sequences.
  void SendMessage(const Bytes& bytes) override { mSent.push_back(bytes); }

  std::vector<Bytes> mSent;

 private:
  int* mDeletions;
};

// An input device whose queue is a list of messages that ProcessQueue delivers.
class CFakeInDevice : public CZubMidiInDevice {
 public:
  explicit CFakeInDevice(int* deletions = nullptr) : mDeletions(deletions) { MidiInDevices().push_back(this); }
  ~CFakeInDevice() override {
    if (mDeletions) ++*mDeletions;
  }
  // Links an input directly, without looking for duplicates: an input added twice is in the list
  // twice.
  void AddMidiInRef(CZubMidiIn* in) { mMidiIns.push_back(in); }
  void ProcessQueue() override {
    // Counts calls with an empty queue too, so a test can see that the device was polled.
    ++mPolls;
    // Delivers in queue order and empties the queue afterwards. A receiver must not add to mQueue
    // meanwhile, since growing the vector would invalidate this loop.
    for (const Bytes& bytes : mQueue) ReceiveMessage(bytes);
    mQueue.clear();
  }

  std::vector<Bytes> mQueue;
  int mPolls = 0;

 private:
  int* mDeletions;
};

// One node of a device-memory model.
class CFakeStruct : public CZubBuffer {
 public:
  // A null parent makes the node a root. The parent is merely pointed to, so it must live as long
  // as the node is asked for it.
  CFakeStruct(std::string name, UInt32 begin, UInt32 end, CFakeStruct* parent = nullptr)
      : mName(std::move(name)), mRange(begin, end), mParent(parent) {}
  std::string GetName() const override { return mName; }
  CZubAddressRange GetAddressRange() const override { return mRange; }
  CZubBuffer* GetParent() const override { return mParent; }
  bool ReceiveMessage(const CZubMavrelMessage& message) override {
    mReceived.push_back(message.GetMessage());
    // The test sets the answer through mChanges, whatever the message contains; the bytes are
    // recorded either way.
    return mChanges;
  }
  bool BindMidiOut(CZubMidiOut* out) override {
    // The first output stays bound: binding it again succeeds, another one is refused, and so is
    // null, which therefore cannot undo a binding.
    if (mMidiOut && mMidiOut != out) return false;
    mMidiOut = out;
    return true;
  }

  std::string mName;
  CZubAddressRange mRange;
  CFakeStruct* mParent;
  CZubMidiOut* mMidiOut = nullptr;
  bool mChanges = true;
  std::vector<Bytes> mReceived;
};

// Plays the owner of the device-memory model: it finds structures in maps that the test fills and
// notes what it is told. The maps hold plain pointers, so the test keeps the structures alive.
class CFakeBufferManager : public IZubBufferManager {
 public:
  CZubBuffer* FindStruct(const CZubName& name) override { return Lookup(mStructs, name); }
  // Has a map of its own, so a test can make a name known to one search and unknown to the other.
  CZubBuffer* FindMidiStruct(const CZubName& name) override { return Lookup(mMidiStructs, name); }
  // Both kinds of notice go into one list, which also preserves their order relative to each
  // other.
  void StructReceived(CZubBuffer& s) override { mNotices.push_back("received " + s.GetName()); }
  void StructChanged(CZubBuffer& s) override { mNotices.push_back("changed " + s.GetName()); }
  bool CreateMidiMessageValueOperator(const CZubName& name, CZubMidiOut&) override {
    // Creates nothing and leaves the output alone; it just accepts the one name the test has
    // chosen.
    return name.GetName() == mAcceptedValue;
  }
  CZubTextOut* GetMonitorOut() const override { return nullptr; }
  IZubResourceManager* GetResourceManager() const override { return nullptr; }

  std::map<std::string, CZubBuffer*> mStructs;
  std::map<std::string, CZubBuffer*> mMidiStructs;
  std::string mAcceptedValue = "value";
  std::vector<std::string> mNotices;

 private:
  static CZubBuffer* Lookup(const std::map<std::string, CZubBuffer*>& map, const CZubName& name) {
    // Names must match exactly, and an unknown one gives null. Using find leaves the map
    // unchanged, where the index operator would insert an entry.
    const auto it = map.find(name.GetName());
    return it == map.end() ? nullptr : it->second;
  }
};
