// Scans a KZ-3 bulk dump (a Standard MIDI File of DT1 messages) into KZ-MAX patch images.
#pragma once

#include <array>
#include <cstddef>

#include "librarian/import/KZMaxImage.h"

namespace KZPL {

inline constexpr int kKZ3PatchCount = 140;
inline constexpr int kKZ3BlockCount = 23;
inline constexpr int kKZ3WahCount = 17;

// The conversion's process-wide state; every conversion starts by resetting it.
struct SConvertStateKZ3 {
  std::array<int, kKZ3PatchCount> aiUsedNumberKZ3;  // image index by KZ-3 patch number, -1 unmet
  int iMaxUsedNumberKZ3;
  // By image index:
  std::array<bool, kKZ3PatchCount> abFX1GSSelectKZ3;
  std::array<bool, kKZ3PatchCount> abSPOnOffKZ3;
  std::array<bool, kKZ3PatchCount> abFX2PHStepKZ3;
  std::array<int, kKZ3PatchCount> aiDDDelayTimeKZ3;
  std::array<int, kKZ3PatchCount> aiChainChangeKZ3;
  std::array<std::array<int, kKZ3WahCount>, kKZ3PatchCount> aiTempKZ3WAH;
};
SConvertStateKZ3& ConvertStateKZ3();

// Masks of aiChainChangeKZ3.
inline constexpr int kChainFX1TookWah = 1;
inline constexpr int kChainFX2TookWah = 2;
inline constexpr int kChainOdToLoopFX = 8;

// The converter's area of 140 images (dstPatches).
using KZ3Images = std::array<unsigned char, static_cast<std::size_t>(kKZ3PatchCount) * kKZMaxImageSize>;
KZ3Images& dstPatches();

// Returns the number of images produced into images (room for 140): 0 when nothing usable was found.
int ConvertKZ3ToKZM(const unsigned char* data, std::size_t size, unsigned char* images);

void InitConvertKZ3();
int GetConvertNumKZ3();
// message starts with F0H and holds length bytes.
void ParseKZ3Sysex(const unsigned char* message, int length, unsigned char* images);
void PostConvertKZ3(unsigned char* images);
void WriteOutPatchesByKZ3(unsigned char* images, int n, int block, int parameter, int value);
int ReadOutPatchesByKZ3(const unsigned char* images, int n, int block, int parameter);

// Moves effect number moved in the chain of image n just behind effect number after.
void MoveChainPosition(unsigned char* images, int n, int after, int moved);
// Position 0 to 13 of effect in the chain of image n, or -1.
int GetChainPosition(const unsigned char* images, int n, int effect);

}  // namespace KZPL
