/*
 * Holds the timeout and margin that a derived output reads back through the getters; the timeout
 * is narrowed to 32 bits when set.
 */
#include "LibMac/PP/Supports/TimerTextOut.h"

namespace PX {

ATimerTextOut::ATimerTextOut() = default;

ATimerTextOut::~ATimerTextOut() = default;

void ATimerTextOut::SetTimeout(long timeout) { mTimeout = static_cast<std::int32_t>(timeout); }

long ATimerTextOut::GetTimeout() const { return mTimeout; }

void ATimerTextOut::SetMargin(const KZ::CRectT<long>& margin) { mMargin = margin; }

const KZ::CRectT<long>& ATimerTextOut::GetMargin() const { return mMargin; }

}  // namespace PX
