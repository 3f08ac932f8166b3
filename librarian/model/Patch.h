// The KZ-500 patch: one block type with one block, the 2178-byte patch image, and the four memos.
#pragma once

#include <string>

#include "librarian/model/Parameter.h"

class CPatch : public CParameter {
 public:
  enum {
    ImageSize = 2178,        // bytes of the patch image
    NameSize = 16,           // bytes 0 to 15 of the image
    TransferBlockCount = 9,  // blocks of a device transfer
    TransferBlockSize = 242,
  };

  void Initialize() override;
  std::unique_ptr<CParameter> Clone() const override;
  bool Assign(const CParameter& other) override;
  // The name for column 5.
  SSortKey GetSortKey(int column) const override;
  int GetBlockTypeCount() const override;
  int GetBlockCount(int number) const override;
  int GetBlockSize(int type) const override;
  int GetMode() const override { return 1; }

  // Stored block size of a block type (2178 for type 0); 0 for any other type.
  static int GetBlockSizeS(int type);
  // Size and offset of transfer block k (0 to 8) in the image; 0 outside that range.
  static int GetBlockSizeW(int k);
  static int GetBlockOffsetW(int k);

  // Exactly 16 characters: the name bytes as they are.
  std::string GetName() const;
  // Takes up to 16 characters; those outside 20H to 7FH and the missing ones become blanks.
  void SetName(const std::string& name);
};
