// The application and its documents: the event loop's start and quit, menu commands arriving as toolbox
// events, Apple events sent to the program itself, closing and quitting with unsaved changes, and files.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/PowerPlant/LDocApplication.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/PowerPlant/LSingleDoc.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/WindowLayer/Dialogs.h"
#include "tests/Platform/PowerPlant/ViewTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The smallest document that can be closed and saved: it owns a window, counts saves instead of
// writing a file, and counts its own destruction. Tests read the static counters because the
// object itself is gone after a close.
class CTestDoc : public LSingleDoc {
 public:
  explicit CTestDoc(LCommander* super) : LSingleDoc(super) {
    // The document is passed as the window's super commander, so commands the window does not
    // handle climb to the document and from there to the application. The rectangle is top, left,
    // bottom, right: 100 high and 200 wide.
    mWindow = new LWindow(LWindow::kind_Document, Rect{100, 100, 200, 300}, windAttr_CloseBox | windAttr_Targetable,
                          "Untitled"_pstr, this);
  }
  ~CTestDoc() override { ++closed; }
  // Clearing the modified flag leaves the document as a real save would, with no changes left to
  // ask about.
  void DoSave() override {
    ++saves;
    SetModified(false);
  }
  // Kept beyond the document's life.
  static inline int closed = 0;
  static inline int saves = 0;
};

// Records what the application is asked to do, so tests can check that events arrived without real
// files being read.
class CTestApp : public LDocApplication {
 public:
  using LDocApplication::InstallHandlers;
  std::vector<std::string> opened;
  int made = 0;
  bool initialized = false;
  bool quitInInitialize = false;

  void Initialize() override {
    initialized = true;
    // Quitting here, without a prompt, lets Run return by itself; otherwise it would stay in its
    // event loop waiting for events.
    if (quitInInitialize) DoQuit(kAENo);
  }
  void OpenDocument(FSSpec* fileSpec) override {
    // The name is a Pascal string: name[0] is the length and the characters start at name + 1. For
    // "library.mql" that is 11 bytes.
    opened.emplace_back(reinterpret_cast<char*>(fileSpec->name + 1), fileSpec->name[0]);
  }
  LDocument* MakeNewDocument() override {
    ++made;
    return new CTestDoc(this);
  }
};

class DocumentAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LCommander::ResetTarget();
    ClearModalScript();
    // The counters are static and carry over from test to test, so each one starts them at zero.
    CTestDoc::closed = 0;
    CTestDoc::saves = 0;
  }
  void TearDown() override {
    // The application goes first. The menu bar is reached through a global and deleted separately;
    // in tests that made none the pointer is null and the delete does nothing.
    mApp.reset();
    delete LMenuBar::GetCurrentMenuBar();
    LCommander::ResetTarget();
    ClearModalScript();
  }
  PPTest::StTestBundle mBundle;
  // Declared after the bundle, so the application is built with the test resources in place and
  // destroyed before they go.
  std::unique_ptr<CTestApp> mApp = std::make_unique<CTestApp>();
};

TEST_F(DocumentAppTest, RunInitializesMakesTheMenuBarAndEndsWhenQuit) {
  mApp->quitInInitialize = true;
  mApp->Run();
  EXPECT_TRUE(mApp->initialized);
  EXPECT_EQ(mApp->GetState(), LApplication::programState_Quitting);
  ASSERT_NE(LMenuBar::GetCurrentMenuBar(), nullptr);
  EXPECT_NE(LMenuBar::GetCurrentMenuBar()->FetchMenu(300), nullptr);  // from 'MBAR' 128
  EXPECT_EQ(LCommander::GetTarget(), mApp.get());
}

