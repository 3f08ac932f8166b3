/*
 * Keeps the listener's side of its broadcaster links and cuts them on destruction.
 */
#include "Platform/PowerPlant/LListener.h"

#include <algorithm>

#include "Platform/PowerPlant/LBroadcaster.h"

// The loop ends only because RemoveListener takes the broadcaster out of mBroadcasters.
LListener::~LListener() {
  while (!mBroadcasters.empty()) mBroadcasters.back()->RemoveListener(this);
}

LListener::LListener(const LListener& other) : mIsListening(other.mIsListening) {}

Boolean LListener::HasBroadcaster(const LBroadcaster* broadcaster) const {
  return std::find(mBroadcasters.begin(), mBroadcasters.end(), broadcaster) != mBroadcasters.end();
}
