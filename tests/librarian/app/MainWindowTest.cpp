// The patch-list windows as the preferences make them: the main window's bounds read at start-up and stored
// at quit, the column widths by column item, the font and the grid (at creation and from the Font and Grid
// commands, in every window), the title above the row buttons, and the main window's title in the Window
// menu.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LibMac/PP/Supports/TextHeaderView.h"
#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/WindowLayer/Fonts.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/SetGridDialog.h"
#include "librarian/app/WindowMenu.h"
#include "tests/librarian/app/WindowsTestSupport.h"

namespace WindowsTest {
namespace {

// Where window resource 2000 puts the main window's content.
constexpr Rect kResourceBounds{60, 40, 480, 615};

// Rectangles are compared as text, so that a failed check prints all four numbers in the order
// top, left, bottom, right.
std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

// In global coordinates, the same that the preference file holds.
Rect BoundsOf(LWindow& window) {
  Rect bounds{};
  window.GetGlobalBounds(bounds);
  return bounds;
}

// The program started on the preference file of the test.
class MainWindowPreferences : public ProgramTest::ProgramFixture {
 protected:
  // Ends the program of the call before, if there is one, and starts another. References and
  // window pointers from the earlier program are then invalid. Without a value it starts with no
  // preference file, which differs from a file that lacks a section.
  CProgram& Start(const std::optional<std::string>& preferences) {
    SStart start;
    start.withUnit = false;
    start.preferences = preferences;
    mProgram.reset();
    mProgram.emplace(start);
    return *mProgram;
  }
  void TearDown() override {
    // The program has to end before the base fixture cleans up what it runs on.
    mProgram.reset();
    ProgramFixture::TearDown();
  }
  std::optional<CProgram> mProgram;
};

TEST_F(MainWindowPreferences, TheMainWindowTakesItsStoredBoundsUnlessTheyAreMissingOrEmpty) {
  struct SCase {
    const char* what;
    std::optional<std::string> preferences;
    Rect expected;
  };
  // The four numbers are top, left, bottom, right. In "no height" the top and the bottom are both
  // 100, so the rectangle counts as empty although it is 650 wide.
  const std::vector<SCase> cases = {
      {"no preference file", std::nullopt, kResourceBounds},
      {"no section", "[General Settings]\r\nDeviceID = 1\r\n\r\n", kResourceBounds},
      {"no rectangle", "[Window Bounds]\r\nDocument Window = 10, 10, 300, 400\r\n\r\n", kResourceBounds},
      {"an empty rectangle", "[Window Bounds]\r\nMain Window = 0, 0, 0, 0\r\n\r\n", kResourceBounds},
      {"no height", "[Window Bounds]\r\nMain Window = 100, 50, 100, 700\r\n\r\n", kResourceBounds},
      {"stored", "[Window Bounds]\r\nMain Window = 120, 80, 520, 700\r\n\r\n", Rect{120, 80, 520, 700}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProgram& program = Start(c.preferences);
    EXPECT_EQ(Describe(BoundsOf(program.Main())), Describe(c.expected));
  }
}

TEST_F(MainWindowPreferences, AtQuitTheMainWindowStoresWhereItIs) {
  CProgram& program = Start(std::nullopt);
  // Differs from the resource's bounds in all four numbers, so a default written by mistake would
  // be noticed.
  program.Main().DoSetBounds(Rect{110, 70, 530, 690});
  ASSERT_TRUE(program.Quit());
  // The preference text is read only after the program has finished.
  program.Finish();
  EXPECT_NE(CProgram::PreferenceText().find("[Window Bounds]\r\nMain Window = 110, 70, 530, 690\r\n"),
            std::string::npos)
      << CProgram::PreferenceText();
  // The next start takes it.
  const std::string stored = CProgram::PreferenceText();
  // The text is copied first, as Start ends the old program and makes its preferences anew from
  // what it is given.
  EXPECT_EQ(Describe(BoundsOf(Start(stored).Main())), Describe(Rect{110, 70, 530, 690}));
}

// The widths of the column header's columns 1 to 6, and whether the table has the same.
std::vector<UInt16> ColumnWidths(CBaseWindow& window) {
  CParamTableView& table = CProgram::Table(window);
  CColumnHeaderView& header = *table.GetColumnHeader();
  std::vector<UInt16> widths;
  for (TableIndexT col = 1; col <= 6; ++col) {
    widths.push_back(header.GetColWidth(col));
    // Header and table keep their own widths. If they differed, the titles would not stand above
    // their columns.
    EXPECT_EQ(table.GetColWidth(col), header.GetColWidth(col)) << "column " << col;
  }
  return widths;
}

TEST_F(MainWindowPreferences, ColumnWidthsAreReadByColumnItemInEveryNewWindow) {
  struct SCase {
    const char* what;
    std::optional<std::string> preferences;
    std::vector<UInt16> widths;  // columns 1 to 6: items 0, 5, 1, 2, 3, 4
  };
  // The stored list goes by item, the expected one by column. In "all six" the second column shows
  // item 5 and so gets the last number, 105, while the third shows item 1 and gets 61. An item
  // that is missing or left empty keeps the width 80, and the items after an empty one do not move
  // up.
  const std::vector<SCase> cases = {
      {"none stored", std::nullopt, {80, 80, 80, 80, 80, 80}},
      {"no key", "[General Settings]\r\nDeviceID = 1\r\n\r\n", {80, 80, 80, 80, 80, 80}},
      {"all six", "[General Settings]\r\nColumn Width = 50, 61, 72, 83, 94, 105\r\n\r\n", {50, 105, 61, 72, 83, 94}},
      {"the first two", "[General Settings]\r\nColumn Width = 44, 55\r\n\r\n", {44, 80, 55, 80, 80, 80}},
      {"one left empty", "[General Settings]\r\nColumn Width = 44, , 66, 77, 88, 99\r\n\r\n", {44, 99, 80, 66, 77, 88}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProgram& program = Start(c.preferences);
    EXPECT_EQ(ColumnWidths(program.Main()), c.widths);
    // The main window and a new library window are built separately, so both are checked against
    // the same preferences.
    ASSERT_TRUE(program.Choose(cmd_New));
    ASSERT_EQ(CProgram::LibraryWindows().size(), 1u);
    EXPECT_EQ(ColumnWidths(*CProgram::LibraryWindows().front()), c.widths);
  }
}

// The font, size and grid a window's table draws with, and whether every row and row button has the height
// of the font.
struct SLook {
  SInt16 font = 0;
  SInt16 size = 0;
  SInt8 grid = 0;
  bool rowsFit = true;
  bool operator==(const SLook&) const = default;
};

SLook LookOf(CBaseWindow& window) {
  CParamTableView& table = CProgram::Table(window);
  TableIndexT rows = 0, cols = 0;
  table.GetTableSize(rows, cols);
  // A table without rows counts as not fitting, as the loop below would otherwise pass without
  // having compared anything.
  bool fit = rows > 0;
  for (TableIndexT row = 1; row <= rows; ++row) {
    // The row buttons are a table of their own beside the list. Both must follow the font's
    // height, or the buttons drift away from their rows.
    fit = fit && table.GetRowHeight(row) == table.GetParamRowHeight() &&
          table.GetButtonHeader()->GetRowHeight(row) == table.GetParamRowHeight();
  }
  return SLook{table.GetTextTraits().fontNumber, table.GetTextTraits().size, table.GetGridState(), fit};
}

// Found by the test library to print a look when a comparison fails. The grid is turned into an
// int because an SInt8 would be printed as a character.
void PrintTo(const SLook& look, std::ostream* out) {
  *out << "font " << look.font << " size " << look.size << " grid " << int(look.grid)
       << (look.rowsFit ? "" : ", rows of another height");
}

TEST_F(MainWindowPreferences, FontAndGridComeFromThePreferencesAndTheCommandsChangeEveryWindow) {
  // Asked for at run time, so the test does not depend on the number a font has on one machine.
  const SInt16 font = GetAppFont();
  // The defaults without a preference file.
  {
    // The block ends the use of this reference before the next Start destroys the program it
    // refers to.
    CProgram& program = Start(std::nullopt);
    EXPECT_EQ(LookOf(program.Main()), (SLook{font, GetDefFontSize(), 0, true}));
  }
  const std::string stored = "[Font Settings]\r\nFont Number = " + std::to_string(font) +
                             "\r\nFont Size = 18\r\n\r\n[Grid Settings]\r\nGrid State = 1\r\n\r\n";
  CProgram& program = Start(stored);
  // Kept as a number, because the table itself will have changed by the time of the comparison.
  const UInt16 rowHeightAt18 = CProgram::Table(program.Main()).GetParamRowHeight();
  ASSERT_TRUE(program.Choose(cmd_New));
  // Two library windows, so that a command which reaches only the front window or the first of
  // them fails.
  ASSERT_TRUE(program.Choose(cmd_New));
  std::vector<CBaseWindow*> windows{&program.Main()};
  for (CLibraryWindow* const library : CProgram::LibraryWindows()) windows.push_back(library);
  ASSERT_EQ(windows.size(), 3u);
  for (CBaseWindow* const window : windows) EXPECT_EQ(LookOf(*window), (SLook{font, 18, 1, true})) << Title(*window);

  // The Font command: the dialog shows what is stored (now 9), OK applies it to every window.
  ASSERT_TRUE(UPreference::SeekTag(P("Font Settings"), false));
  // Written straight into the section SeekTag has just selected. The windows still draw at 18, so
  // the 9 they show later can only have come through the dialog.
  UPreference::SetParamValue(P("Font Size"), 9, 0);
  QueueModalResponse(DialogTest::Button(msg_OK));
  ASSERT_TRUE(program.Choose(FourCC("Font")));
  for (CBaseWindow* const window : windows) EXPECT_EQ(LookOf(*window), (SLook{font, 9, 1, true})) << Title(*window);
  EXPECT_LT(CProgram::Table(program.Main()).GetParamRowHeight(), rowHeightAt18);

  // The Grid command: the grid off in every window; Cancel changes nothing.
  QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
    DialogTest::Click(DialogTest::PaneOf<LRadioButton>(dialog, CSetGridDialog::kGridOffRadioID), Point{10, 8});
  }));
  QueueModalResponse(DialogTest::Button(msg_OK));
  ASSERT_TRUE(program.Choose(FourCC("Grid")));
  for (CBaseWindow* const window : windows) EXPECT_EQ(LookOf(*window).grid, 0) << Title(*window);
  // The click does switch the button to on, so a grid that stays 0 shows that Cancel dropped a
  // real change.
  QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
    DialogTest::Click(DialogTest::PaneOf<LRadioButton>(dialog, CSetGridDialog::kGridOnRadioID), Point{10, 8});
  }));
  QueueModalResponse(DialogTest::Button(msg_Cancel));
  ASSERT_TRUE(program.Choose(FourCC("Grid")));
  for (CBaseWindow* const window : windows) EXPECT_EQ(LookOf(*window).grid, 0) << Title(*window);
}

