// The table's side of the edit commands, carried out as the windows carry them out (the test window's
// helpers): what each does to the patch list and the selection, in a main window kept at 200 patches and in
// library windows that grow and shrink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "tests/librarian/app/TableWindowSupport.h"

namespace {

using namespace TableWindowTest;
using Rows = std::vector<TableIndexT>;
using Names = std::vector<std::string>;

class TableCommands : public ::testing::Test {
 protected:
  CTableWindow& Open(EKind kind, std::size_t count) {
    auto document = std::make_unique<CImageDocument>();
    FillDocument(*document, count);
    mWindows.push_back(std::make_unique<CTableWindow>(kind, *document, &mTop));
    mDocuments.push_back(std::move(document));
    return *mWindows.back();
  }
  void TearDown() override {
    mWindows.clear();
    mDocuments.clear();
  }
  static Names NamesOf(CTableWindow& window, std::size_t from, std::size_t to) {
    Names names;
    for (std::size_t i = from; i <= to; ++i) names.push_back(NameOf(window.Document(), i));
    return names;
  }
  static void SelectIndexes(CTableWindow& window, std::vector<int> indexes) {
    window.Table().UnselectAllCells();
    window.Table().SelectParamIndexes(indexes);
  }
  static std::vector<int> Selected(CTableWindow& window) {
    std::vector<int> indexes;
    window.Table().GetSelectedParamIndexes(indexes, true);
    return indexes;
  }

