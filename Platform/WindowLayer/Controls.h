// The Control Manager of window controls: push buttons, check boxes, radio buttons, popup buttons with a
// menu, static texts, edit texts, multi-line text views, progress bars and scroll bars, each a real widget of
// the window system placed at its bounds in the window's content.
//
// These controls are the class library's (one per control pane); the controls of dialog items made from a
// 'DITL' list are those of Dialogs.h. On this platform the two are kept apart: a window control is an
// HIViewRef, a dialog item's a ControlRef, and the calls that both offer are overloads on the two types.
//
// Input: clicks on a control do not reach its widget. They arrive through the event queue like every click
// (Events.h), and the class library hands them to TrackControl, which follows the mouse until the button is
// released, hilites the part under it, calls the action procedure while an arrow or page part of a scroll
// bar is held, runs the menu of a popup button, and answers the part released in. Keys reach an edit text
// through the class library's target commander, which passes them to HandleControlKey or
// HandleControlTextInput; the widget itself never takes a key. So modal states, scripted tests and the
// commander chain see every input.
//
// Values follow the toolbox's rules: the value is kept within minimum and maximum; a check box or radio
// button leaves its value to the program (TrackControl does not toggle it); a popup button's value is the
// item chosen (1 ..), its maximum the number of items of its menu; a scroll bar's view size sets its thumb.
// When the user changes a control's value or text through TrackControl, HandleControlKey or
// HandleControlTextInput, the value-changed procedure of the control is called (never for changes the
// program makes itself).
//
// Coordinates: bounds are local to the window's port at origin (0, 0), that is content pixels. Texts are
// bytes in the system script (Script.h), as everywhere in the toolbox; the UTF-8 forms serve callers that hold
// Unicode.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "Platform/WindowLayer/Dialogs.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/Menus.h"
#include "Platform/WindowLayer/Windows.h"

struct OpaqueHIViewRef;
using HIViewRef = OpaqueHIViewRef*;

// ---- Kinds and parts ------------------------------------------------------------------------------------

using ControlKind = OSType;
inline constexpr ControlKind kControlKindPushButton = FourCC("push");
inline constexpr ControlKind kControlKindCheckBox = FourCC("cbox");
inline constexpr ControlKind kControlKindRadioButton = FourCC("rdio");
inline constexpr ControlKind kControlKindPopupButton = FourCC("popb");
inline constexpr ControlKind kControlKindStaticText = FourCC("stxt");
inline constexpr ControlKind kControlKindEditText = FourCC("etxt");
inline constexpr ControlKind kControlKindTextView = FourCC("hitx");
inline constexpr ControlKind kControlKindProgressBar = FourCC("prgb");
inline constexpr ControlKind kControlKindScrollBar = FourCC("sbar");

enum : ControlPartCode {
  kControlNoPart = 0,
  kControlLabelPart = 1,
  kControlMenuPart = 2,
  kControlEditTextPart = 5,
  kControlButtonPart = 10,
  kControlCheckBoxPart = 11,
  kControlRadioButtonPart = 12,
  kControlUpButtonPart = 20,
  kControlDownButtonPart = 21,
  kControlPageUpPart = 22,
  kControlPageDownPart = 23,
  kControlIndicatorPart = 129,
  kControlInactivePart = 255,
};

using ControlFocusPart = ControlPartCode;
enum : ControlFocusPart { kControlFocusNoPart = 0, kControlFocusNextPart = -1, kControlFocusPrevPart = -2 };

enum : SInt32 { kControlCheckBoxUncheckedValue = 0, kControlCheckBoxCheckedValue = 1, kControlCheckBoxMixedValue = 2 };
enum : SInt32 { kControlRadioButtonUncheckedValue = 0, kControlRadioButtonCheckedValue = 1 };

enum : OSStatus {
  errInvalidControl = -30584,  // a null, disposed or unknown control
  errDataNotSupported = -30583,
  errControlIsNotEmbedder = -30590,
  errCouldntSetFocus = -30585,
};

// While the mouse is held in an arrow or page part of a scroll bar, TrackControl calls the action procedure
// with that part, again and again; the procedure scrolls and sets the value.
using ControlActionProcPtr = void (*)(HIViewRef control, ControlPartCode part);
using ControlActionUPP = ControlActionProcPtr;
inline ControlActionUPP NewControlActionUPP(ControlActionProcPtr proc) { return proc; }
inline void DisposeControlActionUPP(ControlActionUPP) {}

