// The Dialog Manager: the standard alert, and the items of a dialog made from a 'DITL' item list (the custom
// area of an open or save dialog, Navigation.h) with the Control Manager calls that work on them.
//
// A standard alert is a real modal dialog: an icon (note, caution, stop, or none for a plain alert), the
// message in bold with the explanation below it, and up to three buttons (default at the right, cancel to its
// left, other at the far left). Return or Enter presses the default button; Escape and Ctrl-. the cancel
// button, when there is one. While the modal response script (ModalScript.h) holds a response, the alert
// takes it (kind EModalLoop::Alert, described by its message in UTF-8) instead of waiting: item 1 default,
// 2 cancel, 3 other; cancel presses the cancel button (the default one when there is none). The response's
// whileShown sees the alert's window, laid out and drawn.
//
// Texts are bytes in the system script (Script.h); the system's own button texts follow it too: "OK" and
// "Cancel", in Japanese "OK" and "キャンセル".
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string>

#include "Platform/WindowLayer/Windows.h"

struct OpaqueDialogPtr;
using DialogRef = OpaqueDialogPtr*;
using DialogPtr = DialogRef;
struct OpaqueControlRef;
using ControlRef = OpaqueControlRef*;
using ControlHandle = ControlRef;

using DialogItemIndex = SInt16;
using DialogItemIndexZeroBased = SInt16;
using DialogItemType = SInt16;
using ControlPartCode = SInt16;

using ModalFilterProcPtr = Boolean (*)(DialogRef theDialog, EventRecord* theEvent, DialogItemIndex* itemHit);
using ModalFilterUPP = ModalFilterProcPtr;
inline ModalFilterUPP NewModalFilterUPP(ModalFilterProcPtr proc) { return proc; }
inline void DisposeModalFilterUPP(ModalFilterUPP) {}

// ---- Standard alerts ------------------------------------------------------------------------------------

using AlertType = SInt16;
enum : AlertType { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };

enum : DialogItemIndex {
  kAlertStdAlertOKButton = 1,
  kAlertStdAlertCancelButton = 2,
  kAlertStdAlertOtherButton = 3,
  kAlertStdAlertHelpButton = 4,
};
enum : DialogItemIndex { kStdOkItemIndex = 1, kStdCancelItemIndex = 2 };

// Positions; every one centres the alert in the upper third of the main screen here.
enum : UInt16 {
  kWindowDefaultPosition = 0x0000,
  kWindowCenterMainScreen = 0x280A,
  kWindowAlertPositionMainScreen = 0x300A,
  kWindowStaggerMainScreen = 0x380A,
  kWindowCenterParentWindow = 0xA80A,
  kWindowAlertPositionParentWindow = 0xB00A,
};

// A button text that stands for the system's own text of that button.
extern const ConstStringPtr kAlertDefaultOKText;
extern const ConstStringPtr kAlertDefaultCancelText;
extern const ConstStringPtr kAlertDefaultOtherText;

struct AlertStdAlertParamRec {
  Boolean movable = false;
  Boolean helpButton = false;
  ModalFilterUPP filterProc = nullptr;
  ConstStringPtr defaultText = nullptr;  // null: no such button (the default button then says OK)
  ConstStringPtr cancelText = nullptr;
  ConstStringPtr otherText = nullptr;
  SInt16 defaultButton = kAlertStdAlertOKButton;  // which button Return presses
  SInt16 cancelButton = 0;                        // which button Escape presses; 0 none
  UInt16 position = kWindowDefaultPosition;
};
using AlertStdAlertParamPtr = AlertStdAlertParamRec*;

// Runs the alert; *outItemHit is the button pressed (kAlertStdAlert...Button). Without parameters: OK alone.
// paramErr for a null outItemHit or message. The filter procedure, when given, sees each key press first (the
// dialog argument is null) and may answer in the alert's place.
OSErr StandardAlert(AlertType inAlertType, ConstStr255Param inError, ConstStr255Param inExplanation,
                    const AlertStdAlertParamRec* inAlertParam, SInt16* outItemHit);
// The same with UTF-8 texts (null button texts: no such button; kAlertDefault...Text are not accepted here:
// pass the UTF-8 text), for code that holds Unicode.
struct AlertStdUTF8AlertParamRec {
  Boolean movable = false;
  const char* defaultText = nullptr;  // null: "OK" in the system script's language
  const char* cancelText = nullptr;
  const char* otherText = nullptr;
  SInt16 defaultButton = kAlertStdAlertOKButton;
  SInt16 cancelButton = 0;
};
OSErr StandardAlertUTF8(AlertType inAlertType, const std::string& error, const std::string& explanation,
                        const AlertStdUTF8AlertParamRec* inAlertParam, SInt16* outItemHit);
