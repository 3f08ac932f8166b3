// The gray ramp of the appearance: index 0 white, 1 to 12 ever darker grays (EEEE down to 3333 in steps of
// 1111 hex), 13 black; other indexes give black.
#pragma once

#include "Platform/WindowLayer/QuickDrawPort.h"

enum : SInt16 {
  colorRamp_White = 0,
  colorRamp_Gray1 = 1,
  colorRamp_Gray2 = 2,
  colorRamp_Gray3 = 3,
  colorRamp_Gray4 = 4,
  colorRamp_Gray5 = 5,
  colorRamp_Gray6 = 6,
  colorRamp_Gray7 = 7,
  colorRamp_Gray8 = 8,
  colorRamp_Gray9 = 9,
  colorRamp_Gray10 = 10,
  colorRamp_Gray11 = 11,
  colorRamp_Gray12 = 12,
  colorRamp_Black = 13,
};

class UGAColorRamp {
 public:
  static RGBColor GetColor(SInt16 index);
  static RGBColor GetBlackColor() { return GetColor(colorRamp_Black); }
  static RGBColor GetWhiteColor() { return GetColor(colorRamp_White); }
};
