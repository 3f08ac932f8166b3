// One theme cursor as an object: Apply shows it.
#pragma once

#include "Platform/Toolbox/Cursor.h"

class LThemeCursor {
 public:
  explicit LThemeCursor(ThemeCursor cursor = kThemeArrowCursor) : mCursor(cursor) {}
  virtual ~LThemeCursor() = default;

  virtual void Apply() const { SetThemeCursor(mCursor); }
  ThemeCursor GetCursor() const { return mCursor; }
  void SetCursor(ThemeCursor cursor) { mCursor = cursor; }

 private:
  ThemeCursor mCursor;
};
