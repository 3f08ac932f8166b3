// One byte block of an older patch.
#pragma once

#include <cstddef>
#include <vector>

namespace KZPL {

class CBlock {
 public:
  // With resize the block first becomes exactly size bytes long; without it the block keeps its
  // length and takes at most that many leading bytes of data.
  void SetBlock(const unsigned char* data, int size, bool resize);

  std::size_t GetSize() const { return mBytes.size(); }
  const unsigned char* GetData() const { return mBytes.data(); }
  unsigned char* GetData() { return mBytes.data(); }
  const std::vector<unsigned char>& GetBytes() const { return mBytes; }

 private:
  std::vector<unsigned char> mBytes;
};

}  // namespace KZPL
