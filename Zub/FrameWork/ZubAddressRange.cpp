/*
 * Size, containment, intersection and union of address ranges whose end lies just past the last
 * address. Bounds are compared as signed 32-bit values, so 80000000H and up sort below zero.
 * Intersect and Union read both arguments before storing a result, so either argument may be the
 * object itself.
 */
#include "Zub/FrameWork/ZubAddress.h"

#include <algorithm>

namespace {

SInt32 Signed(const CZubAddress& address) { return static_cast<SInt32>(address.GetValue()); }

}  // namespace

SInt32 CZubAddressRange::GetSize() const {
  // Wraps as the 32-bit difference does.
  return static_cast<SInt32>(mEnd.GetValue() - mBegin.GetValue());
}

bool CZubAddressRange::Contains(const CZubAddress& address) const {
  return Signed(mBegin) <= Signed(address) && Signed(address) < Signed(mEnd);
}

bool CZubAddressRange::Contains(const CZubAddressRange& range) const {
  return Signed(range.mBegin) >= Signed(mBegin) && Signed(range.mEnd) <= Signed(mEnd);
}

bool CZubAddressRange::Intersect(const CZubAddressRange& r1, const CZubAddressRange& r2) {
  const SInt32 begin = std::max(Signed(r1.mBegin), Signed(r2.mBegin));
  const SInt32 end = std::min(Signed(r1.mEnd), Signed(r2.mEnd));
  // Stored even when nothing is shared: 0-10H and 20H-30H leave begin 20H and end 10H, with false
  // as the result.
  mBegin = static_cast<UInt32>(begin);
  mEnd = static_cast<UInt32>(end);
  return begin < end;
}

bool CZubAddressRange::Union(const CZubAddressRange& r1, const CZubAddressRange& r2) {
  // Ranges that merely touch have no gap: 0-10H and 10H-20H give false and 0-20H. With a gap the
  // stored range spans it too.
  const bool gap = Signed(r1.mEnd) < Signed(r2.mBegin) || Signed(r2.mEnd) < Signed(r1.mBegin);
  const SInt32 begin = std::min(Signed(r1.mBegin), Signed(r2.mBegin));
  const SInt32 end = std::max(Signed(r1.mEnd), Signed(r2.mEnd));
  mBegin = static_cast<UInt32>(begin);
  mEnd = static_cast<UInt32>(end);
  return gap;
}

bool Intersects(const CZubAddressRange& r1, const CZubAddressRange& r2) {
  return Signed(r1.GetBegin()) < Signed(r2.GetEnd()) && Signed(r2.GetBegin()) < Signed(r1.GetEnd());
}
