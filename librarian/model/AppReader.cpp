/*
 * Wraps the inherited store in a guard that suspends the input queues in its constructor and
 * resumes them in its destructor.
 */
#include "librarian/model/AppReader.h"

#include "Zub/FrameWork/ZubMidiDevice.h"

namespace {

// Resumes what it suspended, also when the store throws.
class StQueuesSuspended {
 public:
  explicit StQueuesSuspended(const CAppReader::QueueSuspender& suspender) : mSuspender(suspender) {
    if (mSuspender)
      for (CZubMidiInDevice* device : MidiInDevices()) mSuspender(*device, true);
  }
  ~StQueuesSuspended() {
    if (mSuspender)
      for (CZubMidiInDevice* device : MidiInDevices()) mSuspender(*device, false);
  }
  StQueuesSuspended(const StQueuesSuspended&) = delete;
  StQueuesSuspended& operator=(const StQueuesSuspended&) = delete;

 private:
  // A reference, so the suspender must stay in place while the guard lives.
  const CAppReader::QueueSuspender& mSuspender;
};

}  // namespace

bool CAppReader::ReceiveMessage(const CZubMavrelMessage& message) {
  // The guard needs a name: a temporary would resume the queues before the store.
  const StQueuesSuspended suspended(mQueueSuspender);
  return AReader::ReceiveMessage(message);
}
