/*
 * Translates patch types, numbers and sub-types into linear addresses and sizes, and addresses
 * back into them. Received data goes from SetParam through Locate, which finds the row and byte
 * offset, to SetPatchParam, which writes the bytes into that patch's block. Locate and GetType
 * test the same two ranges, user and temporary, each including its start and excluding its end.
 * Addresses outside both are refused.
 */
#include "librarian/model/ParameterAddress.h"

#include "LibMac/Utility/Strings/StringFunctions.h"
#include "Zub/FrameWork/ZubAddress.h"
#include "librarian/model/Domain.h"

namespace {

// SubTypeToBlockType undoes this step with its shift by 8, so the two must change together.
constexpr int kSubTypeStep = 0x100;
constexpr long kUserEnd = CParameterAddress::AddressPresetPatch;
constexpr long kTempEnd = CParameterAddress::AddressLimit;

// Offset of the transfer block that a sub-type names; 0 for any other sub-type.
long SubTypeOffset(int subType) {
  for (int k = 0; k < CPatch::TransferBlockCount; ++k)
    if (subType == CParameterAddress::SubTypePatch + kSubTypeStep * k) return CPatch::GetBlockOffsetW(k);
  return 0;
}

}  // namespace

long CParameterAddress::GetAddress(int type) const { return GetAddress(type, 0); }

long CParameterAddress::GetAddress(int type, int number) const {
  switch (type) {
    case DataTypeTempPatch: return AddressTempPatch;
    // Numbers count from 0, so number 2 lies two whole patch steps above AddressUserPatch. The
    // number is not checked here, so the caller keeps it in range.
    case DataTypeUserPatch: return AddressUserPatch + static_cast<long>(number) * OffsetPatch;
    default: return 0;
  }
}

long CParameterAddress::GetAddress(int type, int number, int subType) const {
  long address = GetAddress(type, number);
  // A sub-type that names no transfer block adds 0, which leaves the start address of the patch.
  if (IsPatchType(type)) address += SubTypeOffset(subType);
  return address;
}

long CParameterAddress::GetAddress(int type, int number, int subType, int /*ignored*/) const {
  return GetAddress(type, number, subType);
}

// Reverses the numbering used by SubTypeOffset. The low hex digit must be 1, else the result is
// -1; SubTypePatch + 300H leaves 300H after the subtraction, and the shift makes it block 3.
int CParameterAddress::SubTypeToBlockType(int subType) const {
  if ((subType & 0x0F) != 1) return -1;
  return ((subType - SubTypePatch) & 0xFFFF00) >> 8;
}

long CParameterAddress::GetSize(int type, int subType, bool transfer) const {
  if (!IsPatchType(type)) return 0;
  // A transfer is sized by the single block the sub-type names, while a stored patch has one
  // image, block 0, known only under SubTypePatch.
  if (transfer) return CPatch::GetBlockSizeW(SubTypeToBlockType(subType));
  return subType == SubTypePatch ? CPatch::GetBlockSizeS(0) : 0;
}

CBlock* CParameterAddress::GetParam(int /*type*/, int number, int subType, int block, CParameterArray* array) const {
  // An array of another class casts to null, which GetPatchParam answers with null.
  return GetPatchParam(number, subType, block, dynamic_cast<CConcreteParameterArray<CPatch>*>(array));
}

CBlock* CParameterAddress::GetPatchParam(int row, int /*subType*/, int block,
                                         CConcreteParameterArray<CPatch>* array) const {
  if (array == nullptr || row < 0) return nullptr;
  CPatch* patch = array->GetAt(static_cast<size_t>(row));
  return patch ? patch->GetBlock(0, block) : nullptr;
}

std::string CParameterAddress::GetParamString(int type, int number, int /*subType*/, int /*block*/) const {
  if (!IsPatchType(type)) return std::string();
  switch (type >> 4) {
    case 1: return "Temporary Patch";
    // Four patches form a bank, and both parts are shown from 1: number 5 gives 5 / 4 + 1 = 2 and
    // 5 % 4 + 1 = 2, so "User Patch U02-2".
    case 2: return FormatString("User Patch U%02d-%d", number / 4 + 1, number % 4 + 1);
    default: return std::string();
  }
}

