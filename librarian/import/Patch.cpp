/*
 * Holds an older patch as an array of blocks plus the inherited memos, and converts it to and from
 * a flat image. Construction and Initialize load each block from its default table, so a patch has
 * full-length blocks before data is imported over them. The name is no separate field: SetName and
 * GetName work on the kBlockName block.
 */
#include "librarian/import/Patch.h"

#include <algorithm>
#include <cstring>

namespace KZPL {
namespace {

constexpr std::array<CPatch::SDefault, kKZMaxBlockCount> kDefaults = CPatch::DefaultTables();

constexpr bool DefaultsHaveNominalSizes() {
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    if (kDefaults[static_cast<std::size_t>(b)].size != kKZMaxBlockPlaces[static_cast<std::size_t>(b)].size) {
      return false;
    }
  }
  return true;
}
// Stops the build when a table and its place differ in length, which would otherwise shift the
// blocks after it in the packed image.
static_assert(DefaultsHaveNominalSizes(), "each default table must be as long as its block");

}  // namespace

CPatch::CPatch() { Initialize(); }

void CPatch::Initialize() {
  CParameter::Initialize();
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    const SDefault& table = kDefaults[static_cast<std::size_t>(b)];
    mBlocks[static_cast<std::size_t>(b)].SetBlock(table.data, table.size, true);
  }
}

std::unique_ptr<CParameter> CPatch::Clone() const { return std::make_unique<CPatch>(*this); }

void CPatch::SetName(const std::string& text) {
  unsigned char name[kNameLength];
  for (std::size_t i = 0; i < sizeof name; ++i) {
    // Short names are padded with spaces and long ones cut at kNameLength. Bytes outside 0x20 to
    // 0x7F become spaces.
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    name[i] = (c >= 0x20 && c <= 0x7F) ? c : ' ';
  }
  mBlocks[kBlockName].SetBlock(name, kNameLength, true);
}

std::string CPatch::GetName() const {
  const CBlock& name = mBlocks[kBlockName];
  // The whole block is returned, so the padding spaces are part of the name.
  return std::string(reinterpret_cast<const char*>(name.GetData()), name.GetSize());
}

// Packs the blocks by their current sizes; the buffer must have room for GetSize() bytes.
void CPatch::CopyToBuffer(unsigned char* buffer) const {
  for (const CBlock& block : mBlocks) {
    if (block.GetSize() > 0) std::memcpy(buffer, block.GetData(), block.GetSize());
    buffer += block.GetSize();
  }
}

void CPatch::CopyFromBuffer(const unsigned char* buffer) {
  for (int b = 0; b < kKZMaxBlockCount; ++b) {
    const SKZMaxBlockPlace& place = kKZMaxBlockPlaces[static_cast<std::size_t>(b)];
    // A block is never read past its own place in the image, whatever its current length.
    CBlock& block = mBlocks[static_cast<std::size_t>(b)];
    // Offsets come from the fixed places, not from the current sizes that CopyToBuffer packs by.
    const int size = std::min(place.size, static_cast<int>(block.GetSize()));
    block.SetBlock(buffer + place.offset, size, false);
  }
}

int CPatch::GetFileFormatSize() const {
  int size = CParameter::GetFileFormatSize();
  // The 4 is the length in front of each block. With 43 blocks and empty memos the total is
  // GetSize() + 172 + 4.
  for (const CBlock& block : mBlocks) size += 4 + static_cast<int>(block.GetSize());
  return size;
}

int CPatch::GetSize() const {
  int size = 0;
  for (const CBlock& block : mBlocks) size += static_cast<int>(block.GetSize());
  return size;
}

}  // namespace KZPL
