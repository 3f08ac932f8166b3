/*
 * Passes each PX call straight on to UDrawUtils with the same arguments in the same order. Nothing
 * is checked, converted or remembered here, so null windows and odd rectangles are dealt with
 * there, and a change in behaviour has to be made there too.
 */
#include "LibMac/PP/Supports/PXDrawing.h"

#include "LibMac/Utility/DrawUtils.h"

namespace PX {

void DrawString(const char* text, const Rect& rect, short hAlign, short vAlign, bool outline) {
  UDrawUtils::DrawString(text, rect, hAlign, vAlign, outline);
}

void DrawHorizSplitLine(short v, short left, short right, short width) {
  UDrawUtils::DrawHorizSplitLine(v, left, right, width);
}

void DrawVertSplitLine(short h, short top, short bottom, short width) {
  UDrawUtils::DrawVertSplitLine(h, top, bottom, width);
}

void GetScreenBounds(Rect& bounds) { UDrawUtils::GetScreenBounds(bounds); }

void GetWindowContentMargin(WindowRef window, Rect& margin) { UDrawUtils::GetWindowContentMargin(window, margin); }

void CalcWindowStructureToContentRect(WindowRef window, Rect& rect) {
  UDrawUtils::CalcWindowStructureToContentRect(window, rect);
}

void RefreshAllWindows() { UDrawUtils::RefreshAllWindows(); }

void UpdateAllWindows() { UDrawUtils::UpdateAllWindows(); }

}  // namespace PX
