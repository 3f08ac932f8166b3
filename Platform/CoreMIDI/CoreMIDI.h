// The MIDI services the program talks to: clients with input and output ports, sources and destinations
// with their unique IDs and names, connections, packet lists, sending, and setup notifications.
//
// Two drivers stand behind it, chosen by the environment variable KZ_MIDI_DRIVER when the services first
// start: "alsa" (the default) makes every readable and writable port of the other ALSA sequencer clients a
// source or a destination; "virtual" offers no hardware, only endpoints that the process creates itself with
// MIDISourceCreate and MIDIDestinationCreate (for tests and the emulated unit); "emulated" is the same
// in-process driver, the choice with which the program attaches an emulated unit to it. Without a sequencer
// the ALSA driver simply has no endpoints.
//
// System Exclusive from an ALSA port comes in pieces as the kernel hands it over; a real-time byte that the
// cable brought in the middle of a message follows the message. When input is lost on the way (the kernel's
// queue overran), a message cut by the loss is ended by F0H F7H, an empty message that no receiver takes for
// a whole one, and what is left of it is not delivered.
//
// Threads: read procedures run on a thread of the driver, never on the caller's. Notifications are queued by
// the drivers and delivered by MIDIDispatchNotifications, which the main thread's event loop calls. Every
// other call may be made from any thread.
#pragma once

#include <string>

#include "Platform/Toolbox/MacTypes.h"

using MIDIObjectRef = UInt32;  // 0 is no object
using MIDIClientRef = MIDIObjectRef;
using MIDIPortRef = MIDIObjectRef;
using MIDIDeviceRef = MIDIObjectRef;
using MIDIEndpointRef = MIDIObjectRef;

// Nanoseconds of the toolbox clock (Microseconds() x 1000); 0 in a packet to be sent means now.
using MIDITimeStamp = UInt64;
// Never 0 or -1 for an endpoint: the program keeps those for no device and an absent device.
using MIDIUniqueID = SInt32;

using MIDIObjectType = SInt32;
enum : MIDIObjectType {
  kMIDIObjectType_Other = -1,
  kMIDIObjectType_Device = 0,
  kMIDIObjectType_Entity = 1,
  kMIDIObjectType_Source = 2,
  kMIDIObjectType_Destination = 3,
};

enum : OSStatus {
  kMIDIInvalidClient = -10830,
  kMIDIInvalidPort = -10831,
  kMIDIWrongEndpointType = -10832,
  kMIDINoConnection = -10833,
  kMIDIUnknownEndpoint = -10834,
  kMIDIUnknownProperty = -10835,
  kMIDIWrongPropertyType = -10836,
  kMIDINoCurrentSetup = -10837,
  kMIDIMessageSendErr = -10838,
  kMIDIServerStartErr = -10839,
  kMIDIObjectNotFound = -10842,
  kMIDIIDNotUnique = -10843,
  kMIDINotPermitted = -10844,
  kMIDIUnknownError = -10845,
  // Another program holds the device behind the endpoint.
  kMIDIDeviceInUse = -10846,
};

// ---- Packets ----------------------------------------------------------------------------------------------

// One run of MIDI bytes with its time. A packet may hold more than 256 bytes when the list's buffer has room;
// its length is the full 16-bit value. Packets lie on 8-byte boundaries so that their times are aligned, and
// a list's buffer must be 8-byte aligned too (an array of UInt64 serves).
struct MIDIPacket {
  MIDITimeStamp timeStamp;
  UInt16 length;
  UInt8 data[256];
};

struct MIDIPacketList {
  UInt32 numPackets;
  MIDIPacket packet[1];
};

// Bytes of a list and of a packet before their data.
constexpr unsigned long kMIDIPacketListHeaderSize = 8;
constexpr unsigned long kMIDIPacketHeaderSize = 10;

// Empties the list; returns its first packet, to be passed to MIDIPacketListAdd.
MIDIPacket* MIDIPacketListInit(MIDIPacketList* pktlist);

