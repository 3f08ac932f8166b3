// The main window's Standard MIDI Files: importing patches into the window, exporting all or the selected.
#include <fstream>
#include <vector>

#include "LibMac/PP/Supports/CCustomFilterChooser.h"
#include "LibMac/Utility/FileUtils.h"
#include "Library/KZ/Mac/FileReplacer.h"
#include "Platform/PowerPlant/LString.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WarningDialog.h"
#include "librarian/model/CustomFileDesignator.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/Domain.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/Reader.h"
#include "librarian/model/Writer.h"

namespace {

constexpr ResIDT kOpenDialogItems = 11001;
constexpr SInt32 kShowAllCheckBox = 1;
constexpr SInt16 kWarningImportSmf = 4;
constexpr OSType kMidiFileType = FourCC("Midi");
constexpr auto& kMidiExtension = ".mid"_pstr;
constexpr auto& kUntitled = "Untitled.mid"_pstr;
constexpr unsigned long kNavDefaultOptions = 0xE4;
constexpr int kUserArea = 0x20;

}  // namespace

void CMainWindow::HandleImportSMF() {
  if (!CWarningDialog().AskUserToProceed(kWarningImportSmf, this)) return;
  CCustomFilterChooser chooser(kOpenDialogItems, kShowAllCheckBox);
  FSSpec location{};
  location.vRefNum = 1;
  LoadDefaultLocation(location, kDefaultLocationSMF);
  FSSpec file{};
  if (!chooser.AskOpenOneFile({kMidiFileType}, {LString::PToCStr(kMidiExtension)}, file, location, false)) return;
  if (ImportSMF(file, true)) SaveDefaultLocation(file, kDefaultLocationSMF);
}

bool CMainWindow::ImportSMF(FSSpec& file, bool showError) {
  mDocument.CopyToUndoBuffer(0);
  std::string path;
  UFileUtils::GetFullPathString(file, path, true);
  std::ifstream stream(path, std::ios::binary);
  AReader* const reader = Domain().GetReader();
  if (stream && reader != nullptr && reader->ReadSmf(stream, mDocument.GetCurrentData())) {
    UpdateTableContents(true);
    return true;
  }
  // The patches stay as far as they were read; Undo brings back those of before.
  if (showError) HandleErrorS(MessageNotLoaded);
  return false;
}

void CMainWindow::HandleExportSMF(CommandT command) {
  bool done = false;
  try {
    done = ExportSMF(command);
  } catch (...) {
    done = false;
  }
  if (!done) {
    HandleErrorS(MessageNotSaved);
    return;
  }
  Activate();
}

// The new file goes into the chosen folder beside the chosen name and replaces a former file only once it is
// complete and closed, so that a failed export leaves the user's file as it was.
bool CMainWindow::ExportSMF(CommandT command) {
  FSSpec location{};
  location.vRefNum = 1;
  LString::CopyPStr(kUntitled, location.name, sizeof location.name - 1);
  LoadDefaultLocation(location, kDefaultLocationSMF);
  LStr255 name(location.name);
  if (!UFileUtils::CheckFileExtension(name, kMidiExtension)) name.Append(kMidiExtension);

  CCustomFileDesignator designator;
  FSSpec file{};
  bool replacing = false;
  if (!designator.AskSaveFile(name, kMidiFileType, file, replacing, location, kNavDefaultOptions)) return true;

  std::string path;
  UFileUtils::GetFullPathString(file, path, true);
  // Never in place: a failed export must leave the file it was to replace as it was.
  KZ::CFileReplacer writer(path, KZ::CFileReplacer::EInPlace::Never);
  if (!writer.Open()) return false;

  std::vector<int> indexes;
  if (command == FourCC("Exp2")) {
    mTableView->GetSelectedParamIndexes(indexes, false);
  } else {
    mTableView->GetAllParamIndexes(indexes);
  }
  CWriter* const deviceWriter = Domain().GetWriter();
  if (deviceWriter == nullptr) return false;
  if (!deviceWriter->WriteSmf(writer.GetStream(), mTableView->GetParamType() | kUserArea, indexes,
                              mDocument.GetParameterArray())) {
    return false;
  }
  if (!writer.Commit()) return false;
  SaveDefaultLocation(file, kDefaultLocationSMF);
  return true;
}
