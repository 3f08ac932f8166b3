/*
 * Keeps the tables of clients, ports, devices and endpoints behind one lock, mLock, and passes
 * MIDI data and notifications between the program and a driver. The driver must be started first;
 * it reports its endpoints through ReplaceDriverEndpoints. Incoming lists go from a driver thread
 * through the Deliver methods to read procedures, outgoing ones through Send or Received to the
 * driver. Changes are queued with a sequence number, announced by a signal and handed to the
 * clients by DispatchNotifications. Read, notify and signal procedures are called with mLock
 * released, and an endpoint's entry outlives its absence.
 */
#include "Platform/CoreMIDI/MidiServer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string_view>

#include "Platform/CoreMIDI/AlsaDriver.h"
#include "Platform/CoreMIDI/EndpointNames.h"
#include "Platform/CoreMIDI/VirtualDriver.h"

namespace KZMIDI {

namespace {

MIDIObjectType TypeOf(EDirection direction) {
  return direction == EDirection::Source ? kMIDIObjectType_Source : kMIDIObjectType_Destination;
}

// KZ_MIDI_DRIVER is matched exactly and case-sensitively. Unset, or with any value other than the
// two below, it gives the ALSA driver.
std::unique_ptr<CMidiDriver> MakeDriver(CMidiServer& server) {
  const char* choice = std::getenv("KZ_MIDI_DRIVER");
  // "emulated" is the in-process driver too: the program then attaches an emulated unit to it.
  if (choice != nullptr && (std::string_view(choice) == "virtual" || std::string_view(choice) == "emulated")) {
    return std::make_unique<CVirtualDriver>(server);
  }
  return std::make_unique<CAlsaDriver>(server);
}

}  // namespace

CMidiServer& CMidiServer::Instance() {
  static CMidiServer server;
  return server;
}

CMidiServer::~CMidiServer() {
  // The tables are declared after mDriver and so are destroyed before it. The driver's threads use
  // them, so they have to be joined while the tables still exist.
  if (mDriver) {
    mDriver->Stop();
  }
}

void CMidiServer::EnsureStarted() {
  // The acquire load pairs with the release store at the end of StartWith, so a caller that sees
  // true also sees the driver and its status without taking a mutex. Two threads may both get here
  // and each make a driver; StartWith keeps the first and drops the other unstarted.
  if (!mStarted.load(std::memory_order_acquire)) {
    StartWith(MakeDriver(*this));
  }
}

void CMidiServer::StartWith(std::unique_ptr<CMidiDriver> driver) {
  const std::lock_guard<std::mutex> driverLock(mDriverMutex);
  // Relaxed is enough here, because mDriverMutex already orders this read after the store of
  // whichever thread started the driver.
  if (mStarted.load(std::memory_order_relaxed)) {
    return;
  }
  // The move below empties `driver`, so the raw pointer is kept for the call to Start.
  CMidiDriver* const started = driver.get();
  {
    const std::lock_guard<std::mutex> lock(mLock);
    mDriver = std::move(driver);
  }
  // Runs without mLock, because Start reports endpoints through ReplaceDriverEndpoints, which
  // takes that lock itself. mDriver is set before, so Driver() already answers during the start.
  const OSStatus status = started->Start();
  {
    const std::lock_guard<std::mutex> lock(mLock);
    mStartStatus = status;
  }
  // Set even when Start failed: the start is not tried again until Shutdown, and meanwhile
  // CreateClient returns the stored status.
  mStarted.store(true, std::memory_order_release);
}

OSStatus CMidiServer::Shutdown() {
  const std::lock_guard<std::mutex> driverLock(mDriverMutex);
  {
    const std::lock_guard<std::mutex> lock(mLock);
    // Any remaining client refuses the shutdown and leaves the driver running. Clients have to be
    // disposed first, which also removes their ports and virtual endpoints.
    if (!mClients.empty()) {
      return kMIDINotPermitted;
    }
  }
  if (mDriver) {
    // Stop joins threads that may be waiting for mLock in a delivery, so holding mLock here would
    // deadlock. mDriverMutex stays held and keeps a new start out until the tables are empty.
    mDriver->Stop();
  }
  // Declared before the lock guard on purpose: locals are destroyed in reverse order, so the guard
  // goes first and the driver's destructor runs unlocked.
  std::unique_ptr<CMidiDriver> stopped;
  const std::lock_guard<std::mutex> lock(mLock);
  stopped.swap(mDriver);  // destroyed after the lock is released
  mPorts.clear();
  mDevices.clear();
  mDeviceByName.clear();
  mEndpoints.clear();
  mEndpointByIdentity.clear();
  mSources.clear();
  mDestinations.clear();
  mPending.clear();
  // mNextRef and mNextSequence are not reset, so a reference from before the shutdown never names
  // an object made after it.
  mStartStatus = noErr;
  mStarted.store(false, std::memory_order_release);
  return noErr;
}

const char* CMidiServer::DriverName() {
  const std::lock_guard<std::mutex> lock(mLock);
  return mDriver ? mDriver->Name() : "";
}

// ---- Clients and ports ----

OSStatus CMidiServer::CreateClient(const char* name, MIDINotifyProc proc, void* refCon, MIDIClientRef* outClient) {
  if (outClient == nullptr) {
    return paramErr;
  }
  const std::lock_guard<std::mutex> lock(mLock);
  // The only place where a failed start reaches the program: no client can be made, and without a
  // client there are no ports or virtual endpoints.
  if (mStartStatus != noErr) {
    *outClient = 0;
    return mStartStatus;
  }
  const MIDIClientRef ref = NewRef();
  SClient& client = mClients[ref];
  client.name = name != nullptr ? name : "";
  client.proc = proc;
  client.refCon = refCon;
  // The client hears only of what is queued from now on. If sequences 1 to 4 are queued and
  // undelivered, mNextSequence is 5, and DispatchNotifications skips this client for those four.
  client.firstNotification = mNextSequence;
  *outClient = ref;
  return noErr;
}

OSStatus CMidiServer::DisposeClient(MIDIClientRef ref) {
  {
    const std::lock_guard<std::mutex> lock(mLock);
    if (mClients.find(ref) == mClients.end()) {
      return kMIDIInvalidClient;
    }
    // Connections are removed before the port is erased, since it->first is read for that. erase
    // returns the next element, so the loop advances only in the other branch.
    for (auto it = mPorts.begin(); it != mPorts.end();) {
      if (it->second.client == ref) {
        RemoveConnectionsOfPort(it->first);
        it = mPorts.erase(it);
      } else {
        ++it;
      }
    }
    // RemoveVirtualLocked changes the entry but does not erase it from mEndpoints, so the
    // iteration stays valid.
    for (auto& [endpointRef, endpoint] : mEndpoints) {
      if (endpoint.owner == ref && endpoint.present) {
        RemoveVirtualLocked(endpoint);
      }
    }
    mClients.erase(ref);
  }
  // Both calls take mLock, which is not recursive, so they have to come after the block. Once
  // WaitForCallbacks returns, a read procedure of this client that was running on another driver
  // thread has ended.
  SignalNotification();
  WaitForCallbacks();
  return noErr;
}

OSStatus CMidiServer::CreatePort(MIDIClientRef client, bool input, MIDIReadProc proc, void* refCon,
                                 MIDIPortRef* outPort) {
  // An input port is useless without a read procedure and is refused; for an output port `proc`
  // may be null.
  if (outPort == nullptr || (input && proc == nullptr)) {
    return paramErr;
  }
  const std::lock_guard<std::mutex> lock(mLock);
  if (mClients.find(client) == mClients.end()) {
    return kMIDIInvalidClient;
  }
  const MIDIPortRef ref = NewRef();
  mPorts[ref] = SPort{client, input, proc, refCon};
  *outPort = ref;
  return noErr;
}

OSStatus CMidiServer::DisposePort(MIDIPortRef ref) {
  {
    const std::lock_guard<std::mutex> lock(mLock);
    if (mPorts.erase(ref) == 0) {
      return kMIDIInvalidPort;
    }
    // Erasing the port is not enough: deliveries read the procedure from the source's connections
    // and never look at mPorts.
    RemoveConnectionsOfPort(ref);
  }
  WaitForCallbacks();
  return noErr;
}

// Called with mLock held. It needs only the reference, so the port itself may already be gone from
// mPorts.
void CMidiServer::RemoveConnectionsOfPort(MIDIPortRef port) {
  for (auto& [ref, endpoint] : mEndpoints) {
    auto& connections = endpoint.connections;
    const auto before = connections.size();
    std::erase_if(connections, [port](const SConnection& c) { return c.port == port; });
    // `before` tells a source that just lost its last connection from one that had none. Going
    // from 1 to 0 stops the listening; 2 to 1 or 0 to 0 leaves the driver alone, as does an absent
    // source.
    if (before != 0 && connections.empty() && endpoint.present && Driver() != nullptr) {
      (void)Driver()->SetListening(endpoint.address, false);
    }
  }
}

OSStatus CMidiServer::ConnectSource(MIDIPortRef portRef, MIDIEndpointRef source, void* connRefCon) {
  const std::lock_guard<std::mutex> lock(mLock);
  const auto port = mPorts.find(portRef);
  if (port == mPorts.end() || !port->second.input) {
    return kMIDIInvalidPort;
  }
  SEndpoint* endpoint = FindEndpoint(source);
  if (endpoint == nullptr) {
    return kMIDIUnknownEndpoint;
  }
  if (endpoint->direction != EDirection::Source) {
    return kMIDIWrongEndpointType;
  }
  auto& connections = endpoint->connections;
  const auto existing = std::find_if(connections.begin(), connections.end(),
                                     [portRef](const SConnection& c) { return c.port == portRef; });
  // A port is connected to a source at most once. Connecting again only replaces connRefCon, so a
  // list is not delivered twice to the same port.
  if (existing != connections.end()) {
    existing->connRefCon = connRefCon;
    return noErr;
  }
  // The port's procedure and refCon are copied into the connection, so that a driver thread finds
  // all it needs for the call in one place.
  connections.push_back(SConnection{portRef, port->second.proc, port->second.refCon, connRefCon});
  // Only the first connection turns listening on. For an absent source nothing is asked of the
  // driver; the connection is kept, and ReplaceDriverEndpoints starts the listening when the
  // source returns.
  if (connections.size() == 1 && endpoint->present && Driver() != nullptr) {
    const OSStatus status = Driver()->SetListening(endpoint->address, true);
    if (status != noErr) {
      // The refused connection is taken back, so the next attempt is a first connection again and
      // asks the driver once more.
      connections.pop_back();
      return status;
    }
  }
  return noErr;
}

OSStatus CMidiServer::DisconnectSource(MIDIPortRef portRef, MIDIEndpointRef source) {
  const std::lock_guard<std::mutex> lock(mLock);
  if (mPorts.find(portRef) == mPorts.end()) {
    return kMIDIInvalidPort;
  }
  SEndpoint* endpoint = FindEndpoint(source);
  if (endpoint == nullptr) {
    return kMIDIUnknownEndpoint;
  }
  auto& connections = endpoint->connections;
  const auto existing = std::find_if(connections.begin(), connections.end(),
                                     [portRef](const SConnection& c) { return c.port == portRef; });
  if (existing == connections.end()) {
    return kMIDINoConnection;
  }
  connections.erase(existing);
  // An absent source is skipped, because the driver has nothing at its stored address to stop
  // listening to.
  if (connections.empty() && endpoint->present && Driver() != nullptr) {
    (void)Driver()->SetListening(endpoint->address, false);
  }
  return noErr;
}

// ---- Endpoints and properties ----

CMidiServer::SEndpoint* CMidiServer::FindEndpoint(MIDIEndpointRef ref) {
  const auto it = mEndpoints.find(ref);
  return it == mEndpoints.end() ? nullptr : &it->second;
}

// Returns the entry of this identity, or makes one that is not yet present. Entries are not erased
// before Shutdown, and inserting into a std::map leaves references valid, so the result may be
// kept while others are added. Called with mLock held.
CMidiServer::SEndpoint& CMidiServer::EndpointFor(const Identity& identity) {
  const auto known = mEndpointByIdentity.find(identity);
  if (known != mEndpointByIdentity.end()) {
    return mEndpoints.at(known->second);
  }
  const auto& [direction, deviceName, cardName, portName, rank] = identity;
  const MIDIEndpointRef ref = NewRef();
  SEndpoint& endpoint = mEndpoints[ref];
  endpoint.ref = ref;
  endpoint.direction = direction;
  // The new entry is already in mEndpoints with ID 0 when FreeUniqueID searches it, so 0 counts as
  // taken and is never given out.
  endpoint.uniqueID = FreeUniqueID(DeriveUniqueID(direction, deviceName, portName, rank, cardName));
  // Endpoints with equal device and card names share one device. Virtual endpoints pass an empty
  // card name, so two clients of the same name share a device as well.
  endpoint.device = DeviceFor({deviceName, cardName});
  mEndpointByIdentity.emplace(identity, ref);
  return endpoint;
}

MIDIDeviceRef CMidiServer::DeviceFor(const DeviceKey& key) {
  const auto known = mDeviceByName.find(key);
  if (known != mDeviceByName.end()) {
    return known->second;
  }
  const MIDIDeviceRef ref = NewRef();
  mDevices[ref] = SDevice{key.first};
  mDeviceByName.emplace(key, ref);
  return ref;
}

// Endpoints keep their IDs while absent, so a new one never takes the ID of one that may come back.
MIDIUniqueID CMidiServer::FreeUniqueID(MIDIUniqueID wanted) const {
  for (;;) {
    const bool taken = std::any_of(mEndpoints.begin(), mEndpoints.end(),
                                   [wanted](const auto& entry) { return entry.second.uniqueID == wanted; });
    if (!taken) {
      return wanted;
    }
    wanted = NextUniqueID(wanted);
  }
}

unsigned long CMidiServer::NumberOfDevices() {
  const std::lock_guard<std::mutex> lock(mLock);
  // The set counts each device once: two present sources and one destination on the same device
  // add up to 1. A device whose endpoints are all absent is not counted, although it stays in
  // mDevices.
  std::set<MIDIDeviceRef> devices;
  for (const auto& [ref, endpoint] : mEndpoints) {
    if (endpoint.present) {
      devices.insert(endpoint.device);
    }
  }
  return devices.size();
}

unsigned long CMidiServer::NumberOf(EDirection direction) {
  const std::lock_guard<std::mutex> lock(mLock);
  return Order(direction).size();
}

MIDIEndpointRef CMidiServer::EndpointAt(EDirection direction, unsigned long index) {
  const std::lock_guard<std::mutex> lock(mLock);
  const auto& order = Order(direction);
  // An index past the end gives 0, which no object has, because references start at 1.
  return index < order.size() ? order[index] : 0;
}

OSStatus CMidiServer::GetString(MIDIObjectRef obj, MIDIPropertyID property, std::string* str) {
  if (str == nullptr) {
    return paramErr;
  }
  const std::lock_guard<std::mutex> lock(mLock);
  const std::string* value = nullptr;
  // Endpoints and devices draw their references from the same counter, so one number can match at
  // most one of the two tables.
  if (const SEndpoint* endpoint = FindEndpoint(obj)) {
    value = &endpoint->name;
  } else if (const auto device = mDevices.find(obj); device != mDevices.end()) {
    value = &device->second.name;
  } else {
    return kMIDIObjectNotFound;
  }
  // These exist but are integers, hence a wrong type instead of an unknown property. Only the name
  // can be read as a string.
  if (property == kMIDIPropertyUniqueID || property == kMIDIPropertyOffline) {
    return kMIDIWrongPropertyType;
  }
  if (property != kMIDIPropertyName) {
    return kMIDIUnknownProperty;
  }
  *str = *value;
  return noErr;
}

OSStatus CMidiServer::GetInteger(MIDIObjectRef obj, MIDIPropertyID property, SInt32* value) {
  if (value == nullptr) {
    return paramErr;
  }
  const std::lock_guard<std::mutex> lock(mLock);
  const SEndpoint* endpoint = FindEndpoint(obj);
  if (endpoint == nullptr) {
    // A device has no integer properties here, so a known device gives a different error from a
    // reference that names nothing.
    return mDevices.count(obj) != 0 ? kMIDIUnknownProperty : kMIDIObjectNotFound;
  }
  if (property == kMIDIPropertyName) {
    return kMIDIWrongPropertyType;
  }
  // Absent endpoints answer too: they keep their ID and report offline as 1.
  if (property == kMIDIPropertyUniqueID) {
    *value = endpoint->uniqueID;
  } else if (property == kMIDIPropertyOffline) {
    *value = endpoint->present ? 0 : 1;
  } else {
    return kMIDIUnknownProperty;
  }
  return noErr;
}

OSStatus CMidiServer::SetInteger(MIDIObjectRef obj, MIDIPropertyID property, SInt32 value) {
  {
    const std::lock_guard<std::mutex> lock(mLock);
    SEndpoint* endpoint = FindEndpoint(obj);
    if (endpoint == nullptr) {
      return kMIDIObjectNotFound;
    }
    if (property != kMIDIPropertyUniqueID) {
      return property == kMIDIPropertyName ? kMIDIWrongPropertyType : kMIDINotPermitted;
    }
    // Only an endpoint with an owner, a present virtual one, may change its ID. The driver's
    // endpoints and disposed virtual ones have owner 0.
    if (endpoint->owner == 0) {
      return kMIDINotPermitted;
    }
    if (value == 0 || value == -1) {
      return paramErr;
    }
    // Setting the current ID succeeds without a notification. The test comes before the search
    // below, which would otherwise find the endpoint itself and report its own ID as taken.
    if (endpoint->uniqueID == value) {
      return noErr;
    }
    const bool taken = std::any_of(mEndpoints.begin(), mEndpoints.end(),
                                   [value](const auto& entry) { return entry.second.uniqueID == value; });
    if (taken) {
      return kMIDIIDNotUnique;
    }
    // The ID stays with the entry, so a virtual endpoint disposed and made again under the same
    // identity comes back with the ID set here.
    endpoint->uniqueID = value;
    SPending pending;
    pending.id = kMIDIMsgPropertyChanged;
    pending.object = endpoint->ref;
    pending.objectType = TypeOf(endpoint->direction);
    pending.property = kMIDIPropertyUniqueID;
    Queue(pending);
  }
  SignalNotification();
  return noErr;
}

OSStatus CMidiServer::FindByUniqueID(MIDIUniqueID id, MIDIObjectRef* outObject, MIDIObjectType* outType) {
  const std::lock_guard<std::mutex> lock(mLock);
  for (const auto& [ref, endpoint] : mEndpoints) {
    // An absent endpoint keeps its ID reserved but is not found by it. Both outputs are optional;
    // on failure they are set to 0 and kMIDIObjectType_Other.
    if (endpoint.uniqueID == id && endpoint.present) {
      if (outObject != nullptr) {
        *outObject = ref;
      }
      if (outType != nullptr) {
        *outType = TypeOf(endpoint.direction);
      }
      return noErr;
    }
  }
  if (outObject != nullptr) {
    *outObject = 0;
  }
  if (outType != nullptr) {
    *outType = kMIDIObjectType_Other;
  }
  return kMIDIObjectNotFound;
}

// ---- Sending and virtual endpoints ----

OSStatus CMidiServer::Send(MIDIPortRef portRef, MIDIEndpointRef dest, const MIDIPacketList* list) {
  if (list == nullptr) {
    return paramErr;
  }
  // Both are copied under the lock, so that the send itself needs no table.
  CMidiDriver* driver = nullptr;
  UInt64 address = 0;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    const auto port = mPorts.find(portRef);
    if (port == mPorts.end() || port->second.input) {
      return kMIDIInvalidPort;
    }
    const SEndpoint* endpoint = FindEndpoint(dest);
    if (endpoint == nullptr) {
      return kMIDIUnknownEndpoint;
    }
    if (endpoint->direction != EDirection::Destination) {
      return kMIDIWrongEndpointType;
    }
    if (!endpoint->present) {
      return kMIDIObjectNotFound;
    }
    driver = Driver();
    address = endpoint->address;
  }
  // Outside the lock: a send may wait for room, and the driver threads need the lock to make room.
  return driver != nullptr ? driver->Send(dest, address, list) : kMIDINoCurrentSetup;
}