// Appends one packet after `curPacket` (the result of MIDIPacketListInit or of the previous add) holding
// `nData` bytes. Returns the new packet, or null when it does not fit in the list's `listSize` bytes together
// with the headers, or when nData is 0 or above 65535. Every add makes a packet of its own.
MIDIPacket* MIDIPacketListAdd(MIDIPacketList* pktlist, unsigned long listSize, MIDIPacket* curPacket,
                              MIDITimeStamp time, unsigned long nData, const UInt8* data);

// The packet after `pkt` in its list.
MIDIPacket* MIDIPacketNext(const MIDIPacket* pkt);

// The bytes a list occupies, headers included.
unsigned long MIDIPacketListSize(const MIDIPacketList* pktlist);

// ---- Notifications ----------------------------------------------------------------------------------------

using MIDINotificationMessageID = SInt32;
enum : MIDINotificationMessageID {
  kMIDIMsgSetupChanged = 1,
  kMIDIMsgObjectAdded = 2,
  kMIDIMsgObjectRemoved = 3,
  kMIDIMsgPropertyChanged = 4,
  kMIDIMsgThruConnectionsChanged = 5,
  kMIDIMsgSerialPortOwnerChanged = 6,
  kMIDIMsgIOError = 7,
};

struct MIDINotification {
  MIDINotificationMessageID messageID;
  UInt32 messageSize;
};

// kMIDIMsgObjectAdded and kMIDIMsgObjectRemoved: the child is the endpoint that came or went, the parent its
// device. A removed endpoint that comes back (same names) has the same reference as before.
struct MIDIObjectAddRemoveNotification : MIDINotification {
  MIDIObjectRef parent;
  MIDIObjectType parentType;
  MIDIObjectRef child;
  MIDIObjectType childType;
};

struct MIDIPropertyKey;
// A property of an object; compare with the constants below.
using MIDIPropertyID = const MIDIPropertyKey*;

// kMIDIMsgPropertyChanged.
struct MIDIObjectPropertyChangeNotification : MIDINotification {
  MIDIObjectRef object;
  MIDIObjectType objectType;
  MIDIPropertyID propertyName;
};

// ---- Properties -------------------------------------------------------------------------------------------

extern const MIDIPropertyID kMIDIPropertyName;      // string: "client name port name" for ALSA endpoints
extern const MIDIPropertyID kMIDIPropertyUniqueID;  // integer
extern const MIDIPropertyID kMIDIPropertyOffline;   // integer: 1 while the endpoint is absent

// The text of a property's name ("name", "uniqueID", "offline").
const char* MIDIPropertyKeyName(MIDIPropertyID property);

// Strings are UTF-8. A removed endpoint keeps its properties.
OSStatus MIDIObjectGetStringProperty(MIDIObjectRef obj, MIDIPropertyID property, std::string* str);
OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef obj, MIDIPropertyID property, SInt32* value);
// Only the unique ID of an endpoint this process created can be set; not 0, -1 or another endpoint's ID.
OSStatus MIDIObjectSetIntegerProperty(MIDIObjectRef obj, MIDIPropertyID property, SInt32 value);
OSStatus MIDIObjectFindByUniqueID(MIDIUniqueID id, MIDIObjectRef* outObject, MIDIObjectType* outType);

// ---- Clients, ports, endpoints ----------------------------------------------------------------------------

using MIDINotifyProc = void (*)(const MIDINotification* message, void* refCon);
using MIDIReadProc = void (*)(const MIDIPacketList* pktlist, void* readProcRefCon, void* srcConnRefCon);

// A client receives the notifications queued after its creation. kMIDIServerStartErr when the driver could
// not start as it should (the ALSA sequencer is there but refused it what it needs); without a sequencer at
// all clients are made, and there are no endpoints.
OSStatus MIDIClientCreate(const char* name, MIDINotifyProc notifyProc, void* notifyRefCon, MIDIClientRef* outClient);
// Disposes the client's ports and endpoints too.
OSStatus MIDIClientDispose(MIDIClientRef client);

