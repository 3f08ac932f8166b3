// The Event Manager's state as the window layer has seen it: keys, modifiers and the mouse button, mouse
// tracking, and old-style event records (the events themselves: Platform/Toolbox/Events.h).
//
// The layer keeps the mouse and key state as it has seen it in the events that passed through it: mouse
// events are seen when they are dispatched or pulled by a tracking call, key events when they are dispatched.
// So a test that posts a mouse down, some drags and a mouse up into the queue sees a tracking loop of the
// mouse-down handler follow the drags and end at the mouse up, whatever the real mouse does.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include "Platform/Toolbox/Events.h"

// ---- State ----------------------------------------------------------------------------------------------

// Key map: key code k is bit (k % 32) of word k / 32.
using KeyMap = UInt32[4];
void GetKeys(KeyMap keys);
inline bool IsKeyInMap(const KeyMap keys, UInt16 keyCode) {
  return keyCode < 128 && (keys[keyCode / 32] >> (keyCode % 32) & 1u) != 0;
}
// Tests may hold keys down without posting events; the state joins the one of the events seen. Clearing
// forgets every key, the modifiers and the mouse button.
void SetKeyStateForTesting(UInt16 keyCode, bool down);
void ClearKeyStateForTesting();

UInt32 GetCurrentKeyModifiers();
UInt32 GetCurrentEventKeyModifiers();
UInt32 GetCurrentEventButtonState();
// Double-click and caret times in ticks.
UInt32 GetDblTime();
UInt32 GetCaretTime();

// ---- Mouse tracking -------------------------------------------------------------------------------------

// The mouse location in the current port's local coordinates, and global.
void GetMouse(Point* localWhere);
void GetGlobalMouse(Point* globalWhere);
// Whether the button is down: each call lets the event loop run one pass and takes the next mouse move or
// drag queued in front of any mouse up (so a loop of calls follows every step); a queued mouse up counts as
// released. Button and StillDown leave the mouse up in the queue, WaitMouseUp removes it.
Boolean Button();
Boolean StillDown();
Boolean WaitMouseUp();

using MouseTrackingResult = UInt16;
enum : MouseTrackingResult {
  kMouseTrackingMouseDown = 1,
  kMouseTrackingMouseUp = 2,
  kMouseTrackingMouseExited = 3,
  kMouseTrackingMouseEntered = 4,
  kMouseTrackingMouseDragged = 5,
  kMouseTrackingKeyModifiersChanged = 6,
  kMouseTrackingUserCancelled = 7,
  kMouseTrackingTimedOut = 8,
  kMouseTrackingMouseMoved = 9,
};
using OptionBits = UInt32;

// Waits for the next mouse event and takes it from the queue; the point is local to `port` (the current port
// when null). Timers fire and windows update meanwhile; the current port and its drawing state (origin,
// clip, pen, colours, text) are as they were when the call began. Button, StillDown and WaitMouseUp keep
// them the same way.
OSStatus TrackMouseLocation(GrafPtr port, Point* outPoint, MouseTrackingResult* outResult);
// The same with a time-out (kMouseTrackingTimedOut when it passes) and the modifiers of the event.
OSStatus TrackMouseLocationWithOptions(GrafPtr port, OptionBits options, EventTimeout timeout, Point* outPoint,
                                       UInt32* outModifiers, MouseTrackingResult* outResult);

// ---- Old-style records ----------------------------------------------------------------------------------

// Mouse down and up, key down, up and repeat, window update and activation become mouseDown ... activateEvt
// (message: GetWindowEventMessage of the window for update and activation, key code * 256 + character code
// for keys; modifiers: the event's, with btnState while the button is up and activeFlag for an
// activation); false for other events.
Boolean ConvertEventRefToEventRecord(EventRef event, EventRecord* outRecord);
