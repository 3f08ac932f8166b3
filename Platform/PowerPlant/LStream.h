// Byte streams with a marker: the view resources are read through them, big-endian as they are stored.
#pragma once

#include <string>

#include "Platform/PowerPlant/PPTypes.h"

class LStream {
 public:
  LStream() = default;
  virtual ~LStream() = default;
  LStream(const LStream&) = delete;
  LStream& operator=(const LStream&) = delete;

  // The position of the next read or write, 0 .. length.
  virtual void SetMarker(SInt32 offset, SInt16 fromWhere);
  virtual SInt32 GetMarker() const { return mMarker; }
  virtual void SetLength(SInt32 length) { mLength = length; }
  virtual SInt32 GetLength() const { return mLength; }
  bool AtEnd() const { return GetMarker() >= GetLength(); }

  // Moves up to ioByteCount bytes; ioByteCount receives how many moved. Result: noErr, or readErr / writErr
  // when fewer could move.
  virtual ExceptionCode PutBytes(const void* buffer, SInt32& ioByteCount) = 0;
  virtual ExceptionCode GetBytes(void* buffer, SInt32& ioByteCount) = 0;
  // The same for exactly byteCount bytes: throws the result when fewer moved.
  void WriteBlock(const void* buffer, SInt32 byteCount);
  void ReadBlock(void* buffer, SInt32 byteCount);
  SInt32 WriteData(const void* buffer, SInt32 byteCount);
  SInt32 ReadData(void* buffer, SInt32 byteCount);

  // Big-endian values; a read past the end throws readErr and leaves the value alone.
  LStream& operator>>(SInt8& value);
  LStream& operator>>(UInt8& value);
  LStream& operator>>(SInt16& value);
  LStream& operator>>(UInt16& value);
  LStream& operator>>(SInt32& value);
  LStream& operator>>(UInt32& value);
  LStream& operator>>(bool& value);      // one byte, nonzero true
  LStream& operator>>(Rect& value);      // top, left, bottom, right
  LStream& operator>>(Point& value);     // v, h
  LStream& operator>>(SPoint32& value);  // h, v
  LStream& operator>>(SDimension16& value);
  LStream& operator>>(SDimension32& value);
  LStream& operator<<(SInt8 value);
  LStream& operator<<(UInt8 value);
  LStream& operator<<(SInt16 value);
  LStream& operator<<(UInt16 value);
  LStream& operator<<(SInt32 value);
  LStream& operator<<(UInt32 value);
  LStream& operator<<(bool value);
  LStream& operator<<(const Rect& value);
  LStream& operator<<(const Point& value);

  // A length-prefixed text (room for 256 bytes); returns its byte count including the length byte.
  SInt32 ReadPString(StringPtr outString);
  SInt32 WritePString(ConstStringPtr text);
  // A length-prefixed text as its bytes.
  std::string ReadPString();
  // A zero-terminated text (at most maxBytes bytes, the zero included).
  std::string ReadCString(SInt32 maxBytes);

  // The item as the view resources store it: four bytes.
  OSType ReadOSType();

  enum : SInt16 { streamFrom_Start = 1, streamFrom_End = 2, streamFrom_Marker = 3 };

 protected:
  SInt32 mMarker = 0;
  SInt32 mLength = 0;
};

inline constexpr ExceptionCode readErr = -19;
inline constexpr ExceptionCode writErr = -20;
