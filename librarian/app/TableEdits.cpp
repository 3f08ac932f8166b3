/*
 * Maps menu commands to edits and carries them out on a patch table. Run checks IsEnabled, takes
 * the undo snapshot, has the table or the document change the list, then adjusts the count,
 * updates the table, restores the selection and marks it dirty. Each of these steps works on the
 * state the previous one left, so their order matters.
 */
#include "librarian/app/TableEdits.h"

#include <vector>

#include "librarian/app/ParamTableView.h"
#include "librarian/model/ImageDocument.h"

namespace TableEdits {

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

bool IsEnabled(EEdit edit, CParamTableView& table) {
  switch (edit) {
    case EEdit::Undo: return table.IsUndoReady();
    case EEdit::Cut:
    case EEdit::Copy:
    case EEdit::Delete: return table.HasSelection(false);
    case EEdit::Insert: return table.HasClipboardData() && table.HasSelection(true);
    case EEdit::Replace: return table.HasClipboardData() && table.HasSelection(false);
    // A swap needs exactly two patches; with one or three selected it is not offered.
    case EEdit::Exchange: return table.GetSelectedParamCount() == 2;
    case EEdit::SelectAll: return true;
    case EEdit::None: break;
  }
  return false;
}

void Run(EEdit edit, CParamTableView& table, CImageDocument& document, const std::function<void()>& adjustCount) {
  if (!IsEnabled(edit, table)) return;
  switch (edit) {
    // Copy and SelectAll leave the patches as they are, so they return before the snapshot and the
    // dirty mark. A copy thus does not replace what Undo would bring back.
    case EEdit::Copy: table.EditCopy(); return;
    case EEdit::SelectAll: table.SelectAllParams(true); return;
    case EEdit::None: return;
    default: break;
  }
  // The rows to select again afterwards: what Insert and Replace wrote, the two patches Exchange swapped.
  std::vector<int> reselect;
  // Read before the edit, while the selection still names the two patches. Insert and Replace fill
  // the list themselves.
  if (edit == EEdit::Exchange) table.GetSelectedParamIndexes(reselect, false);
  // The snapshot has to precede the change. Undo takes none, since that would overwrite the very
  // state it is about to restore.
  if (edit != EEdit::Undo) table.CopyToUndoBuffer();
  switch (edit) {
    case EEdit::Undo: document.Undo(); break;
    case EEdit::Cut:
      table.EditCopy();
      table.EditDelete();
      break;
    case EEdit::Delete: table.EditDelete(); break;
    case EEdit::Insert: table.EditInsert(reselect); break;
    case EEdit::Replace: table.EditReplace(reselect); break;
    case EEdit::Exchange: table.EditExchange(); break;
    default: break;
  }
  if (edit == EEdit::Cut || edit == EEdit::Delete || edit == EEdit::Insert || edit == EEdit::Replace) adjustCount();
  table.UpdateTableContents(true);
  // Follows the table update, so that the indexes are applied to the rows of the changed list.
  if (edit == EEdit::Insert || edit == EEdit::Replace || edit == EEdit::Exchange) table.SelectParamIndexes(reselect);
  table.SetDirty(true);
}

}  // namespace TableEdits
