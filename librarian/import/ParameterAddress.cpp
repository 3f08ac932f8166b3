/*
 * Translates between addresses and the blocks of a patch, and files incoming data into an array of
 * patches. SetParam splits an address step by step into type, patch number, sub-type and
 * sub-number; SetPatchParam then finds the block through the table and copies the data. The
 * GetAddress overloads go the opposite way from the same table. mImportIndexes is static and ties
 * patch numbers to array elements, so it has to be emptied together with the array before a new
 * read.
 */
#include "librarian/import/ParameterAddress.h"

#include <algorithm>
#include <array>

#include "LibMac/Utility/Strings/StringFunctions.h"

namespace KZPL {

// The rows follow each other without gaps from 0x0000 to 0x3FFF, the whole of kPatchStride, so
// every offset within a patch finds a row. A row of several blocks gives each of them 0x80
// offsets: 0x0B00 to 0x0EFF is 8 times 0x80, 0x1000 to 0x15FF is 12 times 0x80. The text of such a
// row needs one %d, which GetParamString fills in.
const std::vector<CParameterAddress::SSubTypeRow>& CParameterAddress::SubTypeTable() {
  static const std::vector<SSubTypeRow> table = {
      {0x0000, 0x00FF, 0x0101, kBlockFX1, 1, "PATCH FX1"},
      {0x0100, 0x017F, 0x0201, kBlockComp, 1, "PATCH COMP"},
      {0x0180, 0x01FF, 0x0301, kBlockWah, 1, "PATCH WAH"},
      {0x0200, 0x027F, 0x0401, kBlockLoopFX, 1, "PATCH LOOP FX"},
      {0x0280, 0x02FF, 0x0501, kBlockPreLoopFX, 1, "PATCH PRE LOOP FX"},
      {0x0300, 0x037F, 0x0601, kBlockOdDs, 1, "PATCH OD/DS"},
      {0x0380, 0x03FF, 0x0701, kBlockPreAmpSp, 1, "PATCH PREAMP/SPEAKER"},
      {0x0400, 0x047F, 0x0801, kBlockEq, 1, "PATCH EQUALIZER"},
      {0x0480, 0x057F, 0x0901, kBlockFX2, 1, "PATCH FX2"},
      {0x0580, 0x05FF, 0x0A01, kBlockDelay, 1, "PATCH DELAY"},
      {0x0600, 0x067F, 0x0B01, kBlockChorus, 1, "PATCH CHORUS"},
      {0x0680, 0x06FF, 0x0C01, kBlockReverb, 1, "PATCH REVERB"},
      {0x0700, 0x077F, 0x0D01, kBlockMaster, 1, "PATCH MASTER"},
      {0x0780, 0x07FF, 0x0E01, kBlockAmpCtlSw, 1, "PATCH AMP CTL SW"},
      {0x0800, 0x087F, 0x0F01, kBlockAmpCtlSw2, 1, "PATCH AMP CTL SW2"},
      {0x0880, 0x08FF, 0x1001, kBlockFXChain, 1, "PATCH FX CHAIN"},
      {0x0900, 0x097F, 0x1101, kBlockName, 1, "PATCH NAME"},
      {0x0980, 0x09FF, 0x1201, kBlockCtlPedal, 1, "PATCH CTL PEDAL"},
      {0x0A00, 0x0A7F, 0x1301, kBlockExpPedalSw, 1, "PATCH EXP PEDAL SW"},
      {0x0A80, 0x0AFF, 0x1401, kBlockExpPedal, 1, "PATCH EXP PEDAL"},
      {0x0B00, 0x0EFF, 0x1501, kBlockAssignKZ4, 8, "PATCH ASSIGN %d"},
      {0x0F00, 0x0FFF, 0x1601, kBlockAssignInputSens, 1, "PATCH ASSIGN INPUT SENS"},
      {0x1000, 0x15FF, 0x1701, kBlockAssignKZM, 12, "PATCH ASSIGN %d"},
      {0x1600, 0x167F, 0x1801, kBlockAssignExp1, 1, "PATCH ASSIGN EXP1"},
      {0x1680, 0x3FFF, 0x1901, kBlockAssignCc7, 1, "PATCH ASSIGN CC#7"},
  };
  return table;
}

// The pointer leads into the static table, so it stays valid and must not be deleted.
const CParameterAddress::SSubTypeRow* CParameterAddress::FindSubType(int subType) {
  for (const SSubTypeRow& row : SubTypeTable()) {
    if (row.subType == subType) return &row;
  }
  return nullptr;
}

const CParameterAddress::SSubTypeRow* CParameterAddress::FindOffset(int offset) {
  for (const SSubTypeRow& row : SubTypeTable()) {
    if (offset >= row.firstOffset && offset <= row.lastOffset) return &row;
  }
  return nullptr;
}

// The block of a row's sub-number; -1 when the row has no such block.
int CParameterAddress::BlockOf(const SSubTypeRow& row, int subNumber) {
  // A row of one block accepts any sub-number. In the row of 8 blocks, 3 gives row.block + 3 and 8
  // gives -1.
  if (row.blockCount == 1) return row.block;
  return subNumber >= 0 && subNumber < row.blockCount ? row.block + subNumber : -1;
}

// The upper ends are exclusive. The user range is 0x400000 long, which makes 256 patches of
// 0x4000. An address in neither range gives 0.
int CParameterAddress::GetType(const CZubAddress& address) {
  const unsigned long a = address.GetValue();
  if (a >= kUserBase && a < kUserEnd) return kTypeUser;
  if (a >= kTemporaryBase && a < kTemporaryEnd) return kTypeTemporary;
  return 0;
}

int CParameterAddress::GetNum(const CZubAddress& address, int type) {
  // The address must already lie in the user range, as below kUserBase the unsigned subtraction
  // would wrap. For 0x01008B80 the result is 0x8B80 / 0x4000 = 2.
  if (type == kTypeUser) return static_cast<int>((address.GetValue() - kUserBase) / kPatchStride);
  if (type == kTypeTemporary) return 0;
  return -1;
}

unsigned long CParameterAddress::GetAddress(int type) {
  if (type == kTypeUser) return kUserBase;
  if (type == kTypeTemporary) return kTemporaryBase;
  return 0;
}

unsigned long CParameterAddress::GetAddress(int type, int number) {
  if (type == kTypeUser) return kUserBase + kPatchStride * static_cast<unsigned long>(number);
  // Types other than user have no numbered patches here, so number is ignored.
  return GetAddress(type);
}

unsigned long CParameterAddress::GetAddress(int type, int number, int subType) {
  return GetAddress(type, number, subType, 0);
}

// Zero means that there is no address, which works because neither base is zero. User patch 2,
// sub-type 0x1501 and sub-number 1 give 0x01000000 + 0x8000 + 0x0B00 + 0x80 = 0x01008B80. The
// sub-number is not range-checked, so the caller keeps it below the row's blockCount.
unsigned long CParameterAddress::GetAddress(int type, int number, int subType, int subNumber) {
  const SSubTypeRow* row = FindSubType(subType);
  if (row == nullptr || GetAddress(type) == 0) return 0;
  const unsigned long within = row->blockCount > 1 ? 0x80ul * static_cast<unsigned long>(subNumber) : 0;
  return GetAddress(type, number) + static_cast<unsigned long>(row->firstOffset) + within;
}

int CParameterAddress::GetSubType(const CZubAddress& address, int type, int number) {
  const unsigned long start = GetAddress(type, number);
  // The lower bound is tested before the subtraction, which would wrap otherwise; the upper bound
  // keeps the offset within this one patch.
  if (start == 0 || address.GetValue() < start || address.GetValue() - start >= kPatchStride) return 0;
  const SSubTypeRow* row = FindOffset(static_cast<int>(address.GetValue() - start));
  return row != nullptr ? row->subType : 0;
}

int CParameterAddress::GetSubTypeNum(const CZubAddress& address, int type, int number, int subType) {
  const SSubTypeRow* row = FindSubType(subType);
  if (row == nullptr || row->blockCount == 1 || GetSubType(address, type, number) != subType) return 0;
  const int offset = static_cast<int>(address.GetValue() - GetAddress(type, number));
  // Address 0x01008B80 in user patch 2 has the offset 0x0B80, and (0x0B80 - 0x0B00) / 0x80 = 1.
  return (offset - row->firstOffset) / 0x80;
}

bool CParameterAddress::SetParam(const CZubAddress& address, const std::vector<unsigned char>& data,
                                 CConcreteParameterArray<CPatch>* array) {
  const int type = GetType(address);
  if (type == kTypeTemporary) return true;
  if (type != kTypeUser) return false;
  const int number = GetNum(address, type);
  const int subType = GetSubType(address, type, number);
  if (subType == 0) return false;
  const int subNumber = GetSubTypeNum(address, type, number, subType);
  return SetPatchParam(number, subType, subNumber, data.data(), static_cast<int>(data.size()), array);
}

bool CParameterAddress::SetPatchParam(int number, int subType, int subNumber, const unsigned char* data, int size,
                                      CConcreteParameterArray<CPatch>* array) {
  if (array == nullptr) return false;
  const SSubTypeRow* row = FindSubType(subType);
  if (row == nullptr) return false;
  const int block = BlockOf(*row, subNumber);
  if (block < 0) return false;

  auto found = std::find(mImportIndexes.begin(), mImportIndexes.end(), number);
  std::size_t index = static_cast<std::size_t>(found - mImportIndexes.begin());
  // Either the number is new or its entry points past the end of the array. A patch and its number
  // are appended together, which keeps entry and element in step as long as both started empty.
  if (found == mImportIndexes.end() || index >= array->size()) {
    array->push_back(std::make_unique<CPatch>());
    mImportIndexes.push_back(number);
    index = array->size() - 1;
  }
  CPatch& patch = *array->GetAt(index);
  CBlock& target = patch.GetBlock(block);
  // Data beyond the block's current size is dropped, and a negative size counts as zero.
  const int taken = std::clamp(size, 0, static_cast<int>(target.GetSize()));

  if (subType == 0x1101) {
    // The name keeps only characters the name field can show.
    std::array<unsigned char, kNameLength> name{};
    const int n = std::min(taken, kNameLength);
    for (int i = 0; i < n; ++i) {
      const unsigned char c = data[i];
      // 0x7E is stored as 0x7D and 0x7F as 0x7B; other values, zero included, pass unchanged.
      name[static_cast<std::size_t>(i)] = c == 0x7E ? 0x7D : (c == 0x7F ? 0x7B : c);
    }
    target.SetBlock(name.data(), n, false);
    return true;
  }
  target.SetBlock(data, taken, false);
  // The qualified call empties the memos only. A virtual call would run CPatch::Initialize and
  // overwrite the block just stored with its default.
  if (subType == 0x0101) patch.CParameter::Initialize();
  return true;
}

// Looks up without appending, unlike SetPatchParam. The block belongs to a patch owned by the
// array, so the pointer must not be used once that patch is removed.
CBlock* CParameterAddress::GetPatchParam(int number, int subType, int subNumber,
                                         const CConcreteParameterArray<CPatch>* array) {
  if (array == nullptr) return nullptr;
  const SSubTypeRow* row = FindSubType(subType);
  if (row == nullptr) return nullptr;
  const int block = BlockOf(*row, subNumber);
  const auto found = std::find(mImportIndexes.begin(), mImportIndexes.end(), number);
  const std::size_t index = static_cast<std::size_t>(found - mImportIndexes.begin());
  if (block < 0 || found == mImportIndexes.end() || index >= array->size()) return nullptr;
  return &array->GetAt(index)->GetBlock(block);
}

CBlock* CParameterAddress::GetParam(int type, int number, int subType, int subNumber,
                                    const CConcreteParameterArray<CPatch>* array) {
  return type == kTypeUser ? GetPatchParam(number, subType, subNumber, array) : nullptr;
}

std::string CParameterAddress::GetParamString(int type, int number, int subType, int subNumber) {
  std::string text;
  if (type == kTypeTemporary) {
    text = "Temporary Patch: ";
  } else if (type == kTypeUser) {
    text = FormatString("User Patch %d: ", number + 1);
  }
  const SSubTypeRow* row = FindSubType(subType);
  if (row == nullptr) return text;
  // Only the rows of several blocks serve as format strings. Sub-numbers count from 0 and are
  // shown from 1, so 1 reads as "PATCH ASSIGN 2".
  return text + (row->blockCount > 1 ? FormatString(row->text, subNumber + 1) : std::string(row->text));
}

}  // namespace KZPL
