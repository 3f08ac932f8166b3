/*
 * Manages the life of the CoreMIDI connection, from listing endpoints to creating devices for
 * ports. Construction wraps the endpoints, and Setup separately creates the client and its ports.
 * The endpoint lists own the wrappers, while the port tables only point to them and keep the
 * unique IDs from which those pointers can be found again. Notifications do not rebuild anything
 * themselves: they set a flag, and the next PreSettingDevice tears everything down and builds it
 * up again.
 */
#include "Zub/Mac/CoreMidi.h"

#include <mutex>
#include <new>

#include "Platform/Toolbox/EventLoop.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/Mac/MacMidiInDevice.h"
#include "Zub/Mac/MacMidiOutDevice.h"

namespace {

constexpr auto& kSystemName = "CoreMIDI"_pstr;
constexpr const char* kClientName = "CCoreMidi_Client";
constexpr const char* kOutputPortName = "CCoreMidi_Output";
constexpr const char* kInputPortName = "CCoreMidi_Input";
// Property strings pass a buffer of this size, terminator included.
constexpr std::size_t kPropertyBufferSize = 256;

bool IsBindableID(SInt32 id) { return id != 0 && id != -1; }

// The services queue their notifications; the main thread's event loop hands them to the client.
void DispatchNotifications(void*) { MIDIDispatchNotifications(); }

}  // namespace

// ---- Wrappers ----

SInt32 CCoreMidi::CPort::GetUniqueID() const { return GetPortPropertyInteger(mEndpoint, kMIDIPropertyUniqueID); }

std::string CCoreMidi::CPort::GetName() const { return GetPortPropertyString(mEndpoint, kMIDIPropertyName); }

// Passes this wrapper as the connection's reference, by which the read procedure can tell the
// sources apart. A failed connection leaves mInport as it was.
bool CCoreMidi::CInPort::Connect(MIDIPortRef port, long index) {
  if (MIDIPortConnectSource(port, mEndpoint, this) != noErr) return false;
  const std::lock_guard<std::mutex> lock(InportLock());
  mInport = static_cast<SInt32>(index);
  return true;
}

// The index is cleared first, and stays cleared even if the disconnection fails. The inner scope
// ends the lock before the call into the services.
bool CCoreMidi::CInPort::Disconnect(MIDIPortRef port) {
  {
    const std::lock_guard<std::mutex> lock(InportLock());
    mInport = -1;
  }
  return MIDIPortDisconnectSource(port, mEndpoint) == noErr;
}

// ---- Construction and enumeration ----

CCoreMidi::CCoreMidi() : mOutPortTable(GetOutportCounts()), mInPortTable(GetInportCounts()) { Initialize(); }

CCoreMidi::~CCoreMidi() { Uninitialize(); }

// Binding comes last because it searches the lists filled just before. Those lists are appended
// to, so the old wrappers must be deleted before this is called again.
bool CCoreMidi::Initialize() {
  if (MIDIGetNumberOfDevices() == 0) {
    Uninitialize();
    return false;
  }
  EnumerateDestinations();
  EnumerateSources();
  BindPorts();
  return true;
}

void CCoreMidi::Uninitialize() {
  // The input port goes first, so that no read procedure can still refer to a source wrapper.
  Release();
  DeleteWrappers();
}

void CCoreMidi::UpdateDevices() {
  DeleteWrappers();
  EnumerateDestinations();
  EnumerateSources();
}

// Clears only the pointers in the tables; the unique IDs stay, so BindPorts can attach the new
// wrappers. The pointers go before the wrappers are deleted, so that no entry refers to a deleted
// one.
void CCoreMidi::DeleteWrappers() {
  {
    const std::lock_guard<std::mutex> lock(InportLock());
    for (SInPortInfo& entry : mInPortTable) entry.port = nullptr;
    for (SOutPortInfo& entry : mOutPortTable) entry.port = nullptr;
  }
  for (COutPort* port : mDestinations) delete port;
  for (CInPort* port : mSources) delete port;
  mDestinations.clear();
  mSources.clear();
}

void CCoreMidi::EnumerateDestinations() {
  try {
    const unsigned long count = MIDIGetNumberOfDestinations();
    // With the room reserved, push_back does not allocate, so a wrapper just created cannot be
    // lost to a failure there.
    mDestinations.reserve(count);
    for (unsigned long i = 0; i < count; ++i) mDestinations.push_back(new COutPort(MIDIGetDestination(i)));
  } catch (const std::bad_alloc&) {
    // All or nothing: when memory runs out, the list ends up empty rather than partly filled.
    for (COutPort* port : mDestinations) delete port;
    mDestinations.clear();
  }
}

