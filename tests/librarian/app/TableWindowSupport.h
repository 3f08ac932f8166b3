// A patch-table window for the tests, built from the tests' resources (window 3200) and set up as the
// program's patch-list windows are (TableWindowSetUp.h). A "main" window keeps its list at 200 patches after
// every edit, a "library" window shows the End-Of-Line row.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/ModalScript.h"
#include "librarian/app/TableEdits.h"
#include "librarian/model/ImageDocument.h"
#include "tests/LibMac/PP/Supports/TableTestSupport.h"
#include "tests/librarian/app/TableWindowSetUp.h"
#include "tests/support/PString.h"

namespace TableWindowTest {

using KZTest::P;
using KZTest::Text;

constexpr std::size_t kMainPatchCount = 200;

enum class EKind { Main, Library };

// The tests' bundle in a language (Japanese also sets a Japanese locale), the classes of the window
// resources, an empty preference store and the message table; everything back to English at the end.
class StTableTestEnvironment {
 public:
  explicit StTableTestEnvironment(bool japanese = false);
  ~StTableTestEnvironment();
  StTableTestEnvironment(const StTableTestEnvironment&) = delete;
  StTableTestEnvironment& operator=(const StTableTestEnvironment&) = delete;

 private:
  std::string mFormerLocale;
  bool mHadLocale = false;
};

// A patch named so, with memo 1 to 4 as given (fewer: empty).
std::unique_ptr<CPatch> MakePatch(const std::string& name, const std::vector<std::string>& memos = {});
// n patches "P000" ... with memo 1 "memo <n>".
void FillDocument(CImageDocument& document, std::size_t count);
std::string NameOf(const CImageDocument& document, std::size_t index);

// The window a test works in: made from its resource with the test commander above it, set up, bound to its
// document and shown in front.
class CTableWindow {
 public:
  CTableWindow(EKind kind, CImageDocument& document, LCommander* superCommander);
  ~CTableWindow();
  CTableWindow(const CTableWindow&) = delete;
  CTableWindow& operator=(const CTableWindow&) = delete;

  LWindow& Window() { return *mWindow; }
  CMultiParamTableView& Table() { return *mPanes.table; }
  CColumnHeaderView& Columns() { return *mPanes.columns; }
  CButtonHeaderView& Buttons() { return *mPanes.buttons; }
  CTextHeaderView& Title() { return *mPanes.title; }
  CImageDocument& Document() { return mDocument; }

  // The main window's rule after Cut, Delete, Insert and Replace: cut back to 200 or filled up with new
  // patches at the end.
  void AdjustParamCount();
  // The edit commands, carried out by the windows' own TableEdits.
  void Run(TableEdits::EEdit edit);
  void Undo();
  void Cut();
  void Copy();
  void Delete();
  void Insert();
  void Replace();
  void Exchange();
  void SelectAll();

  // The rows as the user sees them: the text of a column in every row, top to bottom.
  std::vector<std::string> Column(TableIndexT col);
  std::string CellText(TableIndexT row, TableIndexT col);
  std::vector<TableIndexT> SelectedRows();
  // The window in front and active (a click in a window behind would only bring it to the front).
  void BringToFront();
  // Clicks the header cell of a column, through the queue.
  void ClickColumnTitle(TableIndexT col, UInt32 modifiers = 0);
  void ClickRow(TableIndexT row, UInt32 modifiers = 0, TableIndexT col = 2);
  void DoubleClickRow(TableIndexT row, UInt32 modifiers = 0, TableIndexT col = 2);
  // Draws what is waiting to be drawn, then renders the window into the folder "screenshots".
  void Screenshot(const std::string& name);

 private:
  EKind mKind;
  CImageDocument& mDocument;
  std::unique_ptr<LWindow> mWindow;
  STablePanes mPanes;
};

}  // namespace TableWindowTest