OSStatus CMidiServer::CreateVirtual(MIDIClientRef clientRef, EDirection direction, const char* name, MIDIReadProc proc,
                                    void* refCon, MIDIEndpointRef* outEndpoint) {
  if (outEndpoint == nullptr || name == nullptr || (direction == EDirection::Destination && proc == nullptr)) {
    return paramErr;
  }
  {
    const std::lock_guard<std::mutex> lock(mLock);
    if (Driver() == nullptr || !Driver()->SupportsVirtualEndpoints()) {
      return kMIDINotPermitted;
    }
    const auto client = mClients.find(clientRef);
    if (client == mClients.end()) {
      return kMIDIInvalidClient;
    }
    // The first rank whose endpoint is not present: an endpoint made again after its disposal comes back.
    SEndpoint* endpoint = nullptr;
    // Ends at the latest at a rank never used, since EndpointFor makes that entry absent. With
    // ranks 0 and 1 present and 0 then disposed, the next call takes rank 0 again, with its old
    // reference and ID; without the disposal it would take rank 2.
    for (unsigned rank = 0; endpoint == nullptr; ++rank) {
      SEndpoint& candidate = EndpointFor(Identity{direction, client->second.name, std::string(), name, rank});
      if (!candidate.present) {
        endpoint = &candidate;
      }
    }
    endpoint->name = name;
    endpoint->present = true;
    endpoint->owner = clientRef;
    endpoint->readProc = proc;
    endpoint->readRefCon = refCon;
    // Appended even when the endpoint comes back, so it gets the last index and not the one it had
    // before.
    Order(direction).push_back(endpoint->ref);
    *outEndpoint = endpoint->ref;
    QueueAddRemove(kMIDIMsgObjectAdded, *endpoint);
    SPending changed;
    changed.id = kMIDIMsgSetupChanged;
    Queue(changed);
  }
  SignalNotification();
  return noErr;
}

