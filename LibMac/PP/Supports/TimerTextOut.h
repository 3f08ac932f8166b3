// The base of the timed message window: a text output whose notices stay for a while after the last write,
// with a blank margin around the text.
#pragma once

#include <cstdint>

#include "Library/KZ/Com/TextOutAbstract.h"
#include "Library/KZ/Mac/RectT.h"

namespace PX {

class ATimerTextOut : public KZ::ATextOut {
 public:
  // Ticks of KZ::GetCurrentTimeA (about 3.1 seconds), and 20 pixels on every side.
  static constexpr long kDefaultTimeout = 3000;
  static constexpr long kDefaultMargin = 20;

  ATimerTextOut();
  ~ATimerTextOut() override;

  virtual void SetTimeout(long timeout);
  virtual long GetTimeout() const;
  virtual void SetMargin(const KZ::CRectT<long>& margin);
  virtual const KZ::CRectT<long>& GetMargin() const;

 private:
  std::int32_t mTimeout = kDefaultTimeout;
  KZ::CRectT<long> mMargin{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
};

}  // namespace PX
