// The patch-list windows' commands as the menus give them: which are enabled in the main window and in a
// library window for each kind of selection, and what the edit commands do through the menu command path: the
// main window always at 200 patches, a library window growing, shrinking and marking its document modified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "librarian/app/LibrarianDoc.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "tests/librarian/app/WindowsTestSupport.h"

namespace WindowsTest {
namespace {

using Names = std::vector<std::string>;

class WindowsCommands : public WindowsFixtureWithoutUnit {
 protected:
  // Puts copies of patches of these names on the clipboard through a library window's Copy.
  void CopyToClipboard(const Names& names) {
    CLibraryWindow& source = NewLibrary(names);
    ASSERT_TRUE(Choose(FourCC("Esel")));
    ASSERT_TRUE(Choose(FourCC("Ecpy")));
    DocumentOf(source).Close();
    DispatchPendingEvents();
  }
  static Names ClipboardNames() {
    Names names;
    for (const CParameter* const patch : *Domain().GetClipboardArray()) {
      const std::string name = static_cast<const CPatch*>(patch)->GetName();
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }
  static Names Range(const Names& names, std::size_t from, std::size_t to) {
    return Names(names.begin() + long(from), names.begin() + long(to) + 1);
  }
};

// ---- Enabling -------------------------------------------------------------------------------------------

const std::vector<CommandT> kEditCommands = {FourCC("Eund"), FourCC("Ecut"), FourCC("Ecpy"), FourCC("Edel"),
                                             FourCC("Eins"), FourCC("Erpl"), FourCC("Eexc"), FourCC("Esel")};
const std::vector<CommandT> kMainCommands = {FourCC("Rall"), FourCC("Rsel"), FourCC("Wall"),
                                             FourCC("Wsel"), FourCC("Impt"), FourCC("Exp1"),
                                             FourCC("Exp2"), FourCC("Dupl"), FourCC("Expt")};

std::string CommandName(CommandT command) {
  return {char(command >> 24), char(command >> 16), char(command >> 8), char(command)};
}

// The commands enabled now, among those of the edit menu and the main window.
std::string EnabledCommands(CProgram& program) {
  std::string enabled;
  for (const auto* list : {&kEditCommands, &kMainCommands}) {
    for (const CommandT command : *list) {
      if (program.IsEnabled(command)) enabled += CommandName(command) + " ";
    }
  }
  return enabled;
}

TEST_F(WindowsCommands, TheMainWindowEnablesByItsSelectionAndTheClipboard) {
  struct SCase {
    const char* what;
    std::vector<int> selected;
    bool clipboard;
    const char* enabled;
  };
  const std::vector<SCase> cases = {
      {"nothing selected", {}, false, "Esel Rall Wall Impt Exp1 Dupl Expt "},
      {"one row", {7}, false, "Ecut Ecpy Edel Esel Rall Rsel Wall Wsel Impt Exp1 Exp2 Dupl Expt "},
      {"one row, a clipboard",
       {7},
       true,
       "Ecut Ecpy Edel Eins Erpl Esel Rall Rsel Wall Wsel Impt Exp1 Exp2 Dupl Expt "},
      {"two rows", {3, 150}, true, "Ecut Ecpy Edel Eins Erpl Eexc Esel Rall Rsel Wall Wsel Impt Exp1 Exp2 Dupl Expt "},
      {"three rows", {3, 4, 150}, true, "Ecut Ecpy Edel Eins Erpl Esel Rall Rsel Wall Wsel Impt Exp1 Exp2 Dupl Expt "},
      {"nothing selected, a clipboard", {}, true, "Esel Rall Wall Impt Exp1 Dupl Expt "},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.clipboard) {
      CopyToClipboard({"C"});
    } else {
      Domain().GetClipboard().Initialize();
    }
    BringToFront(Main());
    SelectIndexes(Main(), c.selected);
    EXPECT_EQ(EnabledCommands(Program()), c.enabled);
  }
  // After an edit Undo is offered.
  SelectIndexes(Main(), {1});
  ASSERT_TRUE(Choose(FourCC("Edel")));
  EXPECT_TRUE(IsEnabled(FourCC("Eund")));
}

TEST_F(WindowsCommands, ALibraryWindowEnablesByItsPatchRowsAndTheEndOfLineRow) {
  CopyToClipboard({"C"});
  CLibraryWindow& library = NewLibrary({"A", "B", "C"});
  struct SCase {
    const char* what;
    std::vector<int> selected;  // 3: the End-Of-Line row
    const char* enabled;
  };
  const std::vector<SCase> cases = {
      {"nothing selected", {}, "Esel Dupl "},
      {"the End-Of-Line row", {3}, "Eins Esel Dupl "},
      {"a patch row", {1}, "Ecut Ecpy Edel Eins Erpl Esel Dupl "},
      {"a patch row and the End-Of-Line row", {1, 3}, "Ecut Ecpy Edel Eins Erpl Esel Dupl "},
      {"two patch rows and the End-Of-Line row", {0, 2, 3}, "Ecut Ecpy Edel Eins Erpl Eexc Esel Dupl "},
      {"three patch rows", {0, 1, 2}, "Ecut Ecpy Edel Eins Erpl Esel Dupl "},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SelectIndexes(library, c.selected);
    EXPECT_EQ(EnabledCommands(Program()), c.enabled);
  }
}

// ---- The edit commands in the main window ---------------------------------------------------------------

TEST_F(WindowsCommands, TheMainWindowStaysAt200AfterEveryEdit) {
  NameMainPatches("M");
  const Names before = PatchNames(Main());
  BringToFront(Main());

  // Delete of 3: the rest closes up and 3 template patches fill the end (U50-2 to U50-4); Undo brings all back.
  SelectIndexes(Main(), {10, 20, 30});
  ASSERT_TRUE(Choose(FourCC("Edel")));
  Names names = PatchNames(Main());
  ASSERT_EQ(names.size(), 200u);
  EXPECT_EQ(Range(names, 9, 11), (Names{"M9", "M11", "M12"}));
  EXPECT_EQ(Range(names, 196, 199), (Names{"M199", "INIT PATCH", "INIT PATCH", "INIT PATCH"}));
  EXPECT_EQ(RowCount(Main()), 200u);
  EXPECT_TRUE(SelectedIndexes(Main()).empty());
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(PatchNames(Main()), before);

  // Cut of 2 sorted by name descending: the clipboard takes them in display order.
  ClickColumnTitle(Main(), 2);
  ClickColumnTitle(Main(), 2);
  ASSERT_TRUE(Table(Main()).IsDescending());
  SelectIndexes(Main(), {5, 50});  // "M50" shows above "M5"
  ASSERT_TRUE(Choose(FourCC("Ecut")));
  EXPECT_EQ(ClipboardNames(), (Names{"M50", "M5"}));
  names = PatchNames(Main());
  ASSERT_EQ(names.size(), 200u);
  EXPECT_EQ(Range(names, 4, 5), (Names{"M4", "M6"}));
  EXPECT_EQ(Range(names, 198, 199), (Names{"INIT PATCH", "INIT PATCH"}));
  ClickColumnTitle(Main(), 1);  // by number again
  ASSERT_TRUE(Choose(FourCC("Eund")));

  // Insert of 5 at U50-1: the copies take 196 to 199 and are selected with the last row; the fifth copy and the
  // old U50-1 to U50-4 are cut off.
  CopyToClipboard({"C0", "C1", "C2", "C3", "C4"});
  BringToFront(Main());
  SelectIndexes(Main(), {196});
  ASSERT_TRUE(Choose(FourCC("Eins")));
  names = PatchNames(Main());
  ASSERT_EQ(names.size(), 200u);
  EXPECT_EQ(Range(names, 195, 199), (Names{"M195", "C0", "C1", "C2", "C3"}));
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{196, 197, 198, 199}));
  EXPECT_EQ(CellText(Main(), 200, 1), "U50-4");