// Called with mLock held; the caller signals after releasing it. The entry keeps its reference, ID
// and connections, so a source made again under the same identity is still connected to the same
// ports.
void CMidiServer::RemoveVirtualLocked(SEndpoint& endpoint) {
  endpoint.present = false;
  endpoint.owner = 0;
  endpoint.readProc = nullptr;
  endpoint.readRefCon = nullptr;
  std::erase(Order(endpoint.direction), endpoint.ref);
  QueueAddRemove(kMIDIMsgObjectRemoved, endpoint);
  SPending changed;
  changed.id = kMIDIMsgSetupChanged;
  Queue(changed);
}

OSStatus CMidiServer::DisposeVirtual(MIDIEndpointRef ref) {
  {
    const std::lock_guard<std::mutex> lock(mLock);
    SEndpoint* endpoint = FindEndpoint(ref);
    if (endpoint == nullptr) {
      return kMIDIUnknownEndpoint;
    }
    // The driver's endpoints have no owner and cannot be disposed by the program; a second
    // disposal of a virtual one ends here too.
    if (endpoint->owner == 0 || !endpoint->present) {
      return kMIDINotPermitted;
    }
    RemoveVirtualLocked(*endpoint);
  }
  SignalNotification();
  // After this no other driver thread is still inside the endpoint's read procedure, so the caller
  // can release what its refCon points to.
  WaitForCallbacks();
  return noErr;
}

