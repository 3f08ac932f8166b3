/*
 * Gives a parameter its shape, measures its record for a library file and moves its blocks to and
 * from one flat buffer. Initialize takes the shape from the loaded template or else from the
 * counts and sizes the derived class reports, so it has to run on a fully constructed object. The
 * other methods work on the blocks then present, and both buffer copies walk them in the same
 * order, type by type.
 */
#include "librarian/model/Parameter.h"

#include <cstring>

#include "librarian/model/InitialFileDocument.h"

CParameter& CParameter::operator=(const CParameter& other) {
  if (this == &other) return *this;
  mMemos = other.mMemos;
  mBlockTypes = other.mBlockTypes;
  return *this;
}

void CParameter::Initialize() {
  const CInitialFileDocument& initial = InitialFileDocument();
  if (initial.IsLoaded()) {
    if (const CParameter* initialParameter = initial.GetInitialParameter(GetMode())) {
      // The qualified name copies just the memos and blocks held by this base, whatever assignment
      // a derived class defines.
      CParameter::operator=(*initialParameter);
      return;
    }
  }
  ClearMemos();
  mBlockTypes.resize(static_cast<size_t>(GetBlockTypeCount()));
  for (size_t type = 0; type < mBlockTypes.size(); ++type) {
    BlockList& blocks = mBlockTypes[type];
    blocks.resize(static_cast<size_t>(GetBlockCount(static_cast<int>(type))));
    for (CBlock& block : blocks) block.resize(static_cast<size_t>(GetBlockSize(static_cast<int>(type))));
  }
}

// Adds 4 bytes per block type, 4 bytes plus the contents per block, and each memo with its end
// byte. One type with one block of 100 bytes and four empty memos gives 4 + 104 + 4 = 112.
unsigned long CParameter::GetFileFormatSize() const {
  unsigned long size = 4 * static_cast<unsigned long>(GetBlockTypeCount());
  for (const BlockList& blocks : mBlockTypes)
    for (const CBlock& block : blocks) size += 4 + block.size();
  // A memo is stored up to its first 00H byte, which also ends it in the file.
  for (const std::string& memo : mMemos) size += std::strlen(memo.c_str()) + 1;
  return size;
}

const std::string& CParameter::GetMemo(int memo) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string empty;
  return memo >= 1 && memo <= MemoCount ? mMemos[static_cast<size_t>(memo - 1)] : empty;
}

void CParameter::SetMemo(int memo, const std::string& text) {
  if (memo >= 1 && memo <= MemoCount) mMemos[static_cast<size_t>(memo - 1)] = text;
}

void CParameter::ClearMemos() {
  for (std::string& memo : mMemos) memo.clear();
}

CBlock* CParameter::GetBlock(int type, int number) {
  // The cast only takes back the const added for the shared lookup, since this object itself is
  // not const.
  return const_cast<CBlock*>(static_cast<const CParameter*>(this)->GetBlock(type, number));
}

const CBlock* CParameter::GetBlock(int type, int number) const {
  if (type < 0 || static_cast<size_t>(type) >= mBlockTypes.size()) return nullptr;
  const BlockList& blocks = mBlockTypes[static_cast<size_t>(type)];
  if (number < 0 || static_cast<size_t>(number) >= blocks.size()) return nullptr;
  return &blocks[static_cast<size_t>(number)];
}

void CParameter::CopyToBuffer(unsigned char* buffer) const {
  for (const BlockList& blocks : mBlockTypes) {
    for (const CBlock& block : blocks) {
      // An empty block may have a null data pointer, which memcpy must not get even for a length
      // of 0.
      if (!block.empty()) std::memcpy(buffer, block.data(), block.size());
      buffer += block.size();
    }
  }
}

void CParameter::CopyFromBuffer(const unsigned char* buffer) {
  for (BlockList& blocks : mBlockTypes) {
    for (CBlock& block : blocks) {
      const int size = static_cast<int>(block.size());
      block.SetBlock(buffer, size, 0, false);
      buffer += size;
    }
  }
}
