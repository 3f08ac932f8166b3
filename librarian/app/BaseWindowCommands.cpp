// The edit commands of the patch-list windows, carried out on the table's selection.
#include <vector>

#include "librarian/app/BaseWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/TableEdits.h"
#include "librarian/model/ImageDocument.h"

using TableEdits::EditOf;
using TableEdits::EEdit;

// Each edit command goes to its own virtual method, so a derived window can replace one of them
// alone. The command counts as obeyed even when RunEdit finds no table or document and does
// nothing; commands that are not edits go on to the base class.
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
  // An edit command sets only outEnabled and does not ask the base class; mark and name stay as
  // the caller passed them. The null test comes first because IsEnabled takes the table by
  // reference.
  outEnabled = mTableView != nullptr && TableEdits::IsEnabled(edit, *mTableView);
}

void CBaseWindow::RunEdit(EEdit edit) {
  // The document is asked for at each edit and not kept, so a derived window may return a
  // different one, or null, from one command to the next.
  CImageDocument* const document = GetZubDocument();
  if (mTableView == nullptr || document == nullptr) return;
  // The callback calls a virtual method on this window, so a derived class's count is adjusted
  // from within the edit.
  TableEdits::Run(edit, *mTableView, *document, [this] { AdjustParamCountAfterEdit(); });
}

void CBaseWindow::HandleEditUndo() { RunEdit(EEdit::Undo); }
void CBaseWindow::HandleEditCut() { RunEdit(EEdit::Cut); }
void CBaseWindow::HandleEditCopy() { RunEdit(EEdit::Copy); }
void CBaseWindow::HandleEditDelete() { RunEdit(EEdit::Delete); }
void CBaseWindow::HandleEditInsert() { RunEdit(EEdit::Insert); }
void CBaseWindow::HandleEditReplace() { RunEdit(EEdit::Replace); }
void CBaseWindow::HandleEditExchange() { RunEdit(EEdit::Exchange); }
void CBaseWindow::HandleEditSelectAll() { RunEdit(EEdit::SelectAll); }
