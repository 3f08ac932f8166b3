// The preference file across runs: after a quit it holds every key the program's parts keep, with the values
// set during the run; a restart takes the window bounds, the font, the grid and the column widths back; a
// full disk at quit leaves the former file whole.
#include <gtest/gtest.h>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/WindowLayer/Fonts.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/SelectFontDialog.h"
#include "librarian/app/SetGridDialog.h"
#include "librarian/app/WarningDialog.h"
#include "librarian/import/Patch.h"
#include "tests/LibMac/PP/Supports/TableTestSupport.h"
#include "tests/librarian/app/ProgramTestSupport.h"
#include "tests/librarian/import/Kz4TestSupport.h"
#include "tests/librarian/import/KzlTestSupport.h"
#include "tests/support/FileFailures.h"
#include "tests/support/FileSpec.h"
#include "tests/support/UnusualFiles.h"

namespace ProgramTest {
namespace {

namespace fs = std::filesystem;
using DialogTest::StoredValue;

std::optional<std::string> StoredText(const char* tag, const char* key, unsigned short index = 0) {
  if (!UPreference::SeekTag(P(tag), false)) return std::nullopt;
  const std::string value = Text(UPreference::GetParamString(P(key), P("<missing>"), index));
  return value == "<missing>" ? std::nullopt : std::optional<std::string>(value);
}

std::optional<std::array<SInt16, 4>> StoredRect(const char* tag, const char* key) {
  if (!StoredText(tag, key)) return std::nullopt;
  UPreference::SeekTag(P(tag), false);
  Rect rect{};
  UPreference::GetParamRect(P(key), rect, nullptr, 0);
  return std::array<SInt16, 4>{rect.top, rect.left, rect.bottom, rect.right};
}

std::array<SInt16, 4> Bounds(const LWindow& window) {
  Rect rect{};
  window.GetGlobalBounds(rect);
  return {rect.top, rect.left, rect.bottom, rect.right};
}

// The store holds what the file says, as the next start would read it.
void LoadPreferenceFile() {
  UPreference::CleanUp();
  ASSERT_EQ(UPreference::LoadFile(KZTest::SpecOf(CProgram::PreferenceFile())), noErr);
}

using ProgramPreferences = ProgramFixture;

TEST_F(ProgramPreferences, AfterQuitTheFileHoldsEveryKeyWithItsValueAndARestartTakesThemBack) {
  const std::array<SInt16, 4> mainBounds{70, 40, 620, 760};
  const std::array<SInt16, 4> documentBounds{110, 300, 480, 900};
  SInt16 font = 0;
  SInt16 size = 0;
  {
    CProgram program;
    CMainWindow& main = program.Main();
    main.DoSetBounds(Rect{mainBounds[0], mainBounds[1], mainBounds[2], mainBounds[3]});

    // Another font and size; the grid on.
    QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
      // The first installed font that is not the application font.
      auto& fonts = DialogTest::PaneOf<LPopupButton>(dialog, CSelectFontDialog::kFontPaneID);
      for (SInt16 item = 1; item <= fonts.GetMenuItemCount(); ++item) {
        Str255 name;
        fonts.GetMenuItemText(item, name);
        SInt16 number = 0;
        GetFNum(name, &number);
        if (number != 0 && number != GetAppFont()) {
          fonts.SetCurrentMenuItem(item);
          break;
        }
      }
    }));
    // Each pass of the dialog takes one choice.
    QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
      auto& sizes = DialogTest::PaneOf<LPopupButton>(dialog, CSelectFontDialog::kSizePaneID);
      for (SInt16 item = 1; item <= sizes.GetMenuItemCount(); ++item) {
        Str255 text;
        if (Text(sizes.GetMenuItemText(item, text)) == "15") sizes.SetCurrentMenuItem(item);
      }
    }));
    QueueModalResponse(DialogTest::Button(msg_OK));
    ASSERT_TRUE(program.Choose(FourCC("Font")));
    font = SInt16(StoredValue("Font Settings", "Font Number").value_or(0));
    size = SInt16(StoredValue("Font Settings", "Font Size").value_or(0));
    ASSERT_EQ(size, 15);
    ASSERT_NE(font, GetAppFont());
    QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
      DialogTest::Click(DialogTest::PaneOf<LRadioButton>(dialog, CSetGridDialog::kGridOnRadioID), Point{10, 8});
    }));
    QueueModalResponse(DialogTest::Button(msg_OK));
    ASSERT_TRUE(program.Choose(FourCC("Grid")));

    // The Memo 1 column (column 3) dragged 30 pixels wider by its right edge.
    CColumnHeaderView& columns = *CProgram::Table(main).GetColumnHeader();
    const Point edge = TableTest::CellPoint(columns, STableCell(1, 3), 78, 10);
    TableTest::DragThrough({edge, TableTest::Offset(edge, 15, 0), TableTest::Offset(edge, 30, 0)});
    ASSERT_EQ(CProgram::Table(main).GetColWidth(3), 108);  // grabbed 2 pixels inside its edge

    // Reading the unit with the confirmation's "do not ask again" ticked; the MIDI device dialog's ID 17.
    SModalResponse tick = DialogTest::WhileShown([](LWindow&) {});
    tick.controls = {{CWarningDialog::kDontAskPaneID, 1}};
    QueueModalResponse(tick);
    QueueModalResponse(DialogTest::Button(msg_OK));
    ASSERT_TRUE(program.Choose(FourCC("Rall")));
    SModalResponse seventeen = DialogTest::WhileShown([](LWindow&) {});
    seventeen.controls = {{12, 17}};
    QueueModalResponse(seventeen);
    QueueModalResponse(DialogTest::Button(msg_OK));
    ASSERT_TRUE(program.Choose(FourCC("Mdev")));

    // A library saved, the three imports and an export, each in a folder of its own.
    for (const char* folder : {"library", "kzm", "kz3", "kz4", "smf"}) fs::create_directory(mFiles / folder);
    ASSERT_TRUE(program.Choose(FourCC("Dupl")));
    FrontLibraryWindow()->DoSetBounds(Rect{documentBounds[0], documentBounds[1], documentBounds[2], documentBounds[3]});
    QueueModalResponse(SaveTo(mFiles / "library" / "Set.mql"));
    ASSERT_TRUE(program.Choose(cmd_SaveAs));
    const KZPL::CPatch older;
    KZTest::WriteBytes(mFiles / "kzm" / "Rack.kzl", ImportTest::KzlFile(ImportTest::kSignatureKZM, {&older}));
    KZTest::WriteBytes(mFiles / "kz3" / "Dump.mid",
                       ImportTest::SmfOfSysex({{ImportTest::Kz3Dt1(ImportTest::Kz3Address(0, 11, 0), {'A'})}}));
    KZTest::WriteBytes(mFiles / "kz4" / "One.mid", ImportTest::SmfOfSysex({ImportTest::Kz4PatchMessages(older, 0)}));
    for (const auto& [command, file] :
         {std::pair{FourCC("Ikzl"), "kzm/Rack.kzl"}, std::pair{FourCC("Ikz3"), "kz3/Dump.mid"},
          std::pair{FourCC("Ikz4"), "kz4/One.mid"}}) {
      QueueModalResponse(OpenFile(mFiles / file));
      ASSERT_TRUE(program.Choose(command));
    }
    program.Main().Select();
    QueueModalResponse(SaveTo(mFiles / "smf" / "All.mid"));
    ASSERT_TRUE(program.Choose(FourCC("Exp1")));
    EXPECT_EQ(CProgram::LibraryWindows().size(), 4u);
    EXPECT_TRUE(CProgram::Alerts().empty());

    for (int i = 0; i < 3; ++i) QueueModalResponse(AlertButton(3));  // the imports are not saved
    ASSERT_TRUE(program.Quit());
    program.Finish();
  }

  LoadPreferenceFile();
  EXPECT_EQ(StoredValue("General Settings", "Preference Version"), 1);
  EXPECT_EQ(StoredValue("General Settings", "Edit Mode"), 1);
  EXPECT_EQ(StoredValue("General Settings", "Device ID"), 17);
  ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), false));
  std::vector<long> widths;
  for (unsigned short item = 0; item < 6; ++item)
    widths.push_back(UPreference::GetParamValue(P("Column Width"), -1, item));
  // By column item, for the columns up to the one resized: Number (0), Patch Name (5), Memo 1 (1).
  EXPECT_EQ(widths, (std::vector<long>{80, 108, -1, -1, -1, 80}));
  EXPECT_EQ(StoredValue("Font Settings", "Font Number"), font);
  EXPECT_EQ(StoredValue("Font Settings", "Font Size"), 15);
  EXPECT_EQ(StoredValue("Grid Settings", "Grid State"), 1);
  EXPECT_EQ(StoredValue("Warning Settings", "Enable Read"), 0);
  EXPECT_EQ(StoredRect("Window Bounds", "Main Window"), mainBounds);
  EXPECT_EQ(StoredRect("Window Bounds", "Document Window"), documentBounds);
  EXPECT_NE(StoredValue("CoreMIDI Settings", "Inport ID 0").value_or(0), 0);
  EXPECT_NE(StoredValue("CoreMIDI Settings", "Outport ID 0").value_or(0), 0);
  EXPECT_EQ(StoredText("CoreMIDI Settings", "Inport Device Name 0").value_or("").rfind("VARN KZ-500", 0), 0u);
  EXPECT_EQ(StoredText("CoreMIDI Settings", "Outport Device Name 0").value_or("").rfind("VARN KZ-500", 0), 0u);
  EXPECT_EQ(StoredValue("CoreMIDI Settings", "Inport ID 1"), 0);
  EXPECT_EQ(StoredText("CoreMIDI Settings", "Inport Device Name 1"), "None");
  struct SFolder {
    const char* tag;
    const char* folder;
    const char* name;
  };
  for (const SFolder& f :
       {SFolder{"Default Location Data File", "library", "Set.mql"}, SFolder{"Default Location KZM", "kzm", "Rack.kzl"},
        SFolder{"Default Location KZ3", "kz3", "Dump.mid"}, SFolder{"Default Location KZ4P", "kz4", "One.mid"},
        SFolder{"Default Location SMF", "smf", "All.mid"}}) {
    SCOPED_TRACE(f.tag);
    const FSSpec expected = KZTest::SpecOf(mFiles / f.folder / f.name);
    EXPECT_EQ(StoredValue(f.tag, "VRefNum"), expected.vRefNum);
    EXPECT_EQ(StoredValue(f.tag, "ParID"), expected.parID);
    EXPECT_EQ(StoredText(f.tag, "Name"), f.name);
  }

  // The next start takes them back.
  SStart again;
  again.restart = true;
  CProgram program(again);
  EXPECT_EQ(Bounds(program.Main()), mainBounds);
  CParamTableView& table = CProgram::Table(program.Main());
  EXPECT_EQ(table.GetTextTraits().fontNumber, font);
  EXPECT_EQ(table.GetTextTraits().size, 15);
  EXPECT_EQ(table.GetGridState(), 1);
  EXPECT_EQ(table.GetColWidth(1), 80);
  EXPECT_EQ(table.GetColWidth(3), 108);
  EXPECT_EQ(table.GetColumnHeader()->GetColWidth(3), 108);
  for (const CZubMidiIn& in : MidiIns()) EXPECT_EQ(in.mDeviceId, 0x10);
  QueueModalResponse(OpenFile(mFiles / "library" / "Set.mql"));
  ASSERT_TRUE(program.Choose(cmd_Open));
  ASSERT_NE(FrontLibraryWindow(), nullptr);
  EXPECT_EQ(Bounds(*FrontLibraryWindow()), documentBounds);
  EXPECT_EQ(CProgram::Table(*FrontLibraryWindow()).GetTextTraits().size, 15);
}

