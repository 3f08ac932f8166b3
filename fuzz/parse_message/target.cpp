// Takes any bytes as a received message: the first byte chooses the address size, the rest is the message.
// Whatever parses must have its fields inside the frame, in order, and parse again to the same fields.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubTextOut.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckFields(const CZubMavrelMessage& message) {
  const long n = static_cast<long>(message.GetMessage().size());
  for (int i = 0; i < CZubMavrelMessage::FieldCount; ++i) {
    Check(message.GetFieldOffset(i) >= 2 && message.GetFieldLength(i) >= 0);
    Check(message.GetFieldOffset(i) + message.GetFieldLength(i) <= n - 1);
    Check(static_cast<long>(message.Get(i).size()) == message.GetFieldLength(i));
  }
  // Device ID, model ID, command, address and data follow each other without a gap.
  for (int i = 0; i < CZubMavrelMessage::FieldData; ++i)
    Check(message.GetFieldOffset(i) + message.GetFieldLength(i) == message.GetFieldOffset(i + 1));
  Check(message.GetMessage().front() == 0xF0 && message.GetMessage().back() == 0xF7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const long addressSize = data[0] % 6;
  const std::vector<unsigned char> bytes(data + 1, data + size);

  const CZubShortMessage shortMessage(bytes);
  Check(shortMessage.GetMessage().size() <= 3);

  CZubLongMessage longMessage;
  Check(longMessage.SetMessage(bytes) == CZubLongMessage::IsValidFrame(bytes));

  CZubMavrelMessage message;
  if (!message.ParseMessage(bytes, addressSize)) {
    // A stale field table must still keep every access inside the bytes.
    for (int i = 0; i < CZubMavrelMessage::FieldCount; ++i) (void)message.Get(i);
    message.SetCheckSum();
    Check(CZubLongMessage::IsValidFrame(message.GetMessage()));
    return 0;
  }
  Check(message.GetMessage() == bytes);
  CheckFields(message);

  CZubMavrelMessage again;
  Check(again.ParseMessage(message.GetMessage(), addressSize));
  for (int i = 0; i < CZubMavrelMessage::FieldCount; ++i) {
    Check(again.GetFieldOffset(i) == message.GetFieldOffset(i));
    Check(again.GetFieldLength(i) == message.GetFieldLength(i));
  }

  // A recomputed checksum always makes the message add up.
  message.SetCheckSum();
  CheckFields(message);
  const unsigned char sum = message.CheckSum();
  if (sum != CZubMavrelMessage::kNoCheckSum) {
    unsigned total = sum;
    for (const auto b : message.Get(CZubMavrelMessage::FieldAddress)) total += b;
    for (const auto b : message.Get(CZubMavrelMessage::FieldData)) total += b;
    Check(total % 128 == 0 && message.GetCheckSum() == sum);
  }

  CZubTextOutStringStream out;
  message.Dump(out);
  longMessage.Dump(out);
  return 0;
}
