#include "Zub/Mac/TimerTextOut.h"

#include <cstdlib>

namespace {

CTimerTextOut& TheTimerTextOut() {
  static CTimerTextOut out;
  return out;
}

// The output may be made before the window layer is; the window layer would then go first at exit, and
// the window must not outlive it. A handler registered once a window exists runs before the layer goes.
void DeleteNoticeAtExit() { delete TheTimerTextOut().GetWindow(); }

}  // namespace

void CTimerTextOut::DoWrite(const std::string& text) {
  if (mTexts.size() >= kKeptTexts) {
    mTexts.erase(mTexts.begin());
  }
  mTexts.push_back(text);
  PX::CTimerTextOutWindow::DoWrite(text);
  if (this == &TheTimerTextOut()) {
    static const bool deletesAtExit = std::atexit(DeleteNoticeAtExit) == 0;
    static_cast<void>(deletesAtExit);
  }
}

PX::CTimerTextOutWindow* ZubTimerTextOut() { return &TheTimerTextOut(); }
