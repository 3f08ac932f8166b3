/*
 * Checks the recorded cursor state, which stands in for looking at a screen. One test makes a
 * chain of cursor calls and compares source, id, animation flag and change count after each; the
 * other collects the states handed to an observer. The state is shared by the whole process, so
 * counts are compared as differences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Platform/Toolbox/Cursor.h"

namespace {

using ESource = CursorState::ESource;

struct Expected {
  ESource source;
  SInt32 id;
  bool animated;
};

}  // namespace

TEST(Cursor, EachCallLeavesItsCursorAndAnimationState) {
  struct Case {
    const char* title;
    std::function<void()> call;
    Expected expected;
  };
  // The order matters: each call starts from the state the one before it left, so the static
  // cursors have a running animation to end.
  const std::vector<Case> cases = {
      {"animated watch", [] { SetAnimatedThemeCursor(kThemeWatchCursor, 0); }, {ESource::Theme, 7, true}},
      {"a later frame keeps it running",
       [] { SetAnimatedThemeCursor(kThemeWatchCursor, 3); },
       {ESource::Theme, 7, true}},
      {"a theme cursor ends the animation", [] { SetThemeCursor(kThemeIBeamCursor); }, {ESource::Theme, 4, false}},
      {"animated again", [] { SetAnimatedThemeCursor(kThemeWatchCursor, 0); }, {ESource::Theme, 7, true}},
      {"a resource cursor ends it too", [] { SetResourceCursor(10008); }, {ESource::Resource, 10008, false}},
      {"the arrow", [] { InitCursor(); }, {ESource::Theme, kThemeArrowCursor, false}},
  };
  for (const Case& c : cases) {
    const UInt32 changesBefore = GetCursorState().changes;
    c.call();
    const CursorState state = GetCursorState();
    EXPECT_EQ(state.source, c.expected.source) << c.title;
    EXPECT_EQ(state.id, c.expected.id) << c.title;
    EXPECT_EQ(state.animated, c.expected.animated) << c.title;
    EXPECT_EQ(state.changes, changesBefore + 1) << c.title;
  }
}

TEST(Cursor, TheObserverSeesEveryChangeUntilRemoved) {
  std::vector<CursorState> seen;
  // The lambda captures nothing, so the list has to travel through `userData`.
  SetCursorObserver([](const CursorState& state,
                       void* userData) { static_cast<std::vector<CursorState>*>(userData)->push_back(state); },
                    &seen);
  SetResourceCursor(10009);
  InitCursor();
  // Removed before `seen` goes out of scope, as the observer holds its address.
  SetCursorObserver(nullptr, nullptr);
  SetThemeCursor(kThemeCrossCursor);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, 10009);
  EXPECT_EQ(seen[1].id, kThemeArrowCursor);
  // The cross cursor was set unobserved, yet it still counts as one change.
  EXPECT_EQ(seen[1].changes + 1, GetCursorState().changes);
  InitCursor();
}
