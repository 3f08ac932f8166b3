// Update regions: invalidation, the update events sent at each pass of the loop, BeginUpdate and EndUpdate.
#include "Platform/Qt/QtToolboxInternal.h"

namespace {

// Shifts a region from port coordinates to image pixels and clips it there. With origin h=10,
// v=20, the local point h=15, v=25 lands at 5, 5. A region wholly outside the image comes back
// empty.
QRegion ToImage(const OpaqueWindowPtr& window, const QRegion& local) {
  return local.translated(-window.port->origin.h, -window.port->origin.v) & QRegion(QtToolbox::ImageRect(*window.port));
}

// Null or empty bounds give an empty region, so they invalidate or validate nothing, not the whole
// window. Right and bottom are exclusive: left 10 and right 30 make a width of 20.
QRegion LocalRect(const Rect* bounds) {
  if (bounds == nullptr || EmptyRect(bounds)) {
    return QRegion();
  }
  return QRegion(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
}

OSStatus SendUpdate(OpaqueWindowPtr& window, EventKind kind) {
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kind, 0, kEventAttributeNone, &event);
  WindowRef ref = &window;
  SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof(ref), &ref);
  const OSStatus status = SendEventToEventTarget(event, window.target);
  ReleaseEvent(event);
  return status;
}

// The program is offered the whole update first. Only when no handler takes it does this code
// bracket a draw-content event with BeginUpdate and EndUpdate itself. Handlers run inside these
// calls and may dispose of the window, so the pointer is checked again before each further use of
// the record.
void Update(OpaqueWindowPtr& window) {
  if (!window.visible || window.update.isEmpty()) {
    return;
  }
  WindowRef ref = &window;
  if (SendUpdate(window, kEventWindowUpdate) == eventNotHandledErr && QtToolbox::LiveWindow(ref) != nullptr) {
    BeginUpdate(ref);
    SendUpdate(window, kEventWindowDrawContent);
    if (QtToolbox::LiveWindow(ref) != nullptr) {
      EndUpdate(ref);
    }
  }
  // One update per invalidation, also when a handler took the event without drawing.
  if (QtToolbox::LiveWindow(ref) != nullptr) {
    window.update = QRegion();
  }
}

}  // namespace

namespace QtToolbox {

// The flag stops a handler that runs the loop again from starting a second pass inside the first.
void RunUpdates() {
  static bool running = false;
  if (running) {
    return;
  }
  running = true;
  // The local list stays the same while handlers reorder or dispose of windows; those gone by
  // their turn are skipped.
  const std::vector<OpaqueWindowPtr*> windows = WindowOrder();
  for (OpaqueWindowPtr* window : windows) {
    if (LiveWindow(window) != nullptr) {
      Update(*window);
    }
  }
  running = false;
}

}  // namespace QtToolbox

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  record->update |= ToImage(*record, LocalRect(bounds));
  if (!record->update.isEmpty()) {
    // Updates wait for a pass of the loop, so a sleeping loop must be woken.
    WakeUpEventLoop(GetMainEventLoop());
  }
  return noErr;
}

OSStatus InvalWindowRgn(WindowRef window, RgnHandle region) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || region == nullptr) {
    // A dead window is reported before a null region.
    return record == nullptr ? OSStatus(errInvalidWindowRef) : OSStatus(paramErr);
  }
  record->update |= ToImage(*record, region->region);
  if (!record->update.isEmpty()) {
    WakeUpEventLoop(GetMainEventLoop());
  }
  return noErr;
}

OSStatus ValidWindowRect(WindowRef window, const Rect* bounds) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  // No wake is needed here: if nothing remains, Update skips the window.
  record->update -= ToImage(*record, LocalRect(bounds));
  return noErr;
}

OSStatus ValidWindowRgn(WindowRef window, RgnHandle region) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || region == nullptr) {
    return record == nullptr ? OSStatus(errInvalidWindowRef) : OSStatus(paramErr);
  }
  record->update -= ToImage(*record, region->region);
  return noErr;
}

void BeginUpdate(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  // The limit must take the region before it is cleared. Invalidations made while drawing then
  // collect in a fresh region.
  record->port->visLimit = record->update;
  record->update = QRegion();
}

void EndUpdate(WindowRef window) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  record->port->visLimit.reset();
  QtToolbox::PortChanged(*record->port);
}

// Draws without waiting for the loop and does not look at the guard in RunUpdates, so it also
// works from inside a handler.
void UpdateWindowNow(WindowRef window) {
  if (OpaqueWindowPtr* record = QtToolbox::LiveWindow(window)) {
    Update(*record);
  }
}
