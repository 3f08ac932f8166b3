#include "tests/librarian/app/ProgramTestSupport.h"

#include <cstdlib>

#include "Platform/CoreMIDI/CoreMIDI.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Platform/Toolbox/Resources.h"
#include "librarian/app/BaseWindow.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "tests/support/TestSupport.h"

namespace ProgramTest {

namespace {

constexpr unsigned char kPreferenceFileName[] = "\x16KZ-500 Librarian Prefs";

// The desktop's Help menu outlives the program; each start adds its item again.
void EmptyHelpMenu() {
  MenuRef help = nullptr;
  if (HMGetHelpMenu(&help, nullptr) != noErr || help == nullptr) return;
  while (CountMenuItems(help) > 0) DeleteMenuItem(help, 1);
}

}  // namespace

CProgram::CProgram(const SStart& start) : mScale(start.timeScale) {
  if (MIDIServicesShutdown() != noErr) throw std::logic_error("a MIDI client of an earlier test is still alive");
  ::setenv("KZ_MIDI_DRIVER", "virtual", 1);
  SetMainBundlePath("");
  if (start.japanese) mLanguage.emplace(true);
  if (start.withUnit) {
    mUnit = std::make_unique<KZTool::CEmulatedUnit>();
    KZTool::SUnitBehaviour behaviour = mUnit->GetBehaviour();
    behaviour.deviceId = start.unitDeviceId;
    behaviour.fullSpeed = true;
    mUnit->SetBehaviour(behaviour);
  }

  std::filesystem::remove(PreferenceFile());
  if (start.preferences) KZTest::WriteText(PreferenceFile(), *start.preferences);
  UPreference::CleanUp();
  mPreferences = std::make_unique<StPreference>(kPreferenceFileName, CLibrarianApp::kCreator, FourCC("pref"));

  mApp = std::make_unique<CTestProgram>();
  std::vector<const char*> argv{"KZ-500 Librarian"};
  for (const std::string& argument : start.arguments) argv.push_back(argument.c_str());
  mApp->SetLaunchArguments(int(argv.size()), argv.data());
  mApp->InstallHandlers();
  mApp->MakeMenuBar();
  mApp->EventInitialize();
  DispatchPendingEvents();
}

CProgram::~CProgram() {
  if (mApp && IsRunning()) mApp->DoQuit(kAENo);
  Finish();
}

void CProgram::Finish() {
  mApp.reset();
  delete LMenuBar::GetCurrentMenuBar();
  LCommander::ResetTarget();
  EmptyHelpMenu();
  mPreferences.reset();
  mUnit.reset();
  FlushEventQueue(GetMainEventQueue());
  ::unsetenv("KZ_MIDI_DRIVER");
}

CMainWindow& CProgram::Main() {
  CMainWindow* const window = mApp->GetMainWindow();
  if (window == nullptr) throw std::logic_error("the program has no main window");
  return *window;
}

bool CProgram::IsRunning() const {
  return mApp && mApp->GetState() == LApplication::programState_ProcessingEvents;
}

bool CProgram::IsEnabled(CommandT command) const {
  Boolean enabled = false;
  Boolean usesMark = false;
  UInt16 mark = 0;
  Str255 name = {};
  LCommander::GetCommandStatus(command, enabled, usesMark, mark, name);
  return enabled;
}

bool CProgram::Choose(CommandT command) {
  const bool handled = mApp->ProcessMenuCommand(command);
  DispatchPendingEvents();
  return handled;
}

bool CProgram::Quit() {
  Choose(cmd_Quit);
  return mApp->GetState() == LApplication::programState_Quitting;
}

std::vector<CLibraryWindow*> CProgram::LibraryWindows() {
  std::vector<CLibraryWindow*> windows;
  for (ArrayIndexT i = 1; i <= CBaseWindow::sLibWindows.GetCount(); ++i) {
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

void ProgramFixture::SetUp() { ClearModalScript(); }

void ProgramFixture::TearDown() {
  EXPECT_TRUE(IsModalScriptEmpty()) << CountModalResponses() << " modal responses were not taken";
  for (const SModalHistoryEntry& entry : GetModalHistory()) {
    EXPECT_FALSE(entry.mismatched) << "a response went to the wrong loop: " << entry.description;
  }
  ClearModalScript();
}

}  // namespace ProgramTest
