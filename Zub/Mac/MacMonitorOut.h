// The framework's monitor output: never shown, so everything written to it goes nowhere.
#pragma once

#include <string>

#include "Zub/FrameWork/ZubTextOut.h"

class CMacMonitorOut : public CZubTextOut {
 public:
  CMacMonitorOut() = default;
  ~CMacMonitorOut() override = default;

 protected:
  void DoWrite(const std::string& text) override;
};
