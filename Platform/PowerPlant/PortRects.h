// Rectangles of a window's port in port coordinates (origin at the content's top left), whatever origin the
// port is focused with now; and conversions between the 32-bit and 16-bit worlds.
#pragma once

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/Windows.h"

namespace PP_PortRects {

void InvalPortRect(WindowRef window, const Rect& portRect);
void ValidPortRect(WindowRef window, const Rect& portRect);
void InvalPortRgn(WindowRef window, RgnHandle portRegion);

SInt16 Clamp16(SInt32 value);
// A rectangle from 32-bit edges, each limited to 16 bits; false when any edge had to be limited.
Boolean MakeRect(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom, Rect& outRect);

}  // namespace PP_PortRects
