/*
 * Turns device IDs, addresses, sizes and data into complete framed messages and takes
 * address-mapped frames apart again. The RQ1 and DT1 builders share one helper that splits the
 * address into 7-bit digits and appends the checksum; ParseMavrel joins the digits again and
 * recomputes the checksum over the same span. Classify looks at lengths and a few fixed positions,
 * so a message it calls Rq1 or Dt1 can still be refused by ParseMavrel. No state is kept between
 * calls.
 */
#include "tools/emulated_unit/UnitMessages.h"

namespace KZTool {

namespace {

constexpr UInt8 kStart = 0xF0;
constexpr UInt8 kEnd = 0xF7;
constexpr UInt8 kModelId[3] = {0x00, 0x00, 0x60};
constexpr UInt8 kGeneralInformation = 0x06;
constexpr UInt8 kIdentityRequest = 0x01;
constexpr UInt8 kIdentityReply = 0x02;
// F0 41 dd 00 00 60 cmd a a a a ... cs F7
constexpr std::size_t kAddressOffset = 7;
constexpr std::size_t kDataOffset = 11;
// The shortest frame, with no data: the 11 bytes before the data, the checksum and F7.
constexpr std::size_t kMavrelFrame = 13;

bool IsFrame(const Bytes& message) {
  // The size test must come first: front and back are undefined on an empty vector.
  if (message.size() < 3 || message.front() != kStart || message.back() != kEnd) return false;
  for (std::size_t i = 1; i + 1 < message.size(); ++i) {
    if (message[i] >= 0x80) return false;
  }
  return true;
}

Bytes Mavrel(UInt8 deviceId, UInt8 command, UInt32 address, const Bytes& data) {
  // Device ID and data go in unchecked; a byte of 80H or more gives a frame that IsFrame refuses.
  Bytes message = {kStart, kManufacturerId, deviceId, kModelId[0], kModelId[1], kModelId[2], command};
  const Bytes digits = AddressDigits(address);
  message.insert(message.end(), digits.begin(), digits.end());
  message.insert(message.end(), data.begin(), data.end());
  // Runs before F7 is appended, so the sum covers address and data alone. Address 4000H gives
  // digits 00 01 00 00; with the data byte 05 the sum is 6 and the checksum 122.
  message.push_back(Checksum(message.data() + kAddressOffset, message.size() - kAddressOffset));
  message.push_back(kEnd);
  return message;
}

}  // namespace

EMessageKind Classify(const Bytes& message) {
  if (message.size() >= 5 && message[0] == kStart && message[1] == kUniversalNonRealTime &&
      message[3] == kGeneralInformation) {
    if (message[4] == kIdentityRequest) return EMessageKind::IdentityRequest;
    if (message[4] == kIdentityReply) return EMessageKind::IdentityReply;
  }
  if (message.size() >= kMavrelFrame && message[0] == kStart && message[1] == kManufacturerId) {
    if (message[6] == kCommandRq1) return EMessageKind::Rq1;
    if (message[6] == kCommandDt1) return EMessageKind::Dt1;
  }
  return EMessageKind::Other;
}

UInt8 Checksum(const UInt8* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  // The outer remainder turns 128 into 0 when the sum is already a multiple of 128, which keeps
  // the result a 7-bit value.
  return UInt8((128 - sum % 128) % 128);
}

Bytes AddressDigits(UInt32 value) {
  return {UInt8((value >> 21) & 0x7F), UInt8((value >> 14) & 0x7F), UInt8((value >> 7) & 0x7F), UInt8(value & 0x7F)};
}

// Reads exactly four bytes, so the caller must supply them. It undoes AddressDigits below 2^28:
// 200 becomes 00 00 01 48H, and 1 * 128 + 72 is 200 again.
UInt32 DigitsValue(const UInt8* digits) {
  UInt32 value = 0;
  for (int i = 0; i < 4; ++i) value = value * 128 + digits[i];
  return value;
}

Bytes BuildIdentityRequest(UInt8 deviceId) {
  return {kStart, kUniversalNonRealTime, deviceId, kGeneralInformation, kIdentityRequest, kEnd};
}

Bytes BuildIdentityReply(UInt8 deviceId, UInt8 family0, UInt8 family1) {
  // Family number 00 00, software revision 01 00 00 00.
  return {kStart,
          kUniversalNonRealTime,
          deviceId,
          kGeneralInformation,
          kIdentityReply,
          kManufacturerId,
          family0,
          family1,
          0x00,
          0x00,
          0x01,
          0x00,
          0x00,
          0x00,
          kEnd};
}

Bytes BuildRq1(UInt8 deviceId, UInt32 address, UInt32 size) {
  return Mavrel(deviceId, kCommandRq1, address, AddressDigits(size));
}

Bytes BuildDt1(UInt8 deviceId, UInt32 address, const Bytes& data) {
  return Mavrel(deviceId, kCommandDt1, address, data);
}

std::optional<SMavrelMessage> ParseMavrel(const Bytes& message) {
  if (message.size() < kMavrelFrame || !IsFrame(message) || message[1] != kManufacturerId ||
      message[3] != kModelId[0] || message[4] != kModelId[1] || message[5] != kModelId[2]) {
    return std::nullopt;
  }
  SMavrelMessage parsed;
  parsed.deviceId = message[2];
  parsed.command = message[6];
  parsed.address = DigitsValue(message.data() + kAddressOffset);
  const std::size_t checksumAt = message.size() - 2;
  // In a 13-byte frame checksumAt is 11, the same as kDataOffset, and the data comes out empty.
  parsed.data.assign(message.begin() + kDataOffset, message.begin() + long(checksumAt));
  // A wrong checksum does not reject the message; the caller has to look at this flag.
  parsed.checksumValid = Checksum(message.data() + kAddressOffset, checksumAt - kAddressOffset) == message[checksumAt];
  return parsed;
}

}  // namespace KZTool
