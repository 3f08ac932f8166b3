// One byte block of a parameter set.
#pragma once

#include <vector>

class CBlock : public std::vector<unsigned char> {
 public:
  // Copies as much of data as fits between offset and the block's end; with resize the block first becomes
  // exactly size bytes long. Returns the number of bytes that did not fit.
  int SetBlock(const unsigned char* data, int size, int offset, bool resize);
};
