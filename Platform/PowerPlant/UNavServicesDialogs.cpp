/*
 * Runs the Navigation Services dialogs and holds their replies. The Ask methods follow one path:
 * empty the old reply, settle the default location and its flag, run the dialog with the desktop
 * deactivated, throw real errors, then answer from the reply's validity. The files are read
 * afterwards from that same reply, so they must be fetched before the next dialog on the object.
 * Options set through GetDialogOptions last from one dialog to the next.
 */
#include "Platform/PowerPlant/UNavServicesDialogs.h"

#include <algorithm>
#include <cstring>

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/PowerPlant/UModalAlerts.h"

namespace UNavServicesDialogs {

namespace {

void MakeLocation(const FSSpec& location, AEDesc& desc) {
  // Frees an earlier location, whose data would leak when the descriptor is filled again. The new
  // descriptor holds a copy, so the caller's FSSpec need not outlive the call.
  AEDisposeDesc(&desc);
  AECreateDesc(typeFSS, &location, Size(sizeof(FSSpec)), &desc);
}

// A cancel is no error here: it passes through and the caller sees it as an invalid reply.
void ThrowIfError(OSErr err) {
  if (err != noErr && err != userCanceledErr) {
    throw ExceptionCode(err);
  }
}

}  // namespace

AEDesc* NavDefaultLocation(AEDesc& location, bool select, NavDialogOptionFlags& flags) {
  // With no location set the flags stay as they were.
  if (location.descriptorType == typeNull) {
    return nullptr;
  }
  if (select) {
    flags |= kNavSelectDefaultLocation;
  } else {
    // The flags belong to the object's options and may still hold the bit from an earlier dialog.
    flags &= ~NavDialogOptionFlags(kNavSelectDefaultLocation);
  }
  return &location;
}

void NavEventProc(NavEventCallbackMessage message, NavCBRecPtr callBackParms, void* /*callBackUD*/) {
  if (message != kNavCBEvent || callBackParms == nullptr) {
    return;
  }
  EventRecord* event = callBackParms->eventData.eventDataParms.event;
  // ProcessModalEvent handles activations as well, so the kind is tested here to let only updates
  // through.
  if (event != nullptr && event->what == updateEvt) {
    UModalAlerts::ProcessModalEvent(*event);
  }
}

// ---- StNavReplyRecord ------------------------------------------------------------------------------------

StNavReplyRecord::StNavReplyRecord() { AEInitializeDesc(&mNavReply.selection); }

// Runs also when no dialog was ever shown, which is why the constructor makes the selection a null
// descriptor.
StNavReplyRecord::~StNavReplyRecord() { NavDisposeReply(&mNavReply); }

void StNavReplyRecord::SetDefaultValues() {
  // Must come before the assignment, which would overwrite the only reference to the old
  // selection.
  NavDisposeReply(&mNavReply);
  mNavReply = NavReplyRecord{};
  AEInitializeDesc(&mNavReply.selection);
}

Boolean StNavReplyRecord::GetFileSpec(SInt32 index, FSSpec& outSpec) const {
  if (!mNavReply.validRecord) {
    return false;
  }
  AEKeyword keyword = 0;
  DescType type = 0;
  Size size = 0;
  // Read into a local first, so that outSpec keeps its value when the index is out of range or the
  // item does not convert to a file specification.
  FSSpec spec;
  if (AEGetNthPtr(&mNavReply.selection, index, typeFSS, &keyword, &type, &spec, Size(sizeof(FSSpec)), &size) != noErr) {
    return false;
  }
  outSpec = spec;
  return true;
}

// ---- LFileChooser ----------------------------------------------------------------------------------------

LFileChooser::LFileChooser() {
  NavGetDefaultDialogOptions(&mNavOptions);
  AEInitializeDesc(&mDefaultLocation);
}

LFileChooser::~LFileChooser() { AEDisposeDesc(&mDefaultLocation); }

void LFileChooser::SetDefaultLocation(const FSSpec& location, bool select) {
  MakeLocation(location, mDefaultLocation);
  mSelectDefault = select;
}

bool LFileChooser::AskOpenFile(const LFileTypeList& fileTypes) {
  // Without this, a failed dialog could leave the files of the previous one looking chosen.
  mNavReply.SetDefaultValues();
  AEDesc* location = NavDefaultLocation(mDefaultLocation, mSelectDefault, mNavOptions.dialogOptionFlags);
  OSErr err = noErr;
  {
    // The inner scope makes the windows active again before the error is thrown or the reply
    // examined.
    StDesktopDeactivator deactivator;
    err = NavGetFile(location, &mNavReply.Get(), &mNavOptions, NavEventProc, mNavPreviewProc, mNavFilterProc,
                     fileTypes.TypeListHandle(), this);
  }
  ThrowIfError(err);
  return mNavReply.IsValid();
}

bool LFileChooser::AskChooseOneFile(const LFileTypeList& fileTypes, FSSpec& outFileSpec) {
  // The bit stays cleared, so a later AskOpenFile on this object takes one file too, unless the
  // option is set again.
  mNavOptions.dialogOptionFlags &= ~NavDialogOptionFlags(kNavAllowMultipleFiles);
  return AskOpenFile(fileTypes) && GetFileSpec(1, outFileSpec);
}

bool LFileChooser::AskChooseFolder(FSSpec& outFolder) {
  mNavReply.SetDefaultValues();
  AEDesc* location = NavDefaultLocation(mDefaultLocation, mSelectDefault, mNavOptions.dialogOptionFlags);
  OSErr err = noErr;
  {
    StDesktopDeactivator deactivator;
    err = NavChooseFolder(location, &mNavReply.Get(), &mNavOptions, NavEventProc, mNavFilterProc, this);
  }
  ThrowIfError(err);
  // The chosen folder comes back as item 1 of the selection, just as a file does.
  return mNavReply.IsValid() && GetFileSpec(1, outFolder);
}

SInt32 LFileChooser::GetNumberOfFiles() const {
  long count = 0;
  // An invalid reply counts as 0, so a loop from 1 to the count does nothing after a cancel.
  if (!mNavReply.IsValid() || AECountItems(&mNavReply.Selection(), &count) != noErr) {
    return 0;
  }
  return SInt32(count);
}

bool LFileChooser::GetFileSpec(SInt32 index, FSSpec& outFileSpec) const {
  return mNavReply.GetFileSpec(index, outFileSpec);
}

// ---- LFileDesignator -------------------------------------------------------------------------------------

LFileDesignator::LFileDesignator() {
  NavGetDefaultDialogOptions(&mNavOptions);
  AEInitializeDesc(&mDefaultLocation);
}

LFileDesignator::~LFileDesignator() { AEDisposeDesc(&mDefaultLocation); }

void LFileDesignator::SetDefaultLocation(const FSSpec& location, bool select) {
  MakeLocation(location, mDefaultLocation);
  mSelectDefault = select;
}

bool LFileDesignator::AskDesignateFile(ConstStr255Param defaultName) {
  // The options still hold the name from the last dialog; a null defaultName then proposes an
  // empty one.
  mNavOptions.savedFileName[0] = 0;
  if (defaultName != nullptr) {
    // The length byte is copied with the characters: a name of 5 takes 6 bytes, and the longest,
    // 255, fills the 256 of a Str255.
    std::memcpy(mNavOptions.savedFileName, defaultName, std::size_t(defaultName[0]) + 1);
  }
  mNavReply.SetDefaultValues();
  AEDesc* location = NavDefaultLocation(mDefaultLocation, mSelectDefault, mNavOptions.dialogOptionFlags);
  OSErr err = noErr;
  {
    StDesktopDeactivator deactivator;
    err = NavPutFile(location, &mNavReply.Get(), &mNavOptions, NavEventProc, mFileType, mFileCreator, this);
  }
  ThrowIfError(err);
  return mNavReply.IsValid();
}

// Leaves outFileSpec unchanged without a valid reply and does not tell, so ask IsValid first.
void LFileDesignator::GetFileSpec(FSSpec& outFileSpec) const { mNavReply.GetFileSpec(1, outFileSpec); }

// For use once the file is written and before the next dialog, which disposes of the reply this
// needs.
void LFileDesignator::CompleteSave(NavTranslationOptions howToTranslate) {
  NavCompleteSave(&mNavReply.Get(), howToTranslate);
}

// ---- Functions -------------------------------------------------------------------------------------------

bool AskOpenOneFile(const LFileTypeList& fileTypes, FSSpec& outFileSpec, NavDialogOptionFlags flags) {
  LFileChooser chooser;
  // Replaces the default options entirely; AskChooseOneFile then turns multiple files off whatever
  // the caller passed.
  chooser.GetDialogOptions()->dialogOptionFlags = flags;
  return chooser.AskChooseOneFile(fileTypes, outFileSpec);
}

}  // namespace UNavServicesDialogs
