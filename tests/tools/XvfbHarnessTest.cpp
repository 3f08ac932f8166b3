// The X display harness with a program of the class library: its window found by title, keys reaching its
// menus through a real X server, a screenshot, and the program ending through the desktop's Quit key.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/XvfbSession.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

TEST(XvfbHarness, DrivesAProgramOnARealDisplay) {
  KZTool::CXvfbSession session;
  ASSERT_EQ(session.Display().front(), ':');
  KZTest::TempDir home;
  KZTool::SChildOptions options;
  options.argv = {KZ_HARNESS_DEMO};
  options.environment = {{"XDG_CONFIG_HOME", home.Path().string()}, {"XDG_RUNTIME_DIR", home.Path().string()}};
  KZTool::CChildProcess& demo = session.Start(options);

  const std::string window = session.WaitForWindow("^Harness Demo$", 30s);
  ASSERT_FALSE(window.empty()) << demo.Output();
  EXPECT_FALSE(session.HasWindow("^Second Window$"));
  ASSERT_TRUE(session.SendKeys(window, {"ctrl+n"}));
  EXPECT_FALSE(session.WaitForWindow("^Second Window$", 30s).empty()) << demo.Output();

  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const std::filesystem::path picture = folder / "xvfb-harness.png";
  ASSERT_TRUE(session.Screenshot(picture.string()));
  std::ifstream png(picture, std::ios::binary);
  std::string signature(4, '\0');
  png.read(signature.data(), 4);
  EXPECT_EQ(signature, "\x89PNG");

  // The window is gone before the key is released: xdotool then reports a failure, which says nothing here.
  session.SendKeys(session.WaitForWindow("^Second Window$", 10s), {"ctrl+q"});
  EXPECT_EQ(demo.Wait(30s), 0) << demo.Output();
  EXPECT_FALSE(session.HasWindow("Harness Demo"));
}

TEST(XvfbHarness, LeavesNothingRunningWhenATestStopsHalfway) {
  pid_t program = 0;
  pid_t server = 0;
  {
    KZTool::CXvfbSession session;
    KZTest::TempDir home;
    KZTool::SChildOptions options;
    options.argv = {KZ_HARNESS_DEMO};
    options.environment = {{"XDG_CONFIG_HOME", home.Path().string()}, {"XDG_RUNTIME_DIR", home.Path().string()}};
    program = session.Start(options).Pid();
    ASSERT_FALSE(session.WaitForWindow("^Harness Demo$", 30s).empty());
    server = session.ServerPid();
    EXPECT_EQ(::kill(server, 0), 0);
  }  // as a failed assertion would leave it: the session ends with the program still running
  EXPECT_NE(::kill(program, 0), 0);
  EXPECT_NE(::kill(server, 0), 0);
}
