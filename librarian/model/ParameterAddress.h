// Maps a patch (data type, patch number, transfer block) to the unit's memory addresses and back, names the
// patches of a transfer and stores received data sets into a patch array.
#pragma once

#include <string>
#include <vector>

#include "librarian/model/Data.h"

class CZubAddress;

class CParameterAddress {
 public:
  enum : long {
    AddressUserPatch = 0x02000000,
    OffsetPatch = 0x4000,
    AddressPresetPatch = 0x04000000,
    AddressTempPatch = 0x0C000000,
    AddressLimit = 0x0C001000,
    OffsetPatch_BLOCK_0 = 0x000,
    OffsetPatch_BLOCK_1 = 0x0F2,
    OffsetPatch_BLOCK_2 = 0x1E4,
    OffsetPatch_BLOCK_3 = 0x2D6,
    OffsetPatch_BLOCK_4 = 0x3C8,
    OffsetPatch_BLOCK_5 = 0x4BA,
    OffsetPatch_BLOCK_6 = 0x5AC,
    OffsetPatch_BLOCK_7 = 0x69E,
    OffsetPatch_BLOCK_8 = 0x790,
    OffsetPatch_Limit = 0x882,
  };
  // Data types: low four bits the parameter kind (1 patch), high four bits the area.
  enum { DataTypeTempPatch = 0x11, DataTypeUserPatch = 0x21 };
  // Sub-type of transfer block k is 101H + 100H * k; 101H also stands for the whole image.
  enum { SubTypePatch = 0x101 };

  static bool IsPatchType(int type) { return (type & 0x0F) == 1; }

  long GetAddress(int type) const;
  long GetAddress(int type, int number) const;
  long GetAddress(int type, int number, int subType) const;
  long GetAddress(int type, int number, int subType, int ignored) const;
  int SubTypeToBlockType(int subType) const;
  long GetSize(int type, int subType, bool transfer) const;
  CBlock* GetParam(int type, int number, int subType, int block, CParameterArray* array) const;
  CBlock* GetPatchParam(int row, int subType, int block, CConcreteParameterArray<CPatch>* array) const;
  std::string GetParamString(int type, int number, int subType, int block) const;

  // Stores one received data set; true when something was stored. Temporary-patch data is dropped while
  // the domain's device reader is in SMF mode.
  bool SetParam(const CZubAddress& address, const std::vector<unsigned char>& data, CData* target,
                const std::vector<int>& rows) const;
  // The same with the SMF mode given by the caller.
  bool SetParam(unsigned long address, const std::vector<unsigned char>& data, CData* target,
                const std::vector<int>& rows, bool smfMode) const;
  bool SetPatchParam(int row, int subType, int block, const unsigned char* data, long size, int offset,
                     CConcreteParameterArray<CPatch>* array) const;
  // The row and image offset that data at this address go to, as SetParam decides them; false when they go
  // nowhere.
  bool Locate(unsigned long address, const std::vector<int>& rows, bool smfMode, int& row, long& offset) const;

  int GetType(long address) const;
  int GetNum(long address, int type) const;
  int GetSubType(long address, int type, int number, int& offset) const;
  int GetSubTypeNum(long address, int type, int number, int block) const;
  std::string ToDataTypeName(int mode) const;
};
