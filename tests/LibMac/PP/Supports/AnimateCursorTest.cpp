// The watch cursor of the wait cursor: one cursor object however often it is started, the arrow after it.
#include <gtest/gtest.h>

#include "LibMac/Utility/AnimateCursor.h"
#include "Platform/Toolbox/Cursor.h"

namespace {

TEST(AnimateCursor, StartingTwiceAndStoppingOnceLeavesTheArrow) {
  SetThemeCursor(kThemeIBeamCursor);
  UAnimateCursor::Start(10000, false, 32, 16);
  EXPECT_TRUE(UAnimateCursor::IsRunning());
  EXPECT_EQ(GetCursorState().id, SInt32(kThemeWatchCursor));
  const UInt32 changes = GetCursorState().changes;
  UAnimateCursor::Start(10000, false, 32, 16);
  EXPECT_EQ(GetCursorState().changes, changes) << "a second start must not apply the cursor again";

  UAnimateCursor::Stop();
  EXPECT_FALSE(UAnimateCursor::IsRunning());
  EXPECT_EQ(GetCursorState().id, SInt32(kThemeArrowCursor));
  EXPECT_EQ(GetCursorState().source, CursorState::ESource::Theme);
}

TEST(AnimateCursor, StoppingWithoutAStartLeavesTheCursorAlone) {
  SetThemeCursor(kThemeIBeamCursor);
  UAnimateCursor::Stop();
  EXPECT_EQ(GetCursorState().id, SInt32(kThemeIBeamCursor));
}

}  // namespace
