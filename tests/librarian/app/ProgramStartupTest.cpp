// The program's start-up and a first read: the order of the steps as the windows, menus and MIDI devices show
// them, the template in the main window, the unit's 200 patches read into it from the menu, the device ID of
// the preference file, the automatic MIDI setup, the language, and files handed over before start-up ended.
#include <gtest/gtest.h>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/CoreMidi.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/import/Domain.h"
#include "librarian/import/Reader.h"
#include "librarian/model/Domain.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/InitialFileDocument.h"
#include "librarian/model/Patch.h"
#include "librarian/model/Reader.h"
#include "tests/librarian/app/ProgramTestSupport.h"

namespace ProgramTest {
namespace {

using StartupTest = ProgramFixture;

std::string NameInRow(CParamTableView& table, TableIndexT row) {
  Str255 text = {};
  table.GetCellText(STableCell(row, 2), text);
  return Text(text);
}

SInt32 UniqueID(MIDIEndpointRef endpoint) {
  SInt32 id = 0;
  MIDIObjectGetIntegerProperty(endpoint, kMIDIPropertyUniqueID, &id);
  return id;
}

std::vector<UInt8> DeviceIds() {
  std::vector<UInt8> ids;
  for (const CZubMidiIn& in : MidiIns()) ids.push_back(in.mDeviceId);
  for (const CZubMidiOut& out : MidiOuts()) ids.push_back(out.mDeviceId);
  return ids;
}

std::string WithDeviceId(const std::string& value) { return "[General Settings]\r\nDevice ID = " + value + "\r\n\r\n"; }

TEST_F(StartupTest, TheProgramComesUpInItsOrderWithTheUnitBoundAndTheTemplateShown) {
  CProgram program;
  ASSERT_TRUE(program.IsRunning());

  // The menu bar with the Window menu before Settings; the File menu has no Quit (the desktop's menu has
  // it); the Help menu has the manual.
  std::vector<MenuID> bar;
  for (const MenuID id : {129, 130, 131, 133, 134}) {
    if (GetMenuHandle(id) != nullptr) bar.push_back(id);
  }
  EXPECT_EQ(bar.size(), 5u);
  ASSERT_NE(CWindowMenu::sWindowMenu, nullptr);
  EXPECT_EQ(CWindowMenu::sWindowMenu->GetMenuID(), 134);
  LMenu* const file = LMenuBar::GetCurrentMenuBar()->FetchMenu(129);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->IndexFromCommand(cmd_Quit), 0);
  for (const std::string& item : CProgram::MenuItems(129)) EXPECT_NE(item, "Quit");
  MenuRef help = nullptr;
  ASSERT_EQ(HMGetHelpMenu(&help, nullptr), noErr);
  EXPECT_EQ(CountMenuItems(help), 1);
  EXPECT_TRUE(program.IsEnabled(program.App().GetHelpMenuCommand()));
  EXPECT_EQ(program.App().GetHelpMenuCommand(), 1080688640 - 1);

