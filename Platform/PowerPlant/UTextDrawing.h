// Drawing texts into rectangles of the current port with a justification: wrapped into lines (a carriage
// return also starts one), or in one line cut at its end with an ellipsis. Byte texts are in the text script
// (QuickDraw.h); a double-byte character is never split.
#pragma once

#include <string>
#include <vector>

#include "Platform/PowerPlant/UTextTraits.h"

class UTextDrawing {
 public:
  // Lines of the text from the rectangle's top, each aligned as the justification says (teFlushDefault and
  // teFlushLeft: left, teCenter, teFlushRight); without wrap, only carriage returns break lines. Drawing
  // is clipped to the rectangle.
  static void DrawWithJustification(const void* text, SInt32 length, const Rect& rect, SInt16 justification,
                                    Boolean wrap = true);
  // One line at the rectangle's top: when the text is wider than the rectangle, its end is replaced by an
  // ellipsis so that it fits.
  static void DrawTruncatedWithJust(ConstStringPtr text, const Rect& rect, SInt16 justification,
                                    Boolean eraseFirst = false);
  // The colour of dimmed text: halfway to the background.
  static void DimTextColor(RGBColor& ioColor);

  // The text's lines as drawn (UTF-8), for measuring.
  static std::vector<std::string> BreakLines(const void* text, SInt32 length, SInt16 width, Boolean wrap);
  // The text cut at its end with an ellipsis to fit the width (UTF-8).
  static std::string TruncateToWidth(const std::string& utf8, SInt16 width);
};