OSStatus CMidiServer::Received(MIDIEndpointRef source, const MIDIPacketList* list) {
  if (list == nullptr) {
    return paramErr;
  }
  CMidiDriver* driver = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    const SEndpoint* endpoint = FindEndpoint(source);
    if (endpoint == nullptr) {
      return kMIDIUnknownEndpoint;
    }
    if (endpoint->direction != EDirection::Source) {
      return kMIDIWrongEndpointType;
    }
    // Only a virtual source that is present may send this way; what the driver's own sources send
    // arrives through DeliverFromSource.
    if (endpoint->owner == 0 || !endpoint->present) {
      return kMIDINotPermitted;
    }
    driver = Driver();
  }
  return driver != nullptr ? driver->Received(source, list) : kMIDINoCurrentSetup;
}

// ---- Driver side ----

std::vector<MIDIEndpointRef> CMidiServer::ReplaceDriverEndpoints(const std::vector<SEndpointInfo>& present,
                                                                 bool notify) {
  std::vector<MIDIEndpointRef> refs;
  refs.reserve(present.size());
  bool changed = false;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    std::map<std::tuple<EDirection, std::string, std::string, std::string>, unsigned> ranks;
    std::set<MIDIEndpointRef> seen;
    std::vector<MIDIEndpointRef> sources;
    std::vector<MIDIEndpointRef> destinations;
    std::vector<MIDIEndpointRef> added;
    for (const SEndpointInfo& info : present) {
      // Counts equal entries in the order of `present`: a new key starts at 0, and rank++ below
      // passes the value before the increment. Three entries alike in direction, device, card and
      // port get ranks 0, 1 and 2, and so three separate endpoints.
      unsigned& rank = ranks[{info.direction, info.deviceName, info.cardName, info.portName}];
      SEndpoint& endpoint =
          EndpointFor(Identity{info.direction, info.deviceName, info.cardName, info.portName, rank++});
      // True for a brand-new endpoint as well, since EndpointFor makes it absent; both are
      // announced as added. It has to be read before `present` is set below.
      const bool cameBack = !endpoint.present;
      const bool moved = endpoint.present && endpoint.address != info.address;
      if (cameBack) {
        added.push_back(endpoint.ref);
      }
      endpoint.name = info.name;
      endpoint.address = info.address;
      endpoint.present = true;
      // A source that comes back, or moves to another address, is listened to again for its connections.
      // A refusal has no caller to go to: the connections wait for the source's next return.
      if ((cameBack || moved) && !endpoint.connections.empty() && Driver() != nullptr) {
        (void)Driver()->SetListening(endpoint.address, true);
      }
      seen.insert(endpoint.ref);
      (info.direction == EDirection::Source ? sources : destinations).push_back(endpoint.ref);
      refs.push_back(endpoint.ref);
    }
    for (auto& [ref, endpoint] : mEndpoints) {
      // The owner test spares virtual endpoints, which the driver does not list. Connections of a
      // source that goes are kept for its return.
      if (endpoint.present && endpoint.owner == 0 && seen.count(ref) == 0) {
        endpoint.present = false;
        if (notify) {
          QueueAddRemove(kMIDIMsgObjectRemoved, endpoint);
        }
        changed = true;
      }
    }
    // Removals were queued in the loop above, so clients hear first what went, then what came in
    // the driver's order, and last one message that the setup changed.
    if (notify) {
      for (const MIDIEndpointRef ref : added) {
        QueueAddRemove(kMIDIMsgObjectAdded, mEndpoints.at(ref));
      }
    }
    // A new name or address alone does not count as a change and queues nothing.
    changed = changed || !added.empty();
    if (notify && changed) {
      SPending setup;
      setup.id = kMIDIMsgSetupChanged;
      Queue(setup);
    }
    mSources = std::move(sources);
    mDestinations = std::move(destinations);
  }
  if (notify && changed) {
    SignalNotification();
  }
  return refs;
}

