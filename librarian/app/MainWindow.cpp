/*
 * Keeps the user patches in a document that is a member of the window, so both live equally long.
 * Creation restores the bounds, binds the table to that document and only then sizes and shows the
 * list. Commands either pass to the table or work on the document directly, and the rest go to the
 * base class.
 */
#include "librarian/app/MainWindow.h"

#include "librarian/app/LibrarianDoc.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WindowBounds.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/model/Patch.h"

namespace {

constexpr auto& kMainTitle = "Main"_pstr;

}  // namespace

CMainWindow::CMainWindow(LStream* stream) : CBaseWindow(stream) {
  SetDescriptor(kMainTitle);
  if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->InsertWindow(this);
}

CMainWindow::~CMainWindow() {
  if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->RemoveWindow(this);
  WindowBounds::Store(*this, WindowBounds::kMainWindowKey);
}

void CMainWindow::FinishCreateSelf() {
  CBaseWindow::FinishCreateSelf();
  WindowBounds::Restore(*this, WindowBounds::kMainWindowKey);
  mTableView->SetZubDocument(&mDocument);
  AdjustParamCount(1);
  UpdateTableContents(false);
}

void CMainWindow::AdjustParamCount(int paramType) {
  // Any other type is refused before the list is touched.
  if (paramType != 1) throw err_NilPointer;
  mDocument.GetParameterArray()->Resize(kUserPatches);
}

// An edit that leaves 203 patches loses the last three; one that leaves 198 gains two template
// patches.
void CMainWindow::AdjustParamCountAfterEdit() { AdjustParamCount(mTableView->GetParamType()); }

Boolean CMainWindow::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    case FourCC("Rall"): mTableView->ReadUserParams(false); return true;
    case FourCC("Rsel"):
      // With nothing selected the command still counts as handled, so the base class does not get
      // it.
      if (mTableView->HasSelection(false)) mTableView->ReadUserParams(true);
      return true;
    case FourCC("Wall"): mTableView->WriteUserParams(false); return true;
    case FourCC("Wsel"):
      if (mTableView->HasSelection(false)) mTableView->WriteUserParams(true);
      return true;
    case FourCC("Impt"): HandleImportSMF(); return true;
    case FourCC("Exp1"):
    case FourCC("Exp2"): HandleExportSMF(command); return true;
    case FourCC("Dupl"): new CLibrarianDoc(GetSuperCommander(), &mDocument); return true;
    case FourCC("Expt"): return true;
    default: return CBaseWindow::ObeyCommand(command, ioParam);
  }
}

void CMainWindow::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName) {
  switch (command) {
    case FourCC("Rall"):
    case FourCC("Wall"):
    case FourCC("Impt"):
    case FourCC("Exp1"):
    case FourCC("Dupl"):
    case FourCC("Expt"): outEnabled = true; return;
    case FourCC("Rsel"):
    case FourCC("Wsel"): outEnabled = mTableView->HasSelection(false); return;
    // Looks at the first selected cell only, whereas the reading and writing of a selection ask
    // HasSelection.
    case FourCC("Exp2"): outEnabled = mTableView->IsValidCell(mTableView->GetFirstSelectedCell()); return;
    default: CBaseWindow::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}
