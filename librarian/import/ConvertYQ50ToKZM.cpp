/*
 * Converts a YQ-50 patch in three steps that share one static state: reset, a walk over the source
 * bytes, and a pass over the result. The walk stores most bytes through a parameter map and
 * handles by hand those that need a table or depend on another byte. What cannot be placed yet,
 * the wah bytes and the channel choice, is kept in the state. The last pass places the wah and
 * renumbers the eight assigns, reading them back from the destination. Because the state is
 * shared, two conversions must not run at the same time.
 */
#include "librarian/import/ConvertYQ50ToKZM.h"

#include <algorithm>

#include "librarian/import/ConvertKZ3ToKZM.h"
#include "librarian/import/KZMaxImage.h"

namespace KZPL {

SConvertStateYQ50& ConvertStateYQ50() {
  static SConvertStateYQ50 state{};
  return state;
}

void InitConvertYQ50() {
  SConvertStateYQ50& st = ConvertStateYQ50();
  // Without the reset a patch whose byte 1 is neither 0 nor 1 would inherit the wah choice of the
  // patch before it.
  st.iUseWah = 0;
  st.iPREChannelSelectYQ50 = 0;
  st.aiTempYQ50WAH.fill(0);
}

// index is a YQ-50 byte number, which the map turns into an image offset. An index outside the map
// or without an offset is dropped.
void WriteOutPatchByYQ50(unsigned char* image, int index, int value) {
  if (index < 0 || index >= static_cast<int>(gaiParamMapYQ50().size())) return;
  const int offset = gaiParamMapYQ50()[static_cast<std::size_t>(index)];
  if (offset != kNone) image[offset] = static_cast<unsigned char>(value);
}

int ReadOutPatchByYQ50(const unsigned char* image, int index) {
  if (index < 0 || index >= static_cast<int>(gaiParamMapYQ50().size())) return 0;
  const int offset = gaiParamMapYQ50()[static_cast<std::size_t>(index)];
  return offset != kNone ? image[offset] : 0;
}

namespace {

// A value past a table's end has no counterpart: nothing is stored for it.
template <std::size_t N>
bool Lookup(const std::array<int, N>& table, int value, int& result) {
  if (value < 0 || value >= static_cast<int>(N)) return false;
  result = table[static_cast<std::size_t>(value)];
  return true;
}

// Takes an image offset directly, whereas WriteLooked takes a YQ-50 index and goes through the
// parameter map.
template <std::size_t N>
void StoreLooked(unsigned char* d, int offset, const std::array<int, N>& table, int value) {
  int mapped = 0;
  if (Lookup(table, value, mapped)) d[offset] = static_cast<unsigned char>(mapped);
}

template <std::size_t N>
void WriteLooked(unsigned char* d, int index, const std::array<int, N>& table, int value) {
  int mapped = 0;
  if (Lookup(table, value, mapped)) WriteOutPatchByYQ50(d, index, mapped);
}

// High seven bits first: 400 is stored as 3 and 16.
void WritePairByYQ50(unsigned char* d, int index, int value) {
  WriteOutPatchByYQ50(d, index, value >> 7);
  WriteOutPatchByYQ50(d, index + 1, value & 0x7F);
}

// The preamp channel: its type through the preamp table, its speaker through the speaker table.
void StoreChannel(const unsigned char* s, unsigned char* d, int first, int last, int type, int speaker) {
  for (int i = first; i <= last; ++i) {
    if (i == type) {
      WriteLooked(d, i, aiValueMapYQ50PREType, s[i]);
    } else if (i == speaker) {
      WriteLooked(d, i, aiValueMapYQ50SPType, s[i]);
    } else {
      WriteOutPatchByYQ50(d, i, s[i]);
    }
  }
}

}  // namespace

void DoConvertYQ50(const unsigned char* s, unsigned char* d) {
  SConvertStateYQ50& st = ConvertStateYQ50();
  InitPatchKZMax(d, 0);
  // The ascending order matters, since cases 14 to 16 choose their place by the d[2] that case 13
  // may have changed.
  for (int i = 0; i < kYQ50ImageSize; ++i) {
    const int v = s[i];
    switch (i) {
      case 1:
        if (v == 0) {
          st.iUseWah = 1;
          break;
        }
        WriteLooked(d, i, aiValueMapYQ50FX1Select, v);
        if (v == 1) st.iUseWah = 2;
        break;
      case 5:
      case 6:
      case 7:
      case 8:
      case 9:
      case 10:
      case 11:
      case 12: st.aiTempYQ50WAH[static_cast<std::size_t>(i - 5)] = v; break;
      case 13:
        // Types up to 4 use the block from 28, higher ones the block from 33, and a d[2] of 4 then
        // moves to 5 to match.
        if (v <= 4) {
          StoreLooked(d, 28, aiValueMapYQ50TMType, v);
        } else {
          if (d[2] == 4) d[2] = 5;
          StoreLooked(d, 33, aiValueMapYQ50TMType, v);
        }
        // A source byte 1 of 5 overrides the choice just made: type 4 in the block from 28, with
        // the fixed values 50 and 70 set below and byte 16 ignored.
        if (s[1] == 5) {
          d[2] = 4;
          d[28] = 4;
        }
        break;
      case 14:
      case 15:
        if (s[1] == 5) {
          d[i == 14 ? 29 : 30] = i == 14 ? 50 : 70;
        } else if (d[2] == 4) {
          d[i == 14 ? 29 : 30] = static_cast<unsigned char>(v);
        } else {
          d[i == 14 ? 34 : 35] = static_cast<unsigned char>(v);
        }
        break;
      case 16:
        if (s[1] != 5) d[d[2] == 4 ? 32 : 37] = static_cast<unsigned char>(v);
        break;
      case 17: StoreLooked(d, 3, aiValueMapYQ50ACSType, v); break;
      // Not stored; byte 253 is picked up together with 254.
      case 28:
      case 29:
      case 30:
      case 253: break;
      case 58: StoreLooked(d, 160, aiValueMapYQ50ODType, v); break;
      case 65:
        d[169] = v != 0 ? 1 : 0;
        st.iPREChannelSelectYQ50 = v;
        break;
      case 122:
        if (v == 16) {
          d[219] = 0;
        } else {
          StoreLooked(d, 221, aiValueMapYQ50FX2Select, v);
        }
        break;
      case 254: {
        const int c = s[253];
        // Up to 89 the coarse byte counts steps of 20 and byte 254 is added: 12 and 5 give 245,
        // capped at 1800. From 90 on it stands alone, 90 giving 1801.
        const int t = c > 89 ? c + 1711 : std::min(c * 20 + v, 1800);
        WritePair(d, kPosDelayTime, t);
        break;
      }
      default:
        if (i >= 283 && i <= 294) {
          WriteLooked(d, i, aiValueMapYQ50Chain, v);
        } else {
          WriteOutPatchByYQ50(d, i, v);
        }
        break;
    }
  }
  // After the loop, because the default case has stored these bytes unconverted and the channel
  // select is now known. Values 0 and 1 take source bytes 81 to 95, 2 takes 96 to 110.
  StoreChannel(s, d, 66, 80, 66, 75);
  if (st.iPREChannelSelectYQ50 == 0 || st.iPREChannelSelectYQ50 == 1) {
    StoreChannel(s, d, 81, 95, 81, 90);
  } else if (st.iPREChannelSelectYQ50 == 2) {
    StoreChannel(s, d, 96, 110, 96, 105);
  }
}

void PostConvertYQ50(unsigned char* d) {
  const SConvertStateYQ50& st = ConvertStateYQ50();
  const auto& w = st.aiTempYQ50WAH;
  if (st.iUseWah == 1) {
    if (d[0] != 0) {
      d[0] = 0;
      d[139] = 1;
      MoveChainPosition(d, 0, 0, 2);
    }
  } else if (st.iUseWah == 2) {
    // Compares source bytes 7 and 11 to choose between the block from 14 and the block from 21.
    // The same test picks the assign target table below.
    if (w[2] > w[6]) {
      d[2] = 2;
      for (int i = 0; i < 5; ++i) d[14 + i] = static_cast<unsigned char>(w[static_cast<std::size_t>(i)]);
      d[20] = static_cast<unsigned char>(w[7]);
    } else {
      d[2] = 3;
      d[21] = static_cast<unsigned char>(w[0]);
      for (int i = 0; i < 4; ++i) d[22 + i] = static_cast<unsigned char>(w[static_cast<std::size_t>(3 + i)]);
      d[27] = static_cast<unsigned char>(w[7]);
    }
  }

  for (int k = 0; k < 8; ++k) {
    // Eleven indexes per assign, from 311 up to 398 for the last. These are YQ-50 indexes: r is
    // the switch, r + 1 the target pair, r + 3 the minimum, r + 5 the maximum and r + 7 the
    // source.
    const int r = 311 + 11 * k;
    const int target = (ReadOutPatchByYQ50(d, r + 1) & 0x7F) * 128 + (ReadOutPatchByYQ50(d, r + 2) & 0x7F);
    if (target == 218) {
      // The coarse scale used for byte 253: 12 gives 240 and 90 gives 1801.
      const auto time = [](int m) { return m < 90 ? m * 20 : m + 1711; };
      WritePairByYQ50(d, r + 3, time(ReadOutPatchByYQ50(d, r + 4)));
      WritePairByYQ50(d, r + 5, time(ReadOutPatchByYQ50(d, r + 6)));
    } else if (target == 219) {
      const int delay = ReadPair(d, kPosDelayTime);
      if (delay < 1801) {
        // The limits are relative to the delay time already stored: 500 with a limit of 10 gives
        // 510. From 1801 on the assign is switched off instead.
        WritePairByYQ50(d, r + 3, std::min(delay + ReadOutPatchByYQ50(d, r + 4), 1800));
        WritePairByYQ50(d, r + 5, std::min(delay + ReadOutPatchByYQ50(d, r + 6), 1800));
      } else {
        WriteOutPatchByYQ50(d, r, 0);
      }
    }

    int newTarget = kNone;
    // Targets 5 to 12 are the wah bytes held in the state, so their new number depends on the
    // block chosen for them.
    if (target >= 5 && target <= 12 && w[2] > w[6]) {
      newTarget = aiValueMapYQ50AssignTargetTW[static_cast<std::size_t>(target - 5)];
    } else if (target < static_cast<int>(aiValueMapYQ50AssignTarget().size())) {
      newTarget = aiValueMapYQ50AssignTarget()[static_cast<std::size_t>(target)];
    }
    if (newTarget == kNone) {
      WriteOutPatchByYQ50(d, r, 0);
    } else {
      WritePairByYQ50(d, r + 1, newTarget);
    }

    int source = 0;
    int noCounterpart = 0;
    if (MapRange(asSourceMapYQ50, ReadOutPatchByYQ50(d, r + 7), source, &noCounterpart)) {
      WriteOutPatchByYQ50(d, r + 7, source);
    } else if (noCounterpart > 0) {
      WriteOutPatchByYQ50(d, r + 7, 0);
    }
  }
}

void ConvertYQ50ToKZM(const unsigned char* source, unsigned char* destination) {
  // The reset must come first and the assign pass last, as it needs both the state and the stored
  // delay time.
  InitConvertYQ50();
  DoConvertYQ50(source, destination);
  PostConvertYQ50(destination);
}

}  // namespace KZPL
