// The in-process driver: no hardware, only the endpoints that the process creates itself. What a virtual
// source sends reaches the input ports on the driver's read thread; what is sent to a virtual destination
// reaches its receiver on a second thread, so that a receiver that takes its time never holds up input.
#pragma once

#include "Platform/CoreMIDI/DeliveryThread.h"
#include "Platform/CoreMIDI/MidiDriver.h"

namespace KZMIDI {

class CMidiServer;

class CVirtualDriver : public CMidiDriver {
 public:
  explicit CVirtualDriver(CMidiServer& server);
  ~CVirtualDriver() override;

  const char* Name() const override { return "virtual"; }
  OSStatus Start() override;
  void Stop() override;
  bool SupportsVirtualEndpoints() const override { return true; }
  OSStatus Send(MIDIEndpointRef dest, UInt64 address, const MIDIPacketList* list) override;
  OSStatus Received(MIDIEndpointRef source, const MIDIPacketList* list) override;

 private:
  // A driver thread never waits for room: the thread that would make it could be waiting for this one.
  bool OnDriverThread() const { return mReadThread.IsCurrentThread() || mReceiverThread.IsCurrentThread(); }

  CDeliveryThread mReadThread;
  CDeliveryThread mReceiverThread;
};

}  // namespace KZMIDI
