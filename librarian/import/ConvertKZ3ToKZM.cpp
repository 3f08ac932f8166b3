/*
 * Turns addressed KZ-3 parameter bytes into KZ-MAX patch images in two passes. ParseKZ3Sysex finds
 * each byte's parameter in a table and hands it to ApplyParameter, which stores it in the image or
 * parks it in the state shared through ConvertStateKZ3. PostConvertKZ3 then settles what needs the
 * whole patch: the wah, the order of the effect chain and the assigns. InitConvertKZ3 has to run
 * before the first message and PostConvertKZ3 once after the last. As the state is process-wide,
 * two conversions must not overlap.
 */
#include "librarian/import/ConvertKZ3ToKZM.h"

#include <algorithm>
#include <cstring>

#include "librarian/import/KZ3Tables.h"

namespace KZPL {

SConvertStateKZ3& ConvertStateKZ3() {
  static SConvertStateKZ3 state;
  return state;
}

KZ3Images& dstPatches() {
  static KZ3Images images{};
  return images;
}

void InitConvertKZ3() {
  SConvertStateKZ3& st = ConvertStateKZ3();
  st.aiUsedNumberKZ3.fill(-1);
  st.iMaxUsedNumberKZ3 = -1;
  // True lets parameters 11 to 13 through until parameter 2 selects otherwise.
  st.abFX1GSSelectKZ3.fill(true);
  st.abSPOnOffKZ3.fill(false);
  st.abFX2PHStepKZ3.fill(false);
  // -1 marks a coarse delay time not yet received; the fine value is ignored until it is.
  st.aiDDDelayTimeKZ3.fill(-1);
  st.aiChainChangeKZ3.fill(0);
  for (auto& wah : st.aiTempKZ3WAH) wah.fill(0);
}

// The maximum is the last index given out and starts at -1, so this is 0 before any patch is met.
int GetConvertNumKZ3() { return ConvertStateKZ3().iMaxUsedNumberKZ3 + 1; }

namespace {

unsigned char* Image(unsigned char* images, int n) { return images + static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n; }

unsigned char Byte(int value) { return static_cast<unsigned char>(value); }

template <std::size_t N>
int ValueOf(const std::array<int, N>& table, int index) {
  // An index outside the table gives 0 rather than an error.
  return index >= 0 && index < static_cast<int>(N) ? table[static_cast<std::size_t>(index)] : 0;
}

// The running parameter number e of block b, parameter q.
constexpr int kDDDelayCoarse = 220;

void StoreMapped(unsigned char* image, const SParamMapKZ3& row, int q, int value) {
  const int offset = row.map[q];
  if (offset != kNone) image[offset] = Byte(value);
}

// The decoding rule of one parameter; image is the patch's image, n its index.
void ApplyParameter(unsigned char* image, int n, const SParamMapKZ3& row, int q, int v) {
  SConvertStateKZ3& st = ConvertStateKZ3();
  const std::size_t i = static_cast<std::size_t>(n);
  const int e = row.base + q;
  // Several cases read what an earlier parameter left in the image or the state, so the bytes must
  // arrive in ascending order within a patch: 2 before 5 to 16, 61 before 62 and 65, 68 before 70
  // to 73, 77 before 78, 101 before 102, 220 before 221.
  switch (e) {
    case 2:
      image[2] = Byte(ValueOf(aiValueMapKZ3FX1Select, v));
      if (v == 0 || v == 1) {
        if (image[0] != 0) {  // the effect moves to COMP
          image[0] = 0;
          image[130] = 1;
          image[132] = Byte(v);
        }
      } else if (v == 2) {
        st.abFX1GSSelectKZ3[i] = true;
        image[33] = 5;
      } else if (v == 3) {
        st.abFX1GSSelectKZ3[i] = false;
      }
      return;
    case 5:
    case 6:
      // Parameters 5 and 6 serve type 0, 9 and 10 the other type. Both pairs end in bytes 137 and
      // 138, so the type in byte 132 decides which pair is kept.
      if (image[132] == 0) image[e == 5 ? 137 : 138] = Byte(v);
      return;
    case 9:
    case 10:
      if (image[132] != 0) image[e == 9 ? 137 : 138] = Byte(v);
      return;
    case 11:
    case 12:
    case 13:
      // This set and parameters 14 to 16 share bytes 35 and 37; the flag from parameter 2 keeps
      // the unselected set from overwriting the selected one.
      if (st.abFX1GSSelectKZ3[i]) image[35 + (e - 11)] = Byte(v);
      return;
    case 14:
    case 15:
    case 16:
      if (!st.abFX1GSSelectKZ3[i]) image[e == 14 ? 33 : (e == 15 ? 35 : 37)] = Byte(v);
      return;
    case 61:
      image[160] = Byte(ValueOf(aiValueMapKZ3ODType, v));
      if (v == 17) {  // the OD on switch moves to LOOP FX
        st.aiChainChangeKZ3[i] |= kChainOdToLoopFX;
        // The switch is copied before it is cleared. The flag set above also makes parameters 62
        // and 65 write their LOOP FX copies and PostConvertKZ3 move the chain entry.
        image[144] = image[158];
        image[158] = 0;
        image[146] = 0;
        image[155] = 3;
        image[156] = 2;
      }
      return;
    case 62:
      image[161] = Byte(v);
      if (st.aiChainChangeKZ3[i] & kChainOdToLoopFX) image[147] = image[150] = Byte(v);
      return;
    case 65:
      image[164] = Byte(v);
      if (st.aiChainChangeKZ3[i] & kChainOdToLoopFX) image[148] = image[151] = Byte(v);
      return;
    case 68: image[172] = Byte(ValueOf(aiValueMapKZ3PREType, v)); return;
    case 70:
    case 71:
    case 72:
    case 73:
      if (image[172] != 24 && image[172] != 25 && image[172] != 26) StoreMapped(image, row, q, v);
      return;
    case 77: st.abSPOnOffKZ3[i] = v != 0; return;
    case 78: image[183] = st.abSPOnOffKZ3[i] ? Byte(ValueOf(aiValueMapKZ3SPType, v)) : 0; return;
    case 85:
    case 88:
    case 209:
    case 212: StoreMapped(image, row, q, v + 7); return;
    case 95: StoreMapped(image, row, q, ValueOf(aiValueMapKZ3FX2Select, v)); return;
    case 101:
      if (v != 0) st.abFX2PHStepKZ3[i] = true;
      return;
    case 102:
      if (st.abFX2PHStepKZ3[i]) StoreMapped(image, row, q, v + 1);
      return;
    case kDDDelayCoarse: st.aiDDDelayTimeKZ3[i] = v; return;
    case kDDDelayCoarse + 1: {
      const int d = st.aiDDDelayTimeKZ3[i];
      if (d == -1) return;
      // Up to coarse 90 a step is worth 20 and the fine value is added: 10 and 5 give 205, 90 and
      // 5 are capped at 1800. Above that the fine value is ignored and each step is worth 1, so 91
      // gives 1801.
      const int t = d <= 90 ? std::min(d * 20 + v, 1800) : d + 1710;
      WritePair(image, kPosDelayTime, t);
      return;
    }
    case 236: image[476] = Byte(ValueOf(aiValueMapKZ3RVType, v)); return;
    case 239: StoreMapped(image, row, q, v + 1); return;
    default: break;
  }
  if (e >= 42 && e <= 58) {
    // The wah can end in three places, depending on values that are complete only after the whole
    // patch, so its 17 parameters wait here for PostConvertWah.
    st.aiTempKZ3WAH[i][static_cast<std::size_t>(e - 42)] = v;
  } else if (e >= 250 && e <= 260) {
    StoreMapped(image, row, q, ValueOf(aiValueMapKZ3Chain, v));
  } else if (e >= 261 && e <= 276) {
    StoreMapped(image, row, q, v == 0x7F ? 0x7B : (v == 0x7E ? 0x7D : v));
  } else {
    StoreMapped(image, row, q, v);
  }
}

}  // namespace

void ParseKZ3Sysex(const unsigned char* message, int length, unsigned char* images) {
  static constexpr unsigned char kHead[] = {0xF0, 0x41};
  static constexpr unsigned char kModel[] = {0x00, 0x46, 0x12};
  // Ten bytes are needed before the header and the address can be read. Byte 2 is not compared, so
  // any value there is accepted.
  if (length < 10) return;
  if (message[0] != kHead[0] || message[1] != kHead[1]) return;
  if (std::memcmp(message + 3, kModel, sizeof kModel) != 0) return;

  SConvertStateKZ3& st = ConvertStateKZ3();
  const auto& table = gasParamMapKZ3Table();
  // Four groups of 7 bits. Address bytes 06 00 01 05 (hex) give C00085H, which is 133 past the
  // patch base: patch 0, block 1, parameter 5.
  long address = (long{message[6]} << 21) | (long{message[7]} << 14) | (long{message[8]} << 7) | message[9];
  // The last two bytes, checksum and end mark, are not data. The address is counted on as one
  // number, so a long message runs from one block or patch into the next.
  for (int pos = 10; pos <= length - 3; ++pos, ++address) {
    if (address < 0xC00000) continue;
    const long x = address - 0xC00000;
    const long p = x >> 14;
    const long b = (x >> 7) & 0x7F;
    const int q = static_cast<int>(x & 0x7F);
    if (p >= kKZ3PatchCount || b >= kKZ3BlockCount) continue;
    const SParamMapKZ3& row = table[static_cast<std::size_t>(b)];
    // Must stay ahead of the reads of row.valueMax and row.map, which are indexed with q.
    if (q >= row.count) continue;

    int& index = st.aiUsedNumberKZ3[static_cast<std::size_t>(p)];
    // The first usable byte of a patch claims the next image, so images stand in order of arrival:
    // if patch 5 comes first, it gets image 0. Later messages for that patch continue in the same
    // image.
    if (index == -1) {
      index = ++st.iMaxUsedNumberKZ3;
      InitPatchKZMax(images, index);
    }
    const int v = std::min<int>(message[pos], row.valueMax[q]);
    ApplyParameter(Image(images, index), index, row, q, v);
  }
}

namespace {

// Moves the wah into image n's settings; gives true when it became an effect of FX1 or FX2.
bool PostConvertWah(unsigned char* image, int n) {
  SConvertStateKZ3& st = ConvertStateKZ3();
  const auto& w = st.aiTempKZ3WAH[static_cast<std::size_t>(n)];
  if (w[0] == 0) return false;
  // Modes 0 and 2 fill the image's own wah bytes, from w[3] to w[5] or w[14] to w[16]; mode 1 has
  // to become an FX1 or FX2 effect.
  switch (w[2]) {
    case 0:
    case 2: {
      const int k = w[2] == 0 ? 3 : 14;
      image[139] = 1;
      image[141] = Byte(ValueOf(aiValueMapKZ3WAHType, w[static_cast<std::size_t>(k)]));
      image[142] = Byte(w[static_cast<std::size_t>(k + 1)]);
      image[143] = Byte(w[static_cast<std::size_t>(k + 2)]);
      return false;
    }
    case 1: break;
    default: return false;
  }
  // FX1 is preferred when it is off, which includes a patch whose FX1 effect moved to COMP; then
  // FX2. With both on, the wah is dropped.
  int fx = 0;  // 0: FX1, 1: FX2
  if (image[0] == 0) {
    st.aiChainChangeKZ3[static_cast<std::size_t>(n)] |= kChainFX1TookWah;
  } else if (image[219] == 0) {
    st.aiChainChangeKZ3[static_cast<std::size_t>(n)] |= kChainFX2TookWah;
    fx = 1;
  } else {
    return false;
  }
  // FX2's bytes lie 219 after the matching ones of FX1, here and for both values of first below.
  const int on = fx == 0 ? 0 : 219;
  const int type = fx == 0 ? 2 : 221;
  // PostConvertAssigns repeats this comparison to pick its target table, so the two must stay the
  // same.
  if (w[8] > w[12]) {
    const int first = fx == 0 ? 14 : 233;
    image[on] = 1;
    image[type] = 2;
    for (int i = 0; i < 5; ++i) image[first + i] = Byte(w[static_cast<std::size_t>(6 + i)]);
    image[first + 6] = Byte(w[13]);
  } else {
    const int first = fx == 0 ? 21 : 240;
    image[on] = 1;
    image[type] = 3;
    image[first] = Byte(w[6]);
    for (int i = 0; i < 4; ++i) image[first + 1 + i] = Byte(w[static_cast<std::size_t>(9 + i)]);
    image[first + 6] = Byte(w[13]);
  }
  return true;
}

void PostConvertAssigns(unsigned char* image, int n, bool wahMoved) {
  const auto& w = ConvertStateKZ3().aiTempKZ3WAH[static_cast<std::size_t>(n)];
  static constexpr int kAssigns[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
  for (int j : kAssigns) {
    const int b = AssignKZMBase(j);
    const int target = ReadPair(image, b + 2);
    if (target == 77 || target == 80 || target == 190 || target == 193) {
      // Bytes b + 5 and b + 7 are the low halves of the range's minimum and maximum. They get the
      // same shift by 7 that ApplyParameter gives the parameter values, as target 217 below gets
      // the shift by 1.
      image[b + 5] = Byte(image[b + 5] + 7);
      image[b + 7] = Byte(image[b + 7] + 7);
    } else if (target == 200) {
      // The coarse delay curve of ApplyParameter without a fine part: 90 gives 1800, 91 gives
      // 1801.
      const auto time = [](int m) { return m <= 90 ? m * 20 : m + 1710; };
      const int min = time(image[b + 5]);
      const int max = time(image[b + 7]);
      WritePair(image, b + 4, min);
      WritePair(image, b + 6, max);
    } else if (target == 201) {
      const int d = ReadPair(image, kPosDelayTime);
      // Beyond 1800 the fine value has no effect, so the assign is switched off. Otherwise its
      // range is added to the patch's delay time: 1790 with a range of 5 to 20 becomes 1795 to
      // 1800.
      if (d > 1800) {
        image[b] = 0;
      } else {
        const int min = std::min(d + image[b + 5], 1800);
        const int max = std::min(d + image[b + 7], 1800);
        WritePair(image, b + 4, min);
        WritePair(image, b + 6, max);
      }
    } else if (target == 217) {
      image[b + 5] = Byte(image[b + 5] + 1);
      image[b + 7] = Byte(image[b + 7] + 1);
    }

    int newTarget = kNone;
    // A wah moved as type 2 has its own table for targets 43 to 50. The new number is written only
    // after the range corrections above, which test the old one.
    if (target >= 43 && target <= 50 && wahMoved && w[8] > w[12]) {
      newTarget = aiValueMapKZ3AssignTargetTW[static_cast<std::size_t>(target - 43)];
    } else if (target >= 0 && target < static_cast<int>(aiValueMapKZ3AssignTarget().size())) {
      newTarget = aiValueMapKZ3AssignTarget()[static_cast<std::size_t>(target)];
    }
    if (newTarget == kNone) {
      image[b] = 0;
    } else {
      WritePair(image, b + 2, newTarget);
    }

    if (j < 8) {
      int source = 0;
      // A source outside the map keeps its byte.
      if (MapRange(asSourceMapKZ3, image[b + 8], source)) image[b + 8] = Byte(source);
    }
  }
}

}  // namespace

void PostConvertKZ3(unsigned char* images) {
  SConvertStateKZ3& st = ConvertStateKZ3();
  for (int p = 0; p < kKZ3PatchCount; ++p) {
    const int n = st.aiUsedNumberKZ3[static_cast<std::size_t>(p)];
    // A patch number that never occurred in the dump has no image.
    if (n == -1) continue;
    unsigned char* image = Image(images, n);
    // Runs first because it sets the chain bits read below and the result that PostConvertAssigns
    // needs.
    const bool wahMoved = PostConvertWah(image, n);

    const int chain = st.aiChainChangeKZ3[static_cast<std::size_t>(n)];
    if (chain & kChainFX1TookWah) MoveChainPosition(images, n, 2, 0);
    if (chain & kChainFX2TookWah) MoveChainPosition(images, n, 2, 7);
    if (chain & kChainOdToLoopFX) MoveChainPosition(images, n, 4, 3);

    // The CTL assign (KZ-MAX assign 12) on source 1, the EXP PEDAL SW assign (11) on source 2.
    image[865] = 1;
    image[867] = 0;
    image[868] = 100;
    image[848] = 2;
    image[850] = 0;
    image[851] = 100;

    PostConvertAssigns(image, n, wahMoved);
  }
}

void WriteOutPatchesByKZ3(unsigned char* images, int n, int block, int parameter, int value) {
  if (block < 0 || block >= kKZ3BlockCount) return;
  const SParamMapKZ3& row = gasParamMapKZ3Table()[static_cast<std::size_t>(block)];
  if (parameter < 0 || parameter >= row.count) return;
  // Goes straight to the mapped byte, without the maximum or the special rules of ApplyParameter.
  StoreMapped(Image(images, n), row, parameter, value);
}

int ReadOutPatchesByKZ3(const unsigned char* images, int n, int block, int parameter) {
  if (block < 0 || block >= kKZ3BlockCount) return -1;
  const SParamMapKZ3& row = gasParamMapKZ3Table()[static_cast<std::size_t>(block)];
  if (parameter < 0 || parameter >= row.count || row.map[parameter] == kNone) return -1;
  // Gives the byte as stored in the image; value changes made by ApplyParameter are not undone.
  return images[static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n + row.map[parameter]];
}

int GetChainPosition(const unsigned char* images, int n, int effect) {
  const unsigned char* chain = images + static_cast<std::ptrdiff_t>(kKZMaxImageSize) * n + kPosChain;
  for (int k = 0; k < kChainLength; ++k) {
    if (chain[k] == effect) return k;
  }
  return -1;
}

void MoveChainPosition(unsigned char* images, int n, int after, int moved) {
  unsigned char* chain = Image(images, n) + kPosChain;
  constexpr int last = kChainLength - 1;
  // Take moved out (or let the first entry drop out) and put it last.
  const int from = std::max(GetChainPosition(images, n, moved), 0);
  std::memmove(chain + from, chain + from + 1, static_cast<std::size_t>(last - from));
  // With moved parked at the end, the position found next already allows for the gap it left. To
  // put 0 behind 2, the chain 5 0 4 2 becomes 5 4 2 0, and k is 2.
  chain[last] = Byte(moved);

  const int k = GetChainPosition(images, n, after);
  // Without the entry to follow, moved goes to the front.
  if (k == -1) {
    std::memmove(chain + 1, chain, static_cast<std::size_t>(last));
    chain[0] = Byte(moved);
  } else if (k + 1 <= last) {
    // The shift overwrites only the last entry, which is moved itself, so nothing is lost. If
    // after equals moved, k is the last position and the entry stays at the end.
    std::memmove(chain + k + 2, chain + k + 1, static_cast<std::size_t>(last - (k + 1)));
    chain[k + 1] = Byte(moved);
  }
}

}  // namespace KZPL
