// Navigation Services: the open, save and choose-folder dialogs, with the program's object filter, event
// callback and custom area.
//
// Each dialog is a real file dialog in a modal window of its own, run modally (the event loop's timers keep
// firing meanwhile). The event callback gets, in this order: kNavCBCustomize (customRect proposed with zero
// right and bottom edges when the program has not asked for an area yet; the program sets right and bottom
// to the size it wants, at most 600 by 200), kNavCBStart, kNavCBAdjustRect whenever the area is laid out
// again, kNavCBEvent for every click on an item of the custom area (a mouseDown record with the global point
// of the item's centre; the windows behind the dialog keep being updated by the event loop itself),
// kNavCBAccept or kNavCBCancel, kNavCBTerminate. During
// kNavCBStart the program adds its 'DITL' item list to the custom area (NavCustomControl with
// kNavCtlAddControlList); its items become dialog items of the dialog's window (Dialogs.h) numbered after
// the first control ID (kNavCtlGetFirstControlID): item k of the list is dialog item first + k. Clicking a
// check box does not change its value by itself: the program sets it.
//
// The object filter is asked for every item of the folder shown (typeFSS descriptor, file or folder
// information); it decides what is listed. Invisible items (a name starting with ".") are listed only with
// kNavAllowInvisibleFiles. The type list is accepted and ignored: files carry no types here.
//
// The modal response script (ModalScript.h) answers a dialog instead of the user, as a loop of kind
// EModalLoop::OpenFile, SaveFile or ChooseFolder described by the window title: whileShown sees the dialog's
// window with the folder listed; the response's controls are clicked first (each item whose value differs
// from the one asked for gets one click); then cancel cancels, paths choose (open: the existing items given;
// save: the full path of the file; a relative path or text names a file in the folder shown; only items the
// dialog lists can be opened, as with the mouse: any other path cancels the dialog), and a response with
// neither accepts the current selection (open) or the name field (save).
//
// Texts of the old-style options are bytes in the system script. Implemented by the window layer's Qt
// backend (Platform/Qt). Main thread only.
#pragma once

#include "Platform/Toolbox/AppleEvents.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/WindowLayer/Dialogs.h"
#include "Platform/WindowLayer/Windows.h"

struct __NavDialog;
using NavDialogRef = __NavDialog*;
using NavContext = NavDialogRef;

using NavEventCallbackMessage = SInt32;
enum : NavEventCallbackMessage {
  kNavCBEvent = 0,
  kNavCBCustomize = 1,
  kNavCBStart = 2,
  kNavCBTerminate = 3,
  kNavCBAdjustRect = 4,
  kNavCBNewLocation = 5,
  kNavCBShowDesktop = 6,
  kNavCBSelectEntry = 7,
  kNavCBPopupMenuSelect = 8,
  kNavCBAccept = 9,
  kNavCBCancel = 10,
  kNavCBAdjustPreview = 11,
  kNavCBUserAction = 12,
};

using NavUserAction = UInt32;
enum : NavUserAction {
  kNavUserActionNone = 0,
  kNavUserActionCancel = 1,
  kNavUserActionOpen = 2,
  kNavUserActionSaveAs = 3,
  kNavUserActionChoose = 4,
};

using NavDialogOptionFlags = UInt32;
enum : NavDialogOptionFlags {
  kNavDefaultNavDlogOptions = 0x000000E4,
  kNavNoTypePopup = 0x00000001,
  kNavDontAutoTranslate = 0x00000002,
  kNavDontAddTranslateItems = 0x00000004,
  kNavAllFilesInPopup = 0x00000010,
  kNavAllowStationery = 0x00000020,
  kNavAllowPreviews = 0x00000040,
  kNavAllowMultipleFiles = 0x00000080,
  kNavAllowInvisibleFiles = 0x00000100,
  kNavDontResolveAliases = 0x00000200,
  kNavSelectDefaultLocation = 0x00000400,
  kNavSelectAllReadableItem = 0x00000800,
  kNavSupportPackages = 0x00001000,
  kNavAllowOpenPackages = 0x00002000,
  kNavDontAddRecents = 0x00004000,
  kNavDontUseCustomFrame = 0x00008000,
  kNavDontConfirmReplacement = 0x00010000,
  kNavPreserveSaveFileExtension = 0x00020000,
};

