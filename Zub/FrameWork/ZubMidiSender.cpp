#include "Zub/FrameWork/ZubMidiSender.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubTimeCounter.h"

// The pause follows every data set, also one that went nowhere for want of a device: the output does not
// tell, and the pacing must not depend on it.
bool CZubMidiSender::Send(const CZubAddress& address, const std::vector<unsigned char>& data) {
  if (mMidiOut == nullptr) return false;
  static_cast<IZubMidiOut&>(*mMidiOut).SendMavrelDt1Message(address, data);
  CZubTimeCounter::Sleep(sInterval);
  return true;
}
