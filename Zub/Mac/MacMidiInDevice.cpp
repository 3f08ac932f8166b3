/*
 * Ties a queue to the device's life: ProcessQueue drains it, and ProcessMessage passes a message
 * on.
 */
#include "Zub/Mac/MacMidiInDevice.h"

#include <algorithm>

CMacMidiInDevice::CMacMidiInDevice() {
  MidiInDevices().push_back(this);
  mQueue.AllocateQueue(kQueueCells);
}

CMacMidiInDevice::~CMacMidiInDevice() {
  // The handler is cleared first, so the queue keeps no pointer to a device being destroyed.
  mQueue.SetMidiInHandler(nullptr);
  mQueue.StopQueueWatching();
}

void CMacMidiInDevice::ProcessQueue() { mQueue.CheckQueueMessage(0); }

void CMacMidiInDevice::AddMidiInRef(CZubMidiIn* in) {
  if (std::find(mMidiIns.begin(), mMidiIns.end(), in) == mMidiIns.end()) mMidiIns.push_back(in);
}

void CMacMidiInDevice::ProcessMessage(std::vector<unsigned char>& message) { ReceiveMessage(message); }
