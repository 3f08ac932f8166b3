#include <gtest/gtest.h>

#include <vector>

#include "Platform/Toolbox/Memory.h"

namespace {

// Holding is a wish, not a requirement: a range the system will not lock (larger than any default limit)
// still reports success, and so does releasing a range that was never held.
TEST(Memory, HoldAndUnholdSucceedWhetherOrNotTheSystemLocks) {
  struct SCase {
    std::size_t bytes;
  };
  const SCase cases[] = {{1}, {4096}, {512 * 8}, {16u << 20}};
  for (const SCase& c : cases) {
    std::vector<char> block(c.bytes);
    EXPECT_EQ(HoldMemory(block.data(), c.bytes), noErr) << c.bytes;
    EXPECT_EQ(UnholdMemory(block.data(), c.bytes), noErr) << c.bytes;
  }
  std::vector<char> never(4096);
  EXPECT_EQ(UnholdMemory(never.data(), never.size()), noErr);
}

TEST(Memory, EmptyAndMissingRanges) {
  char byte = 0;
  EXPECT_EQ(HoldMemory(&byte, 0), noErr);
  EXPECT_EQ(UnholdMemory(&byte, 0), noErr);
  EXPECT_EQ(HoldMemory(nullptr, 0), noErr);
  EXPECT_EQ(HoldMemory(nullptr, 16), paramErr);
  EXPECT_EQ(UnholdMemory(nullptr, 16), paramErr);
}

}  // namespace
