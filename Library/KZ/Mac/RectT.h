// A rectangle of any number type, kept in the order left, top, right, bottom.
#pragma once

namespace KZ {

template <typename T>
struct CRectT {
  T left{};
  T top{};
  T right{};
  T bottom{};

  constexpr CRectT() = default;
  constexpr CRectT(T inLeft, T inTop, T inRight, T inBottom)
      : left(inLeft), top(inTop), right(inRight), bottom(inBottom) {}

  constexpr T Width() const { return right - left; }
  constexpr T Height() const { return bottom - top; }

  friend constexpr bool operator==(const CRectT&, const CRectT&) = default;
};

}  // namespace KZ
