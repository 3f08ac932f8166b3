// The process-wide MIDI services: the tables of clients, ports, devices and endpoints, the connections, the
// notification queue, and the driver behind them.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/CoreMIDI/MidiDriver.h"

namespace KZMIDI {

// An endpoint as a driver sees it.
struct SEndpointInfo {
  EDirection direction = EDirection::Source;
  std::string deviceName;  // the sequencer client, or the creating client
  std::string cardName;    // the long name of a device's sound card, which tells identical devices apart
  std::string portName;
  std::string name;    // the endpoint's name property
  UInt64 address = 0;  // the driver's own address of it
};

class CMidiServer {
 public:
  static CMidiServer& Instance();

  CMidiServer() = default;
  ~CMidiServer();
  CMidiServer(const CMidiServer&) = delete;
  CMidiServer& operator=(const CMidiServer&) = delete;

  // Starts the driver that KZ_MIDI_DRIVER names, once.
  void EnsureStarted();
  // Starts with the given driver instead, unless one runs already (for tests of the server itself).
  void StartWith(std::unique_ptr<CMidiDriver> driver);
  OSStatus Shutdown();
  const char* DriverName();

  OSStatus CreateClient(const char* name, MIDINotifyProc proc, void* refCon, MIDIClientRef* outClient);
  OSStatus DisposeClient(MIDIClientRef client);
  OSStatus CreatePort(MIDIClientRef client, bool input, MIDIReadProc proc, void* refCon, MIDIPortRef* outPort);
  OSStatus DisposePort(MIDIPortRef port);
  OSStatus ConnectSource(MIDIPortRef port, MIDIEndpointRef source, void* connRefCon);
  OSStatus DisconnectSource(MIDIPortRef port, MIDIEndpointRef source);

  unsigned long NumberOfDevices();
  unsigned long NumberOf(EDirection direction);
  MIDIEndpointRef EndpointAt(EDirection direction, unsigned long index);

  OSStatus GetString(MIDIObjectRef obj, MIDIPropertyID property, std::string* str);
  OSStatus GetInteger(MIDIObjectRef obj, MIDIPropertyID property, SInt32* value);
  OSStatus SetInteger(MIDIObjectRef obj, MIDIPropertyID property, SInt32 value);
  OSStatus FindByUniqueID(MIDIUniqueID id, MIDIObjectRef* outObject, MIDIObjectType* outType);

  OSStatus Send(MIDIPortRef port, MIDIEndpointRef dest, const MIDIPacketList* list);

  OSStatus CreateVirtual(MIDIClientRef client, EDirection direction, const char* name, MIDIReadProc proc, void* refCon,
                         MIDIEndpointRef* outEndpoint);
  OSStatus DisposeVirtual(MIDIEndpointRef endpoint);
  OSStatus Received(MIDIEndpointRef source, const MIDIPacketList* list);

  unsigned long DispatchNotifications();
  void SetNotificationSignal(void (*signal)(void*), void* refCon);

  // ---- For the drivers ----

  // Makes `present` the driver's endpoints, in its order; queues the notifications of what came and went
  // when `notify`. Returns the reference of each endpoint of `present`.
  std::vector<MIDIEndpointRef> ReplaceDriverEndpoints(const std::vector<SEndpointInfo>& present, bool notify);
  // On a driver thread: hands the list to every input port connected to the source. Allocates nothing.
  void DeliverFromSource(CDeliveryContext& context, MIDIEndpointRef source, const MIDIPacketList* list);
  // On a driver thread: hands the list to a virtual destination's read procedure. Allocates nothing.
  void DeliverToDestination(CDeliveryContext& context, MIDIEndpointRef dest, const MIDIPacketList* list);
  void AddDeliveryContext(CDeliveryContext* context);
  void RemoveDeliveryContext(CDeliveryContext* context);

 private:
  struct SConnection {
    MIDIPortRef port = 0;
    MIDIReadProc proc = nullptr;
    void* refCon = nullptr;
    void* connRefCon = nullptr;
  };
  struct SEndpoint {
    MIDIEndpointRef ref = 0;
    EDirection direction = EDirection::Source;
    std::string name;
    MIDIUniqueID uniqueID = 0;
    MIDIDeviceRef device = 0;
    bool present = false;
    UInt64 address = 0;
    MIDIClientRef owner = 0;          // the creating client of a virtual endpoint
    MIDIReadProc readProc = nullptr;  // a virtual destination's receiver
    void* readRefCon = nullptr;
    std::vector<SConnection> connections;  // of a source
  };
  struct SClient {
    std::string name;
    MIDINotifyProc proc = nullptr;
    void* refCon = nullptr;
    UInt64 firstNotification = 0;
  };
  struct SPort {
    MIDIClientRef client = 0;
    bool input = false;
    MIDIReadProc proc = nullptr;
    void* refCon = nullptr;
  };
  struct SDevice {
    std::string name;
  };
  struct SPending {
    UInt64 sequence = 0;
    MIDINotificationMessageID id = 0;
    MIDIObjectRef object = 0;  // the child, or the changed object
    MIDIObjectType objectType = kMIDIObjectType_Other;
    MIDIObjectRef parent = 0;
    MIDIPropertyID property = nullptr;
  };
  // Same direction, device, card, port and rank among equals: the same endpoint, across absences.
  using Identity = std::tuple<EDirection, std::string, std::string, std::string, unsigned>;
  // A device: its name and its card's long name.
  using DeviceKey = std::pair<std::string, std::string>;

  MIDIObjectRef NewRef() { return mNextRef++; }
  SEndpoint* FindEndpoint(MIDIEndpointRef ref);
  SEndpoint& EndpointFor(const Identity& identity);
  MIDIDeviceRef DeviceFor(const DeviceKey& key);
  MIDIUniqueID FreeUniqueID(MIDIUniqueID wanted) const;
  std::vector<MIDIEndpointRef>& Order(EDirection direction) {
    return direction == EDirection::Source ? mSources : mDestinations;
  }
  void QueueAddRemove(MIDINotificationMessageID id, const SEndpoint& endpoint);
  void Queue(const SPending& pending);
  void SignalNotification();
  void RemoveConnectionsOfPort(MIDIPortRef port);
  void RemoveVirtualLocked(SEndpoint& endpoint);
  // Waits until no read procedure runs on another driver thread.
  void WaitForCallbacks();
  CMidiDriver* Driver() const { return mDriver.get(); }

  std::mutex mDriverMutex;  // starting and stopping
  std::atomic<bool> mStarted{false};
  std::unique_ptr<CMidiDriver> mDriver;
  OSStatus mStartStatus = noErr;  // under mLock; refuses new clients when the driver could not start

  std::mutex mLock;  // every table below
  MIDIObjectRef mNextRef = 1;
  std::map<MIDIClientRef, SClient> mClients;
  std::map<MIDIPortRef, SPort> mPorts;
  std::map<MIDIDeviceRef, SDevice> mDevices;
  std::map<DeviceKey, MIDIDeviceRef> mDeviceByName;
  std::map<MIDIEndpointRef, SEndpoint> mEndpoints;
  std::map<Identity, MIDIEndpointRef> mEndpointByIdentity;
  std::vector<MIDIEndpointRef> mSources;
  std::vector<MIDIEndpointRef> mDestinations;
  std::vector<CDeliveryContext*> mContexts;
  std::deque<SPending> mPending;
  UInt64 mNextSequence = 1;
  void (*mSignal)(void*) = nullptr;
  void* mSignalRefCon = nullptr;
};

}  // namespace KZMIDI
