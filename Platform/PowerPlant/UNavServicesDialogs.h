// The class library's open and save dialogs on Navigation Services (Platform/WindowLayer/Navigation.h). Each
// object runs one dialog at a time and keeps its reply until the next one or its end. While a dialog is up
// the program's windows are deactivated (UDesktop) and updates of the windows behind are drawn.
#pragma once

#include "Platform/PowerPlant/LFileTypeList.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/WindowLayer/Navigation.h"

namespace UNavServicesDialogs {

// The default location to pass to Navigation Services: null when none is set (typeNull), else the location,
// with kNavSelectDefaultLocation in the flags set when the item itself is to be selected and cleared when
// its contents are to be shown.
AEDesc* NavDefaultLocation(AEDesc& location, bool select, NavDialogOptionFlags& flags);

// The event procedure the dialogs pass: updates behind the dialog go to UModalAlerts::ProcessModalEvent.
void NavEventProc(NavEventCallbackMessage message, NavCBRecPtr callBackParms, void* callBackUD);

// A reply record that frees what it holds.
class StNavReplyRecord {
 public:
  StNavReplyRecord();
  ~StNavReplyRecord();
  StNavReplyRecord(const StNavReplyRecord&) = delete;
  StNavReplyRecord& operator=(const StNavReplyRecord&) = delete;

  // Frees the reply and makes it the empty, invalid one.
  void SetDefaultValues();
  NavReplyRecord& Get() { return mNavReply; }
  const NavReplyRecord& Get() const { return mNavReply; }
  Boolean IsValid() const { return mNavReply.validRecord; }
  const AEDescList& Selection() const { return mNavReply.selection; }
  // Item index (from 1) of the selection as a file specification; false when there is none.
  Boolean GetFileSpec(SInt32 index, FSSpec& outSpec) const;

 private:
  NavReplyRecord mNavReply;
};

// The open dialog.
class LFileChooser {
 public:
  LFileChooser();
  virtual ~LFileChooser();
  LFileChooser(const LFileChooser&) = delete;
  LFileChooser& operator=(const LFileChooser&) = delete;

  NavDialogOptions* GetDialogOptions() { return &mNavOptions; }
  // The folder shown first: the item's folder, with the item selected when select is true.
  void SetDefaultLocation(const FSSpec& location, bool select);
  void SetObjectFilterProc(NavObjectFilterUPP filterProc) { mNavFilterProc = filterProc; }
  void SetPreviewProc(NavPreviewUPP previewProc) { mNavPreviewProc = previewProc; }

  // Runs the dialog on the types (every file when the list is empty): true when the user chose, false when
  // cancelled; other errors of Navigation Services are thrown (their OSErr).
  virtual bool AskOpenFile(const LFileTypeList& fileTypes);
  // The same for one file (multiple selection off), giving its specification.
  bool AskChooseOneFile(const LFileTypeList& fileTypes, FSSpec& outFileSpec);
  // A folder (the default location is the one shown first).
  bool AskChooseFolder(FSSpec& outFolder);

  bool IsValid() const { return mNavReply.IsValid(); }
  SInt32 GetNumberOfFiles() const;
  // The index-th chosen file (from 1); false when there is none.
  bool GetFileSpec(SInt32 index, FSSpec& outFileSpec) const;
  const AEDescList* GetFileDescList() const { return &mNavReply.Selection(); }

 protected:
  StNavReplyRecord mNavReply;
  NavDialogOptions mNavOptions;
  NavObjectFilterUPP mNavFilterProc = nullptr;
  NavPreviewUPP mNavPreviewProc = nullptr;
  AEDesc mDefaultLocation;  // typeNull when none
  bool mSelectDefault = false;
};

// The save dialog.
class LFileDesignator {
 public:
  LFileDesignator();
  virtual ~LFileDesignator();
  LFileDesignator(const LFileDesignator&) = delete;
  LFileDesignator& operator=(const LFileDesignator&) = delete;

  NavDialogOptions* GetDialogOptions() { return &mNavOptions; }
  void SetFileType(OSType fileType) { mFileType = fileType; }
  void SetFileCreator(OSType fileCreator) { mFileCreator = fileCreator; }
  void SetDefaultLocation(const FSSpec& location, bool select);

  // Runs the dialog with the proposed name: true when the user confirmed a file, false when cancelled;
  // other errors of Navigation Services are thrown (their OSErr).
  virtual bool AskDesignateFile(ConstStr255Param defaultName);

  bool IsValid() const { return mNavReply.IsValid(); }
  void GetFileSpec(FSSpec& outFileSpec) const;
  bool IsReplacing() const { return mNavReply.Get().replacing; }
  bool IsStationery() const { return mNavReply.Get().isStationery; }
  void CompleteSave(NavTranslationOptions howToTranslate = kNavTranslateInPlace);

 protected:
  StNavReplyRecord mNavReply;
  NavDialogOptions mNavOptions;
  OSType mFileType = FourCC("TEXT");
  OSType mFileCreator = FourCC("????");
  AEDesc mDefaultLocation;  // typeNull when none
  bool mSelectDefault = false;
};

// One file of the types (every file when the list is empty); multiple selection off.
bool AskOpenOneFile(const LFileTypeList& fileTypes, FSSpec& outFileSpec,
                    NavDialogOptionFlags flags = kNavDefaultNavDlogOptions);

}  // namespace UNavServicesDialogs
