/*
 * Converts between the raw data bytes of a meta event and typed values. The getters do not look at
 * the event's type, and the setters replace the whole data but leave the type alone, so the caller
 * must pair type and value.
 */
#include "Zub/FrameWork/ZubSmf.h"

namespace {

constexpr long kMaxTempo = 0xFFFFFF;  // three bytes in the file

}  // namespace

void CZubSmf::CMetaEvent::Initialize() {
  mType = MetaUnset;
  mData.clear();
}

// High byte first: 01 02 gives 258, and a first byte of 0x80 or more gives a negative number.
short CZubSmf::CMetaEvent::GetSequenceNumber() const { return static_cast<short>((At(0) << 8) | At(1)); }

void CZubSmf::CMetaEvent::SetSequenceNumber(short number) {
  const auto value = static_cast<UInt16>(number);
  mData = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

std::string CZubSmf::CMetaEvent::GetText() const { return std::string(mData.begin(), mData.end()); }

void CZubSmf::CMetaEvent::SetText(const std::string& text) { mData.assign(text.begin(), text.end()); }

unsigned char CZubSmf::CMetaEvent::GetMidiChannelPrefix() const { return At(0); }

void CZubSmf::CMetaEvent::SetMidiChannelPrefix(unsigned char channel) { mData = {channel}; }

long CZubSmf::CMetaEvent::GetTempo() const { return (long(At(0)) << 16) | (long(At(1)) << 8) | At(2); }

// Only the low 24 bits are kept, so the caller has to stay within them. 500000 is stored as 07 A1
// 20.
void CZubSmf::CMetaEvent::SetTempo(long tempo) {
  mData = {static_cast<unsigned char>(tempo >> 16), static_cast<unsigned char>(tempo >> 8),
           static_cast<unsigned char>(tempo)};
}

double CZubSmf::CMetaEvent::GetTempoBpm() const {
  const long tempo = GetTempo();
  // 500000 microseconds give 120 bpm. A tempo of 0, which empty data also yields, gives 0 instead
  // of a division by zero.
  return tempo > 0 ? 60000000.0 / static_cast<double>(tempo) : 0.0;
}

void CZubSmf::CMetaEvent::SetTempoBpm(double bpm) {
  // A tempo too slow for three bytes (or no tempo at all) is held at the slowest one the file can carry.
  const double tempo = bpm > 0 ? 60000000.0 / bpm : static_cast<double>(kMaxTempo);
  // The limit is compared as a double, before the conversion, because a value too large for long
  // could not be converted. The fraction is cut off: 130 bpm gives 461538.
  SetTempo(tempo >= static_cast<double>(kMaxTempo) ? kMaxTempo : static_cast<long>(tempo));
}

CZubSmf::SSmpteOffset CZubSmf::CMetaEvent::GetSmpteOffset() const { return {At(0), At(1), At(2), At(3), At(4)}; }

void CZubSmf::CMetaEvent::SetSmpteOffset(const SSmpteOffset& offset) {
  mData = {offset.hours, offset.minutes, offset.seconds, offset.frames, offset.hundredths};
}

// Empty data gives zeros here, not the 4/4 defaults of the struct.
CZubSmf::STimeSignature CZubSmf::CMetaEvent::GetTimeSignature() const { return {At(0), At(1), At(2), At(3)}; }

void CZubSmf::CMetaEvent::SetTimeSignature(const STimeSignature& signature) {
  mData = {signature.numerator, signature.denominator, signature.clocksPerClick, signature.thirtySecondsPerQuarter};
}

// The first byte is signed: 0xFD means three flats.
CZubSmf::SKeySignature CZubSmf::CMetaEvent::GetKeySignature() const { return {static_cast<signed char>(At(0)), At(1)}; }

void CZubSmf::CMetaEvent::SetKeySignature(const SKeySignature& signature) {
  mData = {static_cast<unsigned char>(signature.sharps), signature.minor};
}
