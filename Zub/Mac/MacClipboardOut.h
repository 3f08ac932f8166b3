// The framework's clipboard output: each text written replaces the clipboard's contents as 'TEXT', its bytes
// as they are. A failing clipboard is ignored.
#pragma once

#include <string>

#include "Zub/FrameWork/ZubTextOut.h"

class CMacClipboardOut : public CZubTextOut {
 public:
  CMacClipboardOut() = default;
  ~CMacClipboardOut() override = default;

 protected:
  void DoWrite(const std::string& text) override;
};