void CMidiServer::DeliverFromSource(CDeliveryContext& context, MIDIEndpointRef source, const MIDIPacketList* list) {
  // Taken in batches on the stack: the connection list may change between them, which at worst repeats or
  // skips one port while it is being connected or disconnected.
  constexpr std::size_t kBatch = 16;
  // Held through the whole delivery, so that WaitForCallbacks can wait for its end. The order is
  // this mutex first, then mLock for short moments; taking them the other way round elsewhere
  // could deadlock.
  const std::lock_guard<std::mutex> callbacks(context.CallbackMutex());
  for (std::size_t start = 0;;) {
    std::array<SConnection, kBatch> batch;
    std::size_t count = 0;
    bool more = false;
    {
      const std::lock_guard<std::mutex> lock(mLock);
      const SEndpoint* endpoint = FindEndpoint(source);
      if (endpoint == nullptr) {
        return;
      }
      const auto& connections = endpoint->connections;
      for (std::size_t i = start; i < connections.size() && count < kBatch; ++i) {
        batch[count++] = connections[i];
      }
      // With 20 connections the first round copies 16, and 16 < 20 asks for another; the second
      // starts at 16, copies 4, and 20 < 20 ends it.
      more = start + count < connections.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
      // Called from the copy and without mLock, so a read procedure may send, connect or
      // disconnect without blocking itself or upsetting the iteration.
      batch[i].proc(list, batch[i].refCon, batch[i].connRefCon);
    }
    if (!more) {
      return;
    }
    start += count;
  }
}

