// The program's commands as a user gives them: reading the unit, renaming a patch in place, exporting and
// importing a Standard MIDI File, the three imports of older models' files, the MIDI device dialog, the
// Window menu, the about box and the manual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "LibMac/Utility/FileUtils.h"
#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/import/Patch.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/Patch.h"
#include "tests/librarian/app/ProgramTestSupport.h"
#include "tests/librarian/import/Kz4TestSupport.h"
#include "tests/librarian/import/KzlTestSupport.h"
#include "tests/support/RecordingOpener.h"

namespace ProgramTest {
namespace {

namespace fs = std::filesystem;
using ImportTest::Bytes;

constexpr MenuID kWindowMenu = 134;
constexpr char kCannotLoad[] = "This file could not be loaded.";

std::string Name(CParamTableView& table, TableIndexT row) {
  Str255 text = {};
  table.GetCellText(STableCell(row, 2), text);
  return Text(text);
}

std::vector<std::string> Names(CParamTableView& table) {
  TableIndexT rows = 0, cols = 0;
  table.GetTableSize(rows, cols);
  std::vector<std::string> names;
  for (TableIndexT row = 1; row <= rows; ++row) names.push_back(Name(table, row));
  return names;
}

// One click (or a double click) on a cell, through the queue, as the mouse gives it.
void Click(CParamTableView& table, const STableCell& cell, UInt32 clicks = 1) {
  table.ScrollCellIntoFrame(cell);
  Rect rect;
  ASSERT_TRUE(table.GetLocalCellRect(cell, rect));
  Point where{SInt16((rect.top + rect.bottom) / 2), SInt16((rect.left + rect.right) / 2)};
  table.LocalToPortPoint(where);
  table.PortToGlobalPoint(where);
  LPane::ResetClickCount();
  for (UInt32 count = 1; count <= clicks; ++count) {
    PostMouseEvent(kEventMouseDown, where, 0, kEventMouseButtonPrimary, count);
    PostMouseEvent(kEventMouseUp, where, 0, kEventMouseButtonPrimary, count);
  }
  DispatchPendingEvents();
}

void TypeKeys(const std::string& text) {
  for (const char c : text) DialogTest::PressKey(UInt8(c), 0);
}

// Committed input-method text: a text-input event without a key.
void CommitText(const std::u16string& text) {
  EventRef event = CreateTextInputEvent(reinterpret_cast<const UniChar*>(text.data()), UInt32(text.size()));
  PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  ReleaseEvent(event);
  DispatchPendingEvents();
}

void ReadAll(CProgram& program) {
  program.Main().Select();
  QueueModalResponse(DialogTest::Button(msg_OK));  // the confirmation
  CProgram::PressCommandKey('R');
}

using ProgramCommands = ProgramFixture;

TEST_F(ProgramCommands, ReadingTheUnitRenamingInPlaceDuplicatingSavingAndOpeningAgain) {
  CProgram program;
  ReadAll(program);
  CParamTableView& table = CProgram::Table(program.Main());
  ASSERT_EQ(Name(table, 1), "EMU U01-1       ");
  ASSERT_EQ(Name(table, 200), "EMU U50-4       ");

  // A double click on the name opens the editor on it; keys and an input method's text go in, Return ends.
  Click(table, STableCell(1, 2), 2);
  ASSERT_TRUE(table.IsEditing());
  table.GetInPlaceEditor()->SelectAll();
  TypeKeys("Lead ");
  CommitText(u"Tone");
  DialogTest::PressKey(kReturnCharCode, kVK_Return);
  EXPECT_FALSE(table.IsEditing());
  EXPECT_EQ(Name(table, 1), "Lead Tone       ");

  // Return on a selected row edits its name as well.
  Click(table, STableCell(3, 2));
  DialogTest::PressKey(kReturnCharCode, kVK_Return);
  ASSERT_TRUE(table.IsEditing());
  table.GetInPlaceEditor()->SelectAll();
  TypeKeys("Clean");
  DialogTest::PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(Name(table, 3), "Clean           ");
  EXPECT_EQ(Name(table, 2), "EMU U01-2       ");
  EXPECT_EQ(Name(table, 1), "Lead Tone       ");

  // A duplicate holds the renamed patches.
  CProgram::PressCommandKey('D');
  CLibraryWindow* const copy = FrontLibraryWindow();
  ASSERT_NE(copy, nullptr);
  const std::vector<std::string> names = Names(CProgram::Table(*copy));
  ASSERT_EQ(names.size(), 201u);  // and the End-Of-Line row
  EXPECT_EQ(names[0], "Lead Tone       ");
  EXPECT_EQ(names[2], "Clean           ");

  // Saved as a library file, closed and opened again: the same names.
  const fs::path file = mFiles / "Read.mql";
  QueueModalResponse(SaveTo(file));
  CProgram::PressCommandKey('S', true);
  ASSERT_TRUE(fs::exists(file));
  CProgram::PressCommandKey('W');
  ASSERT_TRUE(CProgram::LibraryWindows().empty());
  QueueModalResponse(OpenFile(file));
  CProgram::PressCommandKey('O');
  CLibraryWindow* const opened = FrontLibraryWindow();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Title(*opened), "Read.mql");
  EXPECT_EQ(Names(CProgram::Table(*opened)), names);
  EXPECT_TRUE(CProgram::Alerts().empty());
}

TEST_F(ProgramCommands, ExportingAllAsAMidiFileAndImportingItBackIntoTheMainWindow) {
  CProgram program;
  ReadAll(program);
  CParamTableView& table = CProgram::Table(program.Main());
  const std::vector<std::string> read = Names(table);
  const fs::path file = mFiles / "All.mid";
  QueueModalResponse(SaveTo(file));
  ASSERT_TRUE(program.Choose(FourCC("Exp1")));
  ASSERT_TRUE(fs::exists(file));
  const std::vector<unsigned char> bytes = KZTest::ReadBytes(file);
  ASSERT_GT(bytes.size(), 200u * 2178u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
  FSSpec remembered{};
  ASSERT_TRUE(LoadDefaultLocation(remembered, kDefaultLocationSMF));
  EXPECT_EQ(Text(remembered.name), "All.mid");

  // The first patch deleted (the window fills up to 200 again), then the file imported back.
  table.SelectCell(STableCell(1, 2));
  ASSERT_TRUE(program.Choose(FourCC("Edel")));
  ASSERT_NE(Names(table), read);
  QueueModalResponse(DialogTest::Button(msg_OK));  // the confirmation
  QueueModalResponse(OpenFile(file));
  ASSERT_TRUE(program.Choose(FourCC("Impt")));
  EXPECT_EQ(Names(table), read);
  EXPECT_TRUE(CProgram::Alerts().empty());
}

// The files of the three imports, made by the import tests' builders.
struct SImportCase {
  const char* what;
  CommandT command;
  const char* fileName;
  const unsigned char* folderTag;
  std::function<Bytes()> file;
  std::vector<std::string> names;
  std::string memo1;  // of the first patch
};

KZPL::CPatch OlderPatch(const std::string& name, const std::string& memo = {}) {
  KZPL::CPatch patch;
  patch.SetName(name);
  patch.SetMemo(1, memo);
  return patch;
}

std::vector<SImportCase> ImportCases() {
  return {
      {"KZ-MAX library",
       FourCC("Ikzl"),
       "Rack.kzl",
       kDefaultLocationKZM,
       [] {
         const KZPL::CPatch first = OlderPatch("RACK ONE", "from the rack");
         const KZPL::CPatch second = OlderPatch("RACK TWO");
         return ImportTest::KzlFile(ImportTest::kSignatureKZM, {&first, &second});
       },
       {"RACK ONE        ", "RACK TWO        "},
       "from the rack"},
      {"KZ-3 bulk dump",
       FourCC("Ikz3"),
       "Dump.mid",
       kDefaultLocationKZ3,
       [] {
         return ImportTest::SmfOfSysex({{ImportTest::Kz3Dt1(ImportTest::Kz3Address(0, 11, 0), {'O', 'n', 'e'}),
                                         ImportTest::Kz3Dt1(ImportTest::Kz3Address(1, 11, 0), {'T', 'w', 'o'})}});
       },
       {"OneT PATCH      ", "TwoT PATCH      "},
       ""},
      {"KZ-4 patch file",
       FourCC("Ikz4"),
       "Five.mid",
       kDefaultLocationKZ4P,
       [] {
         std::vector<Bytes> messages;
         for (int i = 0; i < 5; ++i) {
           for (Bytes& message : ImportTest::Kz4PatchMessages(OlderPatch("KZ4 " + std::to_string(i + 1)), i)) {
             messages.push_back(std::move(message));
           }
         }
         return ImportTest::SmfOfSysex({messages});
       },
       {"KZ4 1           ", "KZ4 2           ", "KZ4 3           ", "KZ4 4           ", "KZ4 5           "},
       ""},
  };
}

TEST_F(ProgramCommands, EachImportGivesANewUntitledModifiedWindowAndKeepsItsFolder) {
  // A KZ-4 patch file is read for the device ID set in the program: the file's is 17.
  SStart start;
  start.preferences = "[General Settings]\r\nDevice ID = 17\r\n\r\n";
  CProgram program(start);
  for (const SImportCase& c : ImportCases()) {
    SCOPED_TRACE(c.what);
    const fs::path file = mFiles / c.fileName;
    KZTest::WriteBytes(file, c.file());
    const std::size_t before = CProgram::LibraryWindows().size();
    QueueModalResponse(OpenFile(file));
    ASSERT_TRUE(program.Choose(c.command));
    ASSERT_EQ(CProgram::LibraryWindows().size(), before + 1);
    CLibraryWindow* const window = FrontLibraryWindow();
    ASSERT_NE(window, nullptr);
    // Named like a new document, marked modified.
    EXPECT_EQ(Title(*window).rfind("untitled", 0), 0u) << Title(*window);
    EXPECT_EQ(Title(*window).back(), '*');
    CLibrarianDoc& document = DocumentOf(*window);
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.IsSpecified());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < document.GetData().GetParameterArray()->size(); ++i) {
      names.push_back(document.GetData().GetParameterArray()->GetAt(i)->GetName());
    }
    ASSERT_EQ(names, c.names);
    EXPECT_EQ(document.GetData().GetParameterArray()->GetAt(0)->GetMemo(1), c.memo1);
    FSSpec folder{};
    ASSERT_TRUE(LoadDefaultLocation(folder, c.folderTag));
    EXPECT_EQ(Text(folder.name), c.fileName);

    // Cancel in the close prompt keeps it open.
    QueueModalResponse(AlertButton(2));
    program.Choose(cmd_Close);
    EXPECT_EQ(CProgram::LibraryWindows().size(), before + 1);
    EXPECT_TRUE(window->IsVisible());
  }
  EXPECT_EQ(CProgram::Alerts().size(), 3u) << "the three close prompts";
}