  // Replace with 5 clipboard patches over 2: the first two copies go in.
  SelectIndexes(Main(), {0, 2});
  ASSERT_TRUE(Choose(FourCC("Erpl")));
  names = PatchNames(Main());
  EXPECT_EQ(Range(names, 0, 2), (Names{"C0", "M1", "C1"}));
  EXPECT_EQ(names.size(), 200u);
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{0, 2}));

  // Exchange of the two, then Select All.
  ASSERT_TRUE(Choose(FourCC("Eexc")));
  EXPECT_EQ(Range(PatchNames(Main()), 0, 2), (Names{"C1", "M1", "C0"}));
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{0, 2}));
  ASSERT_TRUE(Choose(FourCC("Esel")));
  EXPECT_EQ(SelectedIndexes(Main()).size(), 200u);
  // Undo takes back the last change only.
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(Range(PatchNames(Main()), 0, 2), (Names{"C0", "M1", "C1"}));
  // The main window has no document to mark, and no "*".
  EXPECT_EQ(Title(Main()), "Main");
}

TEST_F(WindowsCommands, ALibraryWindowGrowsAndShrinksAndMarksItsDocument) {
  CopyToClipboard({"X", "Y"});
  CLibraryWindow& library = NewLibrary({"A", "B", "C"});
  CLibrarianDoc& document = DocumentOf(library);
  const std::string title = Title(library);
  ASSERT_FALSE(document.IsModified());
  ASSERT_NE(title.back(), '*');

  // Insert at the End-Of-Line row appends: 5 patches and the End-Of-Line row.
  SelectIndexes(library, {3});
  ASSERT_TRUE(Choose(FourCC("Eins")));
  EXPECT_EQ(PatchNames(library), (Names{"A", "B", "C", "X", "Y"}));
  EXPECT_EQ(RowCount(library), 6u);
  EXPECT_EQ(CellText(library, 6, 1), "End Of Line");
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(Title(library), title + "*");

  // Cut of two shrinks it.
  SelectIndexes(library, {0, 1});
  ASSERT_TRUE(Choose(FourCC("Ecut")));
  EXPECT_EQ(PatchNames(library), (Names{"C", "X", "Y"}));
  EXPECT_EQ(ClipboardNames(), (Names{"A", "B"}));
  EXPECT_EQ(RowCount(library), 4u);
  // Insert before a patch row, then Delete of everything: only the End-Of-Line row is left.
  SelectIndexes(library, {1});
  ASSERT_TRUE(Choose(FourCC("Eins")));
  EXPECT_EQ(PatchNames(library), (Names{"C", "A", "B", "X", "Y"}));
  EXPECT_EQ(SelectedIndexes(library), (std::vector<int>{1, 2}));
  ASSERT_TRUE(Choose(FourCC("Esel")));
  ASSERT_TRUE(Choose(FourCC("Edel")));
  EXPECT_TRUE(PatchNames(library).empty());
  EXPECT_EQ(RowCount(library), 1u);
  EXPECT_FALSE(IsEnabled(FourCC("Ecut")));
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(PatchNames(library), (Names{"C", "A", "B", "X", "Y"}));
  EXPECT_EQ(Title(library), title + "*");
}

TEST_F(WindowsCommands, DuplicateMakesAModifiedLibraryDocumentOfTheMainWindowsPatches) {
  NameMainPatches("M");
  BringToFront(Main());
  ASSERT_TRUE(Choose(FourCC("Dupl")));
  ASSERT_EQ(CProgram::LibraryWindows().size(), 1u);
  CLibraryWindow& copy = *CProgram::LibraryWindows().front();
  EXPECT_EQ(PatchNames(copy), PatchNames(Main()));
  EXPECT_EQ(RowCount(copy), 201u);
  EXPECT_TRUE(DocumentOf(copy).IsModified());
  EXPECT_EQ(Title(copy).back(), '*');
  // Its patches are its own.
  static_cast<CPatch*>((*Table(copy).GetParamArray())[0])->SetName("CHANGED");
  EXPECT_EQ(PatchNames(Main())[0], "M0");
  // "Expt" is taken and does nothing.
  BringToFront(Main());
  const Names before = PatchNames(Main());
  EXPECT_TRUE(Choose(FourCC("Expt")));
  EXPECT_EQ(PatchNames(Main()), before);
  EXPECT_EQ(CProgram::LibraryWindows().size(), 1u);
}

}  // namespace
}  // namespace WindowsTest