  // The three MIDI inputs and outputs, the reader and writer on the first, the KZ-4 reader on the third.
  ASSERT_EQ(MidiIns().size(), 3u);
  ASSERT_EQ(MidiOuts().size(), 3u);
  EXPECT_EQ(MidiIns()[0].mName, "KZ-500 Librarian");
  EXPECT_EQ(MidiOuts()[0].mName, "KZ-500 Librarian");
  EXPECT_EQ(MidiIns()[0].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x60}));
  EXPECT_EQ(MidiIns()[1].mMidiOut, &MidiOuts()[1]);
  EXPECT_EQ(MidiIns()[2].mName, "KZ-MAX");
  EXPECT_EQ(MidiOuts()[2].mModelId, (std::vector<unsigned char>{0x00, 0x00, 0x60}));
  ASSERT_NE(Domain().GetReader(), nullptr);
  EXPECT_EQ(MidiIns()[0].mReceiver, static_cast<IZubMidiReceiver*>(Domain().GetReader()));
  EXPECT_NE(Domain().GetWriter(), nullptr);
  ASSERT_NE(KZPL::Domain().GetReader(), nullptr);
  EXPECT_EQ(MidiIns()[2].mReceiver, static_cast<IZubMidiReceiver*>(KZPL::Domain().GetReader()));
  EXPECT_EQ(TextCodeTable().GetPage(), KZ::CTextCodeTable::PageEnglish);

  // The automatic setup bound the unit's endpoints, named "VARN KZ-500 ...", and the devices were made again
  // for them.
  const CCoreMidi& coreMidi = *program.App().GetCoreMidi();
  EXPECT_EQ(coreMidi.GetInPortInfo(0).uniqueID, UniqueID(program.Unit().Source()));
  EXPECT_EQ(coreMidi.GetOutPortInfo(0).uniqueID, UniqueID(program.Unit().Destination()));
  EXPECT_NE(program.Unit().SourceName().find("VARN KZ-500"), std::string::npos);
  EXPECT_EQ(program.App().SetupCount(), 2);
  EXPECT_NE(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);
  EXPECT_EQ(DeviceIds(), std::vector<UInt8>(6, 0x00));

  // The main window shows 200 copies of the template.
  EXPECT_TRUE(InitialFileDocument().IsLoaded());
  CMainWindow& main = program.Main();
  EXPECT_TRUE(main.IsVisible());
  EXPECT_TRUE(main.IsActive());
  CParamTableView& table = CProgram::Table(main);
  TableIndexT rows = 0, cols = 0;
  table.GetTableSize(rows, cols);
  EXPECT_EQ(rows, 200u);
  EXPECT_EQ(cols, 6u);
  EXPECT_EQ(NameInRow(table, 1), "INIT PATCH      ");
  EXPECT_EQ(NameInRow(table, 200), "INIT PATCH      ");
  Str255 title = {};
  main.GetDescriptor(title);
  EXPECT_EQ(Text(title), "Main");
  ASSERT_NE(CWindowMenu::sWindowMenu, nullptr);
  EXPECT_EQ(CWindowMenu::sWindowMenu->MenuItemToWindow(CWindowMenu::sWindowMenu->GetBaseItemCount() + 1), &main);
  EXPECT_TRUE(CProgram::Alerts().empty());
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

// A file handed over on the command line arrives as an open-documents event while start-up runs; it waits for
// start-up to end and opens with the main window there.
TEST_F(StartupTest, FilesFromTheCommandLineOpenAfterStartUpWithTheMainWindowThere) {
  const std::filesystem::path file = mFiles / "Gig.mql";
  WriteLibrary(file, {"OPENER", "CLOSER"});
  SStart start;
  start.arguments = {file.string()};
  CProgram program(start);
  EXPECT_EQ(program.App().OpenedWithMainWindow(), (std::vector<bool>{true}));
  ASSERT_EQ(CProgram::LibraryWindows().size(), 1u);
  CLibraryWindow& window = *CProgram::LibraryWindows().front();
  Str255 title = {};
  window.GetDescriptor(title);
  EXPECT_EQ(Text(title), "Gig.mql");
  EXPECT_EQ(NameInRow(CProgram::Table(window), 2), "CLOSER          ");
  EXPECT_TRUE(window.IsActive()) << "the document opened last is in front";
  EXPECT_TRUE(program.App().GetDocState());
}

// "Device ID" is the unit's device ID plus one; what a hand-edited file holds outside 1 to 128 would make a
// device ID byte that no System Exclusive message can carry, and counts as the default.
TEST_F(StartupTest, TheDeviceIdOfThePreferenceFileGoesToEveryMidiInputAndOutput) {
  struct SCase {
    std::optional<std::string> preferences;
    UInt8 byte;
  };
  const SCase cases[] = {
      {std::nullopt, 0x00},        {WithDeviceId("17"), 0x10},
      {WithDeviceId("1"), 0x00},   {WithDeviceId("32"), 0x1F},
      {WithDeviceId("128"), 0x7F}, {WithDeviceId("0"), 0x00},
      {WithDeviceId("129"), 0x00}, {WithDeviceId("200"), 0x00},
      {WithDeviceId("-5"), 0x00},  {"[General Settings]\r\nEdit Mode = 1\r\n\r\n", 0x00},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.preferences.value_or("no preference file"));
    SStart start;
    start.preferences = c.preferences;
    CProgram program(start);
    EXPECT_EQ(DeviceIds(), std::vector<UInt8>(6, c.byte));
  }
}

