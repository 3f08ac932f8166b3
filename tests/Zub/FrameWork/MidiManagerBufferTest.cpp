// The device-memory nodes as the framework sees them: root, absolute name and range, dumps.
#include <gtest/gtest.h>

#include "tests/Zub/FrameWork/MidiFakes.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"

namespace {

// patch (100H..900H) > common (10H..30H) > level (4H..6H)
class BufferTest : public ::testing::Test {
 protected:
  // Each child's range is relative to its parent, and each child holds its parent's address, so
  // the parents are declared first and destroyed last.
  CFakeStruct mPatch{"patch", 0x100, 0x900};
  CFakeStruct mCommon{"common", 0x10, 0x30, &mPatch};
  CFakeStruct mLevel{"level", 0x4, 0x6, &mCommon};
};

// A node without parent is its own root; the result is not null for it.
TEST_F(BufferTest, RootIsTheNodeWithoutParent) {
  EXPECT_EQ(mLevel.RootStruct(), &mPatch);
  EXPECT_EQ(static_cast<const CZubBuffer&>(mCommon).GetRootStruct(), &mPatch);
  EXPECT_EQ(mPatch.RootStruct(), &mPatch);
}

// For level the begin is 100H + 10H + 4H = 114H and the end is 100H + 10H + 6H = 116H. The
// ancestors' ends play no part.
TEST_F(BufferTest, AbsoluteRangeAddsTheBeginsOfAllAncestors) {
  struct Case {
    const CZubBuffer* node;
    UInt32 begin;
    UInt32 end;
  };
  const Case cases[] = {{&mPatch, 0x100, 0x900}, {&mCommon, 0x110, 0x130}, {&mLevel, 0x114, 0x116}};
  for (const Case& c : cases) {
    const CZubAddressRange range = c.node->GetAbsoluteAddressRange();
    EXPECT_EQ(range.GetBegin().GetValue(), c.begin) << c.node->GetName();
    EXPECT_EQ(range.GetEnd().GetValue(), c.end) << c.node->GetName();
  }
}

TEST_F(BufferTest, AbsoluteNameJoinsTheNamesFromTheRootDown) {
  EXPECT_EQ(mLevel.GetAbsoluteName(), "patch.common.level");
  EXPECT_EQ(mPatch.GetAbsoluteName(), "patch");
}

TEST_F(BufferTest, Dumps) {
  CTextOutRecorder out;
  mLevel.DumpAbsoluteName(out);
  mLevel.Dump(out);
  EXPECT_EQ(out.Joined(), "patch.common.level\npatch.common.level, 00000114-00000116\n");
}

// Both lookups depend on the static buffer manager pointer and must return null when it is null,
// not dereference it.
TEST_F(BufferTest, WithoutBufferManagerThereIsNoMonitor) {
  CZubBuffer::sBufferManager = nullptr;
  EXPECT_EQ(CZubBuffer::GetMonitorOut(), nullptr);
  EXPECT_EQ(CZubBuffer::GetResourceManager(), nullptr);
}

}  // namespace
