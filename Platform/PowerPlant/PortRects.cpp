/*
 * Invalidates or validates parts of a window given in port coordinates, by shifting them to the
 * port's present local coordinates just before the Window Manager call. The origin is read anew on
 * each call, so refocusing between calls does no harm.
 */
#include "Platform/PowerPlant/PortRects.h"

#include <algorithm>

namespace PP_PortRects {

namespace {

// The window port's local coordinates now are port coordinates moved by the port's origin.
Point CurrentOrigin(WindowRef window) {
  Rect bounds;
  GetPortBounds(GetWindowPort(window), &bounds);
  return Point{bounds.top, bounds.left};
}

// With port bounds starting at left 30, top 50, a port rectangle at left 10, top 5 becomes left
// 40, top 55.
Rect ToCurrentLocal(WindowRef window, const Rect& portRect) {
  const Point origin = CurrentOrigin(window);
  Rect rect = portRect;
  OffsetRect(&rect, origin.h, origin.v);
  return rect;
}

}  // namespace

void InvalPortRect(WindowRef window, const Rect& portRect) {
  if (!window || EmptyRect(&portRect)) return;
  const Rect rect = ToCurrentLocal(window, portRect);
  InvalWindowRect(window, &rect);
}

void ValidPortRect(WindowRef window, const Rect& portRect) {
  if (!window || EmptyRect(&portRect)) return;
  const Rect rect = ToCurrentLocal(window, portRect);
  ValidWindowRect(window, &rect);
}

void InvalPortRgn(WindowRef window, RgnHandle portRegion) {
  if (!window || !portRegion) return;
  const Point origin = CurrentOrigin(window);
  // The shift is done on a copy, so the caller's region keeps its port coordinates.
  StQDRegion region;
  CopyRgn(portRegion, region);
  OffsetRgn(region, origin.h, origin.v);
  InvalWindowRgn(window, region);
}

SInt16 Clamp16(SInt32 value) { return static_cast<SInt16>(std::clamp<SInt32>(value, -32768, 32767)); }

// Comparing the limited edges with the inputs detects clamping: a right edge of 40000 is stored as
// 32767 and gives false.
Boolean MakeRect(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom, Rect& outRect) {
  outRect = Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
  return outRect.left == left && outRect.top == top && outRect.right == right && outRect.bottom == bottom;
}

}  // namespace PP_PortRects