TEST_F(StartupTest, WithoutACurrentMidiSystemTheDeviceIdsAreAppliedAndNoDeviceIsMade) {
  SStart start;
  start.preferences = WithDeviceId("17");
  CProgram program(start);
  CMidiOperation* const system = CMidiOperation::GetCurrent();
  ASSERT_NE(system, nullptr);
  for (CZubMidiIn& in : MidiIns()) in.mDeviceId = 0x55;
  CMidiOperation::SetCurrent(nullptr);
  program.App().SetupMidiDevices();
  EXPECT_EQ(DeviceIds(), std::vector<UInt8>(6, 0x10));
  for (const CZubMidiOut& out : MidiOuts()) EXPECT_EQ(out.mDevice, nullptr);
  for (const CZubMidiIn& in : MidiIns()) EXPECT_EQ(in.FindLinkedMidiInDevice(), nullptr);
  CMidiOperation::SetCurrent(system);
  program.App().SetupMidiDevices();
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);
}

// The automatic setup binds what has no device yet; only when it bound something are the devices made again.
TEST_F(StartupTest, TheAutomaticSetupMakesTheDevicesAgainOnlyWhenItConnectedSomething) {
  {
    SCOPED_TRACE("no unit: nothing to connect");
    SStart start;
    start.withUnit = false;
    CProgram program(start);
    EXPECT_EQ(program.App().SetupCount(), 1);
    EXPECT_EQ(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
    EXPECT_EQ(MidiOuts()[0].mDevice, nullptr);
    EXPECT_EQ(program.App().GetCoreMidi()->GetInPortInfo(0).uniqueID, 0);
  }
  std::string remembered;
  {
    SCOPED_TRACE("a first start: the unit is found");
    CProgram program;
    EXPECT_EQ(program.App().SetupCount(), 2);
    ASSERT_TRUE(program.Quit());
    program.Finish();
    remembered = CProgram::PreferenceText();
  }
  {
    SCOPED_TRACE("a restart: the unit is bound already");
    SStart start;
    start.preferences = remembered;
    CProgram program(start);
    EXPECT_EQ(program.App().SetupCount(), 1);
    EXPECT_NE(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
    EXPECT_NE(MidiOuts()[0].mDevice, nullptr);
    EXPECT_EQ(program.App().GetCoreMidi()->GetInPortInfo(0).uniqueID, UniqueID(program.Unit().Source()));
  }
}

TEST_F(StartupTest, TheJapaneseLocalisationShowsEveryMessageInJapanese) {
  const std::filesystem::path notes = mFiles / "notes.txt";
  KZTest::WriteText(notes, "no patches here, but more than a header's worth of text ......................."
                           ".................................................................................");
  SStart start;
  start.japanese = true;
  start.arguments = {notes.string()};
  QueueModalResponse(AlertButton(1));
  CProgram program(start);
  EXPECT_EQ(TextCodeTable().GetPage(), KZ::CTextCodeTable::PageJapanese);
  for (int code = 0; code <= 20; ++code) {
    EXPECT_EQ(TextCodeTable().ToText(code), TextCodeTable().ToText(KZ::CTextCodeTable::PageJapanese, code)) << code;
  }
  ASSERT_EQ(CProgram::Alerts().size(), 1u);
  // Message texts are in the system script; the alert shows them as the desktop's text.
  EXPECT_EQ(CProgram::Alerts().front(), QDTextToUTF8(TextCodeTable().ToText(KZ::CTextCodeTable::PageJapanese, 3)));
  EXPECT_EQ(CProgram::Alerts().front(), "このファイルの形式を認識できません。");
  EXPECT_EQ(CProgram::MenuItems(129).front(), "新規");
}

}  // namespace
}  // namespace ProgramTest
