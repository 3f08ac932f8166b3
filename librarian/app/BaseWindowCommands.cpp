// The edit commands of the patch-list windows, carried out on the table's selection.
#include <vector>

#include "librarian/app/BaseWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/ImageDocument.h"

namespace {

enum class EEdit { Undo, Cut, Copy, Delete, Insert, Replace, Exchange, SelectAll, None };

EEdit EditOf(CommandT command) {
  switch (command) {
    case FourCC("Eund"): return EEdit::Undo;
    case FourCC("Ecut"): return EEdit::Cut;
    case FourCC("Ecpy"): return EEdit::Copy;
    case FourCC("Edel"): return EEdit::Delete;
    case FourCC("Eins"): return EEdit::Insert;
    case FourCC("Erpl"): return EEdit::Replace;
    case FourCC("Eexc"): return EEdit::Exchange;
    case FourCC("Esel"): return EEdit::SelectAll;
    default: return EEdit::None;
  }
}

// Whether the table offers the edit now; the handlers ask again, since a command can arrive while disabled.
bool EditIsEnabled(EEdit edit, CParamTableView& table) {
  switch (edit) {
    case EEdit::Undo: return table.IsUndoReady();
    case EEdit::Cut:
    case EEdit::Copy:
    case EEdit::Delete: return table.HasSelection(false);
    case EEdit::Insert: return table.HasClipboardData() && table.HasSelection(true);
    case EEdit::Replace: return table.HasClipboardData() && table.HasSelection(false);
    case EEdit::Exchange: return table.GetSelectedParamCount() == 2;
    case EEdit::SelectAll: return true;
    case EEdit::None: break;
  }
  return false;
}

}  // namespace

Boolean CBaseWindow::ObeyCommand(CommandT command, void* ioParam) {
  switch (EditOf(command)) {
    case EEdit::Undo: HandleEditUndo(); return true;
    case EEdit::Cut: HandleEditCut(); return true;
    case EEdit::Copy: HandleEditCopy(); return true;
    case EEdit::Delete: HandleEditDelete(); return true;
    case EEdit::Insert: HandleEditInsert(); return true;
    case EEdit::Replace: HandleEditReplace(); return true;
    case EEdit::Exchange: HandleEditExchange(); return true;
    case EEdit::SelectAll: HandleEditSelectAll(); return true;
    case EEdit::None: break;
  }
  return CBaseLibrarianWindow::ObeyCommand(command, ioParam);
}

void CBaseWindow::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName) {
  const EEdit edit = EditOf(command);
  if (edit == EEdit::None) {
    CBaseLibrarianWindow::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    return;
  }
  outEnabled = mTableView != nullptr && EditIsEnabled(edit, *mTableView);
}

void CBaseWindow::HandleEditUndo() {
  if (mTableView == nullptr || !mTableView->IsUndoReady()) return;
  GetZubDocument()->Undo();
  UpdateTableContents(true);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditCut() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Cut, *mTableView)) return;
  mTableView->CopyToUndoBuffer();
  mTableView->EditCopy();
  mTableView->EditDelete();
  AdjustParamCountAfterEdit();
  UpdateTableContents(true);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditCopy() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Copy, *mTableView)) return;
  mTableView->EditCopy();
}

void CBaseWindow::HandleEditDelete() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Delete, *mTableView)) return;
  mTableView->CopyToUndoBuffer();
  mTableView->EditDelete();
  AdjustParamCountAfterEdit();
  UpdateTableContents(true);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditInsert() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Insert, *mTableView)) return;
  std::vector<int> inserted;
  mTableView->CopyToUndoBuffer();
  mTableView->EditInsert(inserted);
  AdjustParamCountAfterEdit();
  UpdateTableContents(true);
  mTableView->SelectParamIndexes(inserted);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditReplace() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Replace, *mTableView)) return;
  std::vector<int> replaced;
  mTableView->CopyToUndoBuffer();
  mTableView->EditReplace(replaced);
  AdjustParamCountAfterEdit();
  UpdateTableContents(true);
  mTableView->SelectParamIndexes(replaced);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditExchange() {
  if (mTableView == nullptr || !EditIsEnabled(EEdit::Exchange, *mTableView)) return;
  std::vector<int> exchanged;
  mTableView->GetSelectedParamIndexes(exchanged, false);
  mTableView->CopyToUndoBuffer();
  mTableView->EditExchange();
  UpdateTableContents(true);
  mTableView->SelectParamIndexes(exchanged);
  mTableView->SetDirty(true);
}

void CBaseWindow::HandleEditSelectAll() {
  if (mTableView != nullptr) mTableView->SelectAllParams(true);
}
