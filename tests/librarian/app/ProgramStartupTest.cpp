// The program's start-up and a first read: the order of the steps as the windows, menus and MIDI devices show
// them, the template in the main window, and the unit's 200 patches read into it from the menu.
#include <gtest/gtest.h>

#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/model/Patch.h"
#include "tests/librarian/app/ProgramTestSupport.h"

namespace ProgramTest {
namespace {

using StartupTest = ProgramFixture;

std::string NameInRow(CParamTableView& table, TableIndexT row) {
  Str255 text = {};
  table.GetCellText(STableCell(row, 2), text);
  return Text(text);
}

TEST_F(StartupTest, TheProgramComesUpInItsOrderWithTheUnitBoundAndTheTemplateShown) {
  CProgram program;
  ASSERT_TRUE(program.IsRunning());

  // The automatic setup found the unit by its name and the devices were made for it.
  ASSERT_EQ(MidiIns().size(), 3u);
  ASSERT_EQ(MidiOuts().size(), 3u);
  EXPECT_NE(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);
  EXPECT_EQ(MidiIns()[0].mName, "KZ-500 Librarian");
  EXPECT_EQ(MidiIns()[2].mName, "KZ-MAX");
  EXPECT_EQ(MidiIns()[1].mMidiOut, &MidiOuts()[1]);

  // The main window shows 200 copies of the template.
  CMainWindow& main = program.Main();
  CParamTableView& table = CProgram::Table(main);
  TableIndexT rows = 0, cols = 0;
  table.GetTableSize(rows, cols);
  EXPECT_EQ(rows, 200u);
  EXPECT_EQ(cols, 6u);
  EXPECT_EQ(NameInRow(table, 1), "INIT PATCH      ");
  Str255 title = {};
  main.GetDescriptor(title);
  EXPECT_EQ(Text(title), "Main");

  // The Window menu lists it; the File menu has no Quit; the Help menu has the manual.
  ASSERT_NE(CWindowMenu::sWindowMenu, nullptr);
  EXPECT_EQ(CWindowMenu::sWindowMenu->MenuItemToWindow(CWindowMenu::sWindowMenu->GetBaseItemCount() + 1), &main);
  LMenu* const file = LMenuBar::GetCurrentMenuBar()->FetchMenu(129);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->IndexFromCommand(cmd_Quit), 0);
  MenuRef help = nullptr;
  ASSERT_EQ(HMGetHelpMenu(&help, nullptr), noErr);
  EXPECT_EQ(CountMenuItems(help), 1);
  EXPECT_TRUE(program.IsEnabled(program.App().GetHelpMenuCommand()));
}

TEST_F(StartupTest, ReadAllFillsTheMainWindowWithTheUnitsPatches) {
  CProgram program;
  QueueModalResponse(DialogTest::Button(msg_OK));  // the confirmation
  ASSERT_TRUE(program.Choose(FourCC("Rall")));
  CParamTableView& table = CProgram::Table(program.Main());
  EXPECT_EQ(NameInRow(table, 1), "EMU U01-1       ");
  EXPECT_EQ(NameInRow(table, 200), "EMU U50-4       ");
  EXPECT_TRUE(CProgram::Alerts().empty());
}

}  // namespace
}  // namespace ProgramTest