TEST_F(ProgramCommands, AnImportThatCannotReadItsFileSaysSoAndMakesNothing) {
  CProgram program;
  for (const SImportCase& c : ImportCases()) {
    SCOPED_TRACE(c.what);
    const fs::path junk = mFiles / ("junk" + fs::path(c.fileName).extension().string());
    KZTest::WriteText(junk, std::string(200, 'x'));  // no signature of any kind
    const std::size_t before = CProgram::Alerts().size();
    QueueModalResponse(OpenFile(junk));
    QueueModalResponse(AlertButton(1));
    // The ".kzl" reader has queued its own message, shown after the import's.
    const bool kzl = c.command == FourCC("Ikzl");
    if (kzl) QueueModalResponse(AlertButton(1));
    ASSERT_TRUE(program.Choose(c.command));
    const std::vector<std::string> alerts = CProgram::Alerts();
    ASSERT_EQ(alerts.size(), before + (kzl ? 2 : 1));
    EXPECT_EQ(alerts[before], kCannotLoad);
    if (kzl) {
      EXPECT_EQ(alerts[before + 1], kCannotLoad);
    }
    EXPECT_TRUE(CProgram::LibraryWindows().empty());
    FSSpec folder{};
    EXPECT_FALSE(LoadDefaultLocation(folder, c.folderTag));
  }
}

