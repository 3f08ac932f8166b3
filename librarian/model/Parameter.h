// A stored parameter set: four memo texts of the user and a list of block types, each a list of byte blocks.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "librarian/model/Block.h"

class CParameter {
 public:
  enum { MemoCount = 4 };
  using BlockList = std::vector<CBlock>;
  using BlockTypeList = std::vector<BlockList>;

  CParameter() = default;
  CParameter(const CParameter& other) = default;
  CParameter& operator=(const CParameter& other);
  virtual ~CParameter() = default;

  // Shapes the parameter as a new patch: a copy of the template when one is loaded, else zero bytes.
  virtual void Initialize();
  virtual std::unique_ptr<CParameter> Clone() const = 0;
  // Becomes a deep copy of other when both are of the same class, reusing its storage; false otherwise.
  virtual bool Assign(const CParameter& /*other*/) { return false; }
  // Byte length of the parameter's record body in a library file.
  virtual unsigned long GetFileFormatSize() const;
  // Sort comparison by a table column (0 number, 1 to 4 memos, 5 name): negative, 0 or positive.
  virtual int GetDiff(int column, const CParameter* other, unsigned int row, unsigned int otherRow, bool reverse) const;

  // The text a column sorts by, with its capitals, taken once so that a sort of many rows compares without
  // copying texts for every pair.
  struct SSortKey {
    std::string text;
    std::string upper;
  };
  // Memos for columns 1 to 4; an empty text otherwise.
  virtual SSortKey GetSortKey(int column) const;
  // GetDiff of the two rows whose keys these are.
  static int CompareSortKeys(int column, const SSortKey& mine, const SSortKey& theirs, unsigned int row,
                             unsigned int otherRow, bool reverse);
  virtual int GetBlockTypeCount() const { return 0; }
  virtual int GetBlockCount(int /*type*/) const { return 0; }
  virtual int GetBlockSize(int /*type*/) const { return 0; }
  virtual int GetMode() const { return 0; }

  // Memos are numbered 1 to 4, as the table shows them; other numbers read as an empty text and are not stored.
  const std::string& GetMemo(int memo) const;
  void SetMemo(int memo, const std::string& text);
  void ClearMemos();

  BlockTypeList& GetBlockTypes() { return mBlockTypes; }
  const BlockTypeList& GetBlockTypes() const { return mBlockTypes; }
  // Null when the parameter holds no such block.
  CBlock* GetBlock(int type, int number);
  const CBlock* GetBlock(int type, int number) const;

  // Every block of every type, one after another; the buffer must hold all of them.
  void CopyToBuffer(unsigned char* buffer) const;
  // Fills the existing blocks in the same order, each with its current size.
  void CopyFromBuffer(const unsigned char* buffer);

 protected:
  static SSortKey MakeSortKey(const std::string& text);
  // The row tie-break with the reverse flag applied (column 0 never reverses).
  static int RowResult(int column, unsigned int row, unsigned int otherRow, bool reverse);

 private:
  std::array<std::string, MemoCount> mMemos;
  BlockTypeList mBlockTypes;
};
