/*
 * Keeps one process-wide cursor state; the setters all replace it through a single function, which
 * counts the change and then tells the one observer, if there is one.
 */
#include "Platform/Toolbox/Cursor.h"

namespace {

struct CursorRecord {
  CursorState state;
  CursorObserverProc observer = nullptr;
  void* observerData = nullptr;
};

CursorRecord& TheCursor() {
  static CursorRecord record;
  return record;
}

void Show(CursorState::ESource source, SInt32 id, bool animated) {
  CursorRecord& record = TheCursor();
  record.state.source = source;
  record.state.id = id;
  record.state.animated = animated;
  // Counts calls, not differences: setting the arrow twice adds 2 and notifies twice.
  ++record.state.changes;
  if (record.observer != nullptr) {
    record.observer(record.state, record.observerData);
  }
}

}  // namespace

CursorState GetCursorState() { return TheCursor().state; }

void InitCursor() { Show(CursorState::ESource::Theme, kThemeArrowCursor, false); }

OSStatus SetThemeCursor(ThemeCursor cursor) {
  Show(CursorState::ESource::Theme, SInt32(cursor), false);
  return noErr;
}

OSStatus SetAnimatedThemeCursor(ThemeCursor cursor, UInt32 /*animationStep*/) {
  Show(CursorState::ESource::Theme, SInt32(cursor), true);
  return noErr;
}

void SetResourceCursor(SInt16 resourceID) { Show(CursorState::ESource::Resource, resourceID, false); }

// Replaces any former observer and does not call the new one, which first hears of the next
// change; GetCursorState gives the state until then.
void SetCursorObserver(CursorObserverProc proc, void* userData) {
  TheCursor().observer = proc;
  TheCursor().observerData = userData;
}
