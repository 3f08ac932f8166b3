// The calls of the MIDI services, each on the process-wide server.
#include "Platform/CoreMIDI/CoreMIDI.h"

#include "Platform/CoreMIDI/MidiServer.h"
#include "Platform/Toolbox/Clock.h"

// Completes the type that the header only declares. A property ID is the address of one of these
// objects, so properties are compared by pointer, and the text serves only for display.
struct MIDIPropertyKey {
  const char* name;
};

namespace {

// The three keys have static storage, so the addresses handed out as property IDs stay valid for
// the whole run.
constexpr MIDIPropertyKey kName{"name"};
constexpr MIDIPropertyKey kUniqueID{"uniqueID"};
constexpr MIDIPropertyKey kOffline{"offline"};

// Starts the services on first use: a call that goes through here may be the one that starts the
// driver. The calls near the end of the file that must not have this effect use Instance()
// directly.
KZMIDI::CMidiServer& Server() {
  KZMIDI::CMidiServer& server = KZMIDI::CMidiServer::Instance();
  server.EnsureStarted();
  return server;
}

}  // namespace

const MIDIPropertyID kMIDIPropertyName = &kName;
const MIDIPropertyID kMIDIPropertyUniqueID = &kUniqueID;
const MIDIPropertyID kMIDIPropertyOffline = &kOffline;

// Null gives an empty string; otherwise the text is a literal that the caller must not free.
const char* MIDIPropertyKeyName(MIDIPropertyID property) { return property != nullptr ? property->name : ""; }

OSStatus MIDIObjectGetStringProperty(MIDIObjectRef obj, MIDIPropertyID property, std::string* str) {
  return Server().GetString(obj, property, str);
}

OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef obj, MIDIPropertyID property, SInt32* value) {
  return Server().GetInteger(obj, property, value);
}

OSStatus MIDIObjectSetIntegerProperty(MIDIObjectRef obj, MIDIPropertyID property, SInt32 value) {
  return Server().SetInteger(obj, property, value);
}

OSStatus MIDIObjectFindByUniqueID(MIDIUniqueID id, MIDIObjectRef* outObject, MIDIObjectType* outType) {
  return Server().FindByUniqueID(id, outObject, outType);
}

OSStatus MIDIClientCreate(const char* name, MIDINotifyProc notifyProc, void* notifyRefCon, MIDIClientRef* outClient) {
  return Server().CreateClient(name, notifyProc, notifyRefCon, outClient);
}

OSStatus MIDIClientDispose(MIDIClientRef client) { return Server().DisposeClient(client); }

// The name is dropped, since the server keeps none for ports. `true` asks for an input port, the
// kind that needs a read procedure and its reference.
OSStatus MIDIInputPortCreate(MIDIClientRef client, const char* /*name*/, MIDIReadProc readProc, void* refCon,
                             MIDIPortRef* outPort) {
  return Server().CreatePort(client, true, readProc, refCon, outPort);
}

// `false` asks for an output port; nothing is delivered to one, hence the two nulls.
OSStatus MIDIOutputPortCreate(MIDIClientRef client, const char* /*name*/, MIDIPortRef* outPort) {
  return Server().CreatePort(client, false, nullptr, nullptr, outPort);
}

OSStatus MIDIPortDispose(MIDIPortRef port) { return Server().DisposePort(port); }

OSStatus MIDIPortConnectSource(MIDIPortRef port, MIDIEndpointRef source, void* connRefCon) {
  return Server().ConnectSource(port, source, connRefCon);
}

OSStatus MIDIPortDisconnectSource(MIDIPortRef port, MIDIEndpointRef source) {
  return Server().DisconnectSource(port, source);
}

unsigned long MIDIGetNumberOfDevices() { return Server().NumberOfDevices(); }

unsigned long MIDIGetNumberOfSources() { return Server().NumberOf(KZMIDI::EDirection::Source); }

// The index counts sources alone, apart from destinations. Counting and fetching are separate
// calls, so a source may go away between them and a loop over the count must be ready for 0.
MIDIEndpointRef MIDIGetSource(unsigned long sourceIndex0) {
  return Server().EndpointAt(KZMIDI::EDirection::Source, sourceIndex0);
}

unsigned long MIDIGetNumberOfDestinations() { return Server().NumberOf(KZMIDI::EDirection::Destination); }

MIDIEndpointRef MIDIGetDestination(unsigned long destIndex0) {
  return Server().EndpointAt(KZMIDI::EDirection::Destination, destIndex0);
}

OSStatus MIDISend(MIDIPortRef port, MIDIEndpointRef dest, const MIDIPacketList* pktlist) {
  return Server().Send(port, dest, pktlist);
}

// A source gets no read procedure because its data comes from this process through MIDIReceived.
OSStatus MIDISourceCreate(MIDIClientRef client, const char* name, MIDIEndpointRef* outSrc) {
  return Server().CreateVirtual(client, KZMIDI::EDirection::Source, name, nullptr, nullptr, outSrc);
}

OSStatus MIDIDestinationCreate(MIDIClientRef client, const char* name, MIDIReadProc readProc, void* refCon,
                               MIDIEndpointRef* outDest) {
  return Server().CreateVirtual(client, KZMIDI::EDirection::Destination, name, readProc, refCon, outDest);
}

OSStatus MIDIEndpointDispose(MIDIEndpointRef endpoint) { return Server().DisposeVirtual(endpoint); }

OSStatus MIDIReceived(MIDIEndpointRef src, const MIDIPacketList* pktlist) { return Server().Received(src, pktlist); }

// Needs no running driver. Times advance in steps of 1000, as the clock counts microseconds: 2500
// of them give 2500000.
MIDITimeStamp MIDIGetCurrentHostTime() { return Microseconds() * 1000u; }

// Bypasses Server(), so that an event loop calling this regularly does not start the driver by
// itself.
unsigned long MIDIDispatchNotifications() { return KZMIDI::CMidiServer::Instance().DispatchNotifications(); }

// This too leaves the driver alone, so the signal can be set before the services start.
void MIDISetNotificationSignal(void (*signal)(void* refCon), void* refCon) {
  KZMIDI::CMidiServer::Instance().SetNotificationSignal(signal, refCon);
}

// Going through Server() here would start a driver merely to stop it again.
OSStatus MIDIServicesShutdown() { return KZMIDI::CMidiServer::Instance().Shutdown(); }

// Asking through Server() would start the driver, and the empty name before the start could never
// be seen.
const char* MIDIDriverName() { return KZMIDI::CMidiServer::Instance().DriverName(); }
