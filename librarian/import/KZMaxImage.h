// The 880-byte KZ-MAX patch image: block layout, 7-bit pairs and the converters' default image.
#pragma once

#include <array>
#include <cstddef>

namespace KZPL {

inline constexpr int kKZMaxImageSize = 880;
inline constexpr int kKZMaxBlockCount = 43;

// Block numbers that other code addresses by name.
enum EKZMaxBlock {
  kBlockFX1 = 0,
  kBlockComp = 1,
  kBlockWah = 2,
  kBlockLoopFX = 3,
  kBlockPreLoopFX = 4,
  kBlockOdDs = 5,
  kBlockPreAmpSp = 6,
  kBlockEq = 7,
  kBlockFX2 = 8,
  kBlockDelay = 9,
  kBlockChorus = 10,
  kBlockReverb = 11,
  kBlockMaster = 12,
  kBlockAmpCtlSw = 13,
  kBlockAmpCtlSw2 = 14,
  kBlockFXChain = 15,
  kBlockName = 16,
  kBlockCtlPedal = 17,
  kBlockExpPedalSw = 18,
  kBlockExpPedal = 19,
  kBlockAssignKZ4 = 20,  // 20 to 27
  kBlockAssignInputSens = 28,
  kBlockAssignKZM = 29,  // 29 to 40
  kBlockAssignExp1 = 41,
  kBlockAssignCc7 = 42,
};

// One row of the image layout; a row may stand for a run of equal blocks (the assigns).
struct SKZMaxBlockRow {
  int firstBlock;
  int lastBlock;
  int offset;  // of the first block of the row
  int size;    // of each block of the row
  const char* name;
};

inline constexpr std::array<SKZMaxBlockRow, 25> kKZMaxBlockRows = {{
    {0, 0, 0, 130, "FX1"},
    {1, 1, 130, 9, "COMP"},
    {2, 2, 139, 5, "WAH"},
    {3, 3, 144, 13, "LOOP FX"},
    {4, 4, 157, 1, "PRE LOOP FX"},
    {5, 5, 158, 8, "OD/DS"},
    {6, 6, 166, 40, "PREAMP/SPEAKER"},
    {7, 7, 206, 13, "EQUALIZER"},
    {8, 8, 219, 220, "FX2"},
    {9, 9, 439, 26, "DELAY"},
    {10, 10, 465, 9, "CHORUS"},
    {11, 11, 474, 10, "REVERB"},
    {12, 12, 484, 10, "MASTER"},
    {13, 13, 494, 1, "AMP CTL SW"},
    {14, 14, 495, 1, "AMP CTL SW2"},
    {15, 15, 496, 14, "FX CHAIN"},
    {16, 16, 510, 16, "NAME"},
    {17, 17, 526, 2, "CTL PEDAL"},
    {18, 18, 528, 2, "EXP PEDAL SW"},
    {19, 19, 530, 3, "EXP PEDAL"},
    {20, 27, 533, 17, "ASSIGN KZ-4"},
    {28, 28, 669, 1, "ASSIGN INPUT SENS"},
    {29, 40, 670, 17, "ASSIGN KZ-MAX"},
    {41, 41, 874, 3, "ASSIGN EXP1"},
    {42, 42, 877, 3, "ASSIGN CC#7"},
}};

struct SKZMaxBlockPlace {
  int offset;
  int size;
};

constexpr std::array<SKZMaxBlockPlace, kKZMaxBlockCount> ExpandKZMaxBlockRows() {
  std::array<SKZMaxBlockPlace, kKZMaxBlockCount> places{};
  for (const SKZMaxBlockRow& row : kKZMaxBlockRows) {
    for (int b = row.firstBlock; b <= row.lastBlock; ++b) {
      places[static_cast<std::size_t>(b)] = {row.offset + row.size * (b - row.firstBlock), row.size};
    }
  }
  return places;
}

inline constexpr std::array<SKZMaxBlockPlace, kKZMaxBlockCount> kKZMaxBlockPlaces = ExpandKZMaxBlockRows();

constexpr bool KZMaxBlocksAreContiguous() {
  int next = 0;
  for (const SKZMaxBlockPlace& place : kKZMaxBlockPlaces) {
    if (place.offset != next || place.size <= 0) return false;
    next += place.size;
  }
  return next == kKZMaxImageSize;
}
static_assert(KZMaxBlocksAreContiguous(), "the blocks must tile the 880-byte image");

// Assign blocks: the eight KZ-4 assigns and the twelve KZ-MAX assigns share one 17-byte layout.
inline constexpr int kAssignSize = 17;
inline constexpr int kAssignKZ4Base = 533;
inline constexpr int kAssignKZMBase = 670;
inline constexpr int kAssignKZ4Count = 8;
inline constexpr int kAssignKZMCount = 12;
constexpr int AssignKZ4Base(int k) { return kAssignKZ4Base + kAssignSize * k; }
constexpr int AssignKZMBase(int j) { return kAssignKZMBase + kAssignSize * j; }

// Single positions read or written by number.
inline constexpr int kPosFX1On = 0;
inline constexpr int kPosFX1Type = 2;
inline constexpr int kPosOdDsType = 160;
inline constexpr int kPosPreAmpTypeA = 172;
inline constexpr int kPosPreAmpTypeB = 189;
inline constexpr int kPosFX2On = 219;
inline constexpr int kPosFX2Type = 221;
inline constexpr int kPosChain = 496;
inline constexpr int kChainLength = 14;
inline constexpr int kPosName = 510;
inline constexpr int kNameLength = 16;
inline constexpr int kPosDelayTime = 442;
inline constexpr int kPosMaster = 489;

// The image's 69 two-byte fields, each named by the offset of its first byte.
constexpr std::array<int, 69> MakeKZMaxPairOffsets() {
  std::array<int, 69> offsets{351, 356, 365, 372, 435, 442, 447, 452, 489};
  std::size_t i = 9;
  for (int k = 0; k < kAssignKZ4Count; ++k) {
    for (int field : {2, 4, 6}) offsets[i++] = AssignKZ4Base(k) + field;
  }
  for (int j = 0; j < kAssignKZMCount; ++j) {
    for (int field : {2, 4, 6}) offsets[i++] = AssignKZMBase(j) + field;
  }
  return offsets;
}
inline constexpr std::array<int, 69> kKZMaxPairOffsets = MakeKZMaxPairOffsets();

// A value wider than 7 bits sits in two bytes: value >> 7, then value & 7FH.
inline int ReadPair(const unsigned char* image, int offset) { return image[offset] * 128 + image[offset + 1]; }
inline void WritePair(unsigned char* image, int offset, int value) {
  image[offset] = static_cast<unsigned char>(value >> 7);
  image[offset + 1] = static_cast<unsigned char>(value & 0x7F);
}

// The converters' default image: the block defaults, with REVERB +2, +3 and +8 reading 04, 1B and 08,
// and every two-byte field held as a plain big-endian 16-bit number (unpacked by InitPatchKZMax).
extern const std::array<unsigned char, kKZMaxImageSize> gaucInitPatchKZMax;

// Image n of a caller's array of images starts at byte 880 * n.
void InitPatchKZMax(unsigned char* images, int n);
void WriteOutPatches(unsigned char* images, int n, int offset, unsigned char value);
unsigned char ReadOutPatches(const unsigned char* images, int n, int offset);

}  // namespace KZPL
