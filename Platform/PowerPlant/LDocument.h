// A document: a commander with a modified and a specified (tied to a file) state, in the process's list of
// documents. Close, Save, Save As and Revert reach it as commands; closing or quitting with unsaved changes
// asks the user whether to save them.
#pragma once

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/TArray.h"
#include "Platform/Toolbox/Files.h"

class LDocument : public LCommander {
 public:
  // The answers of the save-changes prompt.
  enum ESaveAnswer : SInt16 { answer_Save = 1, answer_Cancel = 2, answer_DontSave = 3 };

  explicit LDocument(LCommander* superCommander);
  ~LDocument() override;

  // Every document that exists, oldest first.
  static const TArray<LDocument*>& GetDocumentList();

  virtual Boolean IsModified();
  virtual void SetModified(Boolean modified);
  Boolean IsSpecified() const { return mIsSpecified; }
  virtual void SetSpecified(Boolean specified) { mIsSpecified = specified; }

  // The document's name (room for 256 bytes); empty here.
  virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
  virtual Boolean UsesFileSpec(const FSSpec& fileSpec) const;
  virtual OSType GetFileType() const { return FourCC("TEXT"); }
  // Brings the document's window to the front.
  virtual void MakeCurrent() {}

  // Closes, asking first about unsaved changes (a failed or cancelled save keeps it open). recordIt is kept
  // for recording Apple events, which this platform does not do.
  virtual void AttemptClose(Boolean recordIt);
  // Deletes the document.
  virtual void Close();
  Boolean AttemptQuitSelf(SInt32 saveOption) override;

  virtual void DoSave() {}
  virtual void DoAESave(FSSpec& fileSpec, OSType fileType);
  // The save dialog, then the save; true when saved. The plain document cannot: false.
  virtual Boolean AskSaveAs(FSSpec& outFileSpec, Boolean recordIt);
  virtual void DoRevert() {}
  // A save-as event for the document; with execute false it is only recorded, which here means nothing.
  virtual void SendAESaveAs(FSSpec& fileSpec, OSType fileType, Boolean execute);

  // The prompt before closing (quitting: before quitting); the answer.
  virtual ESaveAnswer AskSaveChanges(Boolean quitting);

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;

 protected:
  // Saves for closing: Save when specified, else Save As; false when it did not save.
  Boolean SaveForClose();

  Boolean mIsModified = false;
  Boolean mIsSpecified = false;
};