// The CoreFoundation forms: an alert made, then run (RunStandardAlert disposes it). Button texts as for
// StandardAlert (null: no such button; kAlertDefault...Text cast to CFStringRef: the system's text).
struct AlertStdCFStringAlertParamRec {
  UInt32 version = 0;
  Boolean movable = false;
  Boolean helpButton = false;
  CFStringRef defaultText = nullptr;
  CFStringRef cancelText = nullptr;
  CFStringRef otherText = nullptr;
  SInt16 defaultButton = kAlertStdAlertOKButton;
  SInt16 cancelButton = 0;
  UInt16 position = kWindowDefaultPosition;
  UInt32 flags = 0;
};
enum : UInt32 { kStdCFStringAlertVersionOne = 1 };
// The defaults: movable, the system's OK text alone, default button 1, alert position.
OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamRec* param, UInt32 version);
// paramErr for a null outAlert or error text; a null param gives the defaults.
OSStatus CreateStandardAlert(AlertType alertType, CFStringRef error, CFStringRef explanation,
                             const AlertStdCFStringAlertParamRec* param, DialogRef* outAlert);
OSStatus RunStandardAlert(DialogRef inAlert, ModalFilterUPP filterProc, DialogItemIndex* outItemHit);

// The system's own texts of the OK and Cancel buttons (UTF-8) in the system script's language.
std::string GetStandardOKText();
std::string GetStandardCancelText();

// ---- Dialog items ---------------------------------------------------------------------------------------

// Item types of a 'DITL' list (the high bit itemDisable marks an item that reports no clicks).
enum : DialogItemType {
  userItem = 0,
  ctrlItem = 4,
  btnCtrl = 0,
  chkCtrl = 1,
  radCtrl = 2,
  resCtrl = 3,
  statText = 8,
  editText = 16,
  iconItem = 32,
  picItem = 64,
  itemDisable = 128,
  kButtonDialogItem = ctrlItem + btnCtrl,
  kCheckBoxDialogItem = ctrlItem + chkCtrl,
  kRadioButtonDialogItem = ctrlItem + radCtrl,
  kStaticTextDialogItem = statText,
  kEditTextDialogItem = editText,
};

// The dialog of a window that holds dialog items (an open or save dialog), else null.
DialogRef GetDialogFromWindow(WindowRef window);
WindowRef GetDialogWindow(DialogRef dialog);
DialogItemIndex CountDITL(DialogRef theDialog);
// The item's type and bounds (local to the dialog's window); the handle is the item's control as a Handle for
// control items, else null.
void GetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType* itemType, Handle* item, Rect* box);
// Changes the bounds (the type and handle are kept).
void SetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType itemType, Handle item, const Rect* box);
// The control of an item (every item has one: buttons, check boxes, radio buttons, texts); paramErr for an
// item out of range.
OSErr GetDialogItemAsControl(DialogRef inDialog, SInt16 inItemNo, ControlRef* outControl);
// The item (counted from 0) whose bounds hold the local point; -1 when none.
DialogItemIndexZeroBased FindDialogItem(DialogRef theDialog, Point thePt);
void GetDialogItemText(Handle item, Str255 text);
void SetDialogItemText(Handle item, ConstStr255Param text);
void HideDialogItem(DialogRef theDialog, DialogItemIndex itemNo);
void ShowDialogItem(DialogRef theDialog, DialogItemIndex itemNo);

// ---- Controls of dialog items ---------------------------------------------------------------------------

void SetControlTitle(ControlRef theControl, ConstStr255Param title);
void GetControlTitle(ControlRef theControl, Str255 title);
// Check boxes and radio buttons: 0 off, 1 on, 2 mixed. Clicking does not change the value: the program sets it.
void SetControlValue(ControlRef theControl, SInt16 newValue);
SInt16 GetControlValue(ControlRef theControl);
void SetControl32BitValue(ControlRef theControl, SInt32 newValue);
SInt32 GetControl32BitValue(ControlRef theControl);
// Bounds local to the control's window.
void SetControlBounds(ControlRef theControl, const Rect* bounds);
Rect* GetControlBounds(ControlRef theControl, Rect* bounds);
// 0 active, 255 inactive.
void HiliteControl(ControlRef theControl, ControlPartCode hiliteState);
Boolean IsControlActive(ControlRef inControl);
void ShowControl(ControlRef theControl);
void HideControl(ControlRef theControl);
Boolean IsControlVisible(ControlRef inControl);
WindowRef GetControlOwner(ControlRef control);
// The visible control under the local point of the window, with its part (nonzero when hit); null when none.
ControlRef FindControlUnderMouse(Point inWhere, WindowRef inWindow, ControlPartCode* outPart);
