// What the services need from a driver: its endpoints, sending, and following connections.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "Platform/CoreMIDI/CoreMIDI.h"

namespace KZMIDI {

enum class EDirection { Source, Destination };

// A thread of a driver that calls read procedures. Disposing a port or an endpoint waits on the mutex of
// every such thread, so that no read procedure can still be running for it afterwards.
class CDeliveryContext {
 public:
  std::mutex& CallbackMutex() { return mCallbackMutex; }
  void SetThread(std::thread::id id) { mThread.store(id); }
  bool IsCurrentThread() const { return mThread.load() == std::this_thread::get_id(); }

 private:
  std::mutex mCallbackMutex;
  std::atomic<std::thread::id> mThread{};
};

class CMidiDriver {
 public:
  virtual ~CMidiDriver() = default;

  virtual const char* Name() const = 0;
  // Reports the endpoints present now to the server and starts the driver's threads. A driver with nothing
  // to offer (no sequencer at all) still starts; kMIDIServerStartErr when it could not start as it should.
  virtual OSStatus Start() = 0;
  // Joins the driver's threads; nothing is delivered afterwards.
  virtual void Stop() = 0;

  virtual bool SupportsVirtualEndpoints() const { return false; }
  // Sends to a destination that the driver reported with `address`.
  virtual OSStatus Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList* list) = 0;
  // Hands what a virtual source sends to the read thread.
  virtual OSStatus Received(MIDIEndpointRef, const MIDIPacketList*) { return kMIDINotPermitted; }
  // The first connection to a source came, or the last one went. Called with the server's lock held. An
  // error means that nothing will be received from the source.
  virtual OSStatus SetListening(UInt64 /*address*/, bool /*on*/) { return noErr; }
};

}  // namespace KZMIDI
