#include "Zub/Mac/MacMidiOutDevice.h"

#include <cstring>

#include "Zub/FrameWork/ZubTimeCounter.h"
#include "Zub/Mac/MidiOperation.h"

namespace {

// Timer 0 measures the send; the duration only has to outlast it.
constexpr long kSendTimer = 0;
constexpr long kSendTimerDuration = 2000;
// A byte takes 10 bits at 31250 baud: 0.32 ms, or 1000 / 3125 ms.
constexpr long long kMillisecondsPerByteNumerator = 1000;
constexpr long long kMillisecondsPerByteDenominator = 3125;
// Messages up to this length go out as short messages.
constexpr unsigned long kShortMessageLength = 4;

}  // namespace

unsigned char CMacMidiOutDevice::sBuffer[CMacMidiOutDevice::kBufferSize];

CMacMidiOutDevice::CMacMidiOutDevice(long port) : mPort(static_cast<SInt32>(port)) { MidiOutDevices().push_back(this); }

long CMacMidiOutDevice::PacingDelay(unsigned long length, long elapsed) {
  const long long wire = static_cast<long long>(length) * kMillisecondsPerByteNumerator;
  const long long spent = static_cast<long long>(elapsed) * kMillisecondsPerByteDenominator;
  if (wire <= spent) return -1;
  return static_cast<long>((wire - spent) / kMillisecondsPerByteDenominator);
}

void CMacMidiOutDevice::SendMessage(const std::vector<unsigned char>& message) {
  CMidiOperation* const system = CMidiOperation::GetCurrent();
  if (system == nullptr || !system->IsSystemAvailable()) return;

  const unsigned long length = message.size();
  // A message too long for the buffer goes as it is; the system refuses it.
  const unsigned char* bytes = message.data();
  if (length > 0 && length <= kBufferSize) {
    std::memcpy(sBuffer, message.data(), length);
    bytes = sBuffer;
  }

  CZubTimeCounter counter;
  counter.Set(kSendTimer, kSendTimerDuration);
  if (length <= kShortMessageLength) {
    system->SendMidiMsg(mPort, bytes, static_cast<long>(length));
  } else {
    system->SendSysxMsg(mPort, bytes, static_cast<long>(length));
  }
  const long delay = PacingDelay(length, counter.GetTime(kSendTimer));
  if (delay >= 0) CZubTimeCounter::Sleep(delay);
}