// The MIDI device dialog on the program's MIDI system: a device ID chosen there is every MIDI input's and
// output's after OK, and the unit answers on it; Cancel changes nothing.
TEST_F(ProgramCommands, TheDeviceIdChosenInTheMidiDeviceDialogReachesEveryMidiInputAndOutput) {
  SStart start;
  start.unitDeviceId = 0x10;  // the unit is set to device 17
  CProgram program(start);
  for (const CZubMidiIn& in : MidiIns()) ASSERT_EQ(in.mDeviceId, 0x00);

  std::string shown;
  QueueModalResponse(DialogTest::WhileShown([&](LWindow& dialog) {
    Str255 text;
    auto& popup = DialogTest::PaneOf<LPopupButton>(dialog, 12);
    shown = Text(popup.GetMenuItemText(popup.GetCurrentMenuItem(), text));
    DialogTest::Click(popup, Point{11, 140});
  }));
  QueueModalResponse(ModalButton(EModalLoop::Dialog, 17));  // the popup's item "17"
  QueueModalResponse(DialogTest::Button(msg_OK));
  ASSERT_TRUE(program.Choose(FourCC("Mdev")));
  EXPECT_EQ(shown, "1");
  EXPECT_EQ(DialogTest::StoredValue("General Settings", "Device ID"), 17);
  for (const CZubMidiIn& in : MidiIns()) EXPECT_EQ(in.mDeviceId, 0x10);
  for (const CZubMidiOut& out : MidiOuts()) EXPECT_EQ(out.mDeviceId, 0x10);
  EXPECT_NE(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);

  // Every popup changed, then Cancel: nothing moves.
  SModalResponse change = DialogTest::WhileShown([](LWindow&) {});
  change.controls = {{10, 1}, {11, 1}, {12, 20}, {13, 1}, {14, 1}};
  QueueModalResponse(change);
  QueueModalResponse(DialogTest::Button(msg_Cancel));
  ASSERT_TRUE(program.Choose(FourCC("Mdev")));
  EXPECT_EQ(DialogTest::StoredValue("General Settings", "Device ID"), 17);
  for (const CZubMidiIn& in : MidiIns()) EXPECT_EQ(in.mDeviceId, 0x10);
  for (const CZubMidiOut& out : MidiOuts()) EXPECT_EQ(out.mDeviceId, 0x10);
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);

  // The unit answers on its device ID.
  ReadAll(program);
  EXPECT_EQ(Name(CProgram::Table(program.Main()), 1), "EMU U01-1       ");
  EXPECT_TRUE(CProgram::Alerts().empty());
}

