// Sends messages to the listeners that joined it. Broadcaster and listeners know each other: whichever is
// destroyed first leaves the other.
#pragma once

#include <vector>

#include "Platform/PowerPlant/PPTypes.h"

class LListener;

class LBroadcaster {
 public:
  LBroadcaster() = default;
  // Tells the listeners with msg_BroadcasterDied (the broadcaster as parameter) and leaves them.
  virtual ~LBroadcaster();
  // A copy broadcasts to nobody yet.
  LBroadcaster(const LBroadcaster& other);
  LBroadcaster& operator=(const LBroadcaster&) = delete;

  // A listener joins once; later calls do nothing.
  virtual void AddListener(LListener* listener);
  virtual void RemoveListener(LListener* listener);
  Boolean HasListener(const LListener* listener) const;

  void StartBroadcasting() { mIsBroadcasting = true; }
  void StopBroadcasting() { mIsBroadcasting = false; }
  Boolean IsBroadcasting() const { return mIsBroadcasting; }

  // Calls every listening listener in the order they joined. Listeners that join or leave meanwhile are
  // followed: one that leaves is not called any more, one that joins is called from the next message. A
  // listener must not delete the broadcaster from within its message.
  virtual void BroadcastMessage(MessageT message, void* ioParam = nullptr);

 private:
  friend class LListener;
  std::vector<LListener*> mListeners;
  // Positions of the broadcasts running now, adjusted when listeners leave.
  std::vector<std::size_t*> mRunning;
  Boolean mIsBroadcasting = true;
};
