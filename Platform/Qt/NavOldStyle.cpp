// The old-style calls (one call builds, runs and answers a dialog), the options and the reply.
#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Qt/DialogInternal.h"
#include "Platform/Qt/NavInternal.h"

namespace {

// Wraps the three one-call dialogs around the create, run, reply and dispose calls. NavGetFile,
// NavPutFile and NavChooseFolder create their dialog, have TakeOptions copy the caller's options
// into it and hand it to RunAndReply, which runs it, fills the reply and disposes of the dialog.
// OptionText turns the options' Pascal strings, a length byte followed by that many characters,
// into Qt strings. The caller later releases a filled reply with NavDisposeReply.
QString OptionText(const Str255 text) {
  return QtDialogs::SystemText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

// Overwrites what the creator put in the record, so it has to come after creation and before the
// run. Null options mean the defaults; the oldStyle mark is set in either case.
void TakeOptions(NavDialogRef dialog, const NavDialogOptions* options) {
  NavDialogOptions defaults;
  NavGetDefaultDialogOptions(&defaults);
  const NavDialogOptions& given = options != nullptr ? *options : defaults;
  dialog->oldStyle = true;
  dialog->flags = given.dialogOptionFlags;
  dialog->title = OptionText(given.windowTitle);
  dialog->actionLabel = OptionText(given.actionButtonLabel);
  dialog->cancelLabel = OptionText(given.cancelButtonLabel);
  dialog->saveName = OptionText(given.savedFileName);
}

// Runs a made dialog and answers as the old-style calls do: userCanceledErr for a cancel.
OSErr RunAndReply(NavDialogRef dialog, AEDesc* defaultLocation, NavReplyRecord* reply) {
  // Reads the flags that TakeOptions stored, and has to precede the run for the dialog to start at
  // this location.
  NavDialogSetDefaultLocation(dialog, defaultLocation, (dialog->flags & kNavSelectDefaultLocation) != 0);
  OSStatus status = NavDialogRun(dialog);
  if (status == noErr) {
    // A cancelled run itself returns noErr, so the cancel is recognised from the recorded action
    // and turned into an error. The reply is requested only after some other action.
    status = dialog->action == kNavUserActionCancel ? OSStatus(userCanceledErr) : NavDialogGetReply(dialog, reply);
  }
  if (status != noErr) {
    NavDisposeReply(reply);
    *reply = NavReplyRecord{};
    // The version is written after the reset, so a cancelled or failed call still hands back a
    // record marked with it.
    reply->version = kNavReplyRecordVersion;
  }
  // Success and failure both end here, after the last use of the dialog's action and reply.
  NavDialogDispose(dialog);
  return OSErr(status);
}

}  // namespace

OSErr NavLoad() { return noErr; }

OSErr NavUnload() { return noErr; }

Boolean NavServicesAvailable() { return true; }

UInt32 NavLibraryVersion() { return 0x02008000; }

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions) {
  if (dialogOptions == nullptr) {
    return paramErr;
  }
  *dialogOptions = NavDialogOptions{};
  return noErr;
}

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* outOptions) {
  if (outOptions == nullptr) {
    return paramErr;
  }
  *outOptions = NavDialogCreationOptions{};
  return noErr;
}

OSErr NavGetFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 NavPreviewUPP previewProc, NavObjectFilterUPP filterProc, NavTypeListHandle typeList,
                 void* callBackUD) {
  if (reply == nullptr) {
    return paramErr;
  }
  NavDialogRef dialog = nullptr;
  // The options argument stays null, since TakeOptions applies the caller's old-style record right
  // afterwards.
  NavCreateGetFileDialog(nullptr, typeList, eventProc, previewProc, filterProc, callBackUD, &dialog);
  TakeOptions(dialog, dialogOptions);
  return RunAndReply(dialog, defaultLocation, reply);
}

OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 OSType fileType, OSType fileCreator, void* callBackUD) {
  if (reply == nullptr) {
    return paramErr;
  }
  NavDialogRef dialog = nullptr;
  NavCreatePutFileDialog(nullptr, fileType, fileCreator, eventProc, callBackUD, &dialog);
  TakeOptions(dialog, dialogOptions);
  return RunAndReply(dialog, defaultLocation, reply);
}

OSErr NavChooseFolder(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                      NavEventUPP eventProc, NavObjectFilterUPP filterProc, void* callBackUD) {
  if (reply == nullptr) {
    return paramErr;
  }
  NavDialogRef dialog = nullptr;
  NavCreateChooseFolderDialog(nullptr, eventProc, filterProc, callBackUD, &dialog);
  TakeOptions(dialog, dialogOptions);
  return RunAndReply(dialog, defaultLocation, reply);
}

// Releases the selection and the file name the reply holds. The name becomes null and validRecord
// false, so a second call does not release the name again and NavCompleteSave refuses the record.
OSErr NavDisposeReply(NavReplyRecord* reply) {
  if (reply == nullptr) {
    return paramErr;
  }
  AEDisposeDesc(&reply->selection);
  if (reply->saveFileName != nullptr) {
    CFRelease(reply->saveFileName);
    reply->saveFileName = nullptr;
  }
  reply->validRecord = false;
  return noErr;
}

// Translates nothing: it only checks that the reply is still valid, and gives paramErr for a null
// or disposed one.
OSErr NavCompleteSave(NavReplyRecord* reply, NavTranslationOptions /*howToTranslate*/) {
  return reply != nullptr && reply->validRecord ? OSErr(noErr) : OSErr(paramErr);
}