void CMidiServer::DeliverToDestination(CDeliveryContext& context, MIDIEndpointRef dest, const MIDIPacketList* list) {
  const std::lock_guard<std::mutex> callbacks(context.CallbackMutex());
  // Copied under mLock and called after it is released, with the callback mutex still held, as in
  // DeliverFromSource.
  MIDIReadProc proc = nullptr;
  void* refCon = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    const SEndpoint* endpoint = FindEndpoint(dest);
    if (endpoint == nullptr || !endpoint->present) {
      return;
    }
    proc = endpoint->readProc;
    refCon = endpoint->readRefCon;
  }
  if (proc != nullptr) {
    // The third argument is null because it belongs to a port's connection, and a virtual
    // destination is reached without one.
    proc(list, refCon, nullptr);
  }
}

void CMidiServer::AddDeliveryContext(CDeliveryContext* context) {
  const std::lock_guard<std::mutex> lock(mLock);
  // Only the pointer is kept and the server does not own it, so the context has to be removed
  // before it is destroyed.
  mContexts.push_back(context);
}

void CMidiServer::RemoveDeliveryContext(CDeliveryContext* context) {
  const std::lock_guard<std::mutex> lock(mLock);
  std::erase(mContexts, context);
}

// Call it after the table change and without mLock: a delivery that holds its callback mutex may
// be waiting for mLock. Deliveries that begin later read the changed tables, so only those already
// running need waiting for.
void CMidiServer::WaitForCallbacks() {
  std::vector<CDeliveryContext*> contexts;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    contexts = mContexts;
  }
  for (CDeliveryContext* context : contexts) {
    // A read procedure may dispose its own port. Its thread already holds this mutex, and locking
    // it again would never return.
    if (!context->IsCurrentThread()) {
      const std::lock_guard<std::mutex> wait(context->CallbackMutex());
    }
  }
}

