/*
 * Runs the whole librarian program inside a test process, once or several times in a row. The
 * constructor prepares a temporary home, the virtual MIDI driver, an emulated unit and the
 * preference file, then starts the app and drains the main event queue. Commands and keys are
 * posted to that same queue and dispatched before the call returns, so the answers to modal
 * dialogs have to be scripted beforehand. Teardown puts the process-wide state (environment,
 * menus, event queue, language) back for the next start, and the fixture checks that script and
 * dialogs matched.
 */
#include "tests/librarian/app/ProgramTestSupport.h"

#include <cstdlib>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/DesktopSession.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "librarian/app/BaseWindow.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/Patch.h"
#include "tests/support/TestSupport.h"

namespace ProgramTest {

namespace {

// PreferenceFile() spells the same name again; the two must stay equal, or tests would read and
// write another file than the program.
constexpr auto& kPreferenceFileName = "KZ-500 Librarian Prefs"_pstr;

// The desktop's Help menu outlives the program; each start adds its item again.
void EmptyHelpMenu() {
  MenuRef help = nullptr;
  if (HMGetHelpMenu(&help, nullptr) != noErr || help == nullptr) return;
  while (CountMenuItems(help) > 0) DeleteMenuItem(help, 1);
}

}  // namespace

// Counts calls, not devices made: a start whose automatic setup binds the unit reaches 2, one with
// nothing to bind stays at 1.
void CTestProgram::SetupMidiDevices() {
  ++mSetupCount;
  CLibrarianApp::SetupMidiDevices();
}

void CTestProgram::OpenDocument(FSSpec* fileSpec) {
  // Noted before the base class opens the document, so the entry tells whether the main window was
  // there when the request arrived.
  mOpenedWithMainWindow.push_back(GetMainWindow() != nullptr);
  CLibrarianApp::OpenDocument(fileSpec);
}

CProgram::CProgram(const SStart& start) : mScale(start.timeScale) {
  // Checked before the environment is touched, so a throw here leaves HOME as it was.
  if (MIDIServicesShutdown() != noErr) throw std::logic_error("a MIDI client of an earlier test is still alive");
  ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
  mHome = std::make_unique<KZTest::TempDir>();
  // Stays empty if HOME was not set; Finish() then unsets the variable instead of setting it to an
  // empty text.
  if (const char* former = std::getenv("HOME")) mFormerHome = former;
  ::setenv("HOME", mHome->Path().c_str(), 1);
  SetMainBundlePath("");
  SetApplicationMenuName("KZ-500 Librarian");
  if (start.japanese) {
    mLanguage.emplace(true);
    // Qt's own texts too, as at the start of a program whose locale is Japanese.
    ApplyDesktopLanguage();
  }
  // The unit has to exist before the app starts, as the automatic MIDI setup looks for its
  // endpoints during start-up.
  if (start.withUnit) {
    mUnit = std::make_unique<KZTool::CEmulatedUnit>();
    KZTool::SUnitBehaviour behaviour = mUnit->GetBehaviour();
    behaviour.deviceId = start.unitDeviceId;
    behaviour.fullSpeed = true;
    mUnit->SetBehaviour(behaviour);
  }

  // The file lies under XDG_CONFIG_HOME, not in the temporary home, and so outlives a run. A
  // restart takes it as the last run left it; any other start begins with the given text or with
  // no file.
  if (!start.restart) {
    std::filesystem::remove(PreferenceFile());
    if (start.preferences) KZTest::WriteText(PreferenceFile(), *start.preferences);
  }
  // The store is shared by all runs in the process; without this, keys of an earlier run could
  // pass for values from the file.
  UPreference::CleanUp();
  mPreferences = std::make_unique<StPreference>(kPreferenceFileName, CLibrarianApp::kCreator, FourCC("pref"));

  mApp = std::make_unique<CTestProgram>();
  // The first entry is the program's name, as in main(): one file in start.arguments makes a count
  // of 2.
  std::vector<const char*> argv{"KZ-500 Librarian"};
  for (const std::string& argument : start.arguments) argv.push_back(argument.c_str());
  mApp->SetLaunchArguments(int(argv.size()), argv.data());
  mApp->InstallHandlers();
  mApp->MakeMenuBar();
  mApp->EventInitialize();
  // Delivers what start-up left in the queue, so a test gets a program that has already handled
  // it.
  DispatchPendingEvents();
}

// A program still running is quit without saving. After an earlier Quit() or Finish() this step is
// skipped, and Finish() may run a second time.
CProgram::~CProgram() {
  if (mApp && IsRunning()) mApp->DoQuit(kAENo);
  Finish();
}

void CProgram::Finish() {
  // The app goes first, while the preference store and the unit it worked with still exist.
  mApp.reset();
  delete LMenuBar::GetCurrentMenuBar();
  LCommander::ResetTarget();
  EmptyHelpMenu();
  mPreferences.reset();
  mUnit.reset();
  // Queue and key state belong to the process; leftover events would reach the next program.
  FlushEventQueue(GetMainEventQueue());
  ClearKeyStateForTesting();
  if (mLanguage) {
    // The former language has to be back before it is applied to the desktop.
    mLanguage.reset();
    ApplyDesktopLanguage();
  }
  ::unsetenv("KZ_MIDI_DRIVER");
  // Also tells whether HOME is still redirected: a second Finish() finds no temporary home and
  // leaves the variable alone.
  if (mHome) {
    if (mFormerHome) {
      ::setenv("HOME", mFormerHome->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    mHome.reset();
  }
}

CMainWindow& CProgram::Main() {
  CMainWindow* const window = mApp->GetMainWindow();
  if (window == nullptr) throw std::logic_error("the program has no main window");
  return *window;
}

// False after a quit even though the app object still exists, and false after Finish().
bool CProgram::IsRunning() const { return mApp && mApp->GetState() == LApplication::programState_ProcessingEvents; }

bool CProgram::IsEnabled(CommandT command) const {
  Boolean enabled = false;
  Boolean usesMark = false;
  UInt16 mark = 0;
  Str255 name = {};
  LCommander::GetCommandStatus(command, enabled, usesMark, mark, name);
  return enabled;
}

// False means the command was disabled and nothing was posted. True says that it was dispatched,
// not that it succeeded.
bool CProgram::Choose(CommandT command) {
  if (!IsEnabled(command)) return false;
  // As a menu's command event, so that what the program does after each event (the buffered message, the
  // held Apple events) happens as after a real choice.
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &event);
  HICommand hiCommand;
  hiCommand.commandID = UInt32(command);
  SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof hiCommand, &hiCommand);
  PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  // The queue holds its own reference, so this gives up just the one from CreateEvent.
  ReleaseEvent(event);
  DispatchPendingEvents();
  return true;
}

// Items count from 1. Unlike Choose(), this does not ask first whether the command is enabled.
void CProgram::ChooseItem(MenuID menu, MenuItemIndex item) {
  MenuRef const ref = GetMenuHandle(menu);
  if (ref == nullptr) throw std::logic_error("menu " + std::to_string(menu) + " is not installed");
  PostMenuItemCommand(ref, item);
  DispatchPendingEvents();
}

void CProgram::ChooseAbout() {
  MenuRef const menu = GetApplicationMenu();
  for (MenuItemIndex item = 1; item <= CountMenuItems(menu); ++item) {
    MenuCommand command = 0;
    // Found by command ID, not by text, so it works in any language.
    if (GetMenuItemCommandID(menu, item, &command) == noErr && command == kHICommandAbout) {
      PostMenuItemCommand(menu, item);
      DispatchPendingEvents();
      return;
    }
  }
  throw std::logic_error("the application menu has no About item");
}

void CProgram::PressCommandKey(char letter, bool shift) {
  static constexpr struct {
    char letter;
    UInt32 keyCode;
  } kKeys[] = {{'N', kVK_ANSI_N}, {'O', kVK_ANSI_O}, {'W', kVK_ANSI_W}, {'S', kVK_ANSI_S},
               {'D', kVK_ANSI_D}, {'Q', kVK_ANSI_Q}, {'R', kVK_ANSI_R}, {'T', kVK_ANSI_T}};
  for (const auto& key : kKeys) {
    if (key.letter != letter) continue;
    const UInt32 modifiers = shift ? UInt32(cmdKey | shiftKey) : UInt32(cmdKey);
    // Takes capital letters and posts the small one, with shift too: 'N' (78) plus 32 is 'n'
    // (110).
    PostKeyboardEvent(kEventRawKeyDown, UInt8(letter + ('a' - 'A')), key.keyCode, modifiers);
    PostKeyboardEvent(kEventRawKeyUp, UInt8(letter + ('a' - 'A')), key.keyCode, modifiers);
    DispatchPendingEvents();
    return;
  }
  throw std::logic_error(std::string("no key code for ") + letter);
}

// A quit cancelled in a save alert leaves the program processing events and gives false. The app
// object remains until Finish().
bool CProgram::Quit() {
  Choose(cmd_Quit);
  return mApp->GetState() == LApplication::programState_Quitting;
}

std::vector<CLibraryWindow*> CProgram::LibraryWindows() {
  std::vector<CLibraryWindow*> windows;
  for (ArrayIndexT i = 1; i <= CBaseWindow::sLibWindows.GetCount(); ++i) {
    // The array counts from 1; windows of another class are left out.
    if (auto* const library = dynamic_cast<CLibraryWindow*>(CBaseWindow::sLibWindows[i])) windows.push_back(library);
  }
  return windows;
}

CParamTableView& CProgram::Table(CBaseWindow& window) {
  if (window.GetTableView() == nullptr) throw std::logic_error("the window has no table");
  return *window.GetTableView();
}

std::filesystem::path CProgram::PreferenceFile() {
  const char* const config = std::getenv("XDG_CONFIG_HOME");
  return std::filesystem::path(config != nullptr ? config : "") / "KZ-500 Librarian Prefs";
}

std::string CProgram::PreferenceText() {
  return std::filesystem::exists(PreferenceFile()) ? KZTest::ReadText(PreferenceFile()) : std::string();
}

std::vector<std::string> CProgram::Alerts() {
  std::vector<std::string> alerts;
  for (const SModalHistoryEntry& entry : GetModalHistory()) {
    if (entry.kind == EModalLoop::Alert) alerts.push_back(entry.description);
  }
  return alerts;
}

std::vector<std::string> CProgram::MenuItems(MenuID menu) {
  std::vector<std::string> items;
  MenuRef const ref = GetMenuHandle(menu);
  // A menu that is not installed gives an empty list, where ChooseItem() throws.
  for (MenuItemIndex item = 1; ref != nullptr && item <= CountMenuItems(ref); ++item) {
    items.push_back(GetMenuItemTextUTF8(ref, item));
  }
  return items;
}

std::string Title(const LWindow& window) {
  Str255 title = {};
  window.GetDescriptor(title);
  return Text(title);
}

CLibrarianDoc& DocumentOf(LWindow& window) {
  auto* const document = dynamic_cast<CLibrarianDoc*>(window.GetSuperCommander());
  if (document == nullptr) throw std::logic_error("the window has no library document");
  return *document;
}

// Null when no library window is active, for example with the main window in front.
CLibraryWindow* FrontLibraryWindow() {
  for (CLibraryWindow* window : CProgram::LibraryWindows()) {
    if (window->IsActive()) return window;
  }
  return nullptr;
}

// The order of the names is the order of the rows: {"OPENER", "CLOSER"} shows CLOSER in row 2.
void WriteLibrary(const std::filesystem::path& file, const std::vector<std::string>& names) {
  CFileDocument document;
  for (const std::string& name : names) {
    auto patch = std::make_unique<CPatch>();
    patch->Initialize();
    patch->SetName(name);
    document.GetParameterArray()->push_back(std::move(patch));
  }
  if (!document.WriteDocument(file.string())) throw std::runtime_error("cannot write " + file.string());
}

SModalResponse AlertButton(SInt16 item) { return ModalButton(EModalLoop::Alert, item); }

SModalResponse SaveTo(const std::filesystem::path& file) {
  SModalResponse response;
  response.kind = EModalLoop::SaveFile;
  if (!file.empty()) response.paths = {file.string()};
  return response;
}

SModalResponse OpenFile(const std::filesystem::path& file) {
  return ModalChoose(EModalLoop::OpenFile, {file.string()});
}

void ProgramFixture::SetUp() {
  ClearModalScript();
  // An alert nobody scripted fails the test at once rather than waiting for a person.
  SetModalScriptStrict(true);
}

void ProgramFixture::TearDown() {
  // A leftover response means that an expected dialog never came; a mismatched entry below means
  // that one came unexpectedly. A CProgram local to the test body is destroyed before this, so
  // dialogs of its quit count too.
  EXPECT_TRUE(IsModalScriptEmpty()) << CountModalResponses() << " modal responses were not taken";
  for (const SModalHistoryEntry& entry : GetModalHistory()) {
    EXPECT_FALSE(entry.mismatched) << "an unexpected or wrongly answered " << ModalLoopName(entry.kind) << ": "
                                   << entry.description;
  }
  ClearModalScript();
  SetModalScriptStrict(false);
}

}  // namespace ProgramTest
