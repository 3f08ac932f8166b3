// A parser that records every callback as one line of text, and a writer into a byte buffer that can be told to
// fail, for the Standard MIDI File tests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubSmfRead.h"
#include "Zub/FrameWork/ZubSmfWrite.h"

namespace SmfTest {

using Bytes = std::vector<unsigned char>;

inline std::string Hex(const Bytes& bytes) {
  std::string text;
  char digits[4];
  for (const unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Header(short format, short tracks, short division = 96) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          0,
          static_cast<unsigned char>(format),
          static_cast<unsigned char>(tracks >> 8),
          static_cast<unsigned char>(tracks),
          static_cast<unsigned char>(division >> 8),
          static_cast<unsigned char>(division)};
}

// A track chunk around `events`, its length field set from them.
inline Bytes Track(const Bytes& events) {
  const auto n = static_cast<unsigned>(events.size());
  return Concat({{'M', 'T', 'r', 'k', static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                  static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)},
                 events});
}

// Lines: "H <format> <tracks> <division>", "T <length>", "S <delta> <bytes>", "L <delta> <bytes>",
// "M <delta> <type> <data>".
class CRecordingRead : public CZubSmfRead {
 public:
  explicit CRecordingRead(Bytes file) : mFile(std::move(file)) {}

  std::vector<std::string> mLines;
  long mLargestRequest = 0;
  long mFurthestOffset = 0;

  void ReadHeaderChunk(const CHeaderChunk& header) override {
    mLines.push_back("H " + std::to_string(header.GetFormat()) + " " + std::to_string(header.GetTrackCount()) + " " +
                     std::to_string(header.GetDivision()));
  }
  void ReadTrackChunk(const CTrackChunk& track) override { mLines.push_back("T " + std::to_string(track.GetLength())); }
  void ReadShortMessage(long delta, const CZubShortMessage& message) override {
    mLines.push_back("S " + std::to_string(delta) + " " + Hex(message.GetMessage()));
  }
  void ReadLongMessage(long delta, const CZubLongMessage& message) override {
    mLines.push_back("L " + std::to_string(delta) + " " + Hex(message.GetMessage()));
  }
  void ReadMetaEvent(long delta, const CMetaEvent& event) override {
    std::string line = "M " + std::to_string(delta) + " " + Hex({static_cast<unsigned char>(event.GetType())});
    if (!event.GetData().empty()) line += " " + Hex(event.GetData());
    mLines.push_back(line);
  }
  std::vector<unsigned char> ReadData(long offset, long size) override {
    mLargestRequest = std::max(mLargestRequest, size);
    mFurthestOffset = std::max(mFurthestOffset, offset);
    if (offset < 0 || size <= 0 || offset >= static_cast<long>(mFile.size())) return {};
    const long end = std::min<long>(static_cast<long>(mFile.size()), offset + size);
    return Bytes(mFile.begin() + offset, mFile.begin() + end);
  }

 private:
  Bytes mFile;
};

// Writes into a growing buffer; once `mFailAfter` calls have been made, every further call writes one byte short.
class CBufferWrite : public CZubSmfWrite {
 public:
  Bytes mFile;
  long mCalls = 0;
  long mFailAfter = -1;

  long WriteData(long offset, const std::vector<unsigned char>& bytes) override {
    ++mCalls;
    if (mFailAfter >= 0 && mCalls > mFailAfter) return static_cast<long>(bytes.size()) - 1;
    return WriteDataTo(mFile, offset, bytes);
  }

  SInt32 WriteOffset() const { return mWriteOffset; }
  SInt16 TrackCount() const { return mTrackCount; }
};

}  // namespace SmfTest
