// The toolbox cursor state: which cursor the program shows and whether the animated wait cursor runs. The
// window backend shows it; without windows it is only kept, so that it can be asked for.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using ThemeCursor = UInt32;

enum : ThemeCursor {
  kThemeArrowCursor = 0,
  kThemeIBeamCursor = 4,
  kThemeCrossCursor = 5,
  kThemePlusCursor = 6,
  kThemeWatchCursor = 7,
  kThemeClosedHandCursor = 8,
  kThemeOpenHandCursor = 9,
  kThemePointingHandCursor = 10,
};

struct CursorState {
  enum class ESource { Theme, Resource };

  ESource source = ESource::Theme;
  // The theme cursor number, or the ID of the cursor resource.
  SInt32 id = kThemeArrowCursor;
  // An animated cursor runs: the backend advances its frames itself.
  bool animated = false;
  // Counts every change, so that a backend may poll cheaply.
  UInt32 changes = 0;

  friend bool operator==(const CursorState&, const CursorState&) = default;
};

CursorState GetCursorState();

// The arrow, without animation.
void InitCursor();
OSStatus SetThemeCursor(ThemeCursor cursor);
// Starts (or keeps running) the animation of a theme cursor; the step is the frame to show now.
OSStatus SetAnimatedThemeCursor(ThemeCursor cursor, UInt32 animationStep);
// A cursor from a cursor resource of the program ('CURS').
void SetResourceCursor(SInt16 resourceID);

// Called on every change (main thread), for the backend that shows the cursor; null removes it.
using CursorObserverProc = void (*)(const CursorState& state, void* userData);
void SetCursorObserver(CursorObserverProc proc, void* userData);
