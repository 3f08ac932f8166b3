// The value types of Standard MIDI Files shared by the reader and the writer: the header chunk, the track
// chunk header and meta events.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

class CZubSmf {
 public:
  enum EMetaType : SInt32 {
    MetaUnset = -1,
    MetaSequenceNumber = 0x00,
    MetaText = 0x01,
    MetaCopyright = 0x02,
    MetaTrackName = 0x03,
    MetaInstrumentName = 0x04,
    MetaWords = 0x05,
    MetaMarker = 0x06,
    MetaCuePoint = 0x07,
    MetaMidiChannelPrefix = 0x20,
    MetaEndOfTrack = 0x2F,
    MetaTempo = 0x51,
    MetaSmpteOffset = 0x54,
    MetaTimeSignature = 0x58,
    MetaKeySignature = 0x59,
    MetaSequencerSpecific = 0x7F
  };

  struct SSmpteOffset {
    unsigned char hours = 0;
    unsigned char minutes = 0;
    unsigned char seconds = 0;
    unsigned char frames = 0;
    unsigned char hundredths = 0;  // of a frame
    friend bool operator==(const SSmpteOffset&, const SSmpteOffset&) = default;
  };

  struct STimeSignature {
    unsigned char numerator = 4;
    unsigned char denominator = 2;  // as a power of 2
    unsigned char clocksPerClick = 24;
    unsigned char thirtySecondsPerQuarter = 8;
    friend bool operator==(const STimeSignature&, const STimeSignature&) = default;
  };

  struct SKeySignature {
    signed char sharps = 0;  // negative: flats
    unsigned char minor = 0;
    friend bool operator==(const SKeySignature&, const SKeySignature&) = default;
  };

  // The 14-byte header chunk, kept in the byte layout of the file.
  class CHeaderChunk {
   public:
    CHeaderChunk() { Initialize(); }

    void Initialize();
    bool IsChunkTypeValid() const;
    bool IsLengthValid() const;

    short GetFormat() const;
    void SetFormat(short format);
    short GetTrackCount() const;
    void SetTrackCount(short count);
    long GetDivision() const;
    void SetDivision(long division);
    bool IsDivisionSmpte() const { return (mData[12] & 0x80) != 0; }
    short GetSmpteFormat() const { return static_cast<short>(mData[12] & 0x7F); }
    void SetSmpteFormat(short format) { mData[12] = static_cast<unsigned char>(format | 0x80); }
    short GetSmpteDivision() const { return mData[13]; }
    void SetSmpteDivision(short ticksPerFrame) { mData[13] = static_cast<unsigned char>(ticksPerFrame); }

    static constexpr long DataSize() { return 14; }
    std::vector<unsigned char> GetData() const { return {mData.begin(), mData.end()}; }
    // Takes the first 14 bytes; a shorter array fills only its part.
    void SetData(const std::vector<unsigned char>& bytes);

   private:
    std::array<unsigned char, 14> mData{};
  };

  // The 8-byte header of a track chunk: "MTrk" and the length of the track's data.
  class CTrackChunk {
   public:
    CTrackChunk() { Initialize(); }

    void Initialize();
    bool IsChunkTypeValid() const;
    long GetLength() const;
    void SetLength(long length);

    static constexpr long DataSize() { return 8; }
    std::vector<unsigned char> GetData() const { return {mData.begin(), mData.end()}; }
    void SetData(const std::vector<unsigned char>& bytes);

   private:
    std::array<unsigned char, 8> mData{};
  };

  // A meta event: its type (the low byte goes into the file) and its data. Getters of a shorter data than their
  // layout needs read the missing bytes as 0.
  class CMetaEvent {
   public:
    CMetaEvent() = default;
    explicit CMetaEvent(long type) : mType(static_cast<SInt32>(type)) {}
    CMetaEvent(long type, const std::vector<unsigned char>& data) : mType(static_cast<SInt32>(type)), mData(data) {}

    void Initialize();

    long GetType() const { return mType; }
    void SetType(long type) { mType = static_cast<SInt32>(type); }
    const std::vector<unsigned char>& GetData() const { return mData; }
    void SetData(const std::vector<unsigned char>& data) { mData = data; }

    short GetSequenceNumber() const;
    void SetSequenceNumber(short number);
    std::string GetText() const;
    void SetText(const std::string& text);
    std::string GetCopyright() const { return GetText(); }
    void SetCopyright(const std::string& text) { SetText(text); }
    std::string GetTrackName() const { return GetText(); }
    void SetTrackName(const std::string& text) { SetText(text); }
    std::string GetInstrumentName() const { return GetText(); }
    void SetInstrumentName(const std::string& text) { SetText(text); }
    std::string GetWords() const { return GetText(); }
    void SetWords(const std::string& text) { SetText(text); }
    std::string GetMarker() const { return GetText(); }
    void SetMarker(const std::string& text) { SetText(text); }
    std::string GetCuePoint() const { return GetText(); }
    void SetCuePoint(const std::string& text) { SetText(text); }
    unsigned char GetMidiChannelPrefix() const;
    void SetMidiChannelPrefix(unsigned char channel);
    // Microseconds per quarter note, 24 bits.
    long GetTempo() const;
    void SetTempo(long tempo);
    double GetTempoBpm() const;
    void SetTempoBpm(double bpm);
    SSmpteOffset GetSmpteOffset() const;
    void SetSmpteOffset(const SSmpteOffset& offset);
    STimeSignature GetTimeSignature() const;
    void SetTimeSignature(const STimeSignature& signature);
    SKeySignature GetKeySignature() const;
    void SetKeySignature(const SKeySignature& signature);
    std::vector<unsigned char> GetSequencerSpecific() const { return mData; }
    void SetSequencerSpecific(const std::vector<unsigned char>& data) { mData = data; }

   private:
    unsigned char At(std::size_t index) const { return index < mData.size() ? mData[index] : 0; }

    SInt32 mType = MetaUnset;
    std::vector<unsigned char> mData;
  };
};
