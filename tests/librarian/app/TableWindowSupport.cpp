/*
 * Builds the surroundings of a table test in layers: the global environment, a document filled
 * with numbered patches, and a window bound to that document. The environment has to exist before
 * the window is made, because it registers the pane classes and selects the bundle, and it has to
 * outlive the window. Edits pass through Run to TableEdits, which gets AdjustParamCount as a
 * callback, while clicks go to a point computed from the cell once the window is active.
 */
#include "tests/librarian/app/TableWindowSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "LibMac/Utility/Preference.h"
#include "Library/KZ/Com/TextCodeTable.h"
#include "Platform/Toolbox/Resources.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"

namespace TableWindowTest {

StTableTestEnvironment::StTableTestEnvironment(bool japanese) {
  // The value is copied at once because the setenv below may invalidate the pointer. The flag
  // tells a variable that was unset from one that was set to an empty text.
  if (const char* former = std::getenv("LC_ALL")) {
    mHadLocale = true;
    mFormerLocale = former;
  }
  ::setenv("LC_ALL", japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
  // Bundle path and language are set before the first call of Domain(), so that the message table
  // is filled with both in place.
  SetMainBundlePath(KZ_APP_TEST_BUNDLE);
  SetBundleLocalization(japanese ? "Japanese" : "English");
  RegisterTableWindowClasses();
  Domain();  // fills the message table
  TextCodeTable().SetPage(japanese ? KZ::CTextCodeTable::PageJapanese : KZ::CTextCodeTable::PageEnglish);
  // AdjustParamCount throws for a main window in any other edit mode.
  Domain().mEditMode = 1;
  Domain().GetClipboard().Initialize();
  UPreference::CleanUp();
}

// Preferences, clipboard and edit mode are reset while the test bundle is still selected; the
// bundle and the locale go last. LC_ALL is removed again if it was unset before.
StTableTestEnvironment::~StTableTestEnvironment() {
  UPreference::CleanUp();
  Domain().GetClipboard().Initialize();
  Domain().mEditMode = 1;
  TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);
  SetBundleLocalization("");
  SetMainBundlePath("");
  if (mHadLocale) {
    ::setenv("LC_ALL", mFormerLocale.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

// Memos count from 1 and the vector from 0, so memos[0] becomes memo 1. Entries after the fourth
// are ignored.
std::unique_ptr<CPatch> MakePatch(const std::string& name, const std::vector<std::string>& memos) {
  auto patch = std::make_unique<CPatch>();
  patch->Initialize();
  patch->SetName(name);
  for (std::size_t memo = 0; memo < memos.size() && memo < 4; ++memo) patch->SetMemo(int(memo + 1), memos[memo]);
  return patch;
}

void FillDocument(CImageDocument& document, std::size_t count) {
  CParameterArray& patches = *document.GetParameterArray();
  // Emptied first, so the document ends up with exactly count patches whatever it held before.
  patches.Resize(0);
  for (std::size_t n = 0; n < count; ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "P%03zu", n);
    patches.push_back(MakePatch(name, {"memo " + std::to_string(n)}));
  }
}

// Strips trailing blanks only. For a name of nothing but blanks the search gives npos, and npos +
// 1 wraps to 0, so the result is empty.
std::string NameOf(const CImageDocument& document, std::size_t index) {
  std::string name = document.GetParameterArray()->GetAt(index)->GetName();
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// ---- The window -----------------------------------------------------------------------------------------

CTableWindow::CTableWindow(EKind kind, CImageDocument& document, LCommander* superCommander)
    : mKind(kind), mDocument(document) {
  mWindow.reset(LWindow::CreateWindow(kTableWindowID, superCommander));
  mPanes = SetUpTableWindow(*mWindow);
  if (kind == EKind::Library) mPanes.table->SetHasEndOfLine(true);
  mPanes.table->SetZubDocument(&mDocument);
  // The list is brought to its 200 patches before the table's contents are updated, so the table
  // starts with the full list.
  if (kind == EKind::Main) AdjustParamCount();
  mPanes.table->UpdateTableContents(false);
  mWindow->Show();
  mWindow->Select();
  DispatchPendingEvents();
}

CTableWindow::~CTableWindow() {
  // Deleted by hand rather than by the member's destructor, so that events left by the closing are
  // handled before the constructor's caller goes on.
  mWindow.reset();
  DispatchPendingEvents();
}

void CTableWindow::AdjustParamCount() {
  if (mKind != EKind::Main) return;
  if (Domain().mEditMode != 1) throw err_NilPointer;
  mDocument.GetParameterArray()->Resize(kMainPatchCount);
}

// The callback is passed for both kinds of window; for a library window it returns without
// touching the list.
void CTableWindow::Run(TableEdits::EEdit edit) {
  TableEdits::Run(edit, Table(), mDocument, [this] { AdjustParamCount(); });
}

void CTableWindow::Undo() { Run(TableEdits::EEdit::Undo); }
void CTableWindow::Cut() { Run(TableEdits::EEdit::Cut); }
void CTableWindow::Copy() { Run(TableEdits::EEdit::Copy); }
void CTableWindow::Delete() { Run(TableEdits::EEdit::Delete); }
void CTableWindow::Insert() { Run(TableEdits::EEdit::Insert); }
void CTableWindow::Replace() { Run(TableEdits::EEdit::Replace); }
void CTableWindow::Exchange() { Run(TableEdits::EEdit::Exchange); }
void CTableWindow::SelectAll() { Run(TableEdits::EEdit::SelectAll); }

std::string CTableWindow::CellText(TableIndexT row, TableIndexT col) {
  Str255 text;
  Table().GetCellText(STableCell(row, col), text);
  return Text(text);
}

std::vector<std::string> CTableWindow::Column(TableIndexT col) {
  TableIndexT rows = 0, cols = 0;
  Table().GetTableSize(rows, cols);
  std::vector<std::string> texts;
  for (TableIndexT row = 1; row <= rows; ++row) texts.push_back(CellText(row, col));
  return texts;
}

// A row with several selected cells is entered once, as long as its cells follow one another:
// (2,1), (2,2), (3,1) give 2, 3.
std::vector<TableIndexT> CTableWindow::SelectedRows() {
  std::vector<TableIndexT> rows;
  STableCell cell;
  while (Table().GetNextSelectedCell(cell)) {
    if (rows.empty() || rows.back() != cell.row) rows.push_back(cell.row);
  }
  return rows;
}

void CTableWindow::BringToFront() {
  if (!mWindow->IsActive()) {
    mWindow->Select();
    DispatchPendingEvents();
  }
}

void CTableWindow::ClickColumnTitle(TableIndexT col, UInt32 modifiers) {
  BringToFront();
  // Without the reset, two calls in quick succession could count as a double click.
  LPane::ResetClickCount();
  TableTest::ClickAt(TableTest::CellPoint(Columns(), STableCell(1, col)), modifiers);
}

void CTableWindow::ClickRow(TableIndexT row, UInt32 modifiers, TableIndexT col) {
  BringToFront();
  LPane::ResetClickCount();
  // The row may be scrolled out of view, and a click can only hit a cell inside the frame.
  Table().ScrollCellIntoFrame(STableCell(row, col));
  TableTest::ClickAt(TableTest::CellPoint(Table(), STableCell(row, col)), modifiers);
}

void CTableWindow::DoubleClickRow(TableIndexT row, UInt32 modifiers, TableIndexT col) {
  ClickRow(row, modifiers, col);
  // No reset between the two clicks, so the second one continues the count that ClickRow began.
  TableTest::ClickAt(TableTest::CellPoint(Table(), STableCell(row, col)), modifiers);
}

void CTableWindow::Screenshot(const std::string& name) {
  mWindow->UpdatePort();
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(RenderWindowToPNG(mWindow->GetMacWindow(), (folder / name).string()), noErr) << name;
}

}  // namespace TableWindowTest
