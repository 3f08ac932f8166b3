/*
 * Passes messages to a list of listeners in the order they joined. The link is stored on both
 * sides, in mListeners here and in the listener's mBroadcasters, and AddListener and
 * RemoveListener change the two together. A broadcast under way registers its positions in
 * mRunning, where RemoveListener corrects them.
 */
#include "Platform/PowerPlant/LBroadcaster.h"

#include <algorithm>

#include "Platform/PowerPlant/LListener.h"

LBroadcaster::~LBroadcaster() {
  // Listeners may leave (or be deleted) when told; take them one at a time from the front.
  mIsBroadcasting = true;
  while (!mListeners.empty()) {
    LListener* listener = mListeners.front();
    // Removed before it is told, so the loop can go on even if the listener deletes itself on the
    // message.
    RemoveListener(listener);
    if (listener->IsListening()) listener->ListenToMessage(msg_BroadcasterDied, this);
  }
}

LBroadcaster::LBroadcaster(const LBroadcaster& other) : mIsBroadcasting(other.mIsBroadcasting) {}

void LBroadcaster::AddListener(LListener* listener) {
  if (!listener || HasListener(listener)) return;
  mListeners.push_back(listener);
  listener->mBroadcasters.push_back(this);
}

void LBroadcaster::RemoveListener(LListener* listener) {
  const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
  if (found == mListeners.end()) return;
  const auto position = static_cast<std::size_t>(found - mListeners.begin());
  mListeners.erase(found);
  for (std::size_t* running : mRunning) {
    // With next 3 and limit 5, a listener leaving position 1 gives 2 and 4; without this the
    // listener that moved from 3 to 2 would be skipped.
    if (position < *running) --*running;
  }
  std::erase(listener->mBroadcasters, this);
}

Boolean LBroadcaster::HasListener(const LListener* listener) const {
  return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT message, void* ioParam) {
  if (!mIsBroadcasting) return;
  // The next listener's position and the end of those that had joined when the message started; both
  // follow listeners that leave meanwhile.
  std::size_t next = 0;
  std::size_t limit = mListeners.size();
  class StRunning {
   public:
    StRunning(std::vector<std::size_t*>& running, std::size_t* next, std::size_t* limit)
        : mRunning(running), mNext(next), mLimit(limit) {
      mRunning.push_back(next);
      mRunning.push_back(limit);
    }
    ~StRunning() {
      // The pointers refer to locals of BroadcastMessage, so they must be gone when it ends, also
      // when a listener throws.
      std::erase(mRunning, mNext);
      std::erase(mRunning, mLimit);
    }
    StRunning(const StRunning&) = delete;
    StRunning& operator=(const StRunning&) = delete;

   private:
    std::vector<std::size_t*>& mRunning;
    std::size_t* mNext;
    std::size_t* mLimit;
  } running(mRunning, &next, &limit);
  while (next < limit) {
    // next moves on before the call, so that a listener leaving during its own message is counted
    // as passed.
    LListener* listener = mListeners[next++];
    if (listener->IsListening()) listener->ListenToMessage(message, ioParam);
  }
}
