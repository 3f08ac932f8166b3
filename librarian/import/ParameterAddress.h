// The older models' address map: user and temporary patches and the blocks within a patch.
#pragma once

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubAddress.h"
#include "librarian/import/ParameterArray.h"
#include "librarian/import/Patch.h"

namespace KZPL {

class CParameterAddress {
 public:
  static constexpr int kTypeUser = 0x21;
  static constexpr int kTypeTemporary = 0x11;
  static constexpr unsigned long kUserBase = 0x01000000;
  static constexpr unsigned long kUserEnd = 0x01400000;
  static constexpr unsigned long kPatchStride = 0x4000;
  static constexpr unsigned long kTemporaryBase = 0x01A00000;
  static constexpr unsigned long kTemporaryEnd = 0x01C00000;
  static constexpr int kSubTypeAssignKZ4 = 0x1501;
  static constexpr int kSubTypeAssignKZM = 0x1701;

  // One row of the in-patch map: a range of in-patch offsets and the block it selects.
  struct SSubTypeRow {
    int firstOffset;
    int lastOffset;
    int subType;
    int block;  // the first block of the row; the assign rows hold 8 and 12 blocks
    int blockCount;
    const char* text;
  };
  static const std::vector<SSubTypeRow>& SubTypeTable();

  // The patch numbers met during the current read, in order of first appearance: entry i is the number
  // of element i of the target array.
  inline static std::vector<int> mImportIndexes;

  // Stores the data of a user patch into its patch of array; true also for the temporary patch, which is
  // not stored. False outside the map.
  static bool SetParam(const CZubAddress& address, const std::vector<unsigned char>& data,
                       CConcreteParameterArray<CPatch>* array);
  // Finds or appends the patch of number and fills the block of subType from its first byte.
  static bool SetPatchParam(int number, int subType, int subNumber, const unsigned char* data, int size,
                            CConcreteParameterArray<CPatch>* array);

  static int GetType(const CZubAddress& address);
  // 0 for the temporary patch, -1 for other types.
  static int GetNum(const CZubAddress& address, int type);
  static unsigned long GetAddress(int type);
  static unsigned long GetAddress(int type, int number);
  static unsigned long GetAddress(int type, int number, int subType);
  static unsigned long GetAddress(int type, int number, int subType, int subNumber);
  // 0 when the address names no block.
  static int GetSubType(const CZubAddress& address, int type, int number);
  static int GetSubTypeNum(const CZubAddress& address, int type, int number, int subType);
  // Null when the patch or the block is not there.
  static CBlock* GetPatchParam(int number, int subType, int subNumber, const CConcreteParameterArray<CPatch>* array);
  static CBlock* GetParam(int type, int number, int subType, int subNumber,
                          const CConcreteParameterArray<CPatch>* array);
  // "User Patch 3: PATCH NAME", "Temporary Patch: PATCH ASSIGN 2".
  static std::string GetParamString(int type, int number, int subType, int subNumber);

 private:
  static const SSubTypeRow* FindSubType(int subType);
  static const SSubTypeRow* FindOffset(int offset);
  static int BlockOf(const SSubTypeRow& row, int subNumber);
};

}  // namespace KZPL
