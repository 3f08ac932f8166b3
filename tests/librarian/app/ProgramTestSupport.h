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
#include "librarian/app/LibrarianApp.h"
#include "tests/librarian/app/DialogTestSupport.h"
#include "tools/emulated_unit/EmulatedUnit.h"

class CBaseWindow;
class CLibraryWindow;
class CMainWindow;
class CParamTableView;

namespace ProgramTest {

using KZTest::P;
using KZTest::Text;

struct SStart {
  bool withUnit = true;
  // The device ID the unit listens on; the program's is "Device ID" minus one (0 without a preference file).
  UInt8 unitDeviceId = 0x00;
  bool japanese = false;
  // Speeds the device reader's waits up; the unit then answers at full speed, without a cable's time.
  double timeScale = 100;
  // The preference file before the start; nullopt: none.
  std::optional<std::string> preferences;
  // The command line's arguments after the program's name.
  std::vector<std::string> arguments;
};

// The application class with the class library's handlers reachable, as Run installs them.
class CTestProgram : public CLibrarianApp {
 public:
  using CLibrarianApp::InstallHandlers;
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

 private:
  std::optional<DialogTest::StLanguage> mLanguage;
  StTimeScale mScale;
  std::unique_ptr<KZTool::CEmulatedUnit> mUnit;
  std::unique_ptr<StPreference> mPreferences;
  std::unique_ptr<CTestProgram> mApp;
};

// Each test: an empty modal script, no program left from another test; a response left over fails the test.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace ProgramTest
