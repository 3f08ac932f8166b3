// Standard MIDI File writer: pushes its bytes through WriteData, which can also rewrite earlier bytes.
#pragma once

#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubSmf.h"

class CZubSmfWrite : public CZubSmf {
 public:
  CZubSmfWrite() = default;
  virtual ~CZubSmfWrite() = default;

  void Initialize();

  bool WriteBegin();
  bool WriteBegin(const CHeaderChunk& header);
  bool WriteTrackBegin();
  bool WriteShortMessage(long delta, const CZubShortMessage& message);
  bool WriteLongMessage(long delta, const CZubLongMessage& message);
  bool WriteMetaEvent(long delta, const CMetaEvent& event);
  bool WriteTrackEnd(long delta);
  // The length of the output, or 0 when the header could not be rewritten.
  long WriteEnd();

  // Up to 0FFFFFFFH; larger or negative values cannot be written.
  bool WriteVariableLengthValue(long value);
  // Ticks at 96 per quarter note and 120 beats per minute covering the wire time of n bytes plus 20 ms.
  static long MessageSizeToDeltaTime(long n);

  // Writes the bytes at `offset`, overwriting and extending the output; returns how many were written.
  virtual long WriteData(long offset, const std::vector<unsigned char>& bytes) = 0;

 protected:
  // WriteData into a buffer in memory: the buffer grows with zero bytes to hold them and the bytes go at
  // `offset`; their number, or 0 for a negative offset.
  static long WriteDataTo(std::vector<unsigned char>& buffer, long offset, const std::vector<unsigned char>& bytes);

  bool WriteHeader();
  bool WriteTrack();
  bool Put(const std::vector<unsigned char>& bytes);
  // Through one buffer reused from write to write.
  bool Put(const unsigned char* first, const unsigned char* last);

  SInt16 mTrackCount = 0;
  SInt32 mWriteOffset = 0;
  SInt32 mTrackStart = 0;
  CHeaderChunk mHeaderChunk;
  CTrackChunk mTrackChunk;

 private:
  std::vector<unsigned char> mScratch;
};
