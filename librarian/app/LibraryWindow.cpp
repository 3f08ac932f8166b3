/*
 * Prepares the table when the window is created and gives it its document later, in a separate
 * call.
 */
#include "librarian/app/LibraryWindow.h"

#include "librarian/app/ParamTableView.h"

void CLibraryWindow::FinishCreateSelf() {
  CBaseWindow::FinishCreateSelf();
  mTableView->SetHasEndOfLine(true);
}

void CLibraryWindow::SetZubDocument(CImageDocument* document) {
  if (document == nullptr) throw err_NilPointer;
  mDocument = document;
  mTableView->SetZubDocument(document);
}

Boolean CLibraryWindow::ObeyCommand(CommandT command, void* ioParam) {
  const Boolean handled = CBaseWindow::ObeyCommand(command, ioParam);
  // Runs after either save command even when it was not handled.
  if (command == cmd_Save || command == cmd_SaveAs) Activate();
  return handled;
}
