// The program as its main starts it, in this process: the preference file loaded first, the application
// object's real start-up through the class library's initialize event, the build tree's bundle, the virtual
// MIDI driver with an emulated unit named as the real one, and the real menu commands; at the end the
// program quits and the preference file is written, as at a real quit.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/WindowLayer/Menus.h"
#include "librarian/app/LibrarianApp.h"
#include "tests/librarian/app/DialogTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/emulated_unit/EmulatedUnit.h"

class CBaseWindow;
class CLibrarianDoc;
class CLibraryWindow;
class CMainWindow;
class CParamTableView;
class LWindow;

namespace ProgramTest {

using KZTest::P;
using KZTest::Text;

struct SStart {
  bool withUnit = true;
  // The device ID the unit listens on; the program's is "Device ID" minus one (0 without a preference file).
  UInt8 unitDeviceId = 0x00;
  bool japanese = false;
  // Speeds the device reader's waits up; the unit then answers at full speed, without a cable's time. Each
  // patch's wait is waited out whatever comes, so a read of 200 takes 40 s; a faster clock would leave an
  // answer less real time (200 ms a patch here) than a loaded machine, or a sanitizer build, may take to pass
  // it on.
  double timeScale = 10;
  // The preference file before the start; nullopt: none.
  std::optional<std::string> preferences;
  // The command line's arguments after the program's name.
  std::vector<std::string> arguments;
  // Starts on the preference file the last program left (a restart) instead of the one above.
  bool restart = false;
};

// The application class with the class library's handlers reachable, as Run installs them, and a record of
// what start-up did when.
class CTestProgram : public CLibrarianApp {
 public:
  using CLibrarianApp::InstallHandlers;

  void SetupMidiDevices() override;
  void OpenDocument(FSSpec* fileSpec) override;

  int SetupCount() const { return mSetupCount; }
  // For every document opened: whether start-up had made the main window by then.
  const std::vector<bool>& OpenedWithMainWindow() const { return mOpenedWithMainWindow; }

 private:
  int mSetupCount = 0;
  std::vector<bool> mOpenedWithMainWindow;
};

class CProgram {
 public:
  explicit CProgram(const SStart& start = {});
  // Quits without saving what is left, then writes the preference file.
  ~CProgram();
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  CTestProgram& App() { return *mApp; }
  CMainWindow& Main();
  KZTool::CEmulatedUnit& Unit() { return *mUnit; }
  bool IsRunning() const;

  // A menu command as a menu choice gives it: only when enabled, to the target's chain.
  bool IsEnabled(CommandT command) const;
  bool Choose(CommandT command);
  // An item of an installed menu chosen in the bar, through the event queue.
  static void ChooseItem(MenuID menu, MenuItemIndex item);
  // The item of the desktop's application menu that carries About.
  static void ChooseAbout();
  // A command key (Ctrl and a letter, with Shift when asked) pressed on the keyboard, through the queue.
  static void PressCommandKey(char letter, bool shift = false);
  // The menu's Quit; false when a document refused (the program keeps running).
  bool Quit();
  // What is left of the program after Quit: destroyed, and the preference file written.
  void Finish();

  // The library windows, oldest first.
  static std::vector<CLibraryWindow*> LibraryWindows();
  static CParamTableView& Table(CBaseWindow& window);
  static std::filesystem::path PreferenceFile();
  static std::string PreferenceText();
  // The texts of the alerts shown since the start, in order.
  static std::vector<std::string> Alerts();
  // The texts of an installed menu's items.
  static std::vector<std::string> MenuItems(MenuID menu);

 private:
  std::unique_ptr<KZTest::TempDir> mHome;
  std::optional<std::string> mFormerHome;
  std::optional<DialogTest::StLanguage> mLanguage;
  StTimeScale mScale;
  std::unique_ptr<KZTool::CEmulatedUnit> mUnit;
  std::unique_ptr<StPreference> mPreferences;
  std::unique_ptr<CTestProgram> mApp;
};

// A window's title.
std::string Title(const LWindow& window);
// The library document of a library window.
CLibrarianDoc& DocumentOf(LWindow& window);
// The library window in front; null when none is.
CLibraryWindow* FrontLibraryWindow();
// A library file of patches of these names, made by the library file's own writer.
void WriteLibrary(const std::filesystem::path& file, const std::vector<std::string>& names);

// Scripted answers of the program's modal loops.
SModalResponse AlertButton(SInt16 item);
// The save dialog: the file given, or (empty path) the name it proposes in the folder it shows.
SModalResponse SaveTo(const std::filesystem::path& file);
SModalResponse OpenFile(const std::filesystem::path& file);

// Each test: an empty modal script, no program left from another test, a folder for its files; a response
// left over fails the test.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  KZTest::TempDir mFiles;
};

}  // namespace ProgramTest
