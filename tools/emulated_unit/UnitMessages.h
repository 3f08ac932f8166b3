// The unit's side of its System Exclusive messages, byte by byte: the universal identity request and reply,
// and the maker's address-mapped data request (RQ1) and data set (DT1) with four 7-bit address digits and a
// checksum. Written apart from the program's own message classes, so that a fault there cannot hide itself.
#pragma once

#include <optional>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

namespace KZTool {

using Bytes = std::vector<unsigned char>;

inline constexpr UInt8 kManufacturerId = 0x41;
inline constexpr UInt8 kUniversalNonRealTime = 0x7E;
inline constexpr UInt8 kBroadcastDeviceId = 0x7F;
inline constexpr UInt8 kCommandRq1 = 0x11;
inline constexpr UInt8 kCommandDt1 = 0x12;
// The family code of the KZ-500 in the identity reply.
inline constexpr UInt8 kFamilyCode[2] = {0x60, 0x02};

enum class EMessageKind { IdentityRequest, IdentityReply, Rq1, Dt1, Other };

// The kind by layout alone (start, manufacturer or universal ID, sub-IDs or command); IDs and checksums are
// not examined.
EMessageKind Classify(const Bytes& message);

// The checksum over address and data bytes: together they add up to a multiple of 128.
UInt8 Checksum(const UInt8* bytes, std::size_t count);
// Four 7-bit digits, most significant first; bits above bit 27 are dropped.
Bytes AddressDigits(UInt32 value);
UInt32 DigitsValue(const UInt8* digits);

Bytes BuildIdentityRequest(UInt8 deviceId);
// The 15-byte reply: F0 7E dd 06 02 41, the family code, family number and software revision, F7.
Bytes BuildIdentityReply(UInt8 deviceId, UInt8 family0 = kFamilyCode[0], UInt8 family1 = kFamilyCode[1]);
// Address-mapped messages for the KZ-500 (model ID 00 00 60).
Bytes BuildRq1(UInt8 deviceId, UInt32 address, UInt32 size);
Bytes BuildDt1(UInt8 deviceId, UInt32 address, const Bytes& data);

// An address-mapped message for the KZ-500 taken apart.
struct SMavrelMessage {
  UInt8 deviceId = 0;
  UInt8 command = 0;
  UInt32 address = 0;
  // DT1: the data bytes; RQ1: the four size digits.
  Bytes data;
  bool checksumValid = false;
};

// Nothing unless the message is F0 41 dd 00 00 60, a one-byte command, four address digits, a checksum and
// F7, with every byte between F0 and F7 below 80H.
std::optional<SMavrelMessage> ParseMavrel(const Bytes& message);

}  // namespace KZTool