// The preference file is replaced only by a complete new one: a disk that fills up at quit leaves the former
// file as it was, and nothing beside it.
TEST_F(ProgramPreferences, AFullDiskAtQuitLeavesTheFormerFileWhole) {
  std::string former = "[General Settings]\r\nDevice ID = 5\r\nPreference Version = 1\r\n\r\n[Grid Settings]\r\n"
                       "Grid State = 0\r\n\r\n[Notes]\r\n";
  for (int i = 0; i < 40; ++i) former += "Line " + std::to_string(i) + " = kept as it stands, byte for byte\r\n";
  SStart start;
  start.preferences = former;
  CProgram program(start);
  // A change that the quit would write.
  QueueModalResponse(DialogTest::WhileShown([](LWindow& dialog) {
    DialogTest::Click(DialogTest::PaneOf<LRadioButton>(dialog, CSetGridDialog::kGridOnRadioID), Point{10, 8});
  }));
  QueueModalResponse(DialogTest::Button(msg_OK));
  ASSERT_TRUE(program.Choose(FourCC("Grid")));
  ASSERT_TRUE(program.Quit());
  {
    const KZTest::StFileSizeLimit fullDisk(former.size() / 2);
    ASSERT_TRUE(fullDisk.IsActive());
    program.Finish();
  }
  EXPECT_EQ(KZTest::ReadText(CProgram::PreferenceFile()), former);
  for (const fs::directory_entry& entry : fs::directory_iterator(CProgram::PreferenceFile().parent_path())) {
    EXPECT_EQ(entry.path().filename().string().rfind(".kz", 0), std::string::npos) << entry.path();
  }

  // The run's change is lost, the rest is there for the next start, whose quit has room to write.
  SStart again;
  again.restart = true;
  CProgram next(again);
  EXPECT_EQ(CProgram::Table(next.Main()).GetGridState(), 0);
  ASSERT_TRUE(next.Quit());
  next.Finish();
  LoadPreferenceFile();
  EXPECT_EQ(StoredValue("Grid Settings", "Grid State"), 0);
  EXPECT_EQ(StoredValue("General Settings", "Edit Mode"), 1);
  EXPECT_EQ(StoredValue("General Settings", "Device ID"), 5);
  EXPECT_EQ(StoredText("Notes", "Line 39"), "kept as it stands");
}

}  // namespace
}  // namespace ProgramTest
