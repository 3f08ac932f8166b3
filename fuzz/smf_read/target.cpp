// Reads any bytes as a Standard MIDI File. The reader must never ask beyond where it has read, must read the
// same from memory as through ReadData, and whatever it reads successfully must come back as the same events
// after our writer has written them again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "Zub/FrameWork/ZubSmfRead.h"
#include "Zub/FrameWork/ZubSmfWrite.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct SShort {
  long delta;
  UInt32 value;
  bool operator==(const SShort&) const = default;
};
struct SLong {
  long delta;
  Bytes bytes;
  bool operator==(const SLong&) const = default;
};
struct SMeta {
  long delta;
  long type;
  Bytes data;
  bool operator==(const SMeta&) const = default;
};
struct STrack {
  bool operator==(const STrack&) const = default;
};
using SEvent = std::variant<STrack, SShort, SLong, SMeta>;

class CBufferRead : public CZubSmfRead {
 public:
  CBufferRead(const unsigned char* data, std::size_t size) : mData(data), mSize(static_cast<long>(size)) {}

  void ReadTrackChunk(const CTrackChunk&) override { mEvents.emplace_back(STrack{}); }
  void ReadShortMessage(long delta, const CZubShortMessage& message) override {
    mEvents.emplace_back(SShort{delta, message.GetMessageData()});
  }
  void ReadLongMessage(long delta, const CZubLongMessage& message) override {
    mEvents.emplace_back(SLong{delta, message.GetMessage()});
    CZubMavrelMessage mavrel;
    if (mavrel.ParseMessage(message.GetMessage(), 4) && mavrel.GetCheckSum() == mavrel.CheckSum()) ++mDataSets;
  }
  void ReadMetaEvent(long delta, const CMetaEvent& event) override {
    mEvents.emplace_back(SMeta{delta, event.GetType(), event.GetData()});
    // Every accessor must cope with data of any length.
    (void)event.GetSequenceNumber();
    (void)event.GetText();
    (void)event.GetTempoBpm();
    (void)event.GetSmpteOffset();
    (void)event.GetTimeSignature();
    (void)event.GetKeySignature();
    (void)event.GetMidiChannelPrefix();
  }
  std::vector<unsigned char> ReadData(long offset, long size) override {
    if (offset < 0 || offset > mSize || size < 0) __builtin_trap();
    const long end = offset + std::min(size, mSize - offset);
    return Bytes(mData + offset, mData + end);
  }

  std::vector<SEvent> mEvents;
  int mDataSets = 0;

 private:
  const unsigned char* mData;
  long mSize;
};

class CBufferWrite : public CZubSmfWrite {
 public:
  long WriteData(long offset, const std::vector<unsigned char>& bytes) override {
    return WriteDataTo(mFile, offset, bytes);
  }
  Bytes mFile;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

Bytes Rewrite(const std::vector<SEvent>& events) {
  CBufferWrite writer;
  Check(writer.WriteBegin());
  for (const auto& event : events) {
    if (std::holds_alternative<STrack>(event)) {
      Check(writer.WriteTrackBegin());
    } else if (const auto* s = std::get_if<SShort>(&event)) {
      CZubShortMessage message;
      message.SetMessageData(s->value);
      Check(writer.WriteShortMessage(s->delta, message));
    } else if (const auto* l = std::get_if<SLong>(&event)) {
      CZubLongMessage message;
      Check(message.SetMessage(l->bytes));
      Check(writer.WriteLongMessage(l->delta, message));
    } else if (const auto* m = std::get_if<SMeta>(&event)) {
      if (m->type == CZubSmf::MetaEndOfTrack) {
        // The end of a track carries no data in our files.
        Check(writer.WriteTrackEnd(m->delta));
      } else {
        Check(writer.WriteMetaEvent(m->delta, CZubSmf::CMetaEvent(m->type, m->data)));
      }
    }
  }
  Check(writer.WriteEnd() > 0);
  return writer.mFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const unsigned char kNothing = 0;
  CBufferRead reader(data ? data : &kNothing, data ? size : 0);
  const bool read = reader.Read();
  // Read straight from memory, the same bytes give the same events and result.
  CBufferRead fromMemory(&kNothing, 0);
  Check(fromMemory.Read(std::span<const unsigned char>(data ? data : &kNothing, data ? size : 0)) == read);
  Check(fromMemory.mEvents == reader.mEvents);
  if (!read) return 0;

  // End-of-track data are not written back; leave them out of the comparison.
  std::vector<SEvent> expected = reader.mEvents;
  for (auto& event : expected) {
    if (auto* m = std::get_if<SMeta>(&event); m && m->type == CZubSmf::MetaEndOfTrack) m->data.clear();
  }
  const Bytes file = Rewrite(expected);
  CBufferRead again(file.data(), file.size());
  Check(again.Read());
  Check(again.mEvents == expected);
  Check(again.mDataSets == reader.mDataSets);
  return 0;
}