void CCoreMidi::EnumerateSources() {
  try {
    const unsigned long count = MIDIGetNumberOfSources();
    mSources.reserve(count);
    for (unsigned long i = 0; i < count; ++i) mSources.push_back(new CInPort(MIDIGetSource(i)));
  } catch (const std::bad_alloc&) {
    for (CInPort* port : mSources) delete port;
    mSources.clear();
  }
}

// An entry that ends up without a wrapper keeps its unique ID, so a later call can bind it when
// the device is back.
void CCoreMidi::BindPorts() {
  const std::lock_guard<std::mutex> lock(InportLock());
  for (SOutPortInfo& entry : mOutPortTable) {
    entry.port = IsBindableID(entry.uniqueID) ? UniqueIDToOutPort(entry.uniqueID) : nullptr;
  }
  for (SInPortInfo& entry : mInPortTable) {
    entry.port = IsBindableID(entry.uniqueID) ? UniqueIDToInPort(entry.uniqueID) : nullptr;
  }
}

// ---- The system ----

OSType CCoreMidi::GetClassID() const { return kClassID; }

const unsigned char* CCoreMidi::GetSystemName() const { return kSystemName; }

// Returns 0 on success and 1 on failure. Each creation runs only if the ones before it succeeded,
// and the event loop pump is added only once all three exist.
long CCoreMidi::Setup() {
  OSStatus error = MIDIClientCreate(kClientName, &CCoreMidi::AppHook, this, &mClient);
  if (error == noErr) error = MIDIOutputPortCreate(mClient, kOutputPortName, &mOutputPort);
  if (error == noErr) error = MIDIInputPortCreate(mClient, kInputPortName, &CCoreMidi::InportHook, this, &mInputPort);
  if (error != noErr) {
    InportDisconnect();
    DisposePorts();
    // Cleared before Release, which then skips the disconnection and disposal already done above.
    mAvailable = false;
    Release();
    return 1;
  }
  AddEventLoopPump(&DispatchNotifications, this);
  mAvailable = true;
  return 0;
}

// The base class part runs on every call, the rest only after a successful Setup, so releasing
// twice does not dispose twice.
void CCoreMidi::Release() {
  CMidiOperation::Release();
  if (mAvailable) {
    InportDisconnect();
    DisposePorts();
  }
  mAvailable = false;
}

void CCoreMidi::PortDispose() {
  InportDisconnect();
  DisposePorts();
}

// Copes with a partly finished Setup: only nonzero references are disposed, and each is zeroed so
// that a second call skips it. The ports go before the client they belong to.
void CCoreMidi::DisposePorts() {
  // Never under the in-port lock: disposing the input port waits for its read procedure.
  if (mOutputPort != 0) {
    MIDIPortDispose(mOutputPort);
    mOutputPort = 0;
  }
  if (mInputPort != 0) {
    MIDIPortDispose(mInputPort);
    mInputPort = 0;
  }
  if (mClient != 0) {
    MIDIClientDispose(mClient);
    mClient = 0;
  }
  RemoveEventLoopPump(&DispatchNotifications, this);
}

bool CCoreMidi::IsSystemAvailable() const { return true; }

// A port whose remembered device is absent is not valid, although its entry still holds an ID. The
// range tests must precede the table access.
bool CCoreMidi::ValidInport(long port) const {
  return mAvailable && IsInport(port) && static_cast<std::size_t>(port) < mInPortTable.size() &&
         mInPortTable[static_cast<std::size_t>(port)].port != nullptr;
}

bool CCoreMidi::ValidOutport(long port) const {
  return mAvailable && IsOutport(port) && static_cast<std::size_t>(port) < mOutPortTable.size() &&
         mOutPortTable[static_cast<std::size_t>(port)].port != nullptr;
}

void CCoreMidi::Resume() {}

void CCoreMidi::Suspend() {}

// Does nothing until a notification has set the flag. The endpoints are listed again before the
// client and ports are made, and the preferences are loaded last, when both are there.
// Uninitialize has already released the system, so the second Release repeats only the base class
// part.
void CCoreMidi::PreSettingDevice() {
  if (!mSetupChanged) return;
  Uninitialize();
  Initialize();
  Release();
  Setup();
  LoadPreference();
  mSetupChanged = false;
}

// ---- Notifications ----

void CCoreMidi::AppHook(const MIDINotification* notification, void* refCon) {
  if (refCon != nullptr) static_cast<CCoreMidi*>(refCon)->HandleAppHook(notification);
}

