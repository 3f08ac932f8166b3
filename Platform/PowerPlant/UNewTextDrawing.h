// Measuring texts as UTextDrawing draws them.
#pragma once

#include "Platform/PowerPlant/UTextDrawing.h"

class UNewTextDrawing {
 public:
  // The rectangle the text takes when drawn into rect with the justification (its lines' height and the
  // widest line's width, placed at the rectangle's top as the justification places the lines).
  static void MeasureWithJustification(const void* text, SInt32 length, const Rect& rect, SInt16 justification,
                                       Rect& outTextRect, Boolean wrap = true);
};
