/*
 * Gets a window built from a resource ready for use as a patch table in tests. The classes have to
 * be registered before the window is created, since a window resource can only be turned into
 * objects of registered classes. After that the program's own set-up runs on the window, and its
 * panes are looked up by ID and returned as typed pointers.
 */
#include "tests/librarian/app/TableWindowSetUp.h"

#include "LibMac/PP/Supports/MultiScrollerView.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "librarian/app/BaseWindow.h"

namespace TableWindowTest {

namespace {

// A missing pane and a pane of another class both leave a null pointer after the cast, so one
// check covers the two cases.
template <class T>
T* PaneOf(LWindow& window, PaneIDT paneID) {
  auto* pane = dynamic_cast<T*>(window.FindPaneByID(paneID));
  if (pane == nullptr) throw err_NilPointer;
  return pane;
}

}  // namespace

void RegisterTableWindowClasses() {
  URegistrar::RegisterStandardClasses();
  UControlRegistry::RegisterClasses();
  URegistrar::RegisterClass<CMultiScrollerView>();
  URegistrar::RegisterClass<CTextHeaderView>();
  URegistrar::RegisterClass<CColumnHeaderView>();
  URegistrar::RegisterClass<CButtonHeaderView>();
  URegistrar::RegisterClass<CMultiParamTableView>();
}

// The patch-list windows' own set-up of their table and headers.
STablePanes SetUpTableWindow(LWindow& window) {
  CBaseWindow::SetUpTablePanes(window);
  STablePanes panes;
  panes.table = PaneOf<CMultiParamTableView>(window, kTablePaneID);
  panes.columns = PaneOf<CColumnHeaderView>(window, kColumnHeaderPaneID);
  panes.buttons = PaneOf<CButtonHeaderView>(window, kButtonHeaderPaneID);
  panes.title = PaneOf<CTextHeaderView>(window, kTitlePaneID);
  return panes;
}

}  // namespace TableWindowTest