using NavCustomControlMessage = SInt32;
enum : NavCustomControlMessage {
  kNavCtlShowDesktop = 0,
  kNavCtlGetLocation = 7,   // parms: AEDesc* receiving a typeFSS of the folder shown (caller disposes)
  kNavCtlSetLocation = 8,   // parms: const AEDesc* of typeFSS or typeFSRef naming a folder
  kNavCtlGetSelection = 9,  // parms: AEDescList* receiving typeFSS items (caller disposes)
  kNavCtlCancel = 15,       // ends the dialog as Cancel would
  kNavCtlAccept = 16,       // ends the dialog as the action button would
  kNavCtlAddControl = 18,
  kNavCtlAddControlList = 19,     // parms: the 'DITL' Handle (only during kNavCBStart; the caller keeps it)
  kNavCtlGetFirstControlID = 20,  // parms: UInt16*
  kNavCtlGetEditFileName = 23,    // parms: StringPtr (Str255), the save dialog's name field
  kNavCtlSetEditFileName = 24,    // parms: ConstStringPtr
  kNavCtlBrowserSelectAll = 26,   // selects every listed file (open dialogs with multiple selection)
  kNavCtlGotoParent = 27,
  kNavCtlTerminate = 30,  // ends the dialog as Cancel would
};

enum : OSStatus {
  kNavWrongDialogStateErr = -5694,
  kNavWrongDialogClassErr = -5695,
  kNavInvalidSystemConfigErr = -5696,
  kNavCustomControlMessageFailedErr = -5697,
  kNavInvalidCustomControlMessageErr = -5698,
  kNavMissingKindStringErr = -5699,
};

using NavFilterModes = SInt16;
enum : NavFilterModes { kNavFilteringBrowserList = 0, kNavFilteringFavorites = 1, kNavFilteringRecents = 2 };

using NavTranslationOptions = UInt32;
enum : NavTranslationOptions { kNavTranslateInPlace = 0, kNavTranslateCopy = 1 };

using NavAskSaveChangesAction = UInt32;

struct NavEventDataInfo {
  EventRecord* event = nullptr;
  void* param = nullptr;
};
struct NavEventData {
  NavEventDataInfo eventDataParms;
  SInt16 itemHit = 0;
};

struct NavCBRec {
  UInt16 version = 0;
  NavDialogRef context = nullptr;
  WindowRef window = nullptr;
  Rect customRect;   // local to the window
  Rect previewRect;  // always empty: no preview area
  NavEventData eventData;
  NavUserAction userAction = kNavUserActionNone;
};
using NavCBRecPtr = NavCBRec*;

// The item information the object filter receives.
struct NavFileOrFolderInfo {
  UInt16 version = 0;
  Boolean isFolder = false;
  Boolean visible = true;
  UInt32 creationDate = 0;
  UInt32 modificationDate = 0;
  struct {
    struct {
      Boolean locked = false;
      UInt32 dataSize = 0;
      FInfo finderInfo;
    } fileInfo;
    struct {
      UInt16 numberOfFiles = 0;
    } folderInfo;
  } fileAndFolder;
};

struct NavTypeList {
  OSType componentSignature = 0;
  SInt16 reserved = 0;
  SInt16 osTypeCount = 0;
  OSType osType[1] = {};
};
using NavTypeListPtr = NavTypeList*;
using NavTypeListHandle = NavTypeList**;

using NavEventProcPtr = void (*)(NavEventCallbackMessage callBackSelector, NavCBRecPtr callBackParms, void* callBackUD);
using NavPreviewProcPtr = Boolean (*)(NavCBRecPtr callBackParms, void* callBackUD);
using NavObjectFilterProcPtr = Boolean (*)(AEDesc* theItem, void* info, void* callBackUD, NavFilterModes filterMode);
using NavEventUPP = NavEventProcPtr;
using NavPreviewUPP = NavPreviewProcPtr;
using NavObjectFilterUPP = NavObjectFilterProcPtr;
inline NavEventUPP NewNavEventUPP(NavEventProcPtr proc) { return proc; }
inline NavPreviewUPP NewNavPreviewUPP(NavPreviewProcPtr proc) { return proc; }
inline NavObjectFilterUPP NewNavObjectFilterUPP(NavObjectFilterProcPtr proc) { return proc; }
inline void DisposeNavEventUPP(NavEventUPP) {}
inline void DisposeNavPreviewUPP(NavPreviewUPP) {}
inline void DisposeNavObjectFilterUPP(NavObjectFilterUPP) {}

// The reply. selection lists the chosen items as typeFSS: for an open dialog every chosen file, for a
// choose-folder dialog the folder, for NavPutFile the file to save (which may not exist yet), for a save
// dialog made with NavCreatePutFileDialog the folder, with the name in saveFileName. replacing is true when
// the file to save exists (the user agreed to replace it).
struct NavReplyRecord {
  UInt16 version = 0;
  Boolean validRecord = false;
  Boolean replacing = false;
  Boolean isStationery = false;
  Boolean translationNeeded = false;
  AEDescList selection;
  ScriptCode keyScript = 0;
  Handle fileTranslation = nullptr;
  CFStringRef saveFileName = nullptr;  // owned by the reply
  Boolean saveFileExtensionHidden = false;
};

