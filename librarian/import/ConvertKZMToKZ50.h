// Maps an 880-byte KZ-MAX patch image onto a 2178-byte KZ-500 patch image.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kKZ50ImageSize = 2178;
// The mapping writes t[0] to t[1700]; the rest keeps the caller's initialised patch.
inline constexpr int kKZ50InitSize = 1701;
inline constexpr std::uint16_t kKZ50None = 0xFFFF;

struct SInitDataKZ50 {
  std::uint8_t kind;  // 1: one byte; 2: a 7-bit pair over this byte and the next; 0: nothing
  std::uint16_t value;
};

const std::array<SInitDataKZ50, kKZ50InitSize>& InitDataKZ50();
const std::array<std::uint16_t, 880>& MapDataKZMToKZ50();
const std::array<std::uint16_t, 48>& MapDataKZMToKZ50_FxSel();
const std::array<std::uint16_t, 32>& MapDataKZMToKZ50_ODDS();
const std::array<std::uint16_t, 48>& MapDataKZMToKZ50_PreAmp();
const std::array<std::uint16_t, 496>& MapDataKZMToKZ50_AsgnTarget();
const std::array<std::uint16_t, 496>& MapDataKZMToKZ50_AsgnCtlType();
const std::array<std::uint16_t, 80>& MapDataKZMToKZ50_AsgnSource();
const std::array<std::uint16_t, 80>& MapDataKZMToKZ50_AsgnTrigger();

// target must hold a freshly initialised KZ-500 patch image; bytes 1701 to 2177 keep it.
void ConvertKZMToKZ50(const unsigned char* source, unsigned char* target);

// The steps of ConvertKZMToKZ50, in the order it calls them.
void InitKZ50(unsigned char* target);
void MapKZMToKZ50(const unsigned char* source, unsigned char* target);
void MapKZMToKZ50_FxSw(const unsigned char* source, unsigned char* target);
void MapKZMToKZ50_Chain(const unsigned char* source, unsigned char* target);
void MapKZMToKZ50_Assign(const unsigned char* source, unsigned char* target);
void MapKZMToKZ50_MasterKey(const unsigned char* source, unsigned char* target);
// Does nothing.
void MapKZMToKZ50_WahPB(const unsigned char* source, unsigned char* target);
