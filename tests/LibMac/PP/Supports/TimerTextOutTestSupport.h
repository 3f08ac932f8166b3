// Helpers of the window tests of the support library: a clock that only tests move, pixels of a window, and
// where the pictures go.
#pragma once

#include <filesystem>
#include <string>

#include "Platform/PowerPlant/LView.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/WindowLayer/QuickDrawPort.h"
#include "Platform/WindowLayer/Windows.h"

namespace TimerTextOutTest {

// Ticks of the foundation clock in microseconds.
inline constexpr UInt64 kTickMicroseconds = 1024;

// Nearly stops the clock for a test: only AdvanceClock moves it noticeably, and timers fire once it has.
class StFrozenClock {
 public:
  StFrozenClock() : mScale(1e-9) {}
  void AdvanceTicks(UInt64 ticks) const { AdvanceClock(ticks * kTickMicroseconds); }

 private:
  StTimeScale mScale;
};

// The pixel of a window's content at a point of its content, as 0xRRGGBB.
inline UInt32 ContentPixel(WindowRef window, SInt16 h, SInt16 v) {
  CGrafPtr saved = nullptr;
  QDSwapPort(GetWindowPort(window), &saved);
  LView::OutOfFocus(nullptr);
  SetOrigin(0, 0);
  RGBColor colour;
  GetCPixel(h, v, &colour);
  QDSwapPort(saved, nullptr);
  return (UInt32(colour.red >> 8) << 16) | (UInt32(colour.green >> 8) << 8) | UInt32(colour.blue >> 8);
}

inline bool IsDark(UInt32 pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x80; }

// Counts the dark pixels of a window's content within a rectangle of it.
inline int CountDarkPixels(WindowRef window, const Rect& area) {
  int count = 0;
  for (SInt16 v = area.top; v < area.bottom; ++v) {
    for (SInt16 h = area.left; h < area.right; ++h) {
      if (IsDark(ContentPixel(window, h, v))) ++count;
    }
  }
  return count;
}

// The folder of the build tree where the tests leave their pictures.
inline std::filesystem::path ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

}  // namespace TimerTextOutTest