// The user changed the value or text (part: the part used, kControlEditTextPart for typing).
using ControlValueChangedProcPtr = void (*)(HIViewRef control, ControlPartCode part, void* userData);

// ---- Creating and disposing ------------------------------------------------------------------------------

// Each makes a visible, active, enabled control in the window (paramErr for a null window, bounds or out
// pointer; errInvalidWindowRef for a window that does not exist). Values start within their range.
OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, HIViewRef* outControl);
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, ConstStr255Param title, SInt32 initialValue,
                               HIViewRef* outControl);
OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, SInt32 initialValue,
                                  HIViewRef* outControl);
// The menu is the program's (see SetControlPopupMenuHandle); it may be null and given later. A label of
// titleWidth pixels (0: none) precedes the menu's box.
OSStatus CreatePopupButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, MenuRef menu,
                                  SInt16 titleWidth, HIViewRef* outControl);
OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, ConstStr255Param text, HIViewRef* outControl);
// A one-line field; password fields show bullets.
OSStatus CreateEditTextControl(WindowRef window, const Rect* bounds, ConstStr255Param text, Boolean isPassword,
                               HIViewRef* outControl);
// A multi-line text field of any length, read-only or editable.
OSStatus CreateTextViewControl(WindowRef window, const Rect* bounds, Boolean readOnly, HIViewRef* outControl);
OSStatus CreateProgressBarControl(WindowRef window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum,
                                  Boolean indeterminate, HIViewRef* outControl);
// Horizontal when wider than high.
OSStatus CreateScrollBarControl(WindowRef window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum,
                                SInt32 viewSize, ControlActionUPP actionProc, HIViewRef* outControl);

// Removes the control and its widget; null is ignored. Disposing of the window disposes of its controls.
void DisposeControl(HIViewRef control);
// True for a control that exists now.
Boolean IsValidControlHandle(HIViewRef control);
OSStatus GetControlKind(HIViewRef control, ControlKind* outKind);
WindowRef GetControlOwner(HIViewRef control);

// The program's value kept with the control (the class library keeps its pane there).
void SetControlReference(HIViewRef control, void* data);
void* GetControlReference(HIViewRef control);
void SetControlAction(HIViewRef control, ControlActionUPP actionProc);
ControlActionUPP GetControlAction(HIViewRef control);
void SetControlValueChangedProc(HIViewRef control, ControlValueChangedProcPtr proc, void* userData);

// ---- Values ---------------------------------------------------------------------------------------------

// Setting the minimum or maximum pulls the value (and the other limit) into the range.
void SetControl32BitValue(HIViewRef control, SInt32 value);
SInt32 GetControl32BitValue(HIViewRef control);
void SetControl32BitMinimum(HIViewRef control, SInt32 minimum);
SInt32 GetControl32BitMinimum(HIViewRef control);
void SetControl32BitMaximum(HIViewRef control, SInt32 maximum);
SInt32 GetControl32BitMaximum(HIViewRef control);
void SetControlValue(HIViewRef control, SInt16 value);
SInt16 GetControlValue(HIViewRef control);
void SetControlViewSize(HIViewRef control, SInt32 viewSize);
SInt32 GetControlViewSize(HIViewRef control);

// ---- Titles and texts -----------------------------------------------------------------------------------

// The title of a button, check box, radio button or popup button, and the text of a static or edit text.
void SetControlTitle(HIViewRef control, ConstStr255Param title);
void GetControlTitle(HIViewRef control, Str255 title);
// Texts of any length (a text view's whole text), as bytes in the system script or as UTF-8.
void SetControlText(HIViewRef control, std::string_view bytes);
std::string GetControlText(HIViewRef control);
void SetControlTextUTF8(HIViewRef control, std::string_view utf8);
std::string GetControlTextUTF8(HIViewRef control);

// The font of the control's text (QuickDraw font number, size 0 for the default, style) and its
// justification (teFlushDefault 0, teCenter 1, teFlushRight -1, teFlushLeft -2).
struct ControlFontStyleRec {
  SInt16 font = 0;
  SInt16 size = 0;
  Style style = 0;
  SInt16 just = 0;
  RGBColor foreColor{0, 0, 0};
};
OSStatus SetControlFontStyle(HIViewRef control, const ControlFontStyleRec* style);

