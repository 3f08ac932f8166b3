/*
 * Implements the patch as a parameter with a single image block, whose first 16 bytes hold the
 * name. Small tables give both the stored layout and the cutting of the image into transfer
 * blocks. GetName and SetName work straight on the image bytes, so the name has no second copy to
 * keep in step. Cloning and assigning copy the whole patch.
 */
#include "librarian/model/Patch.h"

#include <array>
#include <utility>

#include "librarian/model/InitialFileDocument.h"

namespace {

// (index, value) lookup tables read by position; an argument outside a table answers 0.
using Entry = std::pair<int, int>;

template <size_t N>
int Lookup(const std::array<Entry, N>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)].second : 0;
}

const std::array<Entry, 9>& BlockCountTable() {
  static const std::array<Entry, 9> table{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}};
  return table;
}

const std::array<Entry, 1>& BlockSizeTable() {
  static const std::array<Entry, 1> table{{{0, CPatch::ImageSize}}};
  return table;
}

const std::array<Entry, 9>& TransferSizeTable() {
  static const std::array<Entry, 9> table{
      {{0, 242}, {1, 242}, {2, 242}, {3, 242}, {4, 242}, {5, 242}, {6, 242}, {7, 242}, {8, 242}}};
  return table;
}

const std::array<Entry, 9>& TransferOffsetTable() {
  // Each offset is k * 242, so the blocks join without gaps: block 8 starts at 1936 and ends at
  // 2178, the image size. These must agree with the OffsetPatch_BLOCK values of CParameterAddress.
  static const std::array<Entry, 9> table{
      {{0, 0}, {1, 242}, {2, 484}, {3, 726}, {4, 968}, {5, 1210}, {6, 1452}, {7, 1694}, {8, 1936}}};
  return table;
}

}  // namespace

void CPatch::Initialize() {
  CParameter::Initialize();
  // Follows the base call because SetName writes into the image block and does nothing if there is
  // none.
  if (!InitialFileDocument().IsLoaded()) SetName("INIT PATCH");
}

std::unique_ptr<CParameter> CPatch::Clone() const { return std::make_unique<CPatch>(*this); }

bool CPatch::Assign(const CParameter& other) {
  // False for another class makes the array assignment replace the element with a clone.
  const auto* patch = dynamic_cast<const CPatch*>(&other);
  if (patch == nullptr) return false;
  *this = *patch;
  return true;
}

int CPatch::GetBlockTypeCount() const { return 1; }

// Code that loops over GetBlockTypeCount types asks for entry 0 alone.
int CPatch::GetBlockCount(int number) const { return Lookup(BlockCountTable(), number); }

int CPatch::GetBlockSize(int type) const { return GetBlockSizeS(type); }

int CPatch::GetBlockSizeS(int type) { return Lookup(BlockSizeTable(), type); }

int CPatch::GetBlockSizeW(int k) { return Lookup(TransferSizeTable(), k); }

// The 0 for an invalid k equals the offset of block 0; GetBlockSizeW tells them apart.
int CPatch::GetBlockOffsetW(int k) { return Lookup(TransferOffsetTable(), k); }

std::string CPatch::GetName() const {
  std::string name(NameSize, ' ');
  if (const CBlock* image = GetBlock(0, 0)) {
    for (size_t i = 0; i < NameSize && i < image->size(); ++i) name[i] = static_cast<char>((*image)[i]);
  }
  return name;
}

void CPatch::SetName(const std::string& name) {
  CBlock* image = GetBlock(0, 0);
  if (image == nullptr) return;
  for (size_t i = 0; i < NameSize && i < image->size(); ++i) {
    unsigned char c = ' ';
    if (i < name.size()) {
      // As signed values, bytes 80H to FFH are negative, so this one test blanks them along with
      // the control codes: C3H becomes -61 and fails.
      const auto signedChar = static_cast<signed char>(name[i]);
      if (signedChar > 0x1F) c = static_cast<unsigned char>(signedChar);
    }
    (*image)[i] = c;
  }
}
