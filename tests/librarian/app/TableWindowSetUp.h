// The set-up of a patch-table window made from the tests' window resource (3200), as the program's
// patch-list windows set up their table and headers: the column header's six columns with the stored widths,
// the two row buttons, the font and grid of the preferences, the table as the keyboard target and the title
// above the buttons. Shared by the tests and the benchmarks of the table.
#pragma once

#include "LibMac/PP/Supports/TextHeaderView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/MultiParamTableView.h"

namespace TableWindowTest {

constexpr ResIDT kTableWindowID = 3200;
constexpr PaneIDT kTablePaneID = 4;
constexpr PaneIDT kColumnHeaderPaneID = 2;
constexpr PaneIDT kButtonHeaderPaneID = 3;
constexpr PaneIDT kTitlePaneID = 5;

// The class library's classes and those the window resource names.
void RegisterTableWindowClasses();

// The panes must be there and of their classes (err_NilPointer).
struct STablePanes {
  CMultiParamTableView* table = nullptr;
  CColumnHeaderView* columns = nullptr;
  CButtonHeaderView* buttons = nullptr;
  CTextHeaderView* title = nullptr;
};
STablePanes SetUpTableWindow(LWindow& window);

}  // namespace TableWindowTest
