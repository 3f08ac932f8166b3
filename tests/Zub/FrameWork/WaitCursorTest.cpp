/*
 * Checks when the watch cursor appears and when the arrow comes back, for wait cursor objects as
 * well as for the start and end calls of the time counter. Objects are counted, and the arrow
 * returns with the last of them. The cursor is state shared by the whole process, so each test
 * first calls InitCursor and then reads the result through GetCursorState.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Platform/Toolbox/Cursor.h"
#include "Zub/FrameWork/ZubTimeCounter.h"
#include "Zub/FrameWork/ZubWaitCursor.h"

namespace {

bool WatchShown() {
  const CursorState state = GetCursorState();
  return state.animated && state.source == CursorState::ESource::Theme && state.id == kThemeWatchCursor;
}

bool ArrowShown() {
  const CursorState state = GetCursorState();
  return !state.animated && state.source == CursorState::ESource::Theme && state.id == kThemeArrowCursor;
}

class WaitCursor : public ::testing::Test {
 protected:
  void SetUp() override { InitCursor(); }
};

}  // namespace

TEST_F(WaitCursor, NestedWaitCursorsShowItUntilTheOuterOneGoes) {
  std::optional<CZubWaitCursor> outer(std::in_place);
  EXPECT_TRUE(WatchShown());
  EXPECT_EQ(CZubWaitCursor::GetRefCount(), 1);
  {
    // The change counter tells a watch left alone from a watch set a second time, which would look
    // the same.
    const UInt32 changes = GetCursorState().changes;
    const CZubWaitCursor inner;
    EXPECT_EQ(CZubWaitCursor::GetRefCount(), 2);
    EXPECT_EQ(GetCursorState().changes, changes) << "the inner one changes nothing";
  }
  EXPECT_TRUE(WatchShown()) << "the outer one still holds it";
  EXPECT_EQ(CZubWaitCursor::GetRefCount(), 1);
  outer.reset();
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(CZubWaitCursor::GetRefCount(), 0);
}

// The object that brought up the watch goes first here, so restoring must depend on the count and
// not on which instance began it.
TEST_F(WaitCursor, TheCursorFollowsTheLastInstanceWhateverTheOrderOfDestruction) {
  auto first = std::make_unique<CZubWaitCursor>();
  auto second = std::make_unique<CZubWaitCursor>();
  first.reset();
  EXPECT_TRUE(WatchShown());
  second.reset();
  EXPECT_TRUE(ArrowShown());
}

// Unlike the objects, the start calls do not nest: one end undoes both.
TEST_F(WaitCursor, StartingTwiceAndEndingOnceLeavesTheArrow) {
  CZubTimeCounter::StartWaitCursor(10000);
  CZubTimeCounter::StartWaitCursor(10000);
  EXPECT_TRUE(WatchShown());
  CZubTimeCounter::EndWaitCursor();
  EXPECT_TRUE(ArrowShown());
}

TEST_F(WaitCursor, EndingWithoutAWaitCursorLeavesTheCursorAlone) {
  // A cursor other than the arrow is set first; otherwise an unwanted switch to the arrow would go
  // unnoticed.
  SetResourceCursor(10008);
  CZubTimeCounter::EndWaitCursor();
  EXPECT_EQ(GetCursorState().source, CursorState::ESource::Resource);
  EXPECT_EQ(GetCursorState().id, 10008);
}
