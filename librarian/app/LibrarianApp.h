// The program's application object: start-up in its fixed order, the MIDI devices, the preferences of the
// "General Settings" section, the application's own commands and the library documents it makes and opens.
#pragma once

#include <memory>

#include "librarian/app/MacZubL.h"

class CCoreMidi;
class CMainWindow;

class CLibrarianApp : public CMacZubL {
 public:
  // The creator and file type of the program's files: "MQL" with a zero high byte.
  static constexpr OSType kCreator = 0x004D514C;

  CLibrarianApp();
  ~CLibrarianApp() override;

  // The view classes the window resources name, in the order of their table.
  static void RegisterClasses();

  void Initialize() override;
  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  void ShowAboutBox() override;
  void ChooseDocument() override;
  void OpenDocument(FSSpec* fileSpec) override;
  LDocument* MakeNewDocument() override;
  // Closing the main window (its close button, or Close while it is in front) quits as the Quit command
  // does; the window itself stays until the application object goes.
  Boolean AllowSubRemoval(LCommander* sub) override;
  void InitializeZub() override;
  void UninitializeApp() override;
  OSType GetAppCreator() const override { return kCreator; }
  void SetupMidiDevices() override;
  void LoadPreference() override;
  void SavePreference() override;
  virtual void SetupHelpMenu();
  virtual void DoHelp();

  void HandleImportKZM();
  void HandleImportKZ3();
  void HandleImportKZ4P();
  bool ImportKZ4P(FSSpec& file);

  CMainWindow* GetMainWindow() const { return mMainWindow; }
  CCoreMidi* GetCoreMidi() const { return mCoreMidi.get(); }
  SInt32 GetHelpMenuCommand() const { return mHelpMenuCommand; }

 private:
  // The ".kzl" and KZ-3 imports: the open dialog, then a fresh importer of Importer on the chosen file.
  template <class Importer>
  void ImportWithImporter(OSType fileType, const char* extension, const unsigned char* folderTag);
  // A new untitled, modified library document holding copies of the patches.
  void MakeImportedDocument(class CImageDocument& source);

  CMainWindow* mMainWindow = nullptr;  // owned; deleted first at destruction
  std::unique_ptr<CCoreMidi> mCoreMidi;
  SInt32 mHelpMenuCommand = 0;
};
