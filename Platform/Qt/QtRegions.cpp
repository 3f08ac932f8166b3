// Regions: sets of pixels in local coordinates.
#include "Platform/Qt/QtToolboxInternal.h"

// Implements set operations on heap-allocated handles that each wrap one QRegion, leaving the
// pixel arithmetic to Qt. NewRgn hands out an empty region that its caller owns until DisposeRgn.
// Operations that write a region do nothing on a null handle, while the queries answer a null as
// an empty region or as false. The combining calls build the new set before assigning it, so the
// result may be one of the operands.
RgnHandle NewRgn() { return new OpaqueRgnHandle; }

void DisposeRgn(RgnHandle region) { delete region; }

void CopyRgn(RgnHandle source, RgnHandle destination) {
  if (source != nullptr && destination != nullptr) {
    destination->region = source->region;
  }
}

void SetEmptyRgn(RgnHandle region) {
  if (region != nullptr) {
    region->region = QRegion();
  }
}

void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
  if (region != nullptr) {
    // Edges are half open: left 10 and right 30 give a width of 20, columns 10 to 29. Crossed or
    // equal edges give the empty region, so QRegion is not handed a zero or negative size.
    region->region = right > left && bottom > top ? QRegion(left, top, right - left, bottom - top) : QRegion();
  }
}

void RectRgn(RgnHandle region, const Rect* rect) {
  if (rect != nullptr) {
    SetRectRgn(region, rect->left, rect->top, rect->right, rect->bottom);
  }
}

void OffsetRgn(RgnHandle region, SInt16 dh, SInt16 dv) {
  if (region != nullptr) {
    region->region.translate(dh, dv);
  }
}

void InsetRgn(RgnHandle region, SInt16 dh, SInt16 dv) {
  if (region == nullptr || (dh == 0 && dv == 0)) {
    return;
  }
  // Works on a copy, because the loops keep shifting the untouched original.
  QRegion result = region->region;
  if (dh > 0 || dv > 0) {
    // Shrinking: what stays when the region is moved by up to the inset either way.
    for (int d = 1; d <= dh; ++d) {
      // Each distance is tried, not just the last, so that a hole or gap narrower than the inset
      // still cuts away its surroundings. Columns 0 to 9 with dh 2 end as columns 2 to 7.
      result &= region->region.translated(d, 0) & region->region.translated(-d, 0);
    }
    for (int d = 1; d <= dv; ++d) {
      result &= region->region.translated(0, d) & region->region.translated(0, -d);
    }
  }
  if (dh < 0 || dv < 0) {
    for (int d = 1; d <= -dh; ++d) {
      result |= region->region.translated(d, 0) | region->region.translated(-d, 0);
    }
    // Growing up and down starts from the already widened shape, which fills the corners. Shifting
    // the original instead would turn a grown square into a cross.
    const QRegion widened = result;
    for (int d = 1; d <= -dv; ++d) {
      result |= widened.translated(0, d) | widened.translated(0, -d);
    }
  }
  region->region = result;
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle result) {
  if (a != nullptr && b != nullptr && result != nullptr) {
    result->region = a->region & b->region;
  }
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle result) {
  if (a != nullptr && b != nullptr && result != nullptr) {
    result->region = a->region | b->region;
  }
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result) {
  if (a != nullptr && b != nullptr && result != nullptr) {
    result->region = a->region - b->region;
  }
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle result) {
  if (a != nullptr && b != nullptr && result != nullptr) {
    result->region = a->region ^ b->region;
  }
}

Boolean EmptyRgn(RgnHandle region) { return region == nullptr || region->region.isEmpty(); }

Boolean EqualRgn(RgnHandle a, RgnHandle b) { return a != nullptr && b != nullptr && a->region == b->region; }

Boolean PtInRgn(Point point, RgnHandle region) {
  return region != nullptr && region->region.contains(QPoint(point.h, point.v));
}

// True when at least one pixel is shared; the rectangle need not lie wholly inside. An empty
// rectangle meets nothing.
Boolean RectInRgn(const Rect* rect, RgnHandle region) {
  if (rect == nullptr || region == nullptr || EmptyRect(rect)) {
    return false;
  }
  return region->region.intersects(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds) {
  *bounds = Rect{};
  if (region != nullptr && !region->region.isEmpty()) {
    // Bottom and right are computed as start plus size, since QRect::bottom() and right() name the
    // last pixel inside. Top 5 and height 10 give bottom 15, not 14. An empty region leaves the
    // zero rectangle set above.
    const QRect box = region->region.boundingRect();
    *bounds =
        Rect{SInt16(box.top()), SInt16(box.left()), SInt16(box.top() + box.height()), SInt16(box.left() + box.width())};
  }
  return bounds;
}

// An empty region has no rectangles and counts as rectangular; a null handle does not.
Boolean IsRegionRectangular(RgnHandle region) { return region != nullptr && region->region.rectCount() <= 1; }
