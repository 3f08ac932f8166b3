// Library documents in the running program: names of new documents, Save As with its proposed name, folder
// and refusals, the modified marker in the title, what a failed save leaves on disk, the window's bounds on
// save, opening from the Open dialog and from the command line, and quitting with unsaved changes.
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/PowerPlant/LWindow.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/MidiOperation.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/Domain.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/Patch.h"
#include "tests/librarian/app/ProgramTestSupport.h"
#include "tests/support/FileFailures.h"
#include "tests/support/FileSpec.h"
#include "tests/support/UnusualFiles.h"

namespace ProgramTest {
namespace {

namespace fs = std::filesystem;

constexpr char kCannotRead[] = "Cannot read files of this type.";
constexpr char kInUse[] = "Cannot overwrite this file because it is already in use.";
constexpr char kCannotSave[] = "This file could not be saved.";

CLibraryWindow& NewestLibraryWindow() {
  const std::vector<CLibraryWindow*> windows = CProgram::LibraryWindows();
  if (windows.empty()) throw std::logic_error("no library window is open");
  return *windows.back();
}

std::vector<std::string> Names(CImageDocument& document) {
  std::vector<std::string> names;
  const CParameterArray& patches = *document.GetParameterArray();
  for (std::size_t i = 0; i < patches.size(); ++i) names.push_back(dynamic_cast<const CPatch&>(*patches[i]).GetName());
  return names;
}

// Remembers the folder of a file as the library files' folder, as a former Open or Save As did.
void RememberLibraryFolder(const fs::path& folder) {
  SaveDefaultLocation(KZTest::SpecOf(folder / "any.mql"), kDefaultLocationDataFile);
}

using ProgramDocuments = ProgramFixture;

TEST_F(ProgramDocuments, NewDocumentsAreNumberedInTurnAndADuplicateTakesTheNextNumber) {
  CProgram program;
  for (int i = 0; i < 3; ++i) CProgram::PressCommandKey('N');
  const std::vector<CLibraryWindow*> windows = CProgram::LibraryWindows();
  ASSERT_EQ(windows.size(), 3u);
  // The counter belongs to the process: a test run alone starts it at 0, with the bare name.
  const std::string first = Title(*windows[0]);
  ASSERT_EQ(first.rfind("untitled", 0), 0u) << first;
  const int start = first == "untitled" ? 0 : std::stoi(first.substr(8));
  const auto name = [](int n) { return n == 0 ? std::string("untitled") : "untitled" + std::to_string(n); };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Title(*windows[std::size_t(i)]), name(start + i)) << i;
  for (CLibraryWindow* window : windows) EXPECT_FALSE(DocumentOf(*window).IsModified());