OSStatus MIDIInputPortCreate(MIDIClientRef client, const char* name, MIDIReadProc readProc, void* refCon,
                             MIDIPortRef* outPort);
OSStatus MIDIOutputPortCreate(MIDIClientRef client, const char* name, MIDIPortRef* outPort);
// When it returns, no read procedure of the port runs any more (unless called from that procedure itself).
// So it must not be called while holding a lock that the read procedure takes.
OSStatus MIDIPortDispose(MIDIPortRef port);

// Data from the source reaches the port's read procedure with `connRefCon` as its source reference.
// Connecting again only replaces the reference. A connection outlives the source's absence. Fails, and
// leaves no connection, when the driver cannot listen to the source (kMIDIDeviceInUse: another program
// holds the device).
OSStatus MIDIPortConnectSource(MIDIPortRef port, MIDIEndpointRef source, void* connRefCon);
// Never waits for a read procedure, so it may be called under the read procedure's own lock; one list
// already on its way may still arrive afterwards.
OSStatus MIDIPortDisconnectSource(MIDIPortRef port, MIDIEndpointRef source);

// The present endpoints in the driver's order, and the number of devices (sequencer clients, or processes'
// clients with virtual endpoints) that have any.
unsigned long MIDIGetNumberOfDevices();
unsigned long MIDIGetNumberOfSources();
MIDIEndpointRef MIDIGetSource(unsigned long sourceIndex0);  // 0 when out of range
unsigned long MIDIGetNumberOfDestinations();
MIDIEndpointRef MIDIGetDestination(unsigned long destIndex0);

// Sends the list to the destination through an output port. Lists for virtual destinations wait in the
// driver's buffers; when these are full the sender waits, unless it is a thread of the driver (a read
// procedure forwarding its input), whose list is then dropped with kMIDIMessageSendErr. To an ALSA port the
// first send opens the device behind it (kMIDIDeviceInUse when another program holds it); a full kernel
// pool is waited for a second at the most, then the rest of the list is dropped with kMIDIMessageSendErr.
OSStatus MIDISend(MIDIPortRef port, MIDIEndpointRef dest, const MIDIPacketList* pktlist);

// ---- Virtual endpoints (virtual driver only; kMIDINotPermitted otherwise) ---------------------------------

// A source this process sends from with MIDIReceived; its unique ID is derived from the client's name and
// the source's name until set otherwise. An endpoint made again after its disposal, by a client of the same
// name, has its former reference and unique ID.
OSStatus MIDISourceCreate(MIDIClientRef client, const char* name, MIDIEndpointRef* outSrc);
// A destination whose read procedure receives, on a thread of the driver, everything sent to it; packets
// sent with time 0 carry the time of the send.
OSStatus MIDIDestinationCreate(MIDIClientRef client, const char* name, MIDIReadProc readProc, void* refCon,
                               MIDIEndpointRef* outDest);
OSStatus MIDIEndpointDispose(MIDIEndpointRef endpoint);
// Hands the list to every input port connected to the source, on the driver's read thread; waits for room
// as MIDISend does.
OSStatus MIDIReceived(MIDIEndpointRef src, const MIDIPacketList* pktlist);

// ---- Time, main-thread delivery, lifetime -----------------------------------------------------------------

MIDITimeStamp MIDIGetCurrentHostTime();

// Delivers the queued notifications to the clients' notify procedures on the calling thread (the main
// thread); returns how many notifications were taken from the queue.
unsigned long MIDIDispatchNotifications();

// Called, from whatever thread queues it, each time a notification is queued, so that an event loop
// waiting for events can wake up and dispatch. Null clears it.
void MIDISetNotificationSignal(void (*signal)(void* refCon), void* refCon);

// Stops the driver and forgets every endpoint; the next call starts the driver that KZ_MIDI_DRIVER names at
// that time. Refused (kMIDINotPermitted) while a client exists.
OSStatus MIDIServicesShutdown();

// The name of the running driver: "alsa" or "virtual" ("" before the services start).
const char* MIDIDriverName();
