/*
 * Rearranges an 880-byte patch image between the KZ-4 and KZ-MAX layouts. Both directions copy the
 * whole image first, then move the eight assigns to their other place and renumber them through
 * the range tables. The KZ-4 pedal switches have bytes of their own, which become the KZ-MAX
 * assigns 11 and 12 on the way up and are recovered from them on the way back. These steps read
 * the source image or overwrite copied bytes, so the full copy has to come first.
 */
#include "librarian/import/ConvertToKZMax.h"

#include <cstring>

#include "librarian/import/KZMaxImage.h"

namespace KZPL {

// Each row is first, last and the new number of first: 145 to 460 start at 153, so 150 becomes
// 158. The row starting with kNone ends the table.
const SRangeMap gasTargetMapKZ4[] = {
    {0, 141, 0},      //
    {142, 144, 144},  //
    {145, 460, 153},  //
    {461, 463, 470},  //
    {464, 464, 474},  //
    {465, 474, 476},  //
    {475, 480, 487},  //
    {kNone, 0, 0},
};

const SRangeMap gasSourceMapKZ4[] = {
    {0, 1, 1},     //
    {2, 2, 0},     //
    {3, 5, 3},     //
    {6, 8, 8},     //
    {9, 39, 11},   //
    {40, 71, 42},  //
    {kNone, 0, 0},
};

// The reverse of gasTargetMapKZ4. Rows giving kNone are the numbers which that table skips, such
// as 147 to 152.
const SRangeMap gasTargetMapKZMax[] = {
    {0, 141, 0},        //
    {142, 143, kNone},  //
    {144, 146, 142},    //
    {147, 152, kNone},  //
    {153, 468, 145},    //
    {469, 469, kNone},  //
    {470, 472, 461},    //
    {473, 473, kNone},  //
    {474, 474, 464},    //
    {475, 475, kNone},  //
    {476, 485, 465},    //
    {486, 486, kNone},  //
    {487, 492, 475},    //
    {kNone, 0, 0},
};

// Sources 6 and 7 fold onto 2 and 0, so they do not survive a round trip: 6 becomes 2 and then
// returns as 0.
const SRangeMap gasSourceMapKZMax[] = {
    {0, 0, 2},   //
    {1, 2, 0},   //
    {3, 5, 3},   //
    {6, 6, 2},   //
    {7, 7, 0},   //
    {8, 73, 6},  //
    {kNone, 0, 0},
};

const std::array<int, 32> gaiValueMapKZ4CTLtoAssign = {
    162, 174, 0,   129, 137, 141, 153, 160, 199, 211,  //  0 to  9
    425, 447, 455, 474, 476, 477, 478, 479, 480, 481,  // 10 to 19
    482, 483, 484, 485, 487, 488, 489, 490, 491, 492,  // 20 to 29
    0,   0,                                            // 30, 31
};

namespace {

// Renumbers the target and the source of the assign at base b. A covering row without counterpart
// switches the assign off (target) or clears the source, and the walk goes on.
void RenumberAssign(unsigned char* d, int b, const SRangeMap* targets, const SRangeMap* sources) {
  // Counts covering rows without counterpart, which tells such a number apart from one that no row
  // covers and that is left alone.
  int noCounterpart = 0;
  int mapped = 0;
  if (MapRange(targets, ReadPair(d, b + 2), mapped, &noCounterpart)) WritePair(d, b + 2, mapped);
  if (noCounterpart > 0) d[b] = 0;

  // Reset, or a target without counterpart would clear the source as well.
  noCounterpart = 0;
  if (MapRange(sources, d[b + 8], mapped, &noCounterpart)) {
    d[b + 8] = static_cast<unsigned char>(mapped);
  } else if (noCounterpart > 0) {
    d[b + 8] = 0;
  }
}

// A pedal function without entry stands for target 0.
int PedalTarget(int function) {
  return function >= 0 && function < static_cast<int>(gaiValueMapKZ4CTLtoAssign.size())
             ? gaiValueMapKZ4CTLtoAssign[static_cast<std::size_t>(function)]
             : 0;
}

// A pedal switch as a KZ-MAX assign: on/off between minimum 0 and maximum 1.
void WritePedalAssign(unsigned char* d, int base, unsigned char on, int function, unsigned char source) {
  // Function 10 gives target 425, stored as 3 and 41 because 3 * 128 + 41 = 425. Bytes not set
  // here, such as base + 1, keep what was copied.
  const int target = PedalTarget(function);
  d[base] = on;
  d[base + 2] = static_cast<unsigned char>((target >> 7) & 0x7F);
  d[base + 3] = static_cast<unsigned char>(target & 0x7F);
  d[base + 4] = 0;
  d[base + 5] = 0;
  d[base + 6] = 0;
  d[base + 7] = 1;
  d[base + 8] = source;
  d[base + 9] = 1;
  d[base + 10] = 0;
  d[base + 11] = 127;
}

void ReadPedalAssign(unsigned char* d, int assignBase, int pedalOn, int pedalFunction) {
  const int target = ReadPair(d, assignBase + 2);
  const int source = d[assignBase + 8];
  // With another source the pedal bytes keep their copied values. The sources 1 and 2 written by
  // ConvertToKZMax pass.
  if (source != 1 && source != 2 && source != 4 && source != 5 && source != 7) return;
  // Stops before entries 30 and 31, whose 0 would also match target 0 and replace function 2. The
  // first 30 targets are distinct, so one match at most is stored.
  for (int f = 0; f < 30; ++f) {
    if (gaiValueMapKZ4CTLtoAssign[static_cast<std::size_t>(f)] != target) continue;
    d[pedalOn] = d[assignBase];
    d[pedalFunction] = static_cast<unsigned char>(f);
  }
}

constexpr int kAssignSpan = kAssignSize * kAssignKZ4Count;  // the eight assigns that move: 136 bytes
constexpr int kCtlAssign = 857;                             // KZ-MAX assign 12
constexpr int kExpSwAssign = 840;                           // KZ-MAX assign 11
constexpr int kExpPedal = 530;
constexpr int kAssignExp1 = 874;
constexpr int kCtlPedal = 526;
constexpr int kExpPedalSw = 528;

}  // namespace

void ConvertToKZMax(const unsigned char* s, unsigned char* d) {
  InitPatchKZMax(d, 0);
  std::memcpy(d, s, kKZMaxImageSize);
  // Taken from the source image, as the copy in the destination may already be partly overwritten.
  std::memcpy(d + kAssignKZMBase, s + kAssignKZ4Base, kAssignSpan);
  for (int j = 0; j < kAssignKZ4Count; ++j) {
    RenumberAssign(d, AssignKZMBase(j), gasTargetMapKZ4, gasSourceMapKZ4);
  }
  std::memcpy(d + kAssignExp1, s + kExpPedal, 3);
  WritePedalAssign(d, kCtlAssign, s[kCtlPedal], s[kCtlPedal + 1], 1);
  WritePedalAssign(d, kExpSwAssign, s[kExpPedalSw], s[kExpPedalSw + 1], 2);
  for (int i = kPosName; i < kPosName + kNameLength; ++i) {
    if (d[i] == 0x7F) d[i] = 0x7B;
    if (d[i] == 0x7E) d[i] = 0x7D;
  }
}

void ConvertToKZ4(const unsigned char* s, unsigned char* d) {
  InitPatchKZMax(d, 0);
  std::memcpy(d, s, kKZMaxImageSize);
  std::memcpy(d + kAssignKZ4Base, s + kAssignKZMBase, kAssignSpan);
  for (int k = 0; k < kAssignKZ4Count; ++k) {
    RenumberAssign(d, AssignKZ4Base(k), gasTargetMapKZMax, gasSourceMapKZMax);
  }
  std::memcpy(d + kExpPedal, s + kAssignExp1, 3);
  ReadPedalAssign(d, kCtlAssign, kCtlPedal, kCtlPedal + 1);
  ReadPedalAssign(d, kExpSwAssign, kExpPedalSw, kExpPedalSw + 1);
}

}  // namespace KZPL
