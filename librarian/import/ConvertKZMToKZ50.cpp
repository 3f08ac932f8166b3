/*
 * Translates one KZ-MAX patch image into a KZ-500 one. ConvertKZMToKZ50 lays down default values,
 * copies bytes through a map and then runs separate passes for the effect switches, the chain, the
 * assigns and the master key. The order matters: the defaults would wipe out converted values, and
 * a later pass overrides what the map stored. Where a mapped type or value has no counterpart, the
 * default generally stays.
 */
#include "librarian/import/ConvertKZMToKZ50.h"

#include <cstddef>

namespace {

void WriteKZ50Pair(unsigned char* t, int offset, int value) {
  // High 7 bits first: 1000 is stored as 7 and 104.
  t[offset] = static_cast<unsigned char>(value >> 7);
  t[offset + 1] = static_cast<unsigned char>(value & 0x7F);
}

int KZMPair(const unsigned char* s, int offset) { return s[offset] * 128 + s[offset + 1]; }

template <std::size_t N>
std::uint16_t Lookup(const std::array<std::uint16_t, N>& table, int index) {
  // Values past a table's end have no counterpart.
  return index >= 0 && index < static_cast<int>(N) ? table[static_cast<std::size_t>(index)] : kKZ50None;
}

// The KZ-500 chain lies in t[1408] to t[1439]; the first assign slot follows.
constexpr int kChainStart = 1408;
constexpr int kChainEnd = 1440;
constexpr int kSlotStart = 1440;
constexpr int kSlotSize = 16;
constexpr int kSlotCount = 8;

}  // namespace

void InitKZ50(unsigned char* target) {
  const auto& init = InitDataKZ50();
  for (int i = 0; i < kKZ50InitSize; ++i) {
    const SInitDataKZ50& entry = init[static_cast<std::size_t>(i)];
    // An entry of another kind leaves the target byte as the caller passed it.
    if (entry.kind == 1) target[i] = static_cast<unsigned char>(entry.value);
    if (entry.kind == 2) WriteKZ50Pair(target, i, entry.value);
  }
}

void MapKZMToKZ50(const unsigned char* s, unsigned char* t) {
  const auto& map = MapDataKZMToKZ50();
  for (int i = 0; i < 880; ++i) {
    const std::uint16_t m = map[static_cast<std::size_t>(i)];
    if (m == kKZ50None) continue;
    const unsigned char v = s[i];
    switch (i) {
      case 2:
      case 221: {
        const std::uint16_t type = Lookup(MapDataKZMToKZ50_FxSel(), v);
        // An effect type without counterpart leaves the default type; MapKZMToKZ50_FxSw then
        // switches that effect off.
        if (type != kKZ50None) t[m] = static_cast<unsigned char>(type);
        break;
      }
      case 160:
        // The bound keeps the table read in range; a larger value leaves the default.
        if (v <= 29) t[m] = static_cast<unsigned char>(MapDataKZMToKZ50_ODDS()[v]);
        break;
      case 172:
      case 189:
        if (v <= 45) t[m] = static_cast<unsigned char>(MapDataKZMToKZ50_PreAmp()[v]);
        break;
      case 183:
      case 200:
        if (v <= 8) t[m] = v;
        break;
      case 350:
      case 355:
        if (v <= 28) t[m] = v;
        break;
      case 399:
        if (v <= 29) t[m] = v;
        break;
      case 436: {
        // A pair is converted when the loop reaches its low byte. Values up to 400 stay, and 401
        // becomes 1001; the two cases below follow the same pattern with their own limits.
        const int w = KZMPair(s, 435);
        WriteKZ50Pair(t, 935, w < 401 ? w : w + 600);
        break;
      }
      case 443: {
        const int w = KZMPair(s, 442);
        WriteKZ50Pair(t, 1282, w < 1801 ? w : w + 1600);
        break;
      }
      case 448:
      case 453: {
        const int w = KZMPair(s, i - 1);
        // The map gives the place of the low byte, so the target pair starts one before it.
        WriteKZ50Pair(t, m - 1, w < 901 ? w : w + 800);
        break;
      }
      case 478:
        t[1338] = 0;
        t[1339] = v;
        break;
      case 490: WriteKZ50Pair(t, 1382, KZMPair(s, 489) + 40); break;
      default:
        // The name keeps a space for characters above 7DH.
        if (i >= 510 && i <= 525 && v > 125) break;
        t[m] = v;
        break;
    }
  }
}

void MapKZMToKZ50_FxSw(const unsigned char* s, unsigned char* t) {
  if (Lookup(MapDataKZMToKZ50_FxSel(), s[2]) == kKZ50None) t[256] = 0;
  if (Lookup(MapDataKZMToKZ50_FxSel(), s[221]) == kKZ50None) t[768] = 0;
}