  // A duplicate of the main window is the next new document, marked modified, with the 200 patches.
  program.Main().Select();
  DispatchPendingEvents();
  CProgram::PressCommandKey('D');
  CLibraryWindow& copy = NewestLibraryWindow();
  ASSERT_NE(&copy, windows.back());
  EXPECT_TRUE(DocumentOf(copy).IsModified());
  EXPECT_EQ(Title(copy), name(start + 3) + "*");
  EXPECT_EQ(DocumentOf(copy).GetData().GetParameterArray()->size(), 200u);
  EXPECT_TRUE(copy.IsActive());
}

TEST_F(ProgramDocuments, SaveAsProposesTheTitleWithTheExtensionInTheRememberedFolder) {
  CProgram program;
  RememberLibraryFolder(mFiles.Path());
  CProgram::PressCommandKey('N');
  CLibraryWindow& window = NewestLibraryWindow();
  const std::string title = Title(window);
  // Accepting what the dialog proposes saves into the remembered folder under the title with ".mql".
  QueueModalResponse(SaveTo(""));
  CProgram::PressCommandKey('S', true);
  EXPECT_TRUE(fs::exists(mFiles / (title + ".mql")));
  EXPECT_EQ(Title(window), title + ".mql");

  // A title that holds a dot anywhere is proposed as it is; the dialog starts in the document's own folder.
  const fs::path dotted = mFiles / "other" / "Set v1.2";
  fs::create_directory(dotted.parent_path());
  WriteLibrary(dotted, {"A", "B"});
  QueueModalResponse(OpenFile(dotted));
  CProgram::PressCommandKey('O');
  CLibraryWindow& opened = NewestLibraryWindow();
  ASSERT_EQ(Title(opened), "Set v1.2");
  fs::remove(dotted);
  QueueModalResponse(SaveTo(""));
  CProgram::PressCommandKey('S', true);
  EXPECT_TRUE(fs::exists(dotted));
  EXPECT_FALSE(fs::exists(dotted.string() + ".mql"));
  // The folder of the last Save As is remembered.
  FSSpec remembered{};
  ASSERT_TRUE(LoadDefaultLocation(remembered, kDefaultLocationDataFile));
  EXPECT_EQ(Text(remembered.name), "Set v1.2");
}

TEST_F(ProgramDocuments, SavingAnUntitledModifiedDocumentRetitlesItAndALaterEditMarksItAgain) {
  CProgram program;
  program.Choose(FourCC("Dupl"));
  CLibraryWindow& window = NewestLibraryWindow();
  ASSERT_EQ(Title(window).back(), '*');
  QueueModalResponse(SaveTo(mFiles / "Copy.mql"));
  program.Choose(cmd_SaveAs);
  EXPECT_EQ(Title(window), "Copy.mql");
  EXPECT_FALSE(DocumentOf(window).IsModified());
  ASSERT_TRUE(fs::exists(mFiles / "Copy.mql"));

  // An edit: the first patch deleted.
  CParamTableView& table = CProgram::Table(window);
  table.SelectCell(STableCell(1, 2));
  ASSERT_TRUE(program.Choose(FourCC("Edel")));
  EXPECT_TRUE(DocumentOf(window).IsModified());
  EXPECT_EQ(Title(window), "Copy.mql*");
  // Save writes where the title says and takes the marker away.
  CProgram::PressCommandKey('S');
  EXPECT_EQ(Title(window), "Copy.mql");
  CFileDocument saved;
  ASSERT_TRUE(saved.ReadDocument((mFiles / "Copy.mql").string()));
  EXPECT_EQ(saved.GetParameterArray()->size(), 199u);
}

TEST_F(ProgramDocuments, SaveAsOntoAFileThatAnotherDocumentUsesIsRefused) {
  CProgram program;
  const fs::path used = mFiles / "Used.mql";
  WriteLibrary(used, {"IN USE"});
  const std::vector<unsigned char> before = KZTest::ReadBytes(used);
  QueueModalResponse(OpenFile(used));
  program.Choose(cmd_Open);
  ASSERT_EQ(CProgram::LibraryWindows().size(), 1u);

  program.Choose(FourCC("Dupl"));
  CLibraryWindow& copy = NewestLibraryWindow();
  const std::string title = Title(copy);
  QueueModalResponse(SaveTo(used));  // the dialog reports replacing it
  QueueModalResponse(AlertButton(1));
  program.Choose(cmd_SaveAs);
  ASSERT_FALSE(CProgram::Alerts().empty());
  EXPECT_EQ(CProgram::Alerts().back(), kInUse);
  EXPECT_EQ(KZTest::ReadBytes(used), before);
  EXPECT_EQ(Title(copy), title);
  EXPECT_FALSE(DocumentOf(copy).IsSpecified());
}

// A save that fails half-way (a full disk) leaves the file it was to replace as it was, byte for byte, and
// the document as it was.
TEST_F(ProgramDocuments, AFailedSaveLeavesTheFileItWasToReplaceWhole) {
  CProgram program;
  const fs::path former = mFiles / "Former.mql";
  WriteLibrary(former, {"KEEP ME"});
  const std::vector<unsigned char> before = KZTest::ReadBytes(former);

  struct SCase {
    const char* what;
    bool saveAs;  // Save As onto the file from an untitled copy; otherwise Save of the file's own document
  };
  for (const SCase& c : {SCase{"Save As", true}, SCase{"Save", false}}) {
    SCOPED_TRACE(c.what);
    if (c.saveAs) {
      program.Main().Select();
      program.Choose(FourCC("Dupl"));
      QueueModalResponse(SaveTo(former));
    } else {
      QueueModalResponse(OpenFile(former));
      program.Choose(cmd_Open);
      // An edit: the patch copied and inserted before itself.
      CProgram::Table(NewestLibraryWindow()).SelectCell(STableCell(1, 2));
      ASSERT_TRUE(program.Choose(FourCC("Ecpy")));
      ASSERT_TRUE(program.Choose(FourCC("Eins")));
    }
    CLibraryWindow& window = NewestLibraryWindow();
    const std::string title = Title(window);
    QueueModalResponse(AlertButton(1));  // "This file could not be saved."
    {
      const KZTest::StFileSizeLimit fullDisk(1000);
      ASSERT_TRUE(fullDisk.IsActive());
      program.Choose(c.saveAs ? cmd_SaveAs : cmd_Save);
    }
    ASSERT_FALSE(CProgram::Alerts().empty());
    EXPECT_EQ(CProgram::Alerts().back(), kCannotSave);
    EXPECT_EQ(KZTest::ReadBytes(former), before);
    EXPECT_EQ(Title(window), title);
    EXPECT_TRUE(DocumentOf(window).IsModified());
    EXPECT_EQ(DocumentOf(window).IsSpecified(), !c.saveAs);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFiles.Path()), fs::directory_iterator()), 1);
    QueueModalResponse(AlertButton(3));  // Don't Save
    program.Choose(cmd_Close);
  }
}

