// Drawing and window helpers: one line of text fitted into a rectangle, the XOR lines that follow a
// dragged split, the screen below the menu bar, and the frame widths of a window.
#pragma once

#include "Platform/WindowLayer/Windows.h"

class UDrawUtils {
 public:
  // One line of at most 255 characters, clipped to the rectangle. Horizontal: -1 right, 1 centre, else
  // left (a text wider than the rectangle always starts at its left). Vertical: -1 bottom, 1 centre, else top.
  static void DrawString(const char* text, const Rect& rect, short hAlign, short vAlign, bool outline);
  // A gray line in XOR mode, `width` pixels thick and centred on v (h), so that drawing it again removes
  // it. The pen and the colours are left as they were.
  static void DrawHorizSplitLine(short v, short left, short right, short width);
  static void DrawVertSplitLine(short h, short top, short bottom, short width);
  // The main screen without the menu bar's height at its top.
  static void GetScreenBounds(Rect& bounds);
  // The thickness of the window's frame on each side; all zero for no window.
  static void GetWindowContentMargin(WindowRef window, Rect& margin);
  // A structure rectangle of the window turned into its content rectangle; unchanged for no window.
  static void CalcWindowStructureToContentRect(WindowRef window, Rect& rect);
  // Every window of the class library redraws itself completely: later, or at once.
  static void RefreshAllWindows();
  static void UpdateAllWindows();
};
