/*
 * Forwards cursor requests to the toolbox and keeps no state.
 */
#include "Platform/PowerPlant/UCursor.h"

void UCursor::SetArrow() { SetThemeCursor(kThemeArrowCursor); }
void UCursor::SetTheme(ThemeCursor cursor) { SetThemeCursor(cursor); }
void UCursor::SetCursorID(ResIDT cursorID) { SetResourceCursor(cursorID); }