bool CParameterAddress::SetParam(const CZubAddress& address, const std::vector<unsigned char>& data, CData* target,
                                 const std::vector<int>& rows) const {
  return SetParam(address.GetValue(), data, target, rows, Domain().IsReaderInSmfMode());
}

bool CParameterAddress::SetParam(unsigned long address, const std::vector<unsigned char>& data, CData* target,
                                 const std::vector<int>& rows, bool smfMode) const {
  int row = 0;
  long offset = 0;
  if (!Locate(address, rows, smfMode, row, offset) || target == nullptr) return false;
  return SetPatchParam(row, SubTypePatch, 0, data.data(), static_cast<long>(data.size()), static_cast<int>(offset),
                       target->GetParameterArray());
}

// Finds the row and the offset within the patch for a received address. A user address carries its
// own row, while a temporary one goes to the first of the given rows. The outputs count only when
// the result is true.
bool CParameterAddress::Locate(unsigned long address, const std::vector<int>& rows, bool smfMode, int& row,
                               long& offset) const {
  // Addresses are 32-bit on the wire side.
  const long linear = static_cast<long>(address & 0xFFFFFFFFul);
  if (linear >= AddressUserPatch && linear < kUserEnd) {
    // The shift counts steps of 4000H, so it must agree with OffsetPatch, which the next line uses
    // to take the row's start away.
    row = static_cast<int>((linear - AddressUserPatch) >> 14);
    offset = linear - (AddressUserPatch + row * OffsetPatch);
  } else if (linear >= AddressTempPatch && linear < kTempEnd) {
    offset = linear - AddressTempPatch;
    // Temporary data has no row of its own, so it is refused when no row is given, and in SMF mode
    // even when one is.
    if (smfMode || rows.empty()) return false;
    row = rows.front();
  } else {
    return false;
  }
  // The step between patches can be larger than the patch data, so an offset in the gap behind the
  // data is refused.
  return offset < OffsetPatch_Limit;
}

bool CParameterAddress::SetPatchParam(int row, int subType, int block, const unsigned char* data, long size, int offset,
                                      CConcreteParameterArray<CPatch>* array) const {
  if (array == nullptr || row < 0 || static_cast<size_t>(row) >= array->size() || subType != SubTypePatch) return false;
  CPatch* patch = array->GetAt(static_cast<size_t>(row));
  if (patch == nullptr) return false;
  // Receiving even a part of the patch clears all its memos.
  patch->ClearMemos();
  if (CBlock* image = patch->GetBlock(0, block)) image->SetBlock(data, static_cast<int>(size), offset, false);
  return true;
}

int CParameterAddress::GetType(long address) const {
  if (address >= AddressUserPatch && address < kUserEnd) return DataTypeUserPatch;
  if (address >= AddressTempPatch && address < kTempEnd) return DataTypeTempPatch;
  return 0;
}

int CParameterAddress::GetNum(long address, int type) const {
  switch (type) {
    case DataTypeTempPatch: return 0;
    // The division drops the remainder, so an address anywhere inside a patch's step gives that
    // patch's number.
    case DataTypeUserPatch: return static_cast<int>((address - AddressUserPatch) / OffsetPatch);
    default: return -1;
  }
}

int CParameterAddress::GetSubType(long address, int type, int number, int& offset) const {
  // Negative when the address lies before the given patch, which the test below turns into
  // sub-type 0. The offset is set in either case, so the caller never reads an old value.
  const long distance = address - GetAddress(type, number);
  if (IsPatchType(type) && distance >= 0 && distance < OffsetPatch_Limit) {
    offset = static_cast<int>(distance);
    return SubTypePatch;
  }
  offset = 0;
  return 0;
}

int CParameterAddress::GetSubTypeNum(long /*address*/, int type, int /*number*/, int /*block*/) const {
  return IsPatchType(type) ? 0 : -1;
}

std::string CParameterAddress::ToDataTypeName(int mode) const {
  static const char* const names[] = {"", "Patch"};
  // The range test guards the index: mode 1 gives "Patch", and mode 0 or a number outside the
  // table gives an empty name.
  return mode >= 0 && mode < 2 ? names[mode] : "";
}
