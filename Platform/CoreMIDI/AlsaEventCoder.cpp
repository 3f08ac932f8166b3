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

std::size_t CAlsaEventCoder::Encode(const UInt8* bytes, std::size_t length,
                                    const std::function<void(snd_seq_event_t&)>& emit) {
  if (mEncoder == nullptr) {
    return 0;
  }
  std::size_t events = 0;
  while (length > 0) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    const long used = snd_midi_event_encode(mEncoder, bytes, static_cast<long>(length), &event);
    if (used <= 0) {
      break;
    }
    bytes += used;
    length -= static_cast<std::size_t>(used);
    if (event.type != SND_SEQ_EVENT_NONE) {
      emit(event);
      ++events;
    }
  }
  return events;
}

void CAlsaEventCoder::ResetEncoder() {
  if (mEncoder != nullptr) {
    snd_midi_event_reset_encode(mEncoder);
  }
}

}  // namespace KZMIDI