TEST_F(ProgramDocuments, TheDocumentWindowsBoundsAreStoredOnSaveNotOnClose) {
  CProgram program;
  const fs::path file = mFiles / "Bounds.mql";
  WriteLibrary(file, {"ONE"});
  QueueModalResponse(OpenFile(file));
  program.Choose(cmd_Open);
  CLibraryWindow& window = NewestLibraryWindow();
  const Rect moved{120, 140, 420, 640};
  window.DoSetBounds(moved);
  DispatchPendingEvents();
  program.Choose(cmd_Close);
  EXPECT_EQ(DialogTest::StoredValue("Window Bounds", "Document Window"), std::nullopt);

  QueueModalResponse(OpenFile(file));
  program.Choose(cmd_Open);
  CLibraryWindow& again = NewestLibraryWindow();
  again.DoSetBounds(moved);
  CProgram::Table(again).SelectCell(STableCell(1, 2));
  ASSERT_TRUE(program.Choose(FourCC("Edel")));
  ASSERT_TRUE(program.Choose(cmd_Save));
  ASSERT_TRUE(UPreference::SeekTag(P("Window Bounds"), false));
  Rect stored{};
  UPreference::GetParamRect(P("Document Window"), stored, nullptr, 0);
  Rect bounds{};
  again.GetGlobalBounds(bounds);
  EXPECT_EQ(stored.top, bounds.top);
  EXPECT_EQ(stored.left, bounds.left);
  EXPECT_EQ(stored.bottom, bounds.bottom);
  EXPECT_EQ(stored.right, bounds.right);
  program.Choose(cmd_Close);

  // A document opened from a file takes them; a new one does not.
  QueueModalResponse(OpenFile(file));
  program.Choose(cmd_Open);
  Rect reopened{};
  NewestLibraryWindow().GetGlobalBounds(reopened);
  EXPECT_EQ(reopened.top, bounds.top);
  EXPECT_EQ(reopened.left, bounds.left);
  program.Choose(cmd_New);
  Rect fresh{};
  NewestLibraryWindow().GetGlobalBounds(fresh);
  EXPECT_FALSE(fresh.top == bounds.top && fresh.left == bounds.left);
}

TEST_F(ProgramDocuments, OpeningGivesTheFilesPatchesAndOpeningItAgainBringsItsWindowToTheFront) {
  CProgram program;
  const fs::path file = mFiles / "Live Set.mql";
  WriteLibrary(file, {"INTRO", "VERSE", "SOLO"});
  QueueModalResponse(OpenFile(file));
  CProgram::PressCommandKey('O');
  ASSERT_EQ(CProgram::LibraryWindows().size(), 1u);
  CLibraryWindow& window = NewestLibraryWindow();
  EXPECT_EQ(Title(window), "Live Set.mql");
  EXPECT_EQ(Names(DocumentOf(window).GetData()),
            (std::vector<std::string>{"INTRO           ", "VERSE           ", "SOLO            "}));
  EXPECT_FALSE(DocumentOf(window).IsModified());
  EXPECT_TRUE(window.IsActive());

  program.Main().Select();
  DispatchPendingEvents();
  ASSERT_FALSE(window.IsActive());
  QueueModalResponse(OpenFile(file));
  CProgram::PressCommandKey('O');
  EXPECT_EQ(CProgram::LibraryWindows().size(), 1u);
  EXPECT_TRUE(window.IsActive());
}

TEST_F(ProgramDocuments, TheOpenDialogStartsInTheActiveDocumentsFolder) {
  CProgram program;
  const fs::path stored = mFiles / "stored";
  const fs::path own = mFiles / "own";
  fs::create_directories(stored);
  fs::create_directories(own);
  WriteLibrary(own / "Mine.mql", {"MINE"});
  WriteLibrary(own / "Beside.mql", {"BESIDE"});
  WriteLibrary(stored / "Kept.mql", {"KEPT"});
  RememberLibraryFolder(stored);

  // With an untitled document in front the dialog starts in the remembered folder: a name alone is found
  // there.
  program.Choose(cmd_New);
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {"Kept.mql"}));
  program.Choose(cmd_Open);
  EXPECT_EQ(Title(NewestLibraryWindow()), "Kept.mql");

  QueueModalResponse(OpenFile(own / "Mine.mql"));
  program.Choose(cmd_Open);
  ASSERT_EQ(Title(NewestLibraryWindow()), "Mine.mql");
  RememberLibraryFolder(stored);
  // Now the front document's folder wins over the remembered one.
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {"Beside.mql"}));
  program.Choose(cmd_Open);
  EXPECT_EQ(Title(NewestLibraryWindow()), "Beside.mql");
}