void CCoreMidi::HandleAppHook(const MIDINotification* notification) {
  if (notification == nullptr) return;
  const MIDINotificationMessageID id = notification->messageID;
  if (id < kMIDIMsgSetupChanged || id > kMIDIMsgSerialPortOwnerChanged) return;
  if (id == kMIDIMsgObjectAdded || id == kMIDIMsgObjectRemoved) {
    // These two message IDs carry the longer add/remove structure, which makes the cast valid.
    const auto* change = static_cast<const MIDIObjectAddRemoveNotification*>(notification);
    // Only a destination that already has a wrapper gets a text; a newly added one is first
    // wrapped by the rebuild. A later notification replaces the pending code, so a removal
    // followed by a return leaves only the reconnected text.
    if (COutPort* port = EndpointToOutPort(change->child)) {
      port->mTextCode = id == kMIDIMsgObjectAdded ? kTextReconnected : kTextDisconnected;
    }
  }
  mSetupChanged = true;
}

CCoreMidi::COutPort* CCoreMidi::EndpointToOutPort(MIDIEndpointRef endpoint) const {
  for (COutPort* port : mDestinations) {
    if (port != nullptr && port->GetEndpoint() == endpoint) return port;
  }
  return nullptr;
}

// ---- Properties ----

std::string CCoreMidi::GetPortPropertyString(MIDIEndpointRef endpoint, MIDIPropertyID property) {
  std::string text;
  if (MIDIObjectGetStringProperty(endpoint, property, &text) != noErr) return std::string();
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  // With the terminator counted, 255 characters still fit in 256 bytes; a string of 256 gives an
  // empty result, not a shortened one.
  if (text.size() >= kPropertyBufferSize) return std::string();
  return text;
}

SInt32 CCoreMidi::GetPortPropertyInteger(MIDIEndpointRef endpoint, MIDIPropertyID property) {
  SInt32 value = 0;
  if (MIDIObjectGetIntegerProperty(endpoint, property, &value) != noErr) return 0;
  return value;
}

// ---- Devices ----

CMacMidiOutDevice* CCoreMidi::CreateMidiOutDevice(int port) {
  if (!IsOutport(port) || static_cast<std::size_t>(port) >= mOutPortTable.size()) return nullptr;
  const SOutPortInfo& entry = mOutPortTable[static_cast<std::size_t>(port)];
  // Refuses both a port set to no device and one whose remembered device is absent. Otherwise each
  // call makes a new device, unlike the inputs below.
  if (entry.uniqueID == 0 || entry.port == nullptr) return nullptr;
  return new CMacMidiOutDevice(port);
}

// The result is not necessarily new: if ports 0 and 2 have the same unique ID and input 0 already
// has its device, a call for port 2 returns that one.
CMacMidiInDevice* CCoreMidi::CreateMidiInDevice(int port) {
  if (!IsInport(port) || static_cast<std::size_t>(port) >= mInPortTable.size()) return nullptr;
  const SInPortInfo& entry = mInPortTable[static_cast<std::size_t>(port)];
  if (entry.uniqueID == 0 || entry.port == nullptr) return nullptr;
  // Inputs on the same source share the device of the first of them that has one.
  const CZubMidiIns& ins = MidiIns();
  for (std::size_t other = 0; other < mInPortTable.size(); ++other) {
    if (other == static_cast<std::size_t>(port) || mInPortTable[other].uniqueID != entry.uniqueID) continue;
    // The table can have more entries than there are inputs, so the index is checked before it is
    // used on ins.
    if (other >= ins.size()) continue;
    // The cast gives null for an input with no linked device or one of another type, and the
    // search goes on.
    if (auto* shared = dynamic_cast<CMacMidiInDevice*>(ins[other].FindLinkedMidiInDevice())) return shared;
  }
  return new CMacMidiInDevice();
}

CCoreMidi::SOutPortInfo CCoreMidi::GetOutPortInfo(long port) const {
  if (port < 0 || static_cast<std::size_t>(port) >= mOutPortTable.size()) return SOutPortInfo{};
  return mOutPortTable[static_cast<std::size_t>(port)];
}

CCoreMidi::SInPortInfo CCoreMidi::GetInPortInfo(long port) const {
  // The copy includes insideSysex, which the input path uses on the read thread, so it is made
  // under the lock.
  const std::lock_guard<std::mutex> lock(InportLock());
  if (port < 0 || static_cast<std::size_t>(port) >= mInPortTable.size()) return SInPortInfo{};
  return mInPortTable[static_cast<std::size_t>(port)];
}
