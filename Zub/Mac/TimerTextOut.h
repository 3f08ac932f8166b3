// The framework's timed message window: short notices in a floating window that closes itself
// (LibMac/PP/Supports/TimerTextOutWindow.h). It also keeps the last texts it showed, so that what the user
// was told can be read back after the window has gone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "LibMac/PP/Supports/TimerTextOutWindow.h"

class CTimerTextOut : public PX::CTimerTextOutWindow {
 public:
  // How many of the latest texts are kept.
  static constexpr std::size_t kKeptTexts = 16;

  // The texts shown since the last Clear, oldest first.
  const std::vector<std::string>& GetTexts() const { return mTexts; }
  void Clear() { mTexts.clear(); }

 protected:
  void DoWrite(const std::string& text) override;

 private:
  std::vector<std::string> mTexts;
};

// The process-wide timed message window, made at the first call; it goes at program exit, with a notice
// still shown.
PX::CTimerTextOutWindow* ZubTimerTextOut();