  StTableTestEnvironment mEnvironment;
  TableTest::CTopCommander mTop;
  std::vector<std::unique_ptr<CImageDocument>> mDocuments;
  std::vector<std::unique_ptr<CTableWindow>> mWindows;
};

TEST_F(TableCommands, DeletingThreeInTheMainWindowRefillsTheEndWithNewPatchesAndUndoBringsThemBack) {
  CTableWindow& main = Open(EKind::Main, 200);
  SelectIndexes(main, {10, 20, 30});
  main.Delete();
  ASSERT_EQ(main.Document().GetParameterArray()->size(), 200u);
  EXPECT_EQ(NamesOf(main, 9, 11), (Names{"P009", "P011", "P012"}));
  EXPECT_EQ(NamesOf(main, 196, 199), (Names{"P199", "INIT PATCH", "INIT PATCH", "INIT PATCH"}));
  EXPECT_EQ(main.CellText(198, 1), "U50-2");
  EXPECT_TRUE(main.SelectedRows().empty());
  TableIndexT rows = 0, cols = 0;
  main.Table().GetTableSize(rows, cols);
  EXPECT_EQ(rows, 200u);
  ASSERT_TRUE(main.Table().IsUndoReady());
  main.Undo();
  EXPECT_EQ(NamesOf(main, 9, 11), (Names{"P009", "P010", "P011"}));
  EXPECT_EQ(NameOf(main.Document(), 199), "P199");
}

TEST_F(TableCommands, InsertingFiveAtU50OneKeepsTheFirstFourCopiesAndSelectsThemAndTheLastRow) {
  CTableWindow& library = Open(EKind::Library, 5);
  for (std::size_t i = 0; i < 5; ++i)
    library.Document().GetParameterArray()->GetAt(i)->SetName("C" + std::to_string(i));
  library.SelectAll();
  library.Copy();
  CTableWindow& main = Open(EKind::Main, 200);
  SelectIndexes(main, {196});  // U50-1
  main.Insert();
  ASSERT_EQ(main.Document().GetParameterArray()->size(), 200u);
  EXPECT_EQ(NamesOf(main, 195, 199), (Names{"P195", "C0", "C1", "C2", "C3"}));
  // Indexes 196 to 199 are selected, and the cut-off copy (index 200) stands for the last row.
  EXPECT_EQ(Selected(main), (std::vector<int>{196, 197, 198, 199}));
  EXPECT_EQ(main.SelectedRows(), (Rows{197, 198, 199, 200}));
}

TEST_F(TableCommands, AtTheEndOfLineRowInsertAppendsAndReplaceHasNothingToReplace) {
  CTableWindow& source = Open(EKind::Library, 2);
  source.SelectAll();
  source.Copy();
  CTableWindow& library = Open(EKind::Library, 3);
  library.ClickRow(4);  // End Of Line
  EXPECT_TRUE(library.Table().HasSelection(true));
  EXPECT_FALSE(library.Table().HasSelection(false));
  library.Replace();  // not enabled: nothing happens
  EXPECT_EQ(library.Document().GetParameterArray()->size(), 3u);
  EXPECT_FALSE(library.Table().IsUndoReady());
  library.Insert();
  EXPECT_EQ(NamesOf(library, 0, 4), (Names{"P000", "P001", "P002", "P000", "P001"}));
  EXPECT_EQ(library.SelectedRows(), (Rows{4, 5}));
  TableIndexT rows = 0, cols = 0;
  library.Table().GetTableSize(rows, cols);
  EXPECT_EQ(rows, 6u);
  // Inserting before a patch row puts the copies before it.
  library.ClickRow(2);
  library.Insert();
  EXPECT_EQ(NamesOf(library, 0, 3), (Names{"P000", "P000", "P001", "P001"}));
}

TEST_F(TableCommands, ReplacingFiveWithTwoTakesTheClipboardInTurnInDisplayOrder) {
  CTableWindow& source = Open(EKind::Library, 2);
  source.Document().GetParameterArray()->GetAt(0)->SetName("A");
  source.Document().GetParameterArray()->GetAt(1)->SetName("B");
  source.SelectAll();
  source.Copy();
  CTableWindow& library = Open(EKind::Library, 6);
  library.ClickColumnTitle(1);  // number descending: row 1 shows index 5
  ASSERT_TRUE(library.Table().IsDescending());
  library.ClickRow(1);
  library.ClickRow(5, shiftKey);  // indexes 5, 4, 3, 2, 1
  library.Replace();
  EXPECT_EQ(NamesOf(library, 0, 5), (Names{"P000", "A", "B", "A", "B", "A"}));
  EXPECT_EQ(library.SelectedRows(), (Rows{1, 2, 3, 4, 5}));
}

TEST_F(TableCommands, ExchangeTakesExactlyTwoPatchRowsTheUpperAndTheLowerOnTheScreen) {
  CTableWindow& library = Open(EKind::Library, 4);
  const std::vector<std::string> names = {"d", "c", "b", "a"};
  for (std::size_t i = 0; i < names.size(); ++i) library.Document().GetParameterArray()->GetAt(i)->SetName(names[i]);
  library.Table().UpdateTableContents(true);
  library.ClickColumnTitle(2);  // a (3), b (2), c (1), d (0)
  library.ClickRow(1);
  EXPECT_EQ(library.Table().GetSelectedParamCount(), 1);
  library.ClickRow(5, cmdKey);  // End Of Line: no patch
  EXPECT_EQ(library.Table().GetSelectedParamCount(), 1);
  library.ClickRow(4, cmdKey);  // d
  library.ClickRow(2, cmdKey);  // b: three patch rows now
  EXPECT_EQ(library.Table().GetSelectedParamCount(), 3);
  library.ClickRow(2, cmdKey);
  ASSERT_EQ(library.Table().GetSelectedParamCount(), 2);
  library.Exchange();  // rows 1 (a, index 3) and 4 (d, index 0)
  EXPECT_EQ(NamesOf(library, 0, 3), (Names{"a", "c", "b", "d"}));
  // Still sorted by name; the two patches selected again where they are now.
  EXPECT_EQ(library.Table().GetParamIndex(1), 0);
  EXPECT_EQ(library.SelectedRows(), (Rows{1, 4}));
}

TEST_F(TableCommands, TheClipboardKeepsItsOwnCopiesBetweenWindows) {
  CTableWindow& first = Open(EKind::Library, 3);
  first.ClickRow(2);
  first.Copy();
  first.Document().GetParameterArray()->GetAt(1)->SetName("CHANGED");
  CTableWindow& second = Open(EKind::Library, 1);
  second.ClickRow(1);
  second.Insert();
  EXPECT_EQ(NamesOf(second, 0, 1), (Names{"P001", "P000"}));
  // The copies are patches of their own.
  EXPECT_NE(second.Document().GetParameterArray()->GetAt(0), Domain().GetClipboardArray()->GetAt(0));
  EXPECT_NE(second.Document().GetParameterArray()->GetAt(0), first.Document().GetParameterArray()->GetAt(1));
  // Cut leaves nothing selected, and the clipboard holds what it took.
  first.ClickRow(1);
  first.Cut();
  EXPECT_EQ(NamesOf(first, 0, 1), (Names{"CHANGED", "P002"}));
  EXPECT_TRUE(first.SelectedRows().empty());
  EXPECT_EQ(Domain().GetClipboardArray()->GetAt(0)->GetName().substr(0, 4), "P000");
  // An empty clipboard offers nothing to insert.
  Domain().GetClipboard().Initialize();
  EXPECT_FALSE(first.Table().HasClipboardData());
}

TEST_F(TableCommands, CopyAndSelectAllKeepOrSetTheSelectionAndAreNotUndoable) {
  CTableWindow& library = Open(EKind::Library, 3);
  library.ClickRow(2);
  library.Copy();
  EXPECT_EQ(library.SelectedRows(), (Rows{2}));
  EXPECT_FALSE(library.Table().IsUndoReady());
  library.SelectAll();
  EXPECT_EQ(library.SelectedRows(), (Rows{1, 2, 3}));
  std::vector<int> all;
  library.Table().GetAllParamIndexes(all);
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
}

}  // namespace