TEST_F(DocumentAppTest, AMenuChoiceBecomesItsItemsCommandForTheTarget) {
  // Run is not called here, so the handlers and the menu bar it would set up are made by hand.
  mApp->InstallHandlers();
  mApp->MakeMenuBar();
  // Placed below the application and made the target, so it is the first to receive the commands
  // and can record them.
  PPTest::CRecordingCommander target(mApp.get());
  LCommander::SwitchTarget(&target);
  LMenu* menu = LMenuBar::GetCurrentMenuBar()->FetchMenu(300);
  ASSERT_NE(menu, nullptr);
  PostMenuItemCommand(menu->GetMacMenuH(), 3);  // Copy
  PostMenuItemCommand(menu->GetMacMenuH(), 4);  // its synthetic command
  DispatchPendingEvents();
  // Item 4 has no command of its own, so it gets a negative number made of the menu ID in the high
  // half and the item in the low half: -(300 * 65536 + 4) is -19660804.
  EXPECT_EQ(target.commands, (std::vector<CommandT>{cmd_Copy, -(300 * 65536 + 4)}));
}

TEST_F(DocumentAppTest, NewAndOpenArriveAsAppleEventsToTheProgramItself) {
  mApp->InstallHandlers();
  LCommander::SwitchTarget(mApp.get());
  EXPECT_TRUE(LCommander::DoCommand(cmd_New));  // a create-element event, handled at once
  EXPECT_EQ(mApp->made, 1);
  ASSERT_EQ(LDocument::GetDocumentList().GetCount(), 1);
  KZTest::TempDir folder;
  // The file has to exist before its path can be turned into an FSRef; the FSRef then yields the
  // FSSpec that the open event takes.
  KZTest::WriteText(folder / "library.mql", "x");
  FSRef ref;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>((folder / "library.mql").c_str()), &ref, nullptr), noErr);
  FSSpec spec;
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
  mApp->SendAEOpenDoc(spec);
  EXPECT_EQ(mApp->opened, (std::vector<std::string>{"library.mql"}));
}

TEST_F(DocumentAppTest, QuittingAsksAboutUnsavedChangesAndStopsOnCancel) {
  auto* doc = new CTestDoc(mApp.get());
  doc->SetModified(true);
  // Queued before DoQuit because the alert runs inside that call and takes its answer from the
  // script.
  QueueModalResponse(ModalButton(EModalLoop::Alert, kAlertStdAlertCancelButton));
  mApp->DoQuit(kAEAsk);
  EXPECT_NE(mApp->GetState(), LApplication::programState_Quitting);
  EXPECT_EQ(CTestDoc::closed, 0);
  ASSERT_EQ(GetModalHistory().size(), 1u);
  EXPECT_NE(GetModalHistory()[0].description.find("Untitled"), std::string::npos);

  // "Save": a document without a file asks where (this plain document cannot), so it stays.
  QueueModalResponse(ModalButton(EModalLoop::Alert, kAlertStdAlertOKButton));
  mApp->DoQuit(kAEAsk);
  // The document is still modified after the cancelled quit and again after this failed save, so
  // each new attempt asks once more.
  EXPECT_EQ(CTestDoc::closed, 0);

  // A specified document saves and closes.
  doc->SetSpecified(true);
  QueueModalResponse(ModalButton(EModalLoop::Alert, kAlertStdAlertOKButton));
  // The save clears the modified flag, the document is deleted and the application goes on to
  // quit. The doc pointer is dangling from here.
  mApp->DoQuit(kAEAsk);
  EXPECT_EQ(CTestDoc::saves, 1);
  EXPECT_EQ(CTestDoc::closed, 1);
  EXPECT_EQ(mApp->GetState(), LApplication::programState_Quitting);
}

TEST_F(DocumentAppTest, DontSaveClosesWithoutSavingAndTheQuitOptionsNeedNoPrompt) {
  auto* first = new CTestDoc(mApp.get());
  first->SetModified(true);
  // The alert's three buttons are OK for saving, Cancel for staying and Other for closing without
  // a save.
  QueueModalResponse(ModalButton(EModalLoop::Alert, kAlertStdAlertOtherButton));
  first->AttemptClose(false);
  EXPECT_EQ(CTestDoc::closed, 1);
  auto* second = new CTestDoc(mApp.get());
  second->SetModified(true);
  EXPECT_TRUE(mApp->AttemptQuit(kAENo));  // no prompt, no save
  EXPECT_EQ(CTestDoc::closed, 2);
  EXPECT_TRUE(IsModalScriptEmpty());
}

