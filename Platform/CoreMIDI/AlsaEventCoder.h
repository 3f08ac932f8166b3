// MIDI bytes to sequencer events and back, through ALSA's MIDI event coder. Needs no sequencer.
#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>

#include "Platform/Toolbox/MacTypes.h"

namespace KZMIDI {

class CAlsaEventCoder {
 public:
  // System Exclusive longer than `sysExPiece` bytes is sent as several events of at most that many bytes.
  explicit CAlsaEventCoder(std::size_t sysExPiece = kDefaultSysExPiece);
  ~CAlsaEventCoder();
  CAlsaEventCoder(const CAlsaEventCoder&) = delete;
  CAlsaEventCoder& operator=(const CAlsaEventCoder&) = delete;

  static constexpr std::size_t kDefaultSysExPiece = 256;

  bool IsValid() const { return mEncoder != nullptr && mDecoder != nullptr; }

  // Turns a byte stream into events, one call of `emit(snd_seq_event_t&)` per complete event (the event and
  // the bytes it points to live only during the call). A message cut off at the end is completed by the next
  // call's bytes. Returns the number of events. Allocates nothing.
  template <typename Emit>
  std::size_t Encode(const UInt8* bytes, std::size_t length, Emit&& emit);
  // Forgets a message begun by earlier bytes.
  void ResetEncoder();

  // The MIDI bytes of an event, each message with its status byte, given to `sink(bytes, length)`; `buffer`
  // holds `capacity` bytes. System Exclusive data comes in the piece the event holds, cut again into pieces
  // of at most `capacity` bytes when larger. Returns the event's byte count (0 for events that carry no MIDI
  // bytes). Allocates nothing.
  template <typename Sink>
  std::size_t Decode(const snd_seq_event_t& event, UInt8* buffer, std::size_t capacity, Sink&& sink);

 private:
  snd_midi_event_t* mEncoder = nullptr;
  snd_midi_event_t* mDecoder = nullptr;
};

template <typename Emit>
std::size_t CAlsaEventCoder::Encode(const UInt8* bytes, std::size_t length, Emit&& emit) {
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

template <typename Sink>
std::size_t CAlsaEventCoder::Decode(const snd_seq_event_t& event, UInt8* buffer, std::size_t capacity, Sink&& sink) {
  if (event.type == SND_SEQ_EVENT_SYSEX && event.data.ext.len > capacity) {
    // Too long for one piece: copied as the coder would, a piece at a time.
    const auto* data = static_cast<const UInt8*>(event.data.ext.ptr);
    std::size_t left = event.data.ext.len;
    const std::size_t total = left;
    while (left > 0 && data != nullptr && capacity > 0) {
      const std::size_t piece = left < capacity ? left : capacity;
      sink(data, piece);
      data += piece;
      left -= piece;
    }
    return total;
  }
  if (mDecoder == nullptr) {
    return 0;
  }
  const long length = snd_midi_event_decode(mDecoder, buffer, static_cast<long>(capacity), &event);
  if (length <= 0) {
    return 0;
  }
  sink(static_cast<const UInt8*>(buffer), static_cast<std::size_t>(length));
  return static_cast<std::size_t>(length);
}

}  // namespace KZMIDI
