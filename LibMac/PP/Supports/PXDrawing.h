// The drawing and window helpers of the timed message window's library, in namespace PX; each does what the
// utility library's UDrawUtils function of the same name does.
#pragma once

#include "Platform/WindowLayer/Windows.h"

namespace PX {

// One line of at most 255 characters, clipped to the rectangle (the clip and the outline preference are put
// back). Horizontal: -1 right, 1 centre, else left; a text wider than the rectangle always starts at its
// left. Vertical: -1 bottom, 1 centre, else top.
void DrawString(const char* text, const Rect& rect, short hAlign, short vAlign, bool outline);
// A gray line in XOR mode `width` pixels thick, its top (left) edge at v (h) less half the width, so that
// drawing it again removes it; the pen is put back.
void DrawHorizSplitLine(short v, short left, short right, short width);
void DrawVertSplitLine(short h, short top, short bottom, short width);
// The main screen without the menu bar's height at its top.
void GetScreenBounds(Rect& bounds);
// The thickness of the window's frame on each side; all zero for no window.
void GetWindowContentMargin(WindowRef window, Rect& margin);
// A structure rectangle of the window turned into its content rectangle; unchanged for no window.
void CalcWindowStructureToContentRect(WindowRef window, Rect& rect);
// Every window of the class library redraws itself completely: later, or at once.
void RefreshAllWindows();
void UpdateAllWindows();

}  // namespace PX
