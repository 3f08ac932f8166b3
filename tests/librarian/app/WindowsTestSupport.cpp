/*
 * Drives the patch-list windows for the tests and reads back what they show. Clicking helpers work
 * in a fixed order: window to the front, click count reset, target scrolled into view, and only
 * then its point looked up and clicked. Reading helpers go through CProgram::Table, so they report
 * the table's present state. The fixture holds the running program in mProgram, and its windows
 * may be used only between SetUp and TearDown.
 */
#include "tests/librarian/app/WindowsTestSupport.h"

#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/WindowLayer/Screen.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"
#include "tests/LibMac/PP/Supports/TableTestSupport.h"

namespace WindowsTest {

namespace {

// For text of blanks only, or none, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// result is empty. "FUZZ  " has its last other character at 3 and keeps 4.
std::string Trimmed(std::string text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

StTestScreen::StTestScreen(SInt16 width, SInt16 height, SInt16 menuBar) {
  // Rect runs top, left, bottom, right. The menu bar is added to the bottom edge: height 600 under
  // a bar of 25 gives bottom 625, leaving the full 600 below the bar.
  const Rect bounds{0, 0, SInt16(menuBar + height), width};
  SetMainScreenForTesting(&bounds, menuBar);
}

// Passes null bounds rather than the previous ones, so an inner object's end does not bring back
// an outer object's size.
StTestScreen::~StTestScreen() { SetMainScreenForTesting(nullptr, 0); }

std::unique_ptr<CPatch> MakePatch(const std::string& name, const std::string& memo) {
  auto patch = std::make_unique<CPatch>();
  patch->Initialize();
  patch->SetName(name);
  patch->SetMemo(1, memo);
  return patch;
}

std::vector<std::string> PatchNames(CBaseWindow& window) {
  std::vector<std::string> names;
  for (const CParameter* const parameter : *CProgram::Table(window).GetParamArray()) {
    // The cast is unchecked: the window's parameter array must hold CPatch objects.
    names.push_back(Trimmed(static_cast<const CPatch*>(parameter)->GetName()));
  }
  return names;
}

std::string CellText(CBaseWindow& window, TableIndexT row, TableIndexT col) {
  Str255 text = {};
  CProgram::Table(window).GetCellText(STableCell(row, col), text);
  return Text(text);
}

TableIndexT RowCount(CBaseWindow& window) {
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  CProgram::Table(window).GetTableSize(rows, cols);
  return rows;
}

std::vector<std::string> ShownNames(CBaseWindow& window) {
  std::vector<std::string> names;
  const TableIndexT rows = RowCount(window);
  // Rows and columns count from 1, hence the inclusive end; column 2 is the name.
  for (TableIndexT row = 1; row <= rows; ++row) names.push_back(Trimmed(CellText(window, row, 2)));
  return names;
}

std::vector<int> SelectedIndexes(CBaseWindow& window) {
  std::vector<int> indexes;
  CProgram::Table(window).GetSelectedParamIndexes(indexes, true);
  return indexes;
}

void SelectIndexes(CBaseWindow& window, std::vector<int> indexes) {
  CParamTableView& table = CProgram::Table(window);
  // Clears the old selection first, so that only the given indexes end up selected.
  table.UnselectAllCells();
  table.SelectParamIndexes(indexes);
}

Rect StructureOf(CBaseWindow& window) {
  Rect structure{};
  GetWindowBounds(window.GetMacWindow(), kWindowStructureRgn, &structure);
  return structure;
}

std::vector<CBaseWindow*> ActivationOrder() {
  std::vector<CBaseWindow*> windows;
  for (ArrayIndexT i = 1; i <= CBaseWindow::sLibWindows.GetCount(); ++i) windows.push_back(CBaseWindow::sLibWindows[i]);
  return windows;
}

void BringToFront(CBaseWindow& window) {
  // An active window skips the dispatch as well, so events already waiting stay queued.
  if (!window.IsActive()) {
    window.Select();
    DispatchPendingEvents();
  }
}

void ClickRow(CBaseWindow& window, TableIndexT row, UInt32 modifiers, TableIndexT col) {
  BringToFront(window);
  // Without the reset, a click soon after another at the same place could count as a double click.
  LPane::ResetClickCount();
  CParamTableView& table = CProgram::Table(window);
  // Scrolling comes before CellPoint, because it moves the cell and a point taken earlier would
  // miss it.
  table.ScrollCellIntoFrame(STableCell(row, col));
  TableTest::ClickAt(TableTest::CellPoint(table, STableCell(row, col)), modifiers);
}

void DoubleClickRow(CBaseWindow& window, TableIndexT row, UInt32 modifiers, TableIndexT col) {
  BringToFront(window);
  LPane::ResetClickCount();
  CParamTableView& table = CProgram::Table(window);
  table.ScrollCellIntoFrame(STableCell(row, col));
  // Both clicks are queued at once: their times lie within the double-click time however fast the clock runs.
  const Point where = TableTest::CellPoint(table, STableCell(row, col));
  for (int click = 0; click < 2; ++click) {
    PostMouseEvent(kEventMouseDown, where, modifiers);
    PostMouseEvent(kEventMouseUp, where, modifiers);
  }
  DispatchPendingEvents();
}

void ClickColumnTitle(CBaseWindow& window, TableIndexT col) {
  BringToFront(window);
  LPane::ResetClickCount();
  CParamTableView& table = CProgram::Table(window);
  table.ScrollColIntoFrame(col);
  // The header is addressed as a table of one row that shares the list's column numbers.
  TableTest::ClickAt(TableTest::CellPoint(*table.GetColumnHeader(), STableCell(1, col)));
}

void ClickRowButton(CBaseWindow& window, TableIndexT row, TableIndexT button) {
  BringToFront(window);
  LPane::ResetClickCount();
  CParamTableView& table = CProgram::Table(window);
  table.ScrollRowIntoFrame(row);
  // Here the row number is the list's own, and the column picks the button.
  TableTest::ClickAt(TableTest::CellPoint(*table.GetButtonHeader(), STableCell(row, button)));
}

// ---- The fixture ----------------------------------------------------------------------------------------

void WindowsFixture::SetUp() {
  ProgramFixture::SetUp();
  // Start() is called here and not in a constructor, so a derived fixture's override decides the
  // preferences and whether a unit is attached.
  mProgram.emplace(Start());
  ASSERT_TRUE(mProgram->IsRunning());
}

void WindowsFixture::TearDown() {
  // The program goes before the base fixture is torn down, the reverse of SetUp. If it was never
  // started, the reset does nothing.
  mProgram.reset();
  ProgramFixture::TearDown();
}

void WindowsFixture::NameMainPatches(const std::string& prefix) {
  CParameterArray& patches = *Table(Main()).GetParamArray();
  for (std::size_t i = 0; i < patches.size(); ++i) {
    auto* const patch = static_cast<CPatch*>(patches[i]);
    patch->SetName(prefix + std::to_string(i));
    patch->SetMemo(1, "memo " + std::to_string(i));
  }
  // The names were set directly in the patch objects, so the table has to be told before a test
  // reads or clicks it.
  Main().UpdateTableContents(true);
  BringToFront(Main());
}

CLibraryWindow& WindowsFixture::NewLibrary(const std::vector<std::string>& names) {
  // The pointer is not kept here; DocumentOf finds the document again from its window.
  auto* const document = new CLibrarianDoc(&mProgram->App());
  CConcreteParameterArray<CPatch>& patches = *document->GetData().GetParameterArray();
  for (const std::string& name : names) patches.push_back(MakePatch(name, "m" + name));
  document->UpdateTableContents(true);
  auto* const window = dynamic_cast<CLibraryWindow*>(document->GetWindow());
  // The cast gives null for a missing window and for one of another type. It throws because
  // gtest's ASSERT macros need a function returning void.
  if (window == nullptr) throw std::logic_error("the document has no library window");
  window->Select();
  DispatchPendingEvents();
  return *window;
}

CLibrarianDoc& WindowsFixture::DocumentOf(CLibraryWindow& window) {
  auto* const document = dynamic_cast<CLibrarianDoc*>(window.GetSuperCommander());
  if (document == nullptr) throw std::logic_error("the window has no library document");
  return *document;
}

std::string Title(LWindow& window) {
  Str255 title = {};
  window.GetDescriptor(title);
  return Text(title);
}

}  // namespace WindowsTest
