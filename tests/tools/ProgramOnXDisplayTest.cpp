// The installed program on a real X display, as a user starts it: `cmake --install` into a fresh prefix, the
// launcher started on Xvfb with the emulated unit, its main window found, a library window opened by Ctrl+N,
// the File menu opened from the menu bar, a second start handing its file to the first, and Ctrl+Q ending it
// with the preference file written. Pictures of the screen go into the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/XvfbSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The build tree installed into a prefix of its own, removed at the end.
class CInstalledProgram {
 public:
  CInstalledProgram() {
    KZTool::SChildOptions install;
    install.argv = {"cmake", "--install", KZTest::BinaryDir().string(), "--prefix", mPrefix.Path().string()};
    const KZTool::SRunResult result = KZTool::RunToEnd(install, 120s);
    mInstalled = result.status == 0;
    mOutput = result.output;
  }
  bool Installed() const { return mInstalled; }
  const std::string& Output() const { return mOutput; }
  fs::path Launcher() const { return mPrefix / "bin" / "kz500-librarian"; }
  fs::path Bundle() const { return mPrefix / "lib" / "kz500-librarian"; }

 private:
  KZTest::TempDir mPrefix;
  bool mInstalled = false;
  std::string mOutput;
};

fs::path ScreenshotPath(const std::string& name) {
  const fs::path folder = fs::current_path() / "screenshots";
  fs::create_directories(folder);
  return folder / name;
}

TEST(ProgramOnXDisplay, TheInstalledProgramOpensWindowsTakesASecondStartsFileAndQuits) {
  const CInstalledProgram program;
  ASSERT_TRUE(program.Installed()) << program.Output();
  ASSERT_TRUE(fs::exists(program.Launcher()));

  KZTool::CXvfbSession session;
  KZTest::TempDir home;
  const std::vector<std::pair<std::string, std::optional<std::string>>> environment = {
      {"HOME", home.Path().string()},
      {"XDG_CONFIG_HOME", home.Path().string()},
      {"XDG_RUNTIME_DIR", home.Path().string()},
      {"KZ_MIDI_DRIVER", "emulated"},
      {"LC_ALL", "C.UTF-8"},
  };
  KZTool::SChildOptions first;
  first.argv = {program.Launcher().string()};
  first.environment = environment;
  KZTool::CChildProcess& running = session.Start(first);

  const std::string main = session.WaitForWindow("^Main$", 60s);
  ASSERT_FALSE(main.empty()) << running.Output();

  // The File menu opened from the main window's bar, as the mouse does it.
  ASSERT_TRUE(session.Click(main, 135, 10));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(session.Screenshot(ScreenshotPath("program-file-menu-open.png").string()));
  ASSERT_TRUE(session.SendKeys(main, {"Escape"}));
  ASSERT_TRUE(session.SendKeys(main, {"ctrl+n"}));
  const std::string library = session.WaitForWindow("^untitled$", 30s);
  EXPECT_FALSE(library.empty()) << running.Output();
  ASSERT_TRUE(session.Screenshot(ScreenshotPath("program-on-x-display.png").string()));

  // A second start with a library file hands the file to the first and ends.
  const fs::path file = home / "Live Set.mql";
  fs::copy_file(program.Bundle() / "Script" / "InitialData.mql", file);
  KZTool::SChildOptions second;
  second.argv = {program.Launcher().string(), file.string()};
  second.environment = environment;
  const KZTool::SRunResult handedOver = KZTool::RunToEnd(second, 60s);
  EXPECT_EQ(handedOver.status, 0) << handedOver.output;
  EXPECT_FALSE(session.WaitForWindow("^Live Set\\.mql$", 30s).empty()) << running.Output();
  EXPECT_TRUE(running.IsRunning());
  ASSERT_TRUE(session.Screenshot(ScreenshotPath("program-second-start.png").string()));

  // Ctrl+Q: no document is changed, so it ends at once, writing the preference file. The window may be gone
  // before the key is released, which xdotool reports as a failure.
  session.SendKeys(session.WaitForWindow("^Live Set\\.mql$", 10s), {"ctrl+q"});
  EXPECT_EQ(running.Wait(60s), 0) << running.Output();
  const fs::path preferences = home / "KZ-500 Librarian Prefs";
  ASSERT_TRUE(fs::exists(preferences));
  const std::string text = KZTest::ReadText(preferences);
  EXPECT_NE(text.find("[General Settings]"), std::string::npos) << text;
  EXPECT_NE(text.find("Main Window = "), std::string::npos) << text;
  EXPECT_NE(text.find("Inport Device Name 0 = VARN KZ-500"), std::string::npos) << text;
}

}  // namespace
