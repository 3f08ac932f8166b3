// Basic toolbox types and result codes, with the widths the program's data relies on.
#pragma once

#include <cstddef>
#include <cstdint>

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;

using Boolean = unsigned char;
using OSErr = SInt16;
using OSStatus = SInt32;
using OSType = UInt32;
using FourCharCode = UInt32;
using ResType = OSType;
using ResIDT = SInt16;
using MessageT = SInt32;
using CommandT = SInt32;
using UniChar = UInt16;
using Size = long;
using Ptr = char*;
using Handle = char**;

// Length-prefixed strings: byte 0 holds the length, the characters follow.
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Str27 = unsigned char[28];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;

// A length-prefixed string literal whose length byte the compiler counts: "Column Width"_pstr is the array
// {12, 'C', ..., 'h', 0}, the trailing 0 as a C literal's. At most 255 bytes.
template <std::size_t N>
struct SPascalLiteral {
  static_assert(N - 1 <= 255, "a length-prefixed string holds at most 255 bytes");
  consteval SPascalLiteral(const char (&text)[N]) {
    bytes[0] = static_cast<unsigned char>(N - 1);
    for (std::size_t i = 0; i + 1 < N; ++i) bytes[i + 1] = static_cast<unsigned char>(text[i]);
  }
  unsigned char bytes[N + 1]{};
};
template <SPascalLiteral S>
constexpr const auto& operator""_pstr() {
  return S.bytes;
}
using ConstStr31Param = const unsigned char*;

struct Point {
  short v = 0;
  short h = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  short top = 0;
  short left = 0;
  short bottom = 0;
  short right = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A four-character code from its text: FourCC("Rall").
constexpr OSType FourCC(const char (&code)[5]) {
  return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
         OSType(UInt8(code[3]));
}

enum : OSErr {
  noErr = 0,
  dirFulErr = -33,
  dskFulErr = -34,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  fnOpnErr = -38,
  eofErr = -39,
  posErr = -40,
  tmfoErr = -42,
  fnfErr = -43,
  wPrErr = -44,
  fLckdErr = -45,
  fBsyErr = -47,
  dupFNErr = -48,
  opWrErr = -49,
  paramErr = -50,
  rfNumErr = -51,
  permErr = -54,
  wrPermErr = -61,
  memFullErr = -108,
  nilHandleErr = -109,
  dirNFErr = -120,
  userCanceledErr = -128,
  resNotFound = -192,
  notAFileErr = -1302,
};

// A CoreFoundation string, declared here so that the toolbox's interfaces can take one without depending on
// CoreFoundation, which builds on the toolbox; Platform/CoreFoundation/CFString.h has what is done with it.
struct CFOpaqueString;
using CFStringRef = const CFOpaqueString*;

enum : OSStatus {
  eventLoopTimedOutErr = -9875,
  eventNotHandledErr = -9874,
  pathTooLongErr = -2110,
};