// The old-style options (NavGetFile, NavPutFile, NavChooseFolder); texts are length-prefixed, empty for the
// defaults. location (-1, -1) centres the dialog.
struct NavDialogOptions {
  UInt16 version = 0;
  NavDialogOptionFlags dialogOptionFlags = kNavDefaultNavDlogOptions;
  Point location{-1, -1};
  Str255 clientName = {};
  Str255 windowTitle = {};
  Str255 actionButtonLabel = {};
  Str255 cancelButtonLabel = {};
  Str255 savedFileName = {};
  Str255 message = {};
  UInt32 preferenceKey = 0;
  Handle popupExtension = nullptr;
};

// The options of the dialog objects; the strings are the caller's (null for the defaults).
struct NavDialogCreationOptions {
  UInt16 version = 0;
  NavDialogOptionFlags optionFlags = kNavDefaultNavDlogOptions;
  Point location{-1, -1};
  CFStringRef clientName = nullptr;
  CFStringRef windowTitle = nullptr;
  CFStringRef actionButtonLabel = nullptr;
  CFStringRef cancelButtonLabel = nullptr;
  CFStringRef saveFileName = nullptr;
  CFStringRef message = nullptr;
  UInt32 preferenceKey = 0;
  void* popupExtension = nullptr;
  WindowModality modality = kWindowModalityAppModal;
  WindowRef parentWindow = nullptr;
};

enum : UInt16 { kNavDialogOptionsVersion = 0, kNavReplyRecordVersion = 2, kNavDialogCreationOptionsVersion = 0 };

OSErr NavLoad();
OSErr NavUnload();
Boolean NavServicesAvailable();
UInt32 NavLibraryVersion();

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions);
OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* outOptions);

// The old-style calls: each builds the dialog, runs it and fills the reply. defaultLocation (may be null or
// typeNull) is a typeFSS or typeFSRef of a folder, or of an item whose folder is shown (with
// kNavSelectDefaultLocation that item is selected). userCanceledErr when the user cancelled (the reply is then
// not valid); noErr with a valid reply otherwise.
OSErr NavGetFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 NavPreviewUPP previewProc, NavObjectFilterUPP filterProc, NavTypeListHandle typeList,
                 void* callBackUD);
OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 OSType fileType, OSType fileCreator, void* callBackUD);
OSErr NavChooseFolder(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                      NavEventUPP eventProc, NavObjectFilterUPP filterProc, void* callBackUD);
// Frees what the reply holds and makes it invalid.
OSErr NavDisposeReply(NavReplyRecord* reply);
// Nothing to translate here: noErr for a valid reply, paramErr otherwise.
OSErr NavCompleteSave(NavReplyRecord* reply, NavTranslationOptions howToTranslate);

// The dialog objects: made, run (modally, until the user or the script ends it), asked and disposed.
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* inOptions, NavTypeListHandle inTypeList,
                                NavEventUPP inEventProc, NavPreviewUPP inPreviewProc, NavObjectFilterUPP inFilterProc,
                                void* inClientData, NavDialogRef* outDialog);
OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* inOptions, OSType inFileType, OSType inFileCreator,
                                NavEventUPP inEventProc, void* inClientData, NavDialogRef* outDialog);
OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* inOptions, NavEventUPP inEventProc,
                                     NavObjectFilterUPP inFilterProc, void* inClientData, NavDialogRef* outDialog);
// The folder shown first (before NavDialogRun), as for the old-style calls; select as kNavSelectDefaultLocation.
OSStatus NavDialogSetDefaultLocation(NavDialogRef inDialog, const AEDesc* location, Boolean select);
OSStatus NavDialogRun(NavDialogRef inDialog);
NavUserAction NavDialogGetUserAction(NavDialogRef inDialog);
// kNavWrongDialogStateErr before the dialog ended, or after it was cancelled.
OSStatus NavDialogGetReply(NavDialogRef inDialog, NavReplyRecord* outReply);
WindowRef NavDialogGetWindow(NavDialogRef inDialog);
void NavDialogDispose(NavDialogRef inDialog);

// The program's calls into a running dialog (see the messages above). kNavInvalidCustomControlMessageErr for
// messages this layer does not know; kNavWrongDialogStateErr when the dialog is not running; paramErr for a
// dialog that was disposed of (as every call on one gives).
OSErr NavCustomControl(NavDialogRef dialog, NavCustomControlMessage selector, void* parms);