TEST_F(ProgramDocuments, AFileThatIsNoLibraryFromTheCommandLineGivesMessageThreeAndNoWindow) {
  const fs::path notes = mFiles / "notes.txt";
  KZTest::WriteText(notes, "these are no patches\n");
  QueueModalResponse(AlertButton(1));
  SStart start;
  start.arguments = {notes.string()};
  CProgram program(start);
  EXPECT_EQ(CProgram::Alerts(), (std::vector<std::string>{kCannotRead}));
  EXPECT_TRUE(CProgram::LibraryWindows().empty());
  EXPECT_TRUE(LDocument::GetDocumentList().GetCount() == 0);
  EXPECT_TRUE(program.IsRunning());
}

// The desktop's close button of the main window, and Close with the main window in front, quit as the Quit
// command does, save prompts included; closing a library window closes its document.
TEST_F(ProgramDocuments, ClosingTheMainWindowQuitsAsTheQuitCommandDoes) {
  const auto closeButton = [](LWindow& window) {
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, 0, 0, &event);
    WindowRef ref = window.GetMacWindow();
    SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof ref, &ref);
    PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
    ReleaseEvent(event);
    DispatchPendingEvents();
  };
  struct SCase {
    const char* what;
    bool button;  // else the Close command
  };
  for (const SCase& c : {SCase{"close button", true}, SCase{"Close command", false}}) {
    SCOPED_TRACE(c.what);
    ClearModalScript();
    CProgram program;
    program.Choose(FourCC("Dupl"));
    CLibraryWindow& copy = NewestLibraryWindow();
    program.Main().Select();
    DispatchPendingEvents();
    QueueModalResponse(AlertButton(2));  // Cancel in the save prompt
    if (c.button) {
      closeButton(program.Main());
    } else {
      ASSERT_TRUE(program.Choose(cmd_Close));
    }
    EXPECT_TRUE(program.IsRunning());
    ASSERT_NE(program.App().GetMainWindow(), nullptr);
    EXPECT_TRUE(program.Main().IsVisible());
    EXPECT_EQ(CProgram::LibraryWindows(), (std::vector<CLibraryWindow*>{&copy}));
    ASSERT_EQ(CProgram::Alerts().size(), 1u);
    EXPECT_NE(CProgram::Alerts().front().find("before quitting"), std::string::npos) << CProgram::Alerts().front();

    // Don't Save: the program quits.
    program.Main().Select();
    DispatchPendingEvents();
    QueueModalResponse(AlertButton(3));
    if (c.button) {
      closeButton(program.Main());
    } else {
      ASSERT_TRUE(program.Choose(cmd_Close));
    }
    EXPECT_FALSE(program.IsRunning());
    EXPECT_TRUE(CProgram::LibraryWindows().empty());
  }
}

// Cancel in the save prompt at quit: the program goes on as it was, nothing released.
TEST_F(ProgramDocuments, QuittingWithUnsavedChangesAndCancellingKeepsEverything) {
  CProgram program;
  program.Choose(FourCC("Dupl"));
  CLibraryWindow& window = NewestLibraryWindow();
  QueueModalResponse(AlertButton(2));  // Cancel
  EXPECT_FALSE(program.Quit());
  ASSERT_EQ(CProgram::Alerts().size(), 1u);
  EXPECT_NE(CProgram::Alerts().front().find("before quitting"), std::string::npos) << CProgram::Alerts().front();

  EXPECT_TRUE(program.IsRunning());
  EXPECT_EQ(CProgram::LibraryWindows(), (std::vector<CLibraryWindow*>{&window}));
  EXPECT_EQ(LDocument::GetDocumentList().GetCount(), 1);
  EXPECT_TRUE(DocumentOf(window).IsModified());
  EXPECT_NE(program.App().GetMainWindow(), nullptr);
  EXPECT_NE(CMidiOperation::GetCurrent(), nullptr);
  ASSERT_EQ(MidiIns().size(), 3u);
  ASSERT_EQ(MidiOuts().size(), 3u);
  EXPECT_NE(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
  EXPECT_NE(MidiOuts()[0].mDevice, nullptr);
  EXPECT_NE(Domain().GetReader(), nullptr);
  EXPECT_NE(Domain().GetWriter(), nullptr);

  // It still reads from the unit.
  QueueModalResponse(DialogTest::Button(msg_OK));
  program.Main().Select();
  ASSERT_TRUE(program.Choose(FourCC("Rall")));
  Str255 name = {};
  CProgram::Table(program.Main()).GetCellText(STableCell(1, 2), name);
  EXPECT_EQ(Text(name), "EMU U01-1       ");

  // Don't Save quits.
  QueueModalResponse(AlertButton(3));
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace ProgramTest
