// Receives the messages of the broadcasters it listens to.
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"

class LBroadcaster;

class LListener {
 public:
  LListener() = default;
  // Leaves every broadcaster.
  virtual ~LListener();
  // A copy listens to nothing yet.
  LListener(const LListener& other);
  LListener& operator=(const LListener&) = delete;

  virtual void ListenToMessage(MessageT message, void* ioParam) = 0;

  void StartListening() { mIsListening = true; }
  void StopListening() { mIsListening = false; }
  Boolean IsListening() const { return mIsListening; }
  Boolean HasBroadcaster(const LBroadcaster* broadcaster) const;

 private:
  friend class LBroadcaster;
  std::vector<LBroadcaster*> mBroadcasters;
  Boolean mIsListening = true;
};
