/*
 * Computes the grays from the index; black is the fallback, as the formula would give 2222 hex for
 * 13.
 */
#include "Platform/PowerPlant/UGAColorRamp.h"

RGBColor UGAColorRamp::GetColor(SInt16 index) {
  if (index < colorRamp_White || index > colorRamp_Gray12) return RGBColor{0, 0, 0};
  const auto level = static_cast<UInt16>(0xFFFF - 0x1111 * index);
  return RGBColor{level, level, level};
}
