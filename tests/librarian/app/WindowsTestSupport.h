// The patch-list windows as the program makes them, for the window tests: the program started on the virtual
// driver with its emulated unit (ProgramTestSupport.h), library windows made by their documents, a main
// screen of a size the test chooses, and what a user does to the windows: clicks in rows, in the column
// header and in the frame, menu commands, and what the windows show afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "librarian/app/BaseWindow.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "tests/librarian/app/ProgramTestSupport.h"

class CLibrarianDoc;

namespace WindowsTest {

using KZTest::P;
using KZTest::Text;
using ProgramTest::CProgram;
using ProgramTest::SStart;

// The main screen as the arrangements see it: `width` wide, `height` high below a menu bar band of
// `menuBar` pixels. The real screen again at the end.
class StTestScreen {
 public:
  StTestScreen(SInt16 width, SInt16 height, SInt16 menuBar = 25);
  ~StTestScreen();
  StTestScreen(const StTestScreen&) = delete;
  StTestScreen& operator=(const StTestScreen&) = delete;
};

// A patch named so, memo 1 as given.
std::unique_ptr<CPatch> MakePatch(const std::string& name, const std::string& memo = "");
// The patch names without their padding, in the patch array's order.
std::vector<std::string> PatchNames(CBaseWindow& window);
// The name column as the rows show it, top to bottom (padding taken off).
std::vector<std::string> ShownNames(CBaseWindow& window);
std::string CellText(CBaseWindow& window, TableIndexT row, TableIndexT col);
TableIndexT RowCount(CBaseWindow& window);
// The patch indexes of the selected rows, top to bottom (the End-Of-Line row as the patch count).
std::vector<int> SelectedIndexes(CBaseWindow& window);
void SelectIndexes(CBaseWindow& window, std::vector<int> indexes);
// The window's title.
std::string Title(LWindow& window);
// The window's structure (frame included), global.
Rect StructureOf(CBaseWindow& window);
// The patch-list windows in order of activation, least recent first.
std::vector<CBaseWindow*> ActivationOrder();

// Clicks through the event queue. The window is brought to the front first where the click needs it.
void ClickRow(CBaseWindow& window, TableIndexT row, UInt32 modifiers = 0, TableIndexT col = 2);
void DoubleClickRow(CBaseWindow& window, TableIndexT row, UInt32 modifiers = 0, TableIndexT col = 2);
void ClickColumnTitle(CBaseWindow& window, TableIndexT col);
void ClickRowButton(CBaseWindow& window, TableIndexT row, TableIndexT button);
void BringToFront(CBaseWindow& window);

// Every test: the program, started afresh; library windows are made by new untitled documents.
class WindowsFixture : public ProgramTest::ProgramFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // How the program is started; the unit answers at full speed.
  virtual SStart Start() const { return {}; }

  CProgram& Program() { return *mProgram; }
  CMainWindow& Main() { return mProgram->Main(); }
  CParamTableView& Table(CBaseWindow& window) { return CProgram::Table(window); }
  // The main window's patches named "<prefix><n>" with memo 1 "memo <n>", the window in front.
  void NameMainPatches(const std::string& prefix = "OLD ");
  // A new untitled library document holding patches of these names (memo 1 "m<name>"), its window in front.
  CLibraryWindow& NewLibrary(const std::vector<std::string>& names = {});
  CLibrarianDoc& DocumentOf(CLibraryWindow& window);
  // A menu command in the front window; false when it was not enabled.
  bool Choose(CommandT command) { return mProgram->Choose(command); }
  bool IsEnabled(CommandT command) { return mProgram->IsEnabled(command); }

  std::optional<CProgram> mProgram;
};

// The same with no unit attached.
class WindowsFixtureWithoutUnit : public WindowsFixture {
 protected:
  SStart Start() const override {
    SStart start;
    start.withUnit = false;
    return start;
  }
};

}  // namespace WindowsTest
