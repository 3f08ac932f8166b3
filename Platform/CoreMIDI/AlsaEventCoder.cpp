#include "Platform/CoreMIDI/AlsaEventCoder.h"

namespace KZMIDI {

namespace {

// A coder's own buffer collects System Exclusive for encoding; the decoder writes into the caller's.
constexpr std::size_t kDecodeBuffer = 16;

}  // namespace

CAlsaEventCoder::CAlsaEventCoder(std::size_t sysExPiece) {
  if (snd_midi_event_new(sysExPiece > 0 ? sysExPiece : kDefaultSysExPiece, &mEncoder) < 0) {
    mEncoder = nullptr;
  }
  if (snd_midi_event_new(kDecodeBuffer, &mDecoder) < 0) {
    mDecoder = nullptr;
  }
  if (mDecoder != nullptr) {
    // Every message keeps its status byte: the receiver splits messages at status bytes.
    snd_midi_event_no_status(mDecoder, 1);
  }
}

CAlsaEventCoder::~CAlsaEventCoder() {
  if (mEncoder != nullptr) {
    snd_midi_event_free(mEncoder);
  }
  if (mDecoder != nullptr) {
    snd_midi_event_free(mDecoder);
  }
}

void CAlsaEventCoder::ResetEncoder() {
  if (mEncoder != nullptr) {
    snd_midi_event_reset_encode(mEncoder);
  }
}

}  // namespace KZMIDI