// ---- Notifications ----

void CMidiServer::QueueAddRemove(MIDINotificationMessageID id, const SEndpoint& endpoint) {
  SPending pending;
  pending.id = id;
  pending.object = endpoint.ref;
  pending.objectType = TypeOf(endpoint.direction);
  pending.parent = endpoint.device;
  Queue(pending);
}

void CMidiServer::Queue(const SPending& pending) {
  SPending& queued = mPending.emplace_back(pending);
  // Numbered in queue order under mLock, which the caller holds; a sequence set in `pending` is
  // overwritten.
  queued.sequence = mNextSequence++;
}

void CMidiServer::SignalNotification() {
  void (*signal)(void*) = nullptr;
  void* refCon = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    signal = mSignal;
    refCon = mSignalRefCon;
  }
  // Called on the thread that made the change, with mLock released, so the signal procedure may
  // call the server. Without one the notifications simply wait in the queue.
  if (signal != nullptr) {
    signal(refCon);
  }
}

void CMidiServer::SetNotificationSignal(void (*signal)(void*), void* refCon) {
  const std::lock_guard<std::mutex> lock(mLock);
  mSignal = signal;
  mSignalRefCon = refCon;
}

unsigned long CMidiServer::DispatchNotifications() {
  std::deque<SPending> pending;
  {
    const std::lock_guard<std::mutex> lock(mLock);
    // Takes the whole queue at once. What a notify procedure causes to be queued goes into the new
    // queue and waits for the next call, so this loop always ends.
    pending.swap(mPending);
  }
  for (const SPending& item : pending) {
    // References are collected instead of iterators, because notify procedures run without the
    // lock and may add or dispose clients.
    std::vector<MIDIClientRef> receivers;
    {
      const std::lock_guard<std::mutex> lock(mLock);
      for (const auto& [ref, client] : mClients) {
        if (client.proc != nullptr && client.firstNotification <= item.sequence) {
          receivers.push_back(ref);
        }
      }
    }
    for (const MIDIClientRef receiver : receivers) {
      MIDINotifyProc proc = nullptr;
      void* refCon = nullptr;
      {
        // A notify procedure may have disposed a client that was to come after it.
        const std::lock_guard<std::mutex> lock(mLock);
        // References are not reused, so a disposed client is simply not found and cannot be
        // mistaken for a newer one.
        const auto client = mClients.find(receiver);
        if (client == mClients.end()) {
          continue;
        }
        proc = client->second.proc;
        refCon = client->second.refCon;
      }
      if (item.id == kMIDIMsgObjectAdded || item.id == kMIDIMsgObjectRemoved) {
        MIDIObjectAddRemoveNotification message{};
        message.messageID = item.id;
        // The size is that of the struct for this message ID, which tells the receiver how much
        // lies behind the pointer. The message is on the stack and valid only during the call.
        message.messageSize = sizeof(message);
        message.parent = item.parent;
        message.parentType = kMIDIObjectType_Device;
        message.child = item.object;
        message.childType = item.objectType;
        proc(&message, refCon);
      } else if (item.id == kMIDIMsgPropertyChanged) {
        MIDIObjectPropertyChangeNotification message{};
        message.messageID = item.id;
        message.messageSize = sizeof(message);
        message.object = item.object;
        message.objectType = item.objectType;
        message.propertyName = item.property;
        proc(&message, refCon);
      } else {
        MIDINotification message{};
        message.messageID = item.id;
        message.messageSize = sizeof(message);
        proc(&message, refCon);
      }
    }
  }
  // Counts the notifications taken from the queue, not the calls made: one item for three clients
  // counts 1, and so does an item that no client received.
  return pending.size();
}

}  // namespace KZMIDI
