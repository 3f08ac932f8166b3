// The main window: the unit's 200 user patches, read from and written to the unit, exported to and imported
// from Standard MIDI Files, and duplicated into library documents.
#pragma once

#include "librarian/app/BaseWindow.h"
#include "librarian/model/ImageDocument.h"

class CMainWindow : public CBaseWindow {
 public:
  static constexpr ClassIDT class_ID = FourCC("Mwin");
  static constexpr unsigned long kUserPatches = 200;

  explicit CMainWindow(LStream* stream);
  // Stores the window's bounds.
  ~CMainWindow() override;

  ClassIDT GetClassID() const override { return class_ID; }
  CImageDocument* GetZubDocument() override { return &mDocument; }

  // Cuts the patch list to 200 patches or fills it up with template patches; only for patches (type 1).
  virtual void AdjustParamCount(int paramType);
  virtual void HandleImportSMF();
  virtual void HandleExportSMF(CommandT command);
  // Reads the file's patches into the window, keeping an undo copy; message 4 on failure when asked to.
  bool ImportSMF(FSSpec& file, bool showError);

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;

 protected:
  void FinishCreateSelf() override;
  void AdjustParamCountAfterEdit() override;

 private:
  // Everything of the export that can fail; false after any failure.
  bool ExportSMF(CommandT command);

  CImageDocument mDocument;
};