TEST_F(MainWindowPreferences, TheTitleAboveTheRowButtonsAndTheMainWindowsTitleInTheWindowMenu) {
  CProgram& program = Start(std::nullopt);
  ASSERT_TRUE(program.Choose(cmd_New));
  std::vector<CBaseWindow*> windows{&program.Main(), CProgram::LibraryWindows().front()};
  for (CBaseWindow* const window : windows) {
    auto* const title = dynamic_cast<CTextHeaderView*>(window->FindPaneByID(CBaseWindow::pane_TitleHeader));
    ASSERT_NE(title, nullptr);
    TableIndexT rows = 0, cols = 0;
    title->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(cols, 1u);
    SDimension16 frame;
    title->GetFrameSize(frame);
    // The title's single column is as wide as its pane.
    EXPECT_EQ(title->GetColWidth(1), frame.width);
    Str255 text = {};
    title->GetText(STableCell(1, 1), text);
    // The carriage return splits the title into two lines.
    EXPECT_EQ(Text(text), "Temporary\rRead/Write");
    // The row buttons: two columns, read and write.
    CButtonHeaderView& buttons = *CProgram::Table(*window).GetButtonHeader();
    buttons.GetTableSize(rows, cols);
    EXPECT_EQ(cols, 2u);
  }
  EXPECT_EQ(Title(program.Main()), "Main");
  CWindowMenu& menu = *CWindowMenu::sWindowMenu;
  // The windows' items come after the menu's fixed ones and count from 1. The main window has the
  // first of them and the library window the next.
  const SInt16 first = SInt16(menu.GetBaseItemCount() + 1);
  EXPECT_EQ(menu.WindowToMenuItem(&program.Main()), first);
  EXPECT_EQ(menu.WindowToMenuItem(windows[1]), first + 1);
  Str255 item = {};
  GetMenuItemText(menu.GetMacMenuH(), first, item);
  EXPECT_EQ(Text(item), "Main");
}

}  // namespace
}  // namespace WindowsTest
