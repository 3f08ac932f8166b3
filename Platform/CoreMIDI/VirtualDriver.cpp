/*
 * Hands MIDI packet lists to the server on two delivery threads, one for what sources send and one
 * for what goes to destinations. Send and Received only choose the thread and post to it.
 */
#include "Platform/CoreMIDI/VirtualDriver.h"

#include "Platform/CoreMIDI/MidiServer.h"

namespace KZMIDI {

namespace {

// Enough for a burst of full System Exclusive transfers in each direction.
constexpr std::size_t kBufferCount = 64;
constexpr std::size_t kBufferBytes = 4096;

}  // namespace

CVirtualDriver::CVirtualDriver(CMidiServer& server)
    : mReadThread(server, &CMidiServer::DeliverFromSource, kBufferCount, kBufferBytes),
      mReceiverThread(server, &CMidiServer::DeliverToDestination, kBufferCount, kBufferBytes) {}

// Both threads are stopped here, while the two members still exist.
CVirtualDriver::~CVirtualDriver() { Stop(); }

OSStatus CVirtualDriver::Start() {
  mReadThread.Start();
  mReceiverThread.Start();
  return noErr;
}

void CVirtualDriver::Stop() {
  mReadThread.Stop();
  mReceiverThread.Stop();
}

OSStatus CVirtualDriver::Send(MIDIEndpointRef dest, UInt64 /*address*/, const MIDIPacketList* list) {
  // Both driver threads count, whichever queue is posted to.
  return mReceiverThread.Post(dest, list, !OnDriverThread());
}

OSStatus CVirtualDriver::Received(MIDIEndpointRef source, const MIDIPacketList* list) {
  return mReadThread.Post(source, list, !OnDriverThread());
}

}  // namespace KZMIDI
