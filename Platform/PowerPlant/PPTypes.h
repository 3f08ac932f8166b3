// Types, messages and command numbers that the class library's panes, commanders and broadcasters share.
#pragma once

#include "Platform/Toolbox/MacTypes.h"
#include "Platform/WindowLayer/EventState.h"

class LView;

using PaneIDT = SInt32;
using ClassIDT = FourCharCode;
using ArrayIndexT = SInt32;
using ExceptionCode = SInt32;

inline constexpr PaneIDT PaneIDT_Undefined = -1;
inline constexpr PaneIDT PaneIDT_Unspecified = -2;

enum ETriState : UInt8 { triState_Off = 0, triState_Latent = 1, triState_On = 2 };

struct SDimension16 {
  SInt16 width = 0;
  SInt16 height = 0;
  friend bool operator==(const SDimension16&, const SDimension16&) = default;
};

struct SDimension32 {
  SInt32 width = 0;
  SInt32 height = 0;
  friend bool operator==(const SDimension32&, const SDimension32&) = default;
};

struct SPoint32 {
  SInt32 h = 0;
  SInt32 v = 0;
  friend bool operator==(const SPoint32&, const SPoint32&) = default;
};

// Which frame edges follow the super view's edges when it resizes.
struct SBooleanRect {
  Boolean left = false;
  Boolean top = false;
  Boolean right = false;
  Boolean bottom = false;
};

struct SPaneInfo {
  PaneIDT paneID = 0;
  SInt16 width = 0;
  SInt16 height = 0;
  Boolean visible = true;
  Boolean enabled = true;
  SBooleanRect bindings;
  SInt32 left = 0;  // in the super view's image
  SInt32 top = 0;
  SInt32 userCon = 0;
  LView* superView = nullptr;
};

struct SViewInfo {
  SDimension32 imageSize;
  SPoint32 scrollPos;
  SPoint32 scrollUnit{1, 1};
  Boolean reconcileOverhang = false;
};

// A click as the panes see it: where in port and local coordinates, and the event record.
struct SMouseDownEvent {
  Point wherePort;
  Point whereLocal;
  EventRecord macEvent{};
  Boolean delaySelect = false;
};

// Exceptions of the class library are thrown as their four-character code (ExceptionCode).
inline constexpr ExceptionCode err_AssertFailed = FourCC("asrt");
inline constexpr ExceptionCode err_NilPointer = FourCC("nilP");
inline constexpr ExceptionCode err_BadStreamData = FourCC("bdst");
inline constexpr ExceptionCode err_UnknownClass = FourCC("clas");

// ---- Messages -------------------------------------------------------------------------------------------

inline constexpr MessageT msg_Nothing = 0;
// An attachment for msg_AnyMessage runs for every message.
inline constexpr MessageT msg_AnyMessage = 0;
inline constexpr MessageT msg_BroadcasterDied = -2;
inline constexpr MessageT msg_ControlClicked = 203;
inline constexpr MessageT msg_OK = 900;
inline constexpr MessageT msg_Cancel = 901;

// What attachments are executed for; the parameter each one passes is named beside it.
inline constexpr MessageT msg_Event = 810;          // EventRecord*
inline constexpr MessageT msg_DrawOrPrint = 811;    // Rect* (the frame)
inline constexpr MessageT msg_Click = 812;          // SMouseDownEvent*
inline constexpr MessageT msg_AdjustCursor = 813;   // EventRecord*
inline constexpr MessageT msg_KeyPress = 814;       // EventRecord*
inline constexpr MessageT msg_CommandStatus = 815;  // SCommandStatus*
inline constexpr MessageT msg_PostAction = 816;     // LAction*
inline constexpr MessageT msg_FinishCreate = 817;   // LPane*

// Saving options of quitting and closing (the quit event's keyAESaveOptions).
inline constexpr SInt32 kAEAsk = FourCC("ask ");
inline constexpr SInt32 kAEYes = FourCC("yes ");
inline constexpr SInt32 kAENo = FourCC("no  ");

// ---- Command numbers ------------------------------------------------------------------------------------

inline constexpr CommandT cmd_Nothing = 0;
inline constexpr CommandT cmd_About = 1;
inline constexpr CommandT cmd_New = 2;
inline constexpr CommandT cmd_Open = 3;
inline constexpr CommandT cmd_Close = 4;
inline constexpr CommandT cmd_Save = 5;
inline constexpr CommandT cmd_SaveAs = 6;
inline constexpr CommandT cmd_Revert = 7;
inline constexpr CommandT cmd_PageSetup = 8;
inline constexpr CommandT cmd_Print = 9;
inline constexpr CommandT cmd_Quit = 10;
inline constexpr CommandT cmd_Undo = 11;
inline constexpr CommandT cmd_Cut = 12;
inline constexpr CommandT cmd_Copy = 13;
inline constexpr CommandT cmd_Paste = 14;
inline constexpr CommandT cmd_Clear = 15;
inline constexpr CommandT cmd_SelectAll = 16;
inline constexpr CommandT cmd_PrintOne = 17;
inline constexpr CommandT cmd_ShowClipboard = 18;
inline constexpr CommandT cmd_Preferences = 27;
// In a menu's command list: the item's synthetic command (LCommander::SyntheticCommandForMenuItem).
inline constexpr CommandT cmd_UseMenuItem = -1;