// Edit texts and text views: the selection in bytes of the text (start, end exclusive).
OSStatus SetControlEditTextSelection(HIViewRef control, SInt32 selStart, SInt32 selEnd);
OSStatus GetControlEditTextSelection(HIViewRef control, SInt32* selStart, SInt32* selEnd);
// The most bytes an edit text takes from typing (0: no limit, the default).
OSStatus SetControlEditTextMaxLength(HIViewRef control, SInt32 maxBytes);

// ---- Popup buttons --------------------------------------------------------------------------------------

// The menu shown; the control does not own it (the caller disposes of it after the control, or after giving
// another). The maximum becomes the number of items; the value is pulled into 1 .. that number.
void SetControlPopupMenuHandle(HIViewRef control, MenuRef menu);
MenuRef GetControlPopupMenuHandle(HIViewRef control);
// The program changed the items of the menu: the control shows them again (maximum and value follow).
void UpdateControlPopupMenu(HIViewRef control);

// ---- Bounds, visibility, state --------------------------------------------------------------------------

void SetControlBounds(HIViewRef control, const Rect* bounds);
Rect* GetControlBounds(HIViewRef control, Rect* bounds);
void MoveControl(HIViewRef control, SInt16 h, SInt16 v);
void SizeControl(HIViewRef control, SInt16 width, SInt16 height);

void ShowControl(HIViewRef control);
void HideControl(HIViewRef control);
OSErr SetControlVisibility(HIViewRef control, Boolean isVisible, Boolean doDraw);
Boolean IsControlVisible(HIViewRef control);

// Enabled: the control can be used at all. Active: its window is active. Either off draws it dimmed and
// TrackControl answers kControlNoPart.
OSStatus EnableControl(HIViewRef control);
OSStatus DisableControl(HIViewRef control);
Boolean IsControlEnabled(HIViewRef control);
OSErr ActivateControl(HIViewRef control);
OSErr DeactivateControl(HIViewRef control);
Boolean IsControlActive(HIViewRef control);

// A part drawn pressed (kControlNoPart: none; kControlInactivePart deactivates as the old toolbox did).
void HiliteControl(HIViewRef control, ControlPartCode hiliteState);
ControlPartCode GetControlHilite(HIViewRef control);
// Shows a push button as the default one (Return presses it; the class library decides).
OSStatus SetControlDefaultButton(HIViewRef control, Boolean isDefault);

// Redraws the control now.
void Draw1Control(HIViewRef control);

// ---- Focus ----------------------------------------------------------------------------------------------

// The keyboard focus of a window: an edit text or text view (shown with its caret), or none. Other kinds
// cannot take it (errCouldntSetFocus). kControlFocusNoPart clears it.
OSErr SetKeyboardFocus(WindowRef window, HIViewRef control, ControlFocusPart part);
OSErr GetKeyboardFocus(WindowRef window, HIViewRef* outControl);
OSErr ClearKeyboardFocus(WindowRef window);

// ---- Clicks and keys ------------------------------------------------------------------------------------

// The part of the control under a point local to its window (kControlNoPart when outside, hidden, disabled
// or inactive).
ControlPartCode TestControl(HIViewRef control, Point localPoint);
// The front visible control of the window under the local point; kControlNoPart and null when none.
ControlPartCode FindControl(Point localPoint, WindowRef window, HIViewRef* outControl);
// Follows a click that went down at the local point (see the top of this file): the part released in, or
// kControlNoPart. Popup buttons: the part is kControlMenuPart when an item was chosen (the value is set).
// Edit texts and text views take the focus and place the caret. A null action procedure uses the control's.
ControlPartCode TrackControl(HIViewRef control, Point localStartPoint, ControlActionUPP actionProc);
ControlPartCode HandleControlClick(HIViewRef control, Point localStartPoint, EventModifiers modifiers,
                                   ControlActionUPP actionProc);

// A key for an edit text or text view: printing bytes (a Shift-JIS pair arrives as two calls, lead byte
// first) are typed at the selection, Backspace and Forward Delete delete, the arrows, Home and End move the
// caret (Shift extends the selection), Ctrl-A selects all. Answers kControlEditTextPart when the key was
// taken, kControlNoPart otherwise (Return, Enter, Escape, Tab and other keys for other controls).
ControlPartCode HandleControlKey(HIViewRef control, SInt16 keyCode, SInt16 charCode, EventModifiers modifiers);
// Unicode text typed at the selection (input methods).
OSStatus HandleControlTextInput(HIViewRef control, const UniChar* text, UInt32 count);