TEST_F(DocumentAppTest, TheWindowsCloseBoxClosesItsDocument) {
  auto* doc = new CTestDoc(mApp.get());
  LWindow* window = doc->GetWindow();
  window->Show();
  window->Select();
  // Selecting the window makes it the target, the lowest link of a chain that runs from window to
  // document to application.
  EXPECT_EQ(LCommander::GetTarget(), window);
  EXPECT_EQ(doc->GetWindow()->GetSuperCommander(), doc);
  Str255 name;
  doc->GetDescriptor(name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Untitled");  // the window's title
  window->AttemptClose();                                                          // not modified: no prompt
  EXPECT_EQ(CTestDoc::closed, 1);
  EXPECT_EQ(LDocument::GetDocumentList().GetCount(), 0);
  // With the window and its document gone, the target falls back to the application, so commands
  // still have somewhere to go.
  EXPECT_EQ(LCommander::GetTarget(), mApp.get());
}

TEST_F(DocumentAppTest, DocumentCommandsFollowItsState) {
  auto* doc = new CTestDoc(mApp.get());
  // GetCommandStatus is asked without naming a commander, so the document has to be the target to
  // answer.
  LCommander::SwitchTarget(doc);
  struct SCase {
    bool modified;
    bool specified;
    bool save;
    bool revert;
  };
  // Save is off only for a document that has a file and no changes; one without a file can be
  // saved even when untouched. Revert needs both a file and changes.
  for (const SCase& c : {SCase{false, false, true, false}, SCase{true, false, true, false},
                         SCase{false, true, false, false}, SCase{true, true, true, true}}) {
    doc->SetModified(c.modified);
    doc->SetSpecified(c.specified);
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    Str255 name = {};
    LCommander::GetCommandStatus(cmd_Save, enabled, usesMark, mark, name);
    EXPECT_EQ(bool(enabled), c.save);
    LCommander::GetCommandStatus(cmd_Revert, enabled, usesMark, mark, name);
    EXPECT_EQ(bool(enabled), c.revert);
    LCommander::GetCommandStatus(cmd_Close, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
  }
  // The last row left the document modified and specified, so Save needs no file name and reaches
  // DoSave directly.
  EXPECT_TRUE(LCommander::DoCommand(cmd_Save));  // specified: DoSave
  EXPECT_EQ(CTestDoc::saves, 1);
}

TEST(FileTest, CreatesWritesAndReadsItsDataFork) {
  KZTest::TempDir folder;
  FSRef folderRef;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.Path().c_str()), &folderRef, nullptr), noErr);
  FSCatalogInfo info;
  ASSERT_EQ(FSGetCatalogInfo(&folderRef, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
  FSSpec spec;
  // The node ID read above serves as the folder's directory ID. The result is not checked, because
  // for a file that does not exist yet the call reports it as not found but still fills in the
  // spec.
  FSMakeFSSpec(0, static_cast<SInt32>(info.nodeID), "new.data"_pstr, &spec);
  LFile file(spec);
  EXPECT_FALSE(file.SpecifierExists());
  file.CreateNewDataFile(FourCC("MQL "), FourCC("MQL "));
  EXPECT_TRUE(file.SpecifierExists());
  EXPECT_THROW(file.CreateNewDataFile(0, 0), ExceptionCode);  // it exists
  file.OpenDataFork(fsRdWrPerm);
  file.WriteDataFork("abcdef", 6);
  file.WriteDataFork("xy", 2);  // replaces the contents
  // Six bytes were written before these two. Had the second write only overwritten the start, this
  // would read "xycdef".
  EXPECT_EQ(file.ReadDataFork(), (std::vector<UInt8>{'x', 'y'}));
  file.CloseDataFork();
  EXPECT_THROW(file.ReadDataFork(), ExceptionCode);
  EXPECT_TRUE(file.UsesSpecifier(spec));
  EXPECT_THROW(file.OpenResourceFork(fsRdPerm), ExceptionCode);
}

}  // namespace
