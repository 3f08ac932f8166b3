/*
 * Builds and parses address-mapped System Exclusive messages through a table of field offsets and
 * lengths laid over mMessage. Make fills the default frame with Set, which keeps the table in step
 * with the bytes; ParseMessage goes the other way and fills the table from received bytes. Get,
 * CheckSum, IsFor and IsSoundDataSet rely on that table, so for received data they need a
 * ParseMessage that returned true. The inherited SetMessage, TakeMessage and SetData replace the
 * bytes without updating it.
 */
#include "Zub/FrameWork/ZubMessage.h"

#include <algorithm>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMidi.h"

namespace {

// F0H, manufacturer 41H, device ID 7FH, model ID 42H, command DT1, F7H.
const std::vector<unsigned char> kDefaultMessage{0xF0, CZubMavrelMessage::kMakerId, 0x7F, 0x42, 0x12, 0xF7};

}  // namespace

CZubMavrelMessage::CZubMavrelMessage() {
  mMessage = kDefaultMessage;
  ResetFields();
}

CZubMavrelMessage CZubMavrelMessage::Make(const CZubMidi& identity, const std::vector<unsigned char>& command,
                                          const CZubAddress& address, const std::vector<unsigned char>& data) {
  CZubMavrelMessage message;
  message.SetVenderId(identity.mVenderId);
  message.Set(FieldDeviceId, {identity.mDeviceId});
  message.Set(FieldModelId, identity.mModelId);
  message.Set(FieldCommand, command);
  message.Set(FieldAddress, address.GetNibbledAddress(identity.mAddressSize));
  message.Set(FieldData, data);
  // Comes last because the sum is taken over the address and data fields as they now stand.
  message.SetCheckSum();
  return message;
}

CZubMavrelMessage CZubMavrelMessage::MakeDt1(const CZubMidi& identity, const CZubAddress& address,
                                             const std::vector<unsigned char>& data) {
  return Make(identity, sCommandDt1, address, data);
}

CZubMavrelMessage CZubMavrelMessage::MakeRq1(const CZubMidi& identity, const CZubAddress& address, long size) {
  // The size wraps to 32 bits like an address before it is cut into digits.
  const CZubAddress sizeDigits(static_cast<UInt32>(size));
  return Make(identity, sCommandRq1, address, sizeDigits.GetNibbledAddress(identity.mAddressSize));
}

bool CZubMavrelMessage::IsMakerFrame(const std::vector<unsigned char>& bytes) {
  return bytes.size() > 1 && bytes[0] == CZubShortMessage::StatusSystemExclusive && bytes[1] == kMakerId;
}

bool CZubMavrelMessage::IsFor(const CZubMidi& identity, EModelCheck model) const {
  if (mMessage.size() < 2 || mMessage[1] != identity.mVenderId) return false;
  if (model == CheckModelId && Get(FieldModelId) != identity.mModelId) return false;
  const std::vector<unsigned char> deviceId = Get(FieldDeviceId);
  return deviceId.size() == 1 && deviceId[0] == identity.mDeviceId;
}

bool CZubMavrelMessage::IsSoundDataSet() const {
  // With address, data and checksum fields all empty, both sides are kNoCheckSum and the
  // comparison holds.
  return Get(FieldCommand) == sCommandDt1 && GetCheckSum() == CheckSum();
}

bool CZubMavrelMessage::ParseDataSet(const std::vector<unsigned char>& bytes, const CZubMidi& identity,
                                     long addressSize, EModelCheck model) {
  // The order matters: another maker's frame is dropped before this message is touched, and the
  // last two tests need the fields ParseMessage locates. A frame they reject has already replaced
  // the former bytes.
  return IsMakerFrame(bytes) && ParseMessage(bytes, addressSize) && IsFor(identity, model) && IsSoundDataSet();
}

void CZubMavrelMessage::ResetFields() { mFields = {{{2, 1}, {3, 1}, {4, 1}, {5, 0}, {5, 0}, {5, 0}}}; }

void CZubMavrelMessage::Initialize() {
  mMessage = kDefaultMessage;
  ResetFields();
}

long CZubMavrelMessage::GetFieldOffset(int index) const {
  return index >= 0 && index < FieldCount ? mFields[static_cast<std::size_t>(index)].offset : 0;
}

long CZubMavrelMessage::GetFieldLength(int index) const {
  return index >= 0 && index < FieldCount ? mFields[static_cast<std::size_t>(index)].length : 0;
}

std::vector<unsigned char> CZubMavrelMessage::Get(int index) const {
  if (index < 0 || index >= FieldCount) return {};
  // Kept inside the bytes, so that a table left behind by a failed parse cannot reach past them.
  const long size = static_cast<long>(mMessage.size());
  const long offset = std::clamp<long>(GetFieldOffset(index), 0, size);
  const long length = std::clamp<long>(GetFieldLength(index), 0, size - offset);
  return std::vector<unsigned char>(mMessage.begin() + offset, mMessage.begin() + offset + length);
}

