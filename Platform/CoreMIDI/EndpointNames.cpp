/*
 * Joins names for display and hashes them into unique IDs. The hash is fed the direction, device,
 * port, rank and card in a fixed order, so changing the order or a separator changes IDs already
 * stored. Different names can still hash alike; NextUniqueID supplies the next candidate then.
 */
#include "Platform/CoreMIDI/EndpointNames.h"

namespace KZMIDI {

namespace {

// 32-bit FNV-1a: fixed for all time, since stored preferences hold its values.
class CHash {
 public:
  void Add(std::string_view text) {
    for (const char c : text) {
      AddByte(UInt8(c));
    }
  }
  void AddByte(UInt8 byte) {
    mValue ^= byte;
    mValue *= 16777619u;
  }
  UInt32 Value() const { return mValue; }

 private:
  UInt32 mValue = 2166136261u;
};

bool IsReserved(MIDIUniqueID id) { return id == 0 || id == -1; }

}  // namespace

std::string AlsaEndpointName(std::string_view clientName, std::string_view portName) {
  if (clientName.empty()) {
    return std::string(portName);
  }
  if (portName.empty()) {
    return std::string(clientName);
  }
  std::string name;
  name.reserve(clientName.size() + 1 + portName.size());
  name.append(clientName).append(" ").append(portName);
  return name;
}

MIDIUniqueID DeriveUniqueID(EDirection direction, std::string_view deviceName, std::string_view portName, unsigned rank,
                            std::string_view cardName) {
  CHash hash;
  hash.AddByte(direction == EDirection::Source ? 'S' : 'D');
  hash.Add(deviceName);
  hash.AddByte(0);  // keeps "ab"+"c" apart from "a"+"bc"
  hash.Add(portName);
  // Rank 0 adds nothing to the hash, so the first endpoint's ID is the same whether or not twins
  // exist.
  if (rank > 0) {
    hash.AddByte(0);
    hash.Add(std::to_string(rank));
  }
  if (!cardName.empty()) {
    hash.AddByte(1);  // another separator than the rank's
    hash.Add(cardName);
  }
  const auto id = static_cast<MIDIUniqueID>(hash.Value());
  return IsReserved(id) ? NextUniqueID(id) : id;
}

// Counts in unsigned arithmetic, where wrapping is defined: 2147483647 is followed by -2147483648,
// and -2 skips both reserved values to give 1.
MIDIUniqueID NextUniqueID(MIDIUniqueID id) {
  auto next = static_cast<MIDIUniqueID>(static_cast<UInt32>(id) + 1u);
  while (IsReserved(next)) {
    next = static_cast<MIDIUniqueID>(static_cast<UInt32>(next) + 1u);
  }
  return next;
}

}  // namespace KZMIDI
