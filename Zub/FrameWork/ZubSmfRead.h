// Standard MIDI File parser: pulls its bytes through ReadData and hands every chunk header and event to the
// callbacks of a derived class.
#pragma once

#include <cstddef>
#include <istream>
#include <span>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubSmf.h"

class CZubSmfRead : public CZubSmf {
 public:
  // The largest file the readers take into memory: every patch of a unit, 256 of them, even at one data byte
  // per data set, fits several times over.
  static constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;

  CZubSmfRead() = default;
  virtual ~CZubSmfRead() = default;

  void Initialize();
  // True when the header and every track up to its end-of-track event were read.
  bool Read();
  // The same, straight from a file that lies whole in memory, without ReadData; the bytes must stay as they are
  // until it returns.
  bool Read(std::span<const unsigned char> file);
  // Takes the whole file from a stream into buffer, in pieces and without asking the stream its size (a folder
  // or a pipe cannot give a true one), then reads it from there.
  // False when the stream fails, holds more than kMaxFileSize bytes or no valid file, or memory runs out.
  bool ReadStream(std::istream& stream, std::vector<unsigned char>& buffer);

  // The callbacks do nothing unless overridden.
  virtual void ReadHeaderChunk(const CHeaderChunk& header);
  virtual void ReadTrackChunk(const CTrackChunk& track);
  virtual void ReadShortMessage(long delta, const CZubShortMessage& message);
  virtual void ReadLongMessage(long delta, const CZubLongMessage& message);
  virtual void ReadMetaEvent(long delta, const CMetaEvent& event);
  // At most `size` bytes from `offset`; fewer mean the end of the input. The parser asks for blocks ahead of
  // what it needs, so `size` may reach well past the end.
  virtual std::vector<unsigned char> ReadData(long offset, long size) = 0;

 protected:
  // ReadData served from a buffer: at most `size` bytes from `offset`, none from its end on.
  static std::vector<unsigned char> ReadDataFrom(const std::vector<unsigned char>& buffer, long offset, long size);

  bool ReadTrackEvent();
  // The value, or -1 when the input ends or a fourth byte still has its high bit set.
  long ReadVariableLengthValue();

  SInt16 mTrackCount = 0;
  SInt32 mReadOffset = 0;
  bool mEndOfTrack = false;
  UInt8 mRunningStatus = 0;

 private:
  // The next `size` bytes, valid until the next fetch; null when the input ends first.
  const unsigned char* Fetch(long size) {
    const long begin = static_cast<long>(mReadOffset) - mWindowOffset;
    if (size <= 0 || begin < 0 || size > mWindowSize - begin) return FetchBeyondWindow(size);
    mReadOffset += static_cast<SInt32>(size);
    return mWindow + begin;
  }
  // The same for what the window does not hold: a new block from ReadData, or the end of a file in memory.
  const unsigned char* FetchBeyondWindow(long size);
  bool ReadByte(unsigned char& byte);
  bool ReadMidiEvent(long delta, unsigned char status);
  bool ReadSystemExclusive(long delta, unsigned char status);
  bool ReadMeta(long delta);

  bool ReadChunks();
  void ForgetInput();

  // The bytes at hand, from the file's offset mWindowOffset on: the whole file when it is read from memory,
  // else the last block that ReadData gave. Input is asked for in blocks, so that single bytes do not cost a
  // call each.
  static constexpr long kReadAhead = 4096;
  bool mFromMemory = false;
  const unsigned char* mWindow = nullptr;
  SInt32 mWindowOffset = 0;
  SInt32 mWindowSize = 0;
  std::vector<unsigned char> mCache;
  // Exchanged with the message's bytes, so that both keep their storage from one event to the next.
  std::vector<unsigned char> mFrame;
  CZubLongMessage mMessage;
};