void CZubMavrelMessage::Set(int index, const std::vector<unsigned char>& bytes) {
  if (index < 0 || index >= FieldCount) return;
  // A field lies between the manufacturer ID and the final F7H, whatever the table says.
  const long size = static_cast<long>(mMessage.size());
  const long offset = std::clamp<long>(GetFieldOffset(index), 2, size - 1);
  const long oldLength = std::clamp<long>(GetFieldLength(index), 0, size - 1 - offset);
  const auto at = mMessage.erase(mMessage.begin() + offset, mMessage.begin() + offset + oldLength);
  mMessage.insert(at, bytes.begin(), bytes.end());

  const long difference = static_cast<long>(bytes.size()) - oldLength;
  auto& field = mFields[static_cast<std::size_t>(index)];
  field.offset = static_cast<SInt32>(offset);
  field.length = static_cast<SInt32>(bytes.size());
  // Fields behind the changed one move with the bytes. In the default frame address, data and
  // checksum all sit at offset 5; setting a 4-byte address moves the last two to 9.
  for (int later = index + 1; later < FieldCount; ++later)
    mFields[static_cast<std::size_t>(later)].offset += static_cast<SInt32>(difference);
}

unsigned char CZubMavrelMessage::CheckSum() const {
  const auto address = Get(FieldAddress);
  const auto data = Get(FieldData);
  if (address.empty() && data.empty()) return kNoCheckSum;
  unsigned sum = 0;
  for (const unsigned char b : address) sum += b;
  for (const unsigned char b : data) sum += b;
  // Makes the low seven bits of the whole sum zero: 40H + 00H + 7FH = BFH gives 41H, and BFH + 41H
  // = 100H. A sum of 80H gives 80H, which the mask turns into 00H, so the result stays a valid
  // data byte.
  return static_cast<unsigned char>((0x100 - (sum & 0xFF)) & 0x7F);
}

void CZubMavrelMessage::SetCheckSum() {
  const unsigned char sum = CheckSum();
  if (sum == kNoCheckSum)
    Set(FieldCheckSum, {});
  else
    Set(FieldCheckSum, {sum});
}

unsigned char CZubMavrelMessage::GetCheckSum() const {
  const auto sum = Get(FieldCheckSum);
  return sum.empty() ? kNoCheckSum : sum.front();
}

bool CZubMavrelMessage::ParseMessage(const std::vector<unsigned char>& bytes, long addressSize) {
  // An invalid frame leaves bytes and table alone. After this the new bytes are in place, and a
  // later failure can leave the table stale or partly updated.
  if (!SetMessage(bytes)) return false;
  const long n = static_cast<long>(mMessage.size());
  if (n < 6) return false;

  auto field = [this](EField index, long offset, long length) {
    mFields[index] = {static_cast<SInt32>(offset), static_cast<SInt32>(length)};
  };
  // Leading 00H bytes extend an ID; the frame's final F7H always stops the scan.
  auto lastOfId = [this](long from) {
    while (mMessage[static_cast<std::size_t>(from)] == 0x00) ++from;
    return from;
  };

  field(FieldDeviceId, 2, 1);

  const long modelEnd = lastOfId(3);
  // Leaves room for a command byte before F7H. For the ID 00H 00H 42H, which starts at 3, modelEnd
  // is 5 and the length 5 - 2 = 3.
  if (modelEnd > n - 3) return false;
  field(FieldModelId, 3, modelEnd - 2);

  const long commandBegin = modelEnd + 1;
  const long commandEnd = lastOfId(commandBegin);
  // A command of nothing but 00H runs the scan into the F7H at n - 1.
  if (commandEnd > n - 2) return false;
  field(FieldCommand, commandBegin, commandEnd - commandBegin + 1);

  const long addressBegin = commandEnd + 1;
  if (addressSize >= 1) {
    // Keeps one byte for the checksum; the data may be empty. With n 14, addressBegin 5 and size
    // 4, the address is bytes 5 to 8, the data 9 to 11 and the checksum 12.
    if (addressSize > n - 2 - addressBegin) return false;
    const long addressEnd = addressBegin + addressSize;
    field(FieldAddress, addressBegin, addressSize);
    field(FieldData, addressEnd, n - 2 - addressEnd);
    field(FieldCheckSum, n - 2, 1);
    return true;
  }

  field(FieldAddress, addressBegin, 0);
  // Without an address size the bytes after the command are data with the checksum last: with n 10
  // and addressBegin 5, the data are bytes 5 to 7 and the checksum is byte 8.
  if (addressBegin < n - 1) {
    const long dataLength = n - 2 - addressBegin;
    field(FieldData, addressBegin, dataLength);
    if (dataLength > 0)
      field(FieldCheckSum, n - 2, 1);
    else
      field(FieldCheckSum, n - 1, 0);
  } else {
    // The command was the last byte before F7H, so both fields are empty and placed at the F7H.
    field(FieldData, n - 1, 0);
    field(FieldCheckSum, n - 1, 0);
  }
  return true;
}