struct SWindowItem {
  std::string text;
  CharParameter key;
  CharParameter mark;
  bool operator==(const SWindowItem&) const = default;
};

void PrintTo(const SWindowItem& item, std::ostream* out) {
  *out << "{" << item.text << ", key " << int(item.key) << ", mark " << int(item.mark) << "}";
}

// The Window menu's items below its own, as the menu shows them now.
std::vector<SWindowItem> WindowItems() {
  DispatchPendingEvents();
  MenuRef const menu = GetMenuHandle(kWindowMenu);
  std::vector<SWindowItem> items;
  for (MenuItemIndex item = 4; menu != nullptr && item <= CountMenuItems(menu); ++item) {
    SWindowItem entry{GetMenuItemTextUTF8(menu, item), 0, 0};
    GetItemCmd(menu, item, &entry.key);
    GetItemMark(menu, item, &entry.mark);
    items.push_back(entry);
  }
  return items;
}

TEST_F(ProgramCommands, TheWindowMenuListsTheWindowsWithTheirKeysAndTheFrontOneChecked) {
  CProgram program;
  MenuRef const menu = GetMenuHandle(kWindowMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CProgram::MenuItems(kWindowMenu)[0], "Cascade");
  EXPECT_EQ(WindowItems(), (std::vector<SWindowItem>{{"-", 0, 0}, {"Main", '1', checkMark}}));

  CProgram::PressCommandKey('N');
  const std::string first = Title(*FrontLibraryWindow());
  CProgram::PressCommandKey('N');
  CLibraryWindow* const second = FrontLibraryWindow();
  const std::string secondTitle = Title(*second);
  EXPECT_EQ(WindowItems(),
            (std::vector<SWindowItem>{{"-", 0, 0}, {"Main", '1', 0}, {first, '2', 0}, {secondTitle, '3', checkMark}}));

  // Renamed by Save As: the same place and key, the new title.
  QueueModalResponse(SaveTo(mFiles / "Song List.mql"));
  CProgram::PressCommandKey('S', true);
  EXPECT_EQ(WindowItems(), (std::vector<SWindowItem>{
                               {"-", 0, 0}, {"Main", '1', 0}, {first, '2', 0}, {"Song List.mql", '3', checkMark}}));

  // Choosing an item brings its window to the front.
  CProgram::ChooseItem(kWindowMenu, 5);
  EXPECT_TRUE(program.Main().IsActive());
  EXPECT_EQ(WindowItems()[1], (SWindowItem{"Main", '1', checkMark}));
  EXPECT_EQ(WindowItems()[3].mark, 0);

  // Closing the first library window moves the later one up with the key after Main's.
  CProgram::ChooseItem(kWindowMenu, 6);
  ASSERT_EQ(Title(*FrontLibraryWindow()), first);
  CProgram::PressCommandKey('W');
  EXPECT_TRUE(program.Main().IsActive()) << "the window that was in front before";
  EXPECT_EQ(WindowItems(),
            (std::vector<SWindowItem>{{"-", 0, 0}, {"Main", '1', checkMark}, {"Song List.mql", '2', 0}}));
  // The key of an item reaches its window.
  PostKeyboardEvent(kEventRawKeyDown, '2', kVK_ANSI_2, cmdKey);
  PostKeyboardEvent(kEventRawKeyUp, '2', kVK_ANSI_2, cmdKey);
  DispatchPendingEvents();
  EXPECT_TRUE(second->IsActive());
}