void MapKZMToKZ50_Chain(const unsigned char* s, unsigned char* t) {
  static constexpr int kFX2Entries[] = {16, 2, 12, 67, 77, 17};
  int p = kChainStart;
  auto append = [&p, t](int entry) {
    // One source entry can become six, so a chain repeating 5 could ask for 84 entries; the bound
    // keeps them out of the assign slots.
    if (p < kChainEnd) t[p++] = static_cast<unsigned char>(entry);
  };
  for (int i = 496; i <= 509; ++i) {
    switch (s[i]) {
      case 0: append(5); break;
      case 1: append(0); break;
      case 2: append(10); break;
      case 3: append(14); break;
      case 4: append(1); break;
      case 5:
        for (int entry : kFX2Entries) append(entry);
        break;
      case 6: append(4); break;
      case 7: append(6); break;
      case 8: append(7); break;
      case 9: append(8); break;
      case 10: append(9); break;
      case 12: append(11); break;
      case 13: append(15); break;
      default: break;  // 11 and unknown entries append nothing
    }
  }
}

namespace {

// Takes the KZ-500 target number. The limits equal the highest values MapKZMToKZ50 accepts for
// types, and -1 means no limit.
int LimitFor(int target) {
  switch (target) {
    case 22:
    case 39: return 45;
    case 33:
    case 50: return 8;
    case 9:
    case 427: return 29;
    case 419: return 28;
    default: return -1;
  }
}

}  // namespace

// Each active assign is tried as a special function first, then as the function of source 1 or 2,
// and only then as an ordinary slot. Those used up earlier take no slot, which helps twelve
// assigns fit into eight.
void MapKZMToKZ50_Assign(const unsigned char* s, unsigned char* t) {
  int slot = 0;
  bool source1Taken = false;
  bool source2Taken = false;
  for (int j = 0; j < 12; ++j) {
    const int b = 670 + 17 * j;
    if (s[b] == 0) continue;
    const int src = s[b + 8];
    const int target = KZMPair(s, b + 2);
    if (target == 139 || target == 137) {
      t[1349] = 5;
      continue;
    }
    if (target == 365) {
      if (s[221] == 24) t[1349] = 4;
      // Target 365 is dropped when the FX2 type is not 24, whereas target 211 then goes on as an
      // ordinary assign.
      continue;
    }
    if (target == 211 && s[221] == 24) {
      t[1349] = 4;
      continue;
    }
    const std::uint16_t ctlType = Lookup(MapDataKZMToKZ50_AsgnCtlType(), target);
    // Only the first match for a source is taken here; a second one falls through to a slot.
    if (!source1Taken && src == 1 && s[b + 9] == 1 && ctlType != kKZ50None) {
      t[1351] = static_cast<unsigned char>(ctlType);
      source1Taken = true;
      continue;
    }
    if (!source2Taken && src == 2 && s[b + 9] == 1 && ctlType != kKZ50None) {
      t[1352] = static_cast<unsigned char>(ctlType);
      source2Taken = true;
      continue;
    }
    // Goes on instead of stopping, because a later assign may still set one of the special bytes.
    if (slot >= kSlotCount) continue;
    const std::uint16_t nt = Lookup(MapDataKZMToKZ50_AsgnTarget(), target);
    if (nt == kKZ50None) continue;

    const int p = kSlotStart + kSlotSize * slot;
    t[p] = s[b];
    // The copies leave out p + 7 and p + 11, whose numbering differs and which are looked up
    // below.
    for (int i = 0; i < 3; ++i) t[p + 8 + i] = s[b + 9 + i];
    for (int i = 0; i < 3; ++i) t[p + 12 + i] = s[b + 13 + i];
    t[p + 15] = s[b + 16];
    WriteKZ50Pair(t, p + 1, nt);

    int min = KZMPair(s, b + 4);
    int max = KZMPair(s, b + 6);
    const int limit = LimitFor(nt);
    if (limit >= 0) {
      // A range of 0 to 60 on target 22 ends as 0 to 45.
      if (min > limit) min = limit;
      if (max > limit) max = limit;
    }
    WriteKZ50Pair(t, p + 3, min);
    WriteKZ50Pair(t, p + 5, max);

    const std::uint16_t source = Lookup(MapDataKZMToKZ50_AsgnSource(), src);
    if (source != kKZ50None) t[p + 7] = static_cast<unsigned char>(source);
    const std::uint16_t trigger = Lookup(MapDataKZMToKZ50_AsgnTrigger(), s[b + 12]);
    if (trigger != kKZ50None) t[p + 11] = static_cast<unsigned char>(trigger);
    // Counted only for an assign really written, so the slots fill without gaps.
    ++slot;
  }
}

void MapKZMToKZ50_MasterKey(const unsigned char* s, unsigned char* t) {
  // With FX2 off, or of a type other than 22 and 28, the target byte stays as it is.
  if (s[219] == 0) return;
  if (s[221] == 22) t[1384] = s[359];
  if (s[221] == 28) t[1384] = s[403];
}

void MapKZMToKZ50_WahPB(const unsigned char*, unsigned char*) {}

void ConvertKZMToKZ50(const unsigned char* source, unsigned char* target) {
  InitKZ50(target);
  MapKZMToKZ50(source, target);
  MapKZMToKZ50_FxSw(source, target);
  MapKZMToKZ50_Chain(source, target);
  MapKZMToKZ50_Assign(source, target);
  MapKZMToKZ50_MasterKey(source, target);
}