TEST_F(ProgramCommands, TheAboutBoxShowsTheVersionAndWithControlHeldTheBuild) {
  CProgram program;
  const std::string version = "Version " + UFileUtils::GetAppProperty("CFBundleVersion");
  ASSERT_NE(version, "Version ");
  struct SCase {
    bool control;
    std::string expected;
  };
  for (const SCase& c : {SCase{false, version}, SCase{true, version + " (1001-Intel)"}}) {
    SCOPED_TRACE(c.control ? "Control held" : "no key held");
    SetKeyStateForTesting(kVK_Control, c.control);
    std::string shown;
    std::string rights;
    QueueModalResponse(DialogTest::WhileShown([&](LWindow& dialog) {
      Str255 text;
      DialogTest::PaneOf<LStaticText>(dialog, FourCC("VERS")).GetDescriptor(text);
      shown = Text(text);
      DialogTest::PaneOf<LStaticText>(dialog, FourCC("COPY")).GetDescriptor(text);
      rights = Text(text);
    }));
    QueueModalResponse(DialogTest::Button(msg_OK));
    CProgram::ChooseAbout();
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(rights.rfind("Copyright", 0), 0u) << rights;
  }
  SetKeyStateForTesting(kVK_Control, false);
}

// The manual beside the program's bundle, for the duration.
class StManual {
 public:
  explicit StManual(const std::string& name) : mFile(fs::path(KZ::GetModuleDirectoryNameX()) / "Manual" / name) {
    mMadeFolder = fs::create_directory(mFile.parent_path());
    KZTest::WriteText(mFile, "%PDF-1.4\n");
  }
  ~StManual() {
    fs::remove(mFile);
    if (mMadeFolder) fs::remove(mFile.parent_path());
  }
  StManual(const StManual&) = delete;
  StManual& operator=(const StManual&) = delete;
  const fs::path& File() const { return mFile; }

 private:
  fs::path mFile;
  bool mMadeFolder = false;
};

TEST_F(ProgramCommands, HelpOpensTheManualOfTheLanguageAndWithoutItDoesNothing) {
  const fs::path log = mFiles / "opened.txt";
  KZTest::WriteRecordingOpener(mFiles / "bin", log);
  const std::string formerPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", ((mFiles / "bin").string() + ":" + formerPath).c_str(), 1);
  const auto opened = [&] {
    for (int i = 0; i < 3000 && !fs::exists(log); ++i) DispatchPendingEvents(), ::usleep(1000);
    return fs::exists(log) ? KZTest::ReadText(log) : std::string("nothing was opened");
  };

  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "Japanese" : "English");
    SStart start;
    start.japanese = japanese;
    CProgram program(start);
    MenuRef help = nullptr;
    ASSERT_EQ(HMGetHelpMenu(&help, nullptr), noErr);
    ASSERT_EQ(CountMenuItems(help), 1);
    EXPECT_EQ(GetMenuItemTextUTF8(help, 1), japanese ? "KZ-500 Librarian ヘルプ" : "KZ-500 Librarian Help");

    // No manual: nothing is opened and nothing is said.
    CProgram::ChooseItem(kHMHelpMenuID, 1);
    ::usleep(200000);
    EXPECT_FALSE(fs::exists(log));
    {
      const StManual manual(japanese ? "KZ-500LibrarianManualJ.pdf" : "KZ-500LibrarianManualE.pdf");
      CProgram::ChooseItem(kHMHelpMenuID, 1);
      EXPECT_EQ(opened(), "1\n[" + fs::canonical(manual.File()).string() + "]\n");
    }
    fs::remove(log);
    EXPECT_TRUE(CProgram::Alerts().empty());
  }
  ::setenv("PATH", formerPath.c_str(), 1);
}

}  // namespace
}  // namespace ProgramTest
